// The attendance files of each kind: the main file ATTccc1.DAT (record = person slot), the
// overflow file ATTcccO.DAT (records handed out in order when a main record is full) and the
// exception spool ATTccc.SPL. Layouts once, as docs/files.md gives them ("Attendance files").
#pragma once

#include <compare>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/journal.hpp"
#include "records/record_file.hpp"
#include "records/record_layout.hpp"
#include "data/system_file.hpp"

namespace shared {

inline constexpr std::size_t attendance_record_length = 253;
inline constexpr std::size_t attendance_spool_record_length = 55;
inline constexpr int attendance_slots = 62;
inline constexpr std::size_t attendance_slot_width = 4;
// SYSFL.DAT record 10 + kind holds the next free overflow record of the kind.
inline constexpr int overflow_counter_base = 10;

// Main and overflow records.
namespace attendance {
inline constexpr Field slots{0, 248};
inline constexpr Field link{248, 5};
// Slot i (1 to 62): one date MMDD.
constexpr Field slot(int i) { return {4 * static_cast<std::size_t>(i - 1), 4}; }
}  // namespace attendance

// Exception spool: record 1 holds the number of lines, records 2 to n + 1 the lines.
namespace spool {
inline constexpr Field line_count{0, 5};
inline constexpr Field date{0, 4};
inline constexpr Field person{4, 5};
inline constexpr Field deviation{9, 5};
inline constexpr Field average_interval{14, 5};
inline constexpr Field current_interval{19, 5};
inline constexpr Field last_name{24, 15};
inline constexpr Field first_name{39, 15};
inline constexpr Field middle_initial{54, 1};
}  // namespace spool

// The file names of the kind with file code c: "ATT" + c + "1.DAT", "ATT" + c + "O.DAT",
// "ATT" + c + ".SPL", "*" standing for the code in the patterns.
inline constexpr const char* attendance_main_file_pattern = "ATT*1.DAT";
inline constexpr const char* attendance_overflow_file_pattern = "ATT*O.DAT";
inline constexpr const char* attendance_spool_file_pattern = "ATT*.SPL";
std::string attendance_main_file_name(std::string_view file_code);
std::string attendance_overflow_file_name(std::string_view file_code);
std::string attendance_spool_file_name(std::string_view file_code);

// The file code of a definition (name 15, identifier 1, file code 3), cut at its blanks.
std::string attendance_file_code(std::string_view definition);

struct AttendanceFiles {
    RecordFile main;
    RecordFile overflow;
};

// Opens (creating when absent) the main and overflow files of the kind with file code c.
AttendanceFiles open_attendance_files(const std::filesystem::path& folder, std::string_view program_prefix,
                                      std::string_view file_code);

// True when a slot holds an attendance date: four digits, month 01 to 12, day 01 to 31.
bool is_attendance_date(std::string_view slot);

// Valid prefix: the dates of the slots before the first one that is not a date. The record is
// cleaned in place: slots from there on become blanks and, when fewer than 62 dates remain, the
// link is blanked; the next write of the record stores the cleaned record.
std::vector<std::string> valid_prefix(std::string& record);

// The overflow record a main record links to (0 none).
long overflow_link(std::string_view record);

// Read dates: the valid prefix of the person's main record, then that of its overflow record
// when it links to one.
std::vector<std::string> read_dates(const AttendanceFiles& files, long slot);

// Stores up to 124 dates for the person: the first 62 in the main record, the rest in its
// overflow record, which is given out from next_free_overflow (and that counter raised) when
// the main record had none. Dates past 124 are not stored. Returns the number stored.
std::size_t store_dates(AttendanceFiles& files, long slot, const std::vector<std::string>& dates,
                        long& next_free_overflow);

// The next free overflow record of kind k (1 to 3) in SYSFL.DAT record 10 + k; 0 or blank
// reads as 1.
long next_free_overflow(const SystemFile& sys, int kind);
void save_next_free_overflow(SystemFile& sys, int kind, long next);
// The next free overflow record to hand out: the larger of the stored counter and the number of
// records the overflow file holds plus one, so that a run stopped early, a counter set back or a
// kind moved to another slot never gives one record to two persons.
long next_free_overflow(const SystemFile& sys, int kind, const RecordFile& overflow);

// ---- The month last erased ----

// Attendance entry offers to erase a month once a year; SYSFL.DAT record 2 remembers the month
// last erased with its year, as MMYYYY (blank: none yet). Ordered by year, then month.
struct ErasedMonth {
    int year = 0;
    int month = 0;
    auto operator<=>(const ErasedMonth&) const = default;
};
// Nothing when the record is blank or holds no month and year.
std::optional<ErasedMonth> read_erased_month(const SystemFile& sys);
void save_erased_month(SystemFile& sys, const ErasedMonth& erased);

// ---- Adding one date ----

// Adding a date, planned before anything is written: what the person's records held (each
// record's list in the order the dates were recorded, for the exception check) and the records
// that take the date. The date goes in the first free slot of the main record; when the main
// record is full and has no overflow record yet, in slot 1 of a new overflow record (written
// whole: the date, 61 blank slots, an empty link), with the main record's link and the raised
// counter of SYSFL.DAT record 10 + kind; when the main record links to an overflow record, in its
// first free slot.
struct DatePlan {
    bool fits = false;                        // false: the record to take the date is full
    std::vector<std::string> main_dates;      // as recorded
    std::vector<std::string> overflow_dates;  // as recorded; empty when no overflow record
    long slot = 0;
    std::string main;                         // the new main record, when main_changes
    bool main_changes = false;
    long overflow_record = 0;                 // written when not 0
    std::string overflow;
    long next_free_overflow = 0;              // written to SYSFL.DAT when not 0
};
DatePlan plan_attendance_date(const AttendanceFiles& files, long slot, std::string_view date, const SystemFile& sys,
                              int kind);
// Declares to a journaled action the records the plan writes.
void declare_attendance_date(JournaledAction& action, AttendanceFiles& files, SystemFile& sys, int kind,
                             const DatePlan& plan);
// Writes the plan: the overflow record first, then the main record that links to it, then the
// counter, so that a run cut short between them hands no record out twice.
void store_attendance_date(AttendanceFiles& files, SystemFile& sys, int kind, const DatePlan& plan);

// ---- Exception spool ----

// One exception line. The numbers are kept as the spool writes them: the deviation in percent,
// the average interval in tenths of a day, the current interval in halves of a day.
struct SpoolLine {
    std::string date;  // MMDD
    long person = 0;
    long deviation = 0;
    long average_tenths = 0;
    long current_halves = 0;
    std::string last_name;  // first 15 characters
    std::string first_name;
    std::string middle_initial;
};

// A number as the spool holds it: the shortest decimal text with the sign blank (" 7", "-100",
// " 6.5", " .5"), right-justified in 5; a value too wide for 5 is written as the widest that
// fits (-9999, 99999).
std::string spool_number(long whole_or_scaled, int scale);
// The value of a spool number scaled by `scale` (1, 2 or 10): " 6.5" read with 10 is 65.
long spool_number_value(std::string_view text, int scale);

std::string spool_line_record(const SpoolLine& line);
SpoolLine read_spool_line(std::string_view record);

// The exception spool of one kind; the line count is written after every line added.
class ExceptionSpool {
public:
    ExceptionSpool(const std::filesystem::path& folder, std::string_view program_prefix, std::string_view file_code);

    long count() const { return count_; }
    SpoolLine line(long i) const;  // 1 to count
    void add(const SpoolLine& line);
    void save_count();
    // Declares to a journaled action what add and save_count write.
    void declare(JournaledAction& action);

private:
    RecordFile file_;
    long count_ = 0;
};

}  // namespace shared
