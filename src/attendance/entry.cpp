// Attendance entry: the date, then persons by number (recorded at once) or by name (queued and
// matched when entry ends); the erasing of a month; the matching of the queued names.
#include "attendance/entry.hpp"

#include <algorithm>

#include "attendance/exception_check.hpp"
#include "attendance/printing.hpp"
#include "platform/keys.hpp"
#include "records/text.hpp"
#include "records/value_texts.hpp"
#include "records/two_digit_years.hpp"

namespace attendance {

namespace {

constexpr char line_char = '\xC4';

struct EntryDate {
    std::string mm;
    std::string dd;
    std::string mmdd() const { return mm + dd; }
};

// ---- Recording ----

shared::SpoolLine spool_line(const AttPerson& person, std::string_view date, const AttendanceException& e) {
    shared::SpoolLine line;
    line.date = std::string(date);
    line.person = person.number;
    line.deviation = e.deviation;
    line.average_tenths = e.average_tenths;
    line.current_halves = e.current_halves;
    line.last_name = person.last_name_field.substr(0, 15);
    line.first_name = person.first_name_field;
    line.middle_initial = person.middle_initial;
    return line;
}

// ---- Erasing a month ----

// What erasing the month makes of one person's records; nothing when no date of the month
// was there.
struct ErasedRecords {
    long slot = 0;
    std::string main;
    long link = 0;  // the overflow record written too (0 none)
    std::string overflow;
};

// Joins the dates of the main record and its overflow record into one list, drops those of the
// month and lays out the rest from slot 1 again, so no gap is left in either record. It writes
// nothing; erase_month does that once it has the results for a whole kind.
std::optional<ErasedRecords> erased_records(const shared::AttendanceFiles& files, long slot, const std::string& mm) {
    std::string main = files.main.read(slot);
    std::vector<std::string> dates = shared::valid_prefix(main);
    const long link = shared::overflow_link(main);
    if (link > 0) {
        std::string overflow = files.overflow.read(link);
        for (auto& d : shared::valid_prefix(overflow)) dates.push_back(std::move(d));
    }
    const auto before = dates.size();
    // Dates begin with the month, so mm must have two digits: 03 removes 0301 to 0331, while a
    // bare 3 would match none of them.
    std::erase_if(dates, [&](const std::string& d) { return d.compare(0, 2, mm) == 0; });
    if (dates.size() == before) return std::nullopt;
    const std::size_t per_record = shared::attendance_slots;
    const std::size_t in_main = std::min(dates.size(), per_record);
    ErasedRecords r{slot, std::string(shared::attendance_record_length, ' '), 0, {}};
    for (std::size_t i = 0; i < in_main; ++i) shared::set(r.main, shared::attendance::slot(static_cast<int>(i) + 1), dates[i]);
    if (dates.size() <= per_record) {
        // The remaining dates fit the main record, so its link becomes 0, and r.link stays 0,
        // which tells erase_month not to write an overflow record.
        shared::set_right(r.main, shared::attendance::link, "0");
        return r;
    }
    r.link = link;
    r.overflow.assign(shared::attendance_record_length, ' ');
    for (std::size_t i = in_main; i < dates.size(); ++i)
        shared::set(r.overflow, shared::attendance::slot(static_cast<int>(i - in_main) + 1), dates[i]);
    shared::set_right(r.overflow, shared::attendance::link, "0");
    shared::set_right(r.main, shared::attendance::link, shared::number_text(link));
    return r;
}

// The kinds and the month remembered are one action: each kind's changed records are known and
// in the journal before the first of them is written, and a cut anywhere leaves the month as it was.
void erase_month(AttendanceRun& run, const std::string& mm, const shared::ErasedMonth& erased) {
    shared::JournaledAction action(run.s.folder, "Erasing a month of attendance");
    for (int k = 1; k <= run.kind_count; ++k) {
        auto& files = run.files[static_cast<std::size_t>(k - 1)];
        run.put(15, 34, "Loop" + shared::number_text(k) + " of" + shared::number_text(run.kind_count) + " ");
        std::vector<ErasedRecords> changed;
        for (long r = 1; r <= run.s.block.person_count; ++r) {
            run.put(16, 38, shared::number_text(r) + " ");
            if (auto e = erased_records(files, r, mm)) changed.push_back(std::move(*e));
        }
        for (const auto& c : changed) {
            action.overwrites(files.main, c.slot, 1);
            if (c.link > 0) action.overwrites(files.overflow, c.link, 1);
        }
        action.write_journal();
        for (const auto& c : changed) {
            if (c.link > 0) files.overflow.write(c.link, c.overflow);
            files.main.write(c.slot, c.main);
        }
    }
    action.overwrites(run.sys.file(), shared::sysrec::erased_month, 1);
    action.write_journal();
    shared::save_erased_month(run.sys, erased);
    action.commit();
    run.clear_rows(15, 16);
}

// How many dates of the month each kind holds, on the bottom row under the question.
void show_dates_on_file(AttendanceRun& run, const std::string& mm, const std::string& month_name) {
    std::string text = "Dates of " + month_name + " on file:";
    for (int k = 1; k <= run.kind_count; ++k) {
        const auto& files = run.files[static_cast<std::size_t>(k - 1)];
        long count = 0;
        for (long r = 1; r <= run.s.block.person_count; ++r)
            for (const std::string& d : shared::read_dates(files, r)) count += d.compare(0, 2, mm) == 0 ? 1 : 0;
        text += (k == 1 ? " " : "  ") + run.kind_name(k) + shared::number_text(count);
    }
    run.clear_row(25);
    run.put(25, 1, text.substr(0, 80));
}

// ---- The screens ----

// The date prompt on row 21 goes too: the heading names the date, and row 21 is where the
// person prompt tells a number not on file.
void show_heading(AttendanceRun& run, const EntryDate& date) {
    run.clear_rows(4, 21);
    const int month = static_cast<int>(shared::number_value(date.mm));
    run.put(8, 1, std::string(79, line_char));
    run.put(9, 20, "ENTERING " + run.kind_name(run.entry_kind) + " INFORMATION  (" + run.month_name(month) + " " +
                       date.dd + ")");
    run.put(10, 1, std::string(79, line_char));
    run.put(14, 10, "PREVIOUS ENTRY: ");
}

std::optional<EntryDate> ask_date(AttendanceRun& run) {
    for (;;) {
        run.put(21, 2, "Enter date of attendance: __/__");
        const FieldValue v = read_field(run, AttField{21, 28, 4, 4, FieldKind::date});
        if (v.end == FieldEnd::escape) return std::nullopt;
        if (v.end != FieldEnd::accepted) continue;
        const EntryDate date{v.text.substr(0, 2), v.text.substr(2, 2)};
        // 02/30 or 04/31 would be stored and counted as days that never were.
        const auto month = static_cast<int>(shared::number_value(date.mm));
        if (run.day_in_month(month, static_cast<int>(shared::number_value(date.dd)))) return date;
        run.refuse_date();
    }
}

// A date in the first seven days of a month offers to erase that month's dates of last year, once:
// not when this year's month was erased already (or a later one: a late date of an earlier
// month), nor for a date of last year (a December Sunday typed in January), whose month on file
// is this past one.
void offer_month_erase(AttendanceRun& run, const EntryDate& date) {
    if (shared::number_value(date.dd) >= 8) return;
    const std::string& today = run.s.block.today;
    if (of_last_year(date.mmdd(), today)) return;
    const int digits = shared::this_year_digits(today);
    const int month = static_cast<int>(shared::number_value(date.mm));
    const shared::ErasedMonth this_month{shared::full_year(digits, digits), month};
    // A remembered year past this one (a login date mistyped once) would silence the question for
    // years: it does not count.
    const auto last = shared::read_erased_month(run.sys);
    if (last && last->year <= this_month.year && this_month <= *last) return;
    run.beep();
    run.put(21, 2, std::string(40, ' '));
    show_dates_on_file(run, date.mm, run.month_name(month));
    if (run.ask_yes_no(21, 2, "Erase all previous entries for " + run.month_name(month) + "? "))
        erase_month(run, date.mm, this_month);
    run.clear_row(21);
    run.clear_row(25);
}

// One person by number; the first digit is already typed.
void enter_by_number(AttendanceRun& run, const EntryDate& date, char first, int& counter, bool& message_shown) {
    run.put(19, 1, "Enter record number of person: ");
    run.s.screen().write_cells(19, 32, "_____", run.normal());
    // The digit that opened this prompt is handed over as the start of the field, so typing 4 and
    // then 12 gives number 412.
    const FieldValue v = read_field(run, AttField{19, 32, 5, 1, FieldKind::number}, std::string(1, first));
    if (v.end != FieldEnd::accepted) return;
    const long n = v.number();
    // A number above person_count is not passed to read_person and gets the message alone; a
    // number within the count for which no person comes back gets the beep as well.
    const auto person = n <= run.s.block.person_count ? run.read_person(n) : std::nullopt;
    if (!person) {
        if (n <= run.s.block.person_count) run.beep();
        run.put(21, 21, "NO CORRESPONDING PERSON FOR NUMBER" + shared::number_text(n) + " ");
        // The message stays until enter_persons has read the next key; this flag tells it that row
        // 21 then needs clearing.
        message_shown = true;
        return;
    }
    run.put(14, 26, person->number_text + " " + person->last_name + ", " + person->first_name + std::string(9, ' '));
    record_attendance(run, *person, date.mmdd());
    ++counter;
}

// One person by name; the first letter is already typed.
void enter_by_name(AttendanceRun& run, const EntryDate& date, char first, int& counter) {
    run.put(19, 1, std::string(70, ' '));
    run.put(19, 2, "Enter name: LAST: ");
    run.s.screen().write_cells(19, 20, std::string(30, '_') + "  FIRST: " + std::string(12, '_'), run.normal());
    const FieldValue last = read_field(run, AttField{19, 20, 30, 2, FieldKind::name}, std::string(1, first));
    if (last.end != FieldEnd::accepted) return;
    // The minimum of 0 lets the first name be left empty with Enter, while the last name needs two
    // characters.
    const FieldValue given = read_field(run, AttField{19, 59, 12, 0, FieldKind::name});
    if (given.end != FieldEnd::accepted) return;
    // The names are padded to 30 and 12 characters because match_name compares them whole with the
    // person's name fields. Matching waits until entry ends, so the date has to be queued along
    // with them.
    run.queue.push_back({date.mmdd(), shared::left_justified(last.text, 30), shared::left_justified(given.text, 12)});
    run.put(14, 26, std::string(50, ' '));
    run.put(14, 26, last.text + ", " + given.text);
    ++counter;
}

// The person prompt, until Esc.
void enter_persons(AttendanceRun& run, const EntryDate& date) {
    int counter = 1;
    bool message_shown = false;
    for (;;) {
        run.put(4, 76, shared::right_justified(std::to_string(counter), 4));
        run.put(19, 1, std::string(70, ' '));
        run.put(19, 1, "Enter number or name of person: ");
        run.s.screen().show_cursor(true);
        run.s.screen().locate(19, 33);
        const platform::Key key = run.s.console.read_key();
        if (message_shown) {
            run.put(21, 21, std::string(60, ' '));
            message_shown = false;
        }
        const char c = shared::upper_case(static_cast<char>(key.ch));
        if (key.is(platform::escape)) {
            run.clear_rows(4, 21);
            return;
        }
        if (!key.extended() && c >= '0' && c <= '9') {
            enter_by_number(run, date, c, counter, message_shown);
        } else if (!key.extended() && shared::is_letter(c)) {
            enter_by_name(run, date, c, counter);
        } else {
            run.beep();
        }
    }
}

// ---- Matching the queued names ----

// True when the person was accepted for the name (and recorded).
bool match_name(AttendanceRun& run, const QueuedName& name, const std::vector<shared::NameEntry>& entries) {
    const std::string last = shared::trim_field(name.last_name);
    const std::string first = shared::trim_field(name.first_name);
    const std::string prefix = name_search_prefix(last, first);
    const auto start = first_name_entry(entries, prefix);
    if (!start) return false;
    const std::string last_part = last_name_part(prefix);
    auto is_exact = [&](const AttPerson& p) {
        return shared::compared_name(p.last_name_field) == shared::compared_name(name.last_name) &&
               shared::compared_name(p.first_name_field) == shared::compared_name(name.first_name);
    };
    // The candidates in index order; the exact name is taken unasked only when it is the only one.
    std::vector<AttPerson> candidates;
    int exact = 0;
    for (std::size_t i = *start; i < entries.size(); ++i) {
        if (!name_starts_with(entries[i].key, last_part)) continue;
        const auto person = run.read_person(entries[i].person);
        if (!person) continue;
        if (is_exact(*person) ||
            (name_starts_with(person->first_name_field, first) && name_starts_with(person->last_name_field, last))) {
            exact += is_exact(*person) ? 1 : 0;
            candidates.push_back(*person);
        }
    }
    for (const AttPerson& p : candidates) {
        if (!(is_exact(p) && exact == 1)) {
            run.put(23, 1, p.number_text + " " + shared::name_shown(p.last_name, p.first_name, p.middle_initial));
            const bool yes = run.ask_yes_no(20, 1, "Correct person? ");
            run.clear_row(20);
            run.clear_row(23);
            if (!yes) continue;
        }
        record_attendance(run, p, name.date);
        return true;
    }
    return false;
}

}  // namespace

// LEE and ANN give "LEE AN". A first name of two letters such as ED adds its E alone, and an empty
// one leaves just the four characters.
std::string name_search_prefix(std::string_view last_name, std::string_view first_name) {
    std::string prefix = shared::left_justified(last_name.substr(0, 4), 4);
    if (!first_name.empty()) prefix += first_name[0];
    if (first_name.size() >= 3) prefix += first_name[2];
    return prefix;
}

bool name_starts_with(std::string_view text, std::string_view prefix) {
    return shared::compared_name(text.substr(0, prefix.size())) == shared::compared_name(prefix);
}

std::string last_name_part(std::string_view prefix) {
    std::string part(prefix.substr(0, 4));
    while (!part.empty() && part.back() == ' ') part.pop_back();
    return part;
}

// A last name shorter than four letters is a beginning: the key's blanks after it are not
// compared, its first-name letters are.
bool key_fits_prefix(std::string_view key, std::string_view prefix) {
    if (!name_starts_with(key, last_name_part(prefix))) return false;
    const std::string_view first_letters = prefix.substr(std::min<std::size_t>(4, prefix.size()));
    return name_starts_with(key.substr(std::min<std::size_t>(4, key.size())), first_letters);
}

// The whole index is looked through: compared whatever the capitals, the keys of a file that
// holds both FISHER and Fisher are not in one run.
std::optional<std::size_t> first_name_entry(const std::vector<shared::NameEntry>& entries, std::string_view prefix) {
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (key_fits_prefix(entries[i].key, prefix)) return i;
    return std::nullopt;
}

bool store_attendance(const std::filesystem::path& folder, shared::AttendanceFiles& files, shared::SystemFile& sys,
                      shared::ExceptionSpool& spool, int kind, const AttPerson& person, std::string_view date,
                      std::string_view month_days) {
    // The date, a new overflow record with its link and counter, and the exception line are
    // one action: cut short, none of them stays. Only what changes is declared, so that the
    // usual recording puts one record and the journal on the disk.
    const shared::DatePlan plan = shared::plan_attendance_date(files, person.slot, date, sys, kind);
    if (!plan.fits) return false;
    // The check has to run before write_journal, because its result decides whether the spool is
    // declared in the action.
    const auto exception = check_attendance(plan.main_dates, plan.overflow_dates, date, month_days);
    shared::JournaledAction action(folder, "Recording an attendance");
    shared::declare_attendance_date(action, files, sys, kind, plan);
    if (exception) spool.declare(action);
    action.write_journal();
    shared::store_attendance_date(files, sys, kind, plan);
    if (exception) spool.add(spool_line(person, date, *exception));
    action.commit();
    return true;
}

void record_attendance(AttendanceRun& run, const AttPerson& person, std::string_view date) {
    const int kind = run.entry_kind;
    auto& files = run.files[static_cast<std::size_t>(kind - 1)];
    if (!store_attendance(run.s.folder, files, run.sys, *run.spool, kind, person, date, run.month_days)) {
        run.beep();
        run.put(21, 11, "MAXIMUM NUMBER OF ENTRIES MADE...PRESS [SPACE] TO CONTINUE");
        run.wait_for(' ');
        run.clear_row(21);
    }
}

void process_queued_names(AttendanceRun& run) {
    if (run.queue.empty()) return;
    run.clear_row(19);
    run.put(14, 10, "PROCESSING ENTRY: ");
    const auto entries = shared::read_name_index(run.nam, run.s.block.person_count);
    std::vector<QueuedName> not_found;
    // Names are taken off the queue as they are done, so that an error on the way leaves the
    // rest of them for the error handler.
    while (!run.queue.empty()) {
        const QueuedName name = run.queue.front();
        run.put(14, 28, shared::trim_field(name.last_name) + ", " + shared::trim_field(name.first_name) + std::string(25, ' '));
        // A name without an accepted person leaves the queue as well and is kept only in
        // not_found, for the list offered below.
        if (!match_name(run, name, entries)) not_found.push_back(name);
        run.queue.erase(run.queue.begin());
    }
    if (not_found.empty()) return;
    run.clear_rows(10, 24);
    run.beep();
    if (run.ask_yes_no(19, 1, "MATCHES NOT FOUND...PRINT SUMMARY LIST? ")) print_names_not_found(run, not_found);
    run.clear_row(19);
}

void enter_attendance(AttendanceRun& run, int kind) {
    run.entering = true;
    run.entry_kind = kind;
    // record_attendance uses *run.spool without testing it, so the spool has to exist before the
    // first person is recorded and until the queue is done.
    run.spool.emplace(run.s.folder, run.s.block.program_prefix, run.file_code(kind));
    for (;;) {
        const auto date = ask_date(run);
        if (!date) break;
        offer_month_erase(run, *date);
        show_heading(run, *date);
        enter_persons(run, *date);
    }
    // The queued names are recorded like the others and may add exception lines, so this must come
    // before the count is saved and the spool is given up.
    process_queued_names(run);
    run.spool->save_count();
    run.spool.reset();
}

}  // namespace attendance
