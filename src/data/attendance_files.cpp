/*
 * Stores each person's attendance dates in fixed-length records: up to 62 in the main record and
 * up to 62 more in one linked overflow record. Reading goes through valid_prefix, which cuts a
 * record at its first slot without a date, and then follows the link. A single date is added in
 * three steps: it is planned in memory, declared to a journaled action, then written from the same
 * plan. New overflow records are numbered by a counter in the system file that has to be saved
 * along with them. The rest keeps the month last erased and the exception spool, whose first
 * record counts the lines after it.
 */
#include "data/attendance_files.hpp"

#include <algorithm>

#include "data/church_files.hpp"
#include "data/person_record.hpp"
#include "records/text.hpp"

namespace shared {

std::string attendance_main_file_name(std::string_view file_code) {
    return file_name_with(attendance_main_file_pattern, file_code);
}
std::string attendance_overflow_file_name(std::string_view file_code) {
    return file_name_with(attendance_overflow_file_pattern, file_code);
}
std::string attendance_spool_file_name(std::string_view file_code) {
    return file_name_with(attendance_spool_file_pattern, file_code);
}

std::string attendance_file_code(std::string_view definition) {
    // The code is three characters starting at character 16 of the definition. Trailing blanks and
    // zero bytes are cut so that they do not end up inside the file names; a blank code gives an
    // empty string.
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

bool is_attendance_date(std::string_view slot) {
    if (slot.size() != attendance_slot_width) return false;
    for (char c : slot)
        if (c < '0' || c > '9') return false;
    // The arithmetic relies on the digit test above. The day is held to 31 whatever the month, so
    // 0231 counts as a date.
    const int month = (slot[0] - '0') * 10 + (slot[1] - '0');
    const int day = (slot[2] - '0') * 10 + (slot[3] - '0');
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

std::vector<std::string> valid_prefix(std::string& record) {
    record = as_text_record(std::move(record), attendance_record_length);
    std::vector<std::string> dates;
    for (int i = 1; i <= attendance_slots; ++i) {
        std::string slot = get(record, attendance::slot(i));
        if (!is_attendance_date(slot)) break;
        dates.push_back(std::move(slot));
    }
    // With dates in slots 1 to 10 and none in slot 11, slots 11 to 62 are blanked, even if some
    // later slot holds a date. The link survives only when all 62 slots hold dates.
    for (int i = static_cast<int>(dates.size()) + 1; i <= attendance_slots; ++i) set(record, attendance::slot(i), "");
    if (dates.size() < static_cast<std::size_t>(attendance_slots)) set(record, attendance::link, "");
    return dates;
}

long overflow_link(std::string_view record) {
    // Tested before the cast, so a number that does not fit the five-character field, or a blank
    // or negative one, counts as no link.
    const auto v = number_value(get(record, attendance::link));
    return v > 0 && v <= 99999 ? static_cast<long>(v) : 0;
}

std::vector<std::string> read_dates(const AttendanceFiles& files, long slot) {
    std::string main = files.main.read(slot);
    // This has to come before the link is read: it blanks the link of a main record that is not
    // full, so overflow dates are taken only after 62 main ones. Only the copy in memory is
    // cleaned here; nothing is written.
    std::vector<std::string> dates = valid_prefix(main);
    const long link = overflow_link(main);
    if (link > 0) {
        std::string overflow = files.overflow.read(link);
        for (auto& d : valid_prefix(overflow)) dates.push_back(std::move(d));
    }
    return dates;
}

namespace {
// Puts dates[from] in slot 1 and so on, leaving the other slots and the link blank. The caller
// keeps count within 62 and from + count within the list; a count of 0 reads no date, so from may
// then lie past the end.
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
    // 70 dates split into 62 and 8; 130 split into 62 and 62, and the last 6 are dropped.
    const std::size_t in_main = std::min(dates.size(), per_record);
    const std::size_t in_overflow = std::min(dates.size() - in_main, per_record);
    std::string main = record_of_dates(dates, 0, in_main);
    // A person keeps the overflow record he was once given; it is emptied while not needed, so
    // that no earlier dates come back when the main record fills again.
    long link = overflow_link(files.main.read(slot));
    // The counter is raised only in the caller's variable; the caller has to save it, or the same
    // record would be handed out again.
    if (link == 0 && in_overflow > 0) {
        if (next_free_overflow < 1) next_free_overflow = 1;
        link = next_free_overflow;
        ++next_free_overflow;
    }
    // A person with a link gets the overflow record rewritten even when no dates go there, which
    // blanks it. It is written before the main record, so a new link does not reach the file ahead
    // of the record it names.
    if (link > 0) {
        std::string overflow = record_of_dates(dates, per_record, in_overflow);
        set(overflow, attendance::link, "0");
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

long next_free_overflow(const SystemFile& sys, int kind, const RecordFile& overflow) {
    // A stored counter of 3 with 7 records in the overflow file gives 8; a stored counter of 12
    // gives 12.
    return std::max(next_free_overflow(sys, kind), static_cast<long>(overflow.record_count()) + 1);
}

DatePlan plan_attendance_date(const AttendanceFiles& files, long slot, std::string_view date, const SystemFile& sys,
                              int kind) {
    DatePlan plan;
    plan.slot = slot;
    plan.main = files.main.read(slot);
    // The plan keeps the cleaned record, so when the main record takes the date, leftovers behind
    // its valid dates are cleared by the same write.
    const std::vector<std::string> in_main = valid_prefix(plan.main);
    plan.main_dates = in_main;
    const long link = overflow_link(plan.main);
    const auto full = static_cast<std::size_t>(attendance_slots);
    plan.fits = true;
    // With 10 valid dates the new one goes in slot 11. The test on the size separates this from a
    // full main record without a link, which needs a new overflow record.
    if (link == 0 && in_main.size() < full) {
        set(plan.main, attendance::slot(static_cast<int>(in_main.size()) + 1), date);
        plan.main_changes = true;
    } else if (link == 0) {
        plan.overflow_record = next_free_overflow(sys, kind, files.overflow);
        plan.overflow.assign(attendance_record_length, ' ');
        set(plan.overflow, attendance::slot(1), date);
        set_right(plan.main, attendance::link, number_text(plan.overflow_record));
        plan.main_changes = true;
        plan.next_free_overflow = plan.overflow_record + 1;
    } else {
        // A link can only be left here if the main record is full, since valid_prefix blanks it
        // otherwise. The main record and the counter therefore stay as they are.
        plan.overflow = files.overflow.read(link);
        const std::vector<std::string> in_overflow = valid_prefix(plan.overflow);
        plan.overflow_dates = in_overflow;
        // At 62 overflow dates overflow_record stays 0, so the plan declares nothing and
        // store_attendance_date returns without writing.
        plan.fits = in_overflow.size() < full;
        if (plan.fits) {
            set(plan.overflow, attendance::slot(static_cast<int>(in_overflow.size()) + 1), date);
            plan.overflow_record = link;
        }
    }
    return plan;
}

void declare_attendance_date(JournaledAction& action, AttendanceFiles& files, SystemFile& sys, int kind,
                             const DatePlan& plan) {
    // These three conditions must match those in store_attendance_date, so that each record it
    // writes has been declared first.
    if (plan.main_changes) action.overwrites(files.main, plan.slot, 1);
    if (plan.overflow_record > 0) action.overwrites(files.overflow, plan.overflow_record, 1);
    if (plan.next_free_overflow > 0) action.overwrites(sys.file(), overflow_counter_base + kind, 1);
}

void store_attendance_date(AttendanceFiles& files, SystemFile& sys, int kind, const DatePlan& plan) {
    if (!plan.fits) return;
    if (plan.overflow_record > 0) files.overflow.write(plan.overflow_record, plan.overflow);
    if (plan.main_changes) files.main.write(plan.slot, plan.main);
    if (plan.next_free_overflow > 0) save_next_free_overflow(sys, kind, plan.next_free_overflow);
}

// ---- The month last erased ----

std::optional<ErasedMonth> read_erased_month(const SystemFile& sys) {
    const std::string r = sys.read_record(sysrec::erased_month);
    // The size is tested first because the digit check reads six characters.
    if (r.size() < 6 || !std::all_of(r.begin(), r.begin() + 6, [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    // The text is month first but the struct is year first, so the year comes from characters 2 to
    // 5 and the month from 0 and 1.
    const ErasedMonth erased{static_cast<int>(number_value(r.substr(2, 4))), static_cast<int>(number_value(r.substr(0, 2)))};
    if (erased.month < 1 || erased.month > 12) return std::nullopt;
    return erased;
}

void save_erased_month(SystemFile& sys, const ErasedMonth& erased) {
    // The padding is needed for reading back: month 3 must be stored as 03, since
    // read_erased_month wants six digits.
    sys.write_left(sysrec::erased_month, zero_padded(erased.month, 2) + zero_padded(erased.year, 4));
}

// ---- Exception spool ----

std::string spool_number(long value, int scale) {
    // The value counts units of 1/scale, so 65 at scale 10 means 6.5. The limits leave a negative
    // number four digits beside its sign and a positive one all five places.
    const long widest = 99999L * scale;
    const long narrowest = -9999L * scale;
    value = std::clamp(value, narrowest, widest);
    const long whole = std::labs(value) / scale;
    const long part = std::labs(value) % scale;
    std::string text = value < 0 ? "-" : " ";
    // A zero whole part is written only when no decimal follows: 0 gives " 0", but 5 tenths give "
    // .5".
    if (whole != 0 || part == 0) text += std::to_string(whole);
    if (part != 0) {
        // Tenths or halves: one decimal place.
        text += "." + std::to_string(part * 10 / scale);
    }
    // A decimal too wide for the field keeps its whole part; the widest positive number gives
    // up its sign blank.
    if (text.size() > 5) text = (value < 0 ? "-" : " ") + std::to_string(whole);
    // Only a positive five-digit number is still too long here, so the character removed is the
    // blank and not a minus sign. Before that, " 999.5" has become " 999": cut, not rounded.
    if (text.size() > 5) text.erase(0, 1);
    return right_justified(text, 5);
}

long spool_number_value(std::string_view text, int scale) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\0')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long whole = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) whole = whole * 10 + (text[i] - '0');
    long tenths = 0;
    // Only the first decimal digit counts. " 6.5" at scale 2 gives 6 * 2 + 5 * 2 / 10 = 13 halves;
    // text without digits gives 0.
    if (i + 1 < text.size() && text[i] == '.' && text[i + 1] >= '0' && text[i + 1] <= '9') tenths = text[i + 1] - '0';
    const long value = whole * scale + tenths * scale / 10;
    return negative ? -value : value;
}

// The scales 1, 10 and 2 must be the same as in read_spool_line: 65 tenths are written as " 6.5",
// which read at scale 2 would come back as 13.
std::string spool_line_record(const SpoolLine& line) {
    std::string r(attendance_spool_record_length, ' ');
    set(r, spool::date, line.date);
    set_right(r, spool::person, number_text(line.person));
    set(r, spool::deviation, spool_number(line.deviation, 1));
    set(r, spool::average_interval, spool_number(line.average_tenths, 10));
    set(r, spool::current_interval, spool_number(line.current_halves, 2));
    set(r, spool::last_name, line.last_name);
    set(r, spool::first_name, line.first_name);
    set(r, spool::middle_initial, line.middle_initial);
    return r;
}

SpoolLine read_spool_line(std::string_view record) {
    const std::string r = blanks_for_zeros(std::string(record));
    SpoolLine line;
    line.date = get(r, spool::date);
    line.person = static_cast<long>(number_value(get(r, spool::person)));
    line.deviation = spool_number_value(get(r, spool::deviation), 1);
    line.average_tenths = spool_number_value(get(r, spool::average_interval), 10);
    line.current_halves = spool_number_value(get(r, spool::current_interval), 2);
    line.last_name = get(r, spool::last_name);
    line.first_name = get(r, spool::first_name);
    line.middle_initial = get(r, spool::middle_initial);
    return line;
}

ExceptionSpool::ExceptionSpool(const std::filesystem::path& folder, std::string_view program_prefix,
                               std::string_view file_code)
    : file_(open_record_file(folder, std::string(program_prefix) + attendance_spool_file_name(file_code),
                             attendance_spool_record_length)) {
    const auto n = number_value(blanks_for_zeros(get(file_.read(1), spool::line_count)));
    // A count past the lines the file holds (a file cut short or damaged) would print lines of
    // nothing: only the lines that are there count.
    const auto lines = std::max<std::int64_t>(file_.record_count() - 1, 0);
    // A stored count of 10 in a file of 6 records gives 5, as record 1 is not a line.
    count_ = n > 0 ? static_cast<long>(std::min<double>(n, static_cast<double>(lines))) : 0;
}

SpoolLine ExceptionSpool::line(long i) const { return read_spool_line(file_.read(i + 1)); }

void ExceptionSpool::add(const SpoolLine& line) {
    // With 3 lines stored, the fourth goes to record 5. The line is written before the count, so a
    // stop between the two leaves the old count, which does not include the new line.
    file_.write(count_ + 2, spool_line_record(line));
    ++count_;
    save_count();
}

void ExceptionSpool::declare(JournaledAction& action) {
    // An added line changes two places: the count in record 1 and the records after it.
    action.overwrites(file_, 1, 1);
    action.extends(file_);
}

void ExceptionSpool::save_count() {
    std::string r(attendance_spool_record_length, ' ');
    set_right(r, spool::line_count, number_text(count_));
    file_.write(1, r);
}

}  // namespace shared
