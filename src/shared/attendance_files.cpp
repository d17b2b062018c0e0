/*
 * Keeps a slot's attendance dates in a main record and, once that is full, in one overflow record
 * whose number the main record holds as its link. Reading cuts each record back to its leading run
 * of valid dates and follows the link only from a full main record. Storing splits the dates over
 * the two records and takes a new overflow number from a counter passed in by the caller, which
 * the last two functions load from and save to the system file.
 */
#include "shared/attendance_files.hpp"

#include "shared/person_record.hpp"
#include "shared/text.hpp"

namespace shared {

std::string attendance_main_file_name(std::string_view file_code) { return "ATT" + std::string(file_code) + "1.DAT"; }
std::string attendance_overflow_file_name(std::string_view file_code) {
    return "ATT" + std::string(file_code) + "O.DAT";
}
std::string attendance_spool_file_name(std::string_view file_code) { return "ATT" + std::string(file_code) + ".SPL"; }

std::string attendance_file_code(std::string_view definition) {
    // Trailing blanks and zero bytes are dropped so that they stay out of the file names: "AB "
    // becomes "AB" and leads to ATTAB1.DAT.
    std::string code = get(definition, Field{16, 3});
    while (!code.empty() && (code.back() == ' ' || code.back() == '\0')) code.pop_back();
    return code;
}

AttendanceFiles open_attendance_files(const std::filesystem::path& folder, std::string_view program_prefix,
                                      std::string_view file_code) {
    const std::string p(program_prefix);
    return AttendanceFiles{
        open_record_file(folder, p + attendance_main_file_name(file_code), attendance_record_length),
        open_record_file(folder, p + attendance_overflow_file_name(file_code), attendance_record_length)};
}

// The digits are checked first because the arithmetic relies on them. The day is not matched to
// the month: "0231" passes as month 2, day 31, while "1301" fails on month 13.
bool is_attendance_date(std::string_view slot) {
    if (slot.size() != attendance_slot_width) return false;
    for (char c : slot)
        if (c < '0' || c > '9') return false;
    const int month = (slot[0] - '0') * 10 + (slot[1] - '0');
    const int day = (slot[2] - '0') * 10 + (slot[3] - '0');
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

// Changes the caller's record too: from the first invalid slot on, everything is cleared, even
// valid dates further along. With "0105", "1340", "0212" only "0105" survives.
std::vector<std::string> valid_prefix(std::string& record) {
    record = as_text_record(std::move(record), attendance_record_length);
    std::vector<std::string> dates;
    for (int i = 1; i <= attendance_slots; ++i) {
        std::string slot = get(record, attendance::slot(i));
        if (!is_attendance_date(slot)) break;
        dates.push_back(std::move(slot));
    }
    for (int i = static_cast<int>(dates.size()) + 1; i <= attendance_slots; ++i) set(record, attendance::slot(i), "");
    if (dates.size() < static_cast<std::size_t>(attendance_slots)) set(record, attendance::link, "");
    return dates;
}

// Returns 0 for no link, which covers a number outside 1 to 99999.
long overflow_link(std::string_view record) {
    const auto v = number_value(get(record, attendance::link));
    return v > 0 && v <= 99999 ? static_cast<long>(v) : 0;
}

std::vector<std::string> read_dates(const AttendanceFiles& files, long slot) {
    std::string main = files.main.read(slot);
    // Has to come before the link is read, since it clears the link of a record that is not full.
    std::vector<std::string> dates = valid_prefix(main);
    const long link = overflow_link(main);
    if (link > 0) {
        std::string overflow = files.overflow.read(link);
        for (auto& d : valid_prefix(overflow)) dates.push_back(std::move(d));
    }
    return dates;
}

namespace {
std::string record_of_dates(const std::vector<std::string>& dates, std::size_t from, std::size_t count) {
    std::string record(attendance_record_length, ' ');
    for (std::size_t i = 0; i < count; ++i)
        set(record, attendance::slot(static_cast<int>(i) + 1), dates[from + i]);
    return record;
}
}  // namespace

std::size_t store_dates(AttendanceFiles& files, long slot, const std::vector<std::string>& dates,
                        long& next_free_overflow) {
    const std::size_t per_record = attendance_slots;
    const std::size_t in_main = std::min(dates.size(), per_record);
    // Dates beyond two full records are not stored; the caller can tell from the returned count
    // being below dates.size().
    const std::size_t in_overflow = std::min(dates.size() - in_main, per_record);
    std::string main = record_of_dates(dates, 0, in_main);
    // A person keeps the overflow record he was once given; it is emptied while not needed, so
    // that no earlier dates come back when the main record fills again.
    long link = overflow_link(files.main.read(slot));
    if (link == 0 && in_overflow > 0) {
        if (next_free_overflow < 1) next_free_overflow = 1;
        link = next_free_overflow;
        ++next_free_overflow;
    }
    if (link > 0) {
        std::string overflow = record_of_dates(dates, per_record, in_overflow);
        set(overflow, attendance::link, "0");
        // The overflow record is written before the main record, so a new link never reaches the
        // file ahead of the record it points to.
        files.overflow.write(link, overflow);
        set_right(main, attendance::link, number_text(link));
    }
    files.main.write(slot, main);
    return in_main + in_overflow;
}

long next_free_overflow(const SystemFile& sys, int kind) {
    const auto v = sys.read_number(overflow_counter_base + kind);
    return v > 0 ? static_cast<long>(v) : 1;
}

void save_next_free_overflow(SystemFile& sys, int kind, long next) {
    sys.write_right(overflow_counter_base + kind, number_text(next));
}

}  // namespace shared
