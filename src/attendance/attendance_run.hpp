// What the parts of krvatt share while it runs: the session, the open files, the kinds, the
// colours, and the program's own field input.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/attendance_files.hpp"
#include "records/record_file.hpp"
#include "runner/runner.hpp"
#include "data/system_file.hpp"
#include "screen/field_input.hpp"

namespace attendance {

// A person as the attendance screens name him.
struct AttPerson {
    long number = 0;
    std::string number_text;  // the 5 characters of the record
    std::string last_name;    // trimmed
    std::string first_name;   // trimmed
    std::string middle_initial;
    std::string last_name_field;   // as stored, 30
    std::string first_name_field;  // as stored, 12
    long slot = 0;                 // the attendance record
};

// Attendance dates carry no year, and the files hold about one: a date later in the calendar
// than today (MMDDYY) is of last year.
bool of_last_year(std::string_view mmdd, std::string_view today);

// A name typed in attendance entry, waiting to be matched when entry ends.
struct QueuedName {
    std::string date;        // MMDD
    std::string last_name;   // as typed, padded to 30
    std::string first_name;  // as typed, padded to 12
};

struct AttendanceRun {
    explicit AttendanceRun(shared::Session& session);

    shared::Session& s;
    shared::RecordFile mas;
    shared::RecordFile nam;
    shared::RecordFile masfl;
    shared::SystemFile sys;
    int kind_count = 0;  // defined kinds, 0 to 3
    std::vector<shared::AttendanceFiles> files;  // one per defined kind
    bool entering = false;                       // the function is attendance entry
    // Attendance entry: the kind, its spool, the names waiting to be matched, and the month
    // lengths of this year for the exception check.
    int entry_kind = 0;
    std::optional<shared::ExceptionSpool> spool;
    std::vector<QueuedName> queue;
    std::string month_days;
    // The invalid-date message on row 25 stays until the next key.
    shared::FieldInputState input_state;

    const std::string& definition(int kind) const { return s.block.attendance_types[static_cast<std::size_t>(kind - 1)]; }
    std::string kind_name(int kind) const;
    char kind_identifier(int kind) const;
    std::string file_code(int kind) const;
    std::string month_name(int month) const;

    // The person of number n; nothing when he is not on file.
    std::optional<AttPerson> read_person(long n) const;

    // Colours of the attendance screens.
    platform::Attribute normal() const;
    platform::Attribute input() const;
    platform::Attribute highlight() const;
    void put(int row, int col, std::string_view text) { s.screen().write_cells(row, col, text, normal()); }
    void clear_row(int row, int width = 80) { put(row, 1, std::string(static_cast<std::size_t>(width), ' ')); }
    void clear_rows(int first, int last);
    void beep() { s.console.beep(); }
    // Shows a [Y/N] question at (row, col) with the cursor on its underscore; Y or N (either
    // case) answers, other keys are ignored.
    bool ask_yes_no(int row, int col, std::string_view question);
    // Waits until the key with character c is pressed.
    void wait_for(char c);

    // Whether the month (1 to 12) has the day, February by the year of today.
    bool day_in_month(int month, int day) const;
    // The invalid-date message and the bell; clear_message takes it away at the next key.
    void refuse_date();
    void clear_message();
};

// ---- Field input ----

enum class FieldKind { number, date, name };

struct AttField {
    int row = 1;
    int col = 1;
    int width = 1;
    int minimum = 1;
    FieldKind kind = FieldKind::number;
    bool page_keys = false;  // two-character grid fields: P and N end the field
};

enum class FieldEnd { accepted, escape, back, next_page, next_record };

struct FieldValue {
    std::string text;
    FieldEnd end = FieldEnd::accepted;
    long number() const;
};

// Reads one field at its place, with `first` already typed (shown and counted).
FieldValue read_field(AttendanceRun& run, const AttField& field, std::string_view first = "");

// True when a typed name may hold the character: printable ones only.
bool name_character(unsigned char c);

}  // namespace attendance
