// The common block: the one set of values handed unchanged from program to program for the
// whole run. Created zero-filled (numbers 0, texts empty) when the run starts. The groups stand
// in the order the block holds them.
#pragma once

#include <array>
#include <string>

#include "runner/colours.hpp"
#include "runner/person_visits.hpp"
#include "records/exact_decimal.hpp"
#include "runner/list_request.hpp"

namespace shared {

inline constexpr int mono_segment = 0xB000;
inline constexpr int colour_segment = 0xB800;
inline constexpr const char* full_month_days = "312931303130313130313031";

// Member entry (krvinp): the person being entered, kept in the block so that it survives the
// round trip through the help viewer.
struct MemberEntryWork {
    std::string page1;       // the working page-1 record (345 characters)
    std::string page2;       // the working page-2 record
    std::string potential;   // the potential-member page (the POTFL.DAT record)
    // The family names of page 2, one per family link: first name (12), middle initial (1),
    // last name (30 for the spouse, 15 for the others); all blanks when empty.
    std::array<std::string, 13> family_names;
    // The alternate mailing address, city, state and ZIP code last entered, offered again.
    std::array<std::string, 4> alternate_kept;
    std::string default_area_code;         // offered in the next phone field
    int page = 0;                          // the page being entered: 1, 2 or 3 (potential member)
    ExactDecimal help_resume;              // where to resume after the help viewer (0: not)
    ExactDecimal help_colour;              // the normal colour handed over: foreground + background / 100
};

// The visitation editor (krvved): the person whose visits are on the screen and his visits as
// edited so far, kept in the block so that they survive the round trip through the help viewer.
struct VisitationWork {
    long person = 0;          // 0: none on the screen
    PersonVisits visits;
    int visits_changed = 0;   // 1: the visits must be written back before the next person
};

// Inquiry and edit (krvedi): how the person was found and what the edit of the person in
// member_entry's working fields remembers, kept in the block for the round trip through the
// help viewer.
struct InquiryEditWork {
    int search_mode = 0;           // 1 by record number, 2 by name
    long position = 0;             // the person number, or his NAM.NDX entry
    int page = 0;                  // 1, 2 or 3 (potential member)
    int help_resume = 0;           // 1 or 2: the help viewer starts krvedi again on that page
    int resume_code = 0;           // the code whose field asked for the code list
    bool changed = false;          // a field was opened for editing
    std::string shut_in_visits;    // the SVIS.DAT record of a shut-in, as loaded
    std::array<bool, 13> family_changed{};
    std::string old_address_block;
    long old_envelope = 0;
};

// The list-request program (krvlst): the request as the office built it, kept apart from the one
// handed to the list programs so that it comes back as it was run, after "More lists?" and after
// the master menu alike. Its last_person 0 means the last person on file, whatever the count is
// when the list runs; its label lines are its own, as KIRV sets the block's at every start.
struct ListRequestWork {
    ListRequest request;
    int label_extra_lines = 0;
};

struct CommonBlock {
    // Group 1: run-wide values, set by KIRV.
    std::string today;                          // MMDDYY
    std::string current_year;                   // 4 characters
    std::string code_counts;                    // 22 characters: 11 two-digit counts
    std::string program_prefix;                 // put before program-side file names
    std::string data_prefix;                    // put before data file names
    std::string month_days;                     // 24 characters, January first
    std::array<std::string, 3> attendance_types;  // name (15), identifier (1), file code (3)
    int attendance_type_count = 0;
    std::string archive_year;
    int mono_display = 0;                       // mono_segment or colour_segment
    ColourTable colours;

    // Group 2: key constants; key_enter is 0 only in a block that was never filled.
    int key_enter = 0;
    int key_escape = 0;
    int key_backspace = 0;
    int const_100 = 0;
    int key_help = 0;
    int label_extra_lines = 0;

    // Group 3: counters mirrored from SYSFL.DAT records 3 to 8.
    long person_count = 0;
    long envelope_count = 0;
    long counter_5 = 0;  // next free person slot
    long counter_6 = 0;  // next free POTFL.DAT record
    long counter_7 = 0;  // next free SVIS.DAT record
    long counter_8 = 0;  // data disk in force

    // Group 4: hand-over values between programs.
    std::string return_program;
    std::string help_topic;
    int help_returned = 0;
    int help_field = 0;
    int help_field_back = 0;
    int help_entry = 0;
    int help_list_start = 0;
    int contrib_chart_flag = 0;

    // Group 5: working storage of the program families.
    // Index upkeep (1 = set): which indexes the sorting step must put in order.
    int name_index_changed = 0;
    int zip_index_changed = 0;
    int envelope_index_changed = 0;
    MemberEntryWork member_entry;
    // Attendance (krvatt): the month names, "JANFEB...DEC", and whether the user agreed to print
    // the exception report (1), which holds for the rest of the run.
    std::string month_names;
    int exception_report_agreed = 0;
    VisitationWork visitation;
    InquiryEditWork inquiry_edit;
    // Lists: the request krvlst keeps, and the one it fills for krvlst2 and krvlst3 to read.
    ListRequestWork list_request_work;
    ListRequest list_request;

    bool is_mono() const { return mono_display == mono_segment; }
};

// The key constants every start of KIRV puts in the block (a block whose key_enter is 0 was never
// filled, and the job programs end at once on it).
inline void set_key_constants(CommonBlock& b) {
    b.key_enter = 13;
    b.key_escape = 27;
    b.key_backspace = 8;
    b.key_help = 63;
}

}  // namespace shared
