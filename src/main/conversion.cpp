#include "main/conversion.hpp"

#include <array>
#include <cmath>
#include <cstdlib>

#include "main/field_entry.hpp"
#include "platform/file_names.hpp"
#include "platform/keys.hpp"
#include "platform/run_error.hpp"
#include "data/accounts_file.hpp"
#include "data/attendance_kinds.hpp"
#include "data/code_tables.hpp"
#include "data/index_files.hpp"
#include "data/person_record.hpp"
#include "records/file_replace.hpp"
#include "records/record_file.hpp"
#include "records/record_layout.hpp"
#include "screen/screen_routines.hpp"
#include "data/system_file.hpp"
#include "records/text.hpp"

namespace main_program {

namespace role = shared::role;
namespace scheme = shared::scheme;
namespace rec = shared::sysrec;
namespace fs = std::filesystem;

namespace {

// An old person record becomes one record of the new file, which the person file reads as the
// page-1 and page-2 records of the person.
constexpr std::size_t converted_person_length = 2 * shared::person_record_length;

enum class Stage { done, abandoned, restart };

int menu_colour(shared::Session& s, int r) { return s.block.colours(scheme::menu, r); }

void clear_band(shared::Session& s, int first, int last) {
    shared::clear_rows(s, first, last, menu_colour(s, role::normal), menu_colour(s, role::background));
}

void write_at(shared::Session& s, int row, int col, std::string_view text) {
    shared::print_at(s, row, col, text, menu_colour(s, role::normal), menu_colour(s, role::background));
}

// Texts in turn: key names in the highlight colour, the rest in the normal colour.
void write_keys(shared::Session& s, int row, int col, std::initializer_list<std::pair<std::string_view, bool>> parts) {
    auto& screen = s.screen();
    screen.locate(row, col);
    for (const auto& [text, key] : parts) {
        screen.set_foreground(menu_colour(s, key ? role::highlight : role::normal));
        screen.print(text);
    }
    screen.set_foreground(menu_colour(s, role::normal));
}

void horizontal_line(shared::Session& s, int row) { write_at(s, row, 1, std::string(80, '\xC4')); }

// Waits for Enter (true) or Esc (false).
bool enter_or_escape(shared::Session& s) {
    for (;;) {
        const platform::Key key = s.console.read_key();
        if (key.is(platform::enter)) return true;
        if (key.is(platform::escape)) return false;
    }
}

// Waits for the space bar (true) or, when allowed, Esc (false).
bool space_bar(shared::Session& s, bool escape_allowed) {
    for (;;) {
        const platform::Key key = s.console.read_key();
        if (key.is(' ')) return true;
        if (escape_allowed && key.is(platform::escape)) return false;
    }
}

// "** ESTABLISH ... PASSWORD: ______" and the space bar to confirm it.
struct PasswordAsked {
    Stage stage;
    std::string text;
};

PasswordAsked establish_password(shared::Session& s, std::string_view which, std::string_view confirm_text) {
    clear_band(s, 10, 24);
    const std::string prompt = "** ESTABLISH " + std::string(which) + " PASSWORD: ";
    write_at(s, 22, 2, prompt + "______");
    s.console.beep();
    const int col = 2 + static_cast<int>(prompt.size());
    const EntryResult typed = enter_field(s, {.row = 22, .col = col, .maximum = 6, .minimum = 3, .text = true, .masked = true});
    if (typed.escape) return {Stage::abandoned, ""};
    if (typed.text.empty()) return {Stage::restart, ""};
    write_keys(s, 24, 18, {{"[SPACE] ", true}, {confirm_text, false}});
    if (!space_bar(s, true)) return {Stage::abandoned, ""};
    return {Stage::done, typed.text};
}

// The contribution password, then the accounting password (data older than 4.0 has none, and
// ACCOUNTING could never be opened); both are stored once both are confirmed.
Stage establish_passwords(shared::Session& s) {
    const PasswordAsked contribution = establish_password(s, "CONTRIBUTION", "to confirm contribution password...");
    if (contribution.stage != Stage::done) return contribution.stage;
    const PasswordAsked accounting = establish_password(s, "ACCOUNTING", "to confirm accounting password...");
    if (accounting.stage != Stage::done) return accounting.stage;
    auto sys = shared::open_system_file(s.folder, s.block.data_prefix);
    sys.write_left(rec::contribution_password, contribution.text);
    sys.write_left(rec::accounting_password, accounting.text);
    sys.file().sync();
    return Stage::done;
}

// ---- What the files hold --------------------------------------------------------------------
// A converted file is told from an old one by what it holds (the count of its header or of
// SYSFL.DAT, its tag), never by its size alone. A file that fits no layout the conversion
// knows stops it before anything is changed.

// One file as a step of the conversion finds it.
enum class Held { nothing, old, converted };

struct FoundFile {
    fs::path path;
    std::int64_t size = 0;  // 0 also when absent
};

[[noreturn]] void cannot_convert(const FoundFile& f) {
    throw platform::RunError(platform::error_number::input_past_end, "convert " + f.path.filename().string());
}

// No file of an older version is near this long (its person file of the most persons is some
// 6 MB): a longer one is damaged, and is not read whole to be converted.
constexpr std::int64_t converted_file_most = 64 * 1024 * 1024;

FoundFile find_file(shared::Session& s, const std::string& name) {
    FoundFile f{platform::resolve_file(s.folder, name)};
    std::error_code ec;
    const auto size = fs::file_size(f.path, ec);
    if (!ec) f.size = static_cast<std::int64_t>(size);
    if (f.size > converted_file_most) cannot_convert(f);
    return f;
}

// The number in the field of the file's first record (its header count).
std::int64_t header_count(const FoundFile& f, shared::Field count) {
    return shared::number_value(shared::get(shared::RecordFile::for_reading(f.path, count.offset + count.width).read(1), count));
}

namespace slip = shared::deposit_slip;

// A deposit slip in the layout of 4.0: the slip, then the 2-byte integers 0 and 9999.
std::string converted_slip(std::string_view old) {
    std::string record(slip::length, ' ');
    shared::set(record, slip::slip, old);
    shared::set_int16(record, slip::first_number.offset, slip::converted_first_number);
    shared::set_int16(record, slip::last_number.offset, slip::converted_last_number);
    return record;
}

FoundFile person_file(shared::Session& s) { return find_file(s, s.block.program_prefix + "masfl.dat"); }
constexpr auto first_accounts = static_cast<std::int64_t>(shared::first_accounts_length);
constexpr auto monthly_accounts = static_cast<std::int64_t>(shared::monthly_accounts_length);
constexpr auto accounts_now = static_cast<std::int64_t>(shared::accounts_record_length);

FoundFile accounts_file(shared::Session& s) { return find_file(s, s.block.program_prefix + shared::accounts_file_name); }
FoundFile codes_file(shared::Session& s) { return find_file(s, s.block.data_prefix + shared::code_file_name); }
FoundFile envelope_file(shared::Session& s) { return find_file(s, s.block.data_prefix + shared::envelope_index_name); }
FoundFile members_file(shared::Session& s) { return find_file(s, s.block.program_prefix + shared::member_contributions_file_name); }
FoundFile slips_file(shared::Session& s) { return find_file(s, s.block.program_prefix + shared::deposit_slips_file_name); }

// The person file: counter_5 - 1 old records of 362 bytes, or the persons in 690 bytes (the
// new file may hold records beyond the count, left by a save that was cut short).
Held persons_held(shared::Session& s) {
    const FoundFile f = person_file(s);
    const std::int64_t count = s.block.counter_5 - 1;
    if (f.size == 0 && count <= 0) return Held::nothing;
    if (count > 0 && f.size == count * static_cast<std::int64_t>(shared::earlier_person::length)) return Held::old;
    const auto record_length = static_cast<std::int64_t>(shared::person_record_length);
    if (f.size > 0 && f.size % record_length == 0 && f.size >= count * static_cast<std::int64_t>(converted_person_length))
        return Held::converted;
    cannot_convert(f);
}

// The record length of ACCOUNTS.DAT: 176 before 4.0, 264 half-way, 267 now (0: no file). Its
// first record holds the number of records.
std::int64_t accounts_length(shared::Session& s) {
    const FoundFile f = accounts_file(s);
    if (f.size == 0) return 0;
    const std::int64_t n = header_count(f, shared::account_count);
    for (const std::int64_t length : {first_accounts, monthly_accounts, accounts_now})
        if (n > 0 && f.size == n * length) return length;
    cannot_convert(f);
}

// MAINTFL.DAT: the tag in record 54 before 5.0, in record 55 now.
Held codes_held(shared::Session& s) {
    const FoundFile f = codes_file(s);
    if (f.size == 0) return Held::nothing;
    const auto file = shared::RecordFile::for_reading(f.path, shared::code_record_length);
    if (shared::is_code_file_tag(file.read(shared::code_tag_record))) return Held::converted;
    if (shared::is_code_file_tag(file.read(shared::earlier_code_tag_record)) &&
        f.size <= shared::code_record_count * static_cast<std::int64_t>(shared::code_record_length))
        return Held::old;
    cannot_convert(f);
}

// ENV.NDX: envelope_count entries of 27 bytes before, of 49 bytes now, where entries beyond the
// count may follow (left by a save that was cut short before it counted them).
Held envelopes_held(shared::Session& s) {
    const FoundFile f = envelope_file(s);
    const std::int64_t count = s.block.envelope_count;
    if (f.size == 0 && count <= 0) return Held::nothing;
    constexpr auto old_entry = static_cast<std::int64_t>(shared::earlier_env::length);
    constexpr auto entry = static_cast<std::int64_t>(shared::envelope_entry_length);
    if (count > 0 && f.size == count * old_entry) return Held::old;
    if (f.size > 0 && f.size % entry == 0 && f.size >= count * entry) return Held::converted;
    cannot_convert(f);
}

// MEMCON.DAT: its first record ends in the number of records, at offset 90 of 95 bytes before,
// at offset 126 of 131 bytes now, where the 126 bytes before it are blank. A file that reads
// right both ways cannot be told.
Held members_held(shared::Session& s) {
    const FoundFile f = members_file(s);
    if (f.size == 0) return Held::nothing;
    namespace earlier = shared::earlier_member_contributions;
    namespace now = shared::member_contributions;
    const std::string first = shared::RecordFile::for_reading(f.path, now::length).read(1);
    const std::int64_t old_count = shared::number_value(shared::get(first, earlier::count));
    const std::int64_t new_count = shared::number_value(shared::get(first, now::count));
    const bool old = old_count > 0 && f.size == old_count * static_cast<std::int64_t>(earlier::length);
    const bool converted = new_count > 0 && f.size == new_count * static_cast<std::int64_t>(now::length) &&
                           shared::is_blank(shared::get(first, now::groups));
    if (old != converted) return old ? Held::old : Held::converted;
    cannot_convert(f);
}

// DEPSLIP.SPL: the header record and the number of slips its first 5 characters give; the
// header of the new layout ends in the integers 0 and 9999 like every record.
Held slips_held(shared::Session& s) {
    const FoundFile f = slips_file(s);
    if (f.size == 0) return Held::nothing;
    const std::string header = shared::RecordFile::for_reading(f.path, slip::length).read(1);
    const std::int64_t records = shared::number_value(shared::get(header, slip::count)) + 1;
    if (records > 0 && f.size == records * static_cast<std::int64_t>(slip::earlier_length)) return Held::old;
    const bool numbers_converted = shared::get_int16(header, slip::first_number.offset) == slip::converted_first_number &&
                                   shared::get_int16(header, slip::last_number.offset) == slip::converted_last_number;
    if (records > 0 && f.size == records * static_cast<std::int64_t>(slip::length) && numbers_converted)
        return Held::converted;
    cannot_convert(f);
}

bool attendance_kinds_defined(shared::Session& s) {
    return shared::file_has_content(s.folder, s.block.program_prefix + shared::attendance_kinds_file_name);
}

// What is left to do, from what the files hold; throws for a file that fits no layout, so that a
// conversion that cannot be finished does not begin.
struct WorkLeft {
    bool stage_a = false;  // a file of stage A is in its old layout
    bool stage_b = false;  // a file of stage B is
    bool stage_c = false;  // no attendance kinds are defined yet
};

// ACCOUNTS.DAT of before 4.0 is converted only where stage A may run.
WorkLeft work_left(shared::Session& s, bool stage_a_may_run) {
    // Every file is looked at, whatever the first ones show.
    const std::int64_t accounts = accounts_length(s);
    if (accounts == first_accounts && !stage_a_may_run) cannot_convert(accounts_file(s));
    const Held persons = persons_held(s), codes = codes_held(s), envelopes = envelopes_held(s),
               members = members_held(s), slips = slips_held(s);
    WorkLeft w;
    w.stage_a = persons == Held::old || accounts == first_accounts || codes == Held::old;
    w.stage_b = envelopes == Held::old || accounts == first_accounts || accounts == monthly_accounts || members == Held::old || slips == Held::old;
    w.stage_c = !attendance_kinds_defined(s);
    return w;
}

// ---- The steps ------------------------------------------------------------------------------

// A fresh temporary file for a new version (a leftover of a conversion cut short is dropped).
shared::RecordFile temporary(shared::Session& s, const std::string& name, std::size_t length) {
    const fs::path path = platform::resolve_file(s.folder, name);
    shared::remove_file(path);
    return shared::RecordFile(path, length);
}

// The whole records of an old file, each made anew from its number and its bytes, written to a
// fresh temporary file of the new record length; its path.
template <class Convert>
fs::path rewritten(shared::Session& s, const FoundFile& file, std::size_t old_length, const std::string& name,
                   std::size_t new_length, Convert convert) {
    const auto old_file = shared::RecordFile::for_reading(file.path, old_length);
    const std::int64_t count = file.size / static_cast<std::int64_t>(old_length);
    std::string records;
    for (std::int64_t r = 1; r <= count; ++r) records += convert(r, old_file.read(r));
    shared::RecordFile fresh = temporary(s, name, new_length);
    fresh.write_block(1, records);
    return fresh.path();
}

// The person file; returns the number of persons.
std::int64_t convert_person_file(shared::Session& s) {
    const std::int64_t count = std::max<std::int64_t>(s.block.counter_5 - 1, 0);
    if (persons_held(s) != Held::old) return count;
    const FoundFile file = person_file(s);
    const auto old_file = shared::RecordFile::for_reading(file.path, shared::earlier_person::length);
    shared::RecordFile fresh =
        temporary(s, s.block.program_prefix + shared::converted_person_file_name, converted_person_length);
    auto& screen = s.screen();
    constexpr std::int64_t chunk = 100;  // records written at a time, the progress shown after each
    for (std::int64_t first = 1; first <= count; first += chunk) {
        const std::int64_t last = std::min(count, first + chunk - 1);
        std::string records;
        for (std::int64_t n = first; n <= last; ++n) records += converted_person(old_file.read(n));
        fresh.write_block(first, records);
        write_at(s, 15, 36, std::string(10, ' '));
        screen.locate(15, 36);
        screen.print(shared::number_text(last) + " of" + shared::number_text(count) + " ");
        s.console.present();
    }
    shared::replace_file(fresh.path(), file.path);
    return count;
}

// An amount as text ("  1200.50"); anything that is not a number reads as 0.
double amount_value(const std::string& text) {
    const std::string digits(text);
    return std::strtod(digits.c_str(), nullptr);
}

// ACCOUNTS.DAT from 176-byte records to 264-byte ones with twelve monthly amounts.
void convert_accounts_to_monthly(shared::Session& s) {
    if (accounts_length(s) != first_accounts) return;
    namespace first = shared::first_accounts;
    namespace monthly = shared::monthly_accounts;
    const FoundFile file = accounts_file(s);
    const fs::path fresh = rewritten(s, file, shared::first_accounts_length, s.block.program_prefix + shared::accounts_scratch_name,
                                     shared::monthly_accounts_length, [](std::int64_t r, const std::string& old) {
        std::string record(shared::monthly_accounts_length, ' ');
        shared::set(record, monthly::account, shared::get(old, first::account));
        // Record 1 is the header: its amounts stay blank.
        if (r > 1) {
            const auto each = static_cast<std::int64_t>(std::floor(amount_value(shared::get(old, first::annual_amount)) / 12.0));
            std::string amounts;
            while (amounts.size() < monthly::amounts.width)
                amounts += shared::right_justified(shared::number_text(each), monthly::amount_width);
            shared::set(record, monthly::amounts, amounts);
        }
        shared::set(record, monthly::rest, shared::get(old, first::rest));
        return record;
    });
    shared::replace_file(fresh, file.path);
}

// The code file's counts move to record 54 (with "00" for table K) and its tag to
// record 55; record 53 becomes table K, blank. The new file is written whole and renamed.
void move_code_counts(shared::Session& s) {
    if (codes_held(s) != Held::old) return;
    const FoundFile file = codes_file(s);
    constexpr std::size_t length = shared::code_record_length;
    const auto old_file = shared::RecordFile::for_reading(file.path, length);
    const std::int64_t records =
        std::max<std::int64_t>(shared::code_record_count, (file.size + static_cast<std::int64_t>(length) - 1) / static_cast<std::int64_t>(length));
    std::string codes = old_file.read_block(1, records);
    const auto at = [](int record) { return static_cast<std::size_t>(record - 1) * length; };
    const std::string old_counts = codes.substr(at(shared::earlier_code_count_record), shared::earlier_code_counts_width);
    const std::string old_tag = codes.substr(at(shared::earlier_code_tag_record), length);
    // The counts' record becomes table K's, which starts empty ("00").
    codes.replace(at(shared::earlier_code_count_record), length, std::string(length, ' '));
    codes.replace(at(shared::code_count_record), length, shared::left_justified(old_counts + "00", length));
    codes.replace(at(shared::code_tag_record), length, old_tag);
    shared::RecordFile fresh = temporary(s, s.block.data_prefix + shared::converted_code_file_name, shared::code_record_length);
    fresh.write_block(1, codes);
    shared::replace_file(fresh.path(), file.path);
}

// The envelope index gains its 49-byte layout, and ENVNY.NDX is made beside it.
std::optional<fs::path> convert_envelope_index(shared::Session& s) {
    if (envelopes_held(s) != Held::old) return std::nullopt;
    const FoundFile file = envelope_file(s);
    const std::int64_t count = s.block.envelope_count;
    namespace earlier = shared::earlier_env;
    const auto old_file = shared::RecordFile::for_reading(file.path, earlier::length);
    // The old contribution area goes on as the first part of the new one.
    const std::string area_rest = shared::new_contribution_area().substr(earlier::contribution_area.width);
    std::string entries, next_year;
    for (std::int64_t r = 1; r <= count; ++r) {
        const std::string old = old_file.read(r);
        std::string entry(shared::envelope_entry_length, ' ');
        shared::set(entry, shared::fields_from(shared::env::number, shared::env::contribution_marker),
                    shared::get(old, shared::fields_from(earlier::number, earlier::contribution_marker)));
        shared::set(entry, shared::env::contribution_area, shared::get(old, earlier::contribution_area) + area_rest);
        entries += entry;
        std::string new_year(shared::envelope_entry_length, ' ');
        shared::set(new_year, shared::envny::number, shared::get(old, earlier::number));
        shared::set(new_year, shared::envny::person, shared::get(old, earlier::person));
        shared::set(new_year, shared::envny::new_year_number, shared::get(old, earlier::number));
        shared::set(new_year, shared::envny::contribution_area, shared::new_contribution_area());
        next_year += new_year;
    }
    shared::RecordFile fresh =
        temporary(s, s.block.data_prefix + shared::converted_envelope_index_name, shared::envelope_entry_length);
    shared::RecordFile years =
        temporary(s, s.block.data_prefix + shared::converted_next_year_envelope_index_name, shared::envelope_entry_length);
    fresh.write_block(1, entries);
    years.write_block(1, next_year);
    shared::replace_file(years.path(), platform::resolve_file(s.folder, s.block.data_prefix + shared::next_year_envelope_index_name));
    return fresh.path();
}

// ACCOUNTS.DAT from 264-byte records to 267-byte ones ending in the fund status "M00".
std::optional<fs::path> convert_accounts_to_funds(shared::Session& s) {
    if (accounts_length(s) != monthly_accounts) return std::nullopt;
    return rewritten(s, accounts_file(s), shared::monthly_accounts_length, s.block.program_prefix + shared::accounts_scratch_name,
                     shared::accounts_record_length,
                     [](std::int64_t, const std::string& old) { return old + shared::converted_fund_status; });
}

// MEMCON.DAT from six 15-character groups to six of 21 characters. The contributions
// programs rebuild the groups from their transactions; here each group keeps its 15 characters.
std::optional<fs::path> convert_member_contributions(shared::Session& s) {
    if (members_held(s) != Held::old) return std::nullopt;
    namespace earlier = shared::earlier_member_contributions;
    namespace now = shared::member_contributions;
    return rewritten(s, members_file(s), earlier::length, s.block.program_prefix + shared::member_contributions_scratch_name,
                     now::length, [](std::int64_t r, const std::string& old) {
        std::string record(now::length, ' ');
        // Record 1 keeps only the number of records.
        if (r > 1)
            for (std::size_t g = 0; g < shared::member_contribution_groups; ++g)
                record.replace(now::group_width * g, earlier::group_width, old, earlier::group_width * g, earlier::group_width);
        shared::set(record, now::count, shared::get(old, earlier::count));
        return record;
    });
}

// DEPSLIP.SPL from 13-byte records to 17-byte ones.
std::optional<fs::path> convert_deposit_slips(shared::Session& s) {
    if (slips_held(s) != Held::old) return std::nullopt;
    return rewritten(s, slips_file(s), slip::earlier_length, s.block.program_prefix + shared::deposit_slips_scratch_name,
                     slip::length, [](std::int64_t, const std::string& old) { return converted_slip(old); });
}

// The settings of the stages come before their files: a stage cut short after its files is
// then known as done by what the files hold, and its settings are not written again over data
// that is in the new layout already. So they are on the disk before the files that follow them
// are replaced: a power cut cannot keep the files without the settings.
void write_stage_a_settings(shared::Session& s) {
    auto sys = shared::open_system_file(s.folder, s.block.data_prefix);
    sys.write_left(rec::directory_settings, "YY11LY");
    sys.file().sync();
}

void write_stage_b_settings(shared::Session& s) {
    auto sys = shared::open_system_file(s.folder, s.block.data_prefix);
    sys.write_right(rec::contribution_year, s.block.current_year);
    sys.write_right(rec::accounting_year, s.block.current_year);
    sys.write_left(rec::setup_kind, "0");
    sys.write_left(rec::statement_settings, "YYYN");
    sys.file().sync();
}

void write_version(shared::Session& s, std::string_view version) {
    auto sys = shared::open_system_file(s.folder, s.block.data_prefix);
    sys.write_left(rec::data_version, version);
    sys.file().sync();
}

// The second stage: the files of the contributions programs and the envelope index.
void convert_contribution_files(shared::Session& s) {
    write_at(s, 13, 24, "Conversion to 5.0 in progress...");
    s.console.present();
    write_stage_b_settings(s);
    const auto envelope_index = convert_envelope_index(s);
    const auto accounts = convert_accounts_to_funds(s);
    const auto members = convert_member_contributions(s);
    const auto slips = convert_deposit_slips(s);
    if (slips) shared::replace_file(*slips, slips_file(s).path);
    if (members) shared::replace_file(*members, members_file(s).path);
    if (accounts) shared::replace_file(*accounts, accounts_file(s).path);
    if (envelope_index) shared::replace_file(*envelope_index, envelope_file(s).path);
    write_version(s, "4.0");
}

Stage stage_a(shared::Session& s) {
    clear_band(s, 8, 24);
    horizontal_line(s, 11);
    horizontal_line(s, 16);
    write_at(s, 12, 24, "WARNING: You should have backups");
    s.console.beep();
    write_at(s, 14, 10, "This routine will convert from current version to version 5.0");
    write_keys(s, 15, 21, {{" [ENTER] ", true}, {"to continue or ", false}, {"[ESC] ", true}, {"to abort", false}});
    if (!enter_or_escape(s)) return Stage::abandoned;
    if (const Stage passwords = establish_passwords(s); passwords != Stage::done) return passwords;
    clear_band(s, 10, 24);
    write_at(s, 13, 24, "Conversion to 5.0 in progress...");
    // Stage A ends with the work of stage B: both stages' settings go first.
    write_stage_a_settings(s);
    write_stage_b_settings(s);
    const std::int64_t converted = convert_person_file(s);
    convert_accounts_to_monthly(s);
    move_code_counts(s);
    write_version(s, "CONVRT");
    clear_band(s, 12, 14);
    write_at(s, 13, 17, "Total records converted = " + shared::number_text(converted) + " ...");
    write_keys(s, s.screen().cursor_row(), s.screen().cursor_col(), {{"[SPACE] ", true}, {"to continue", false}});
    space_bar(s, false);
    clear_band(s, 10, 24);
    convert_contribution_files(s);
    return Stage::done;
}

Stage stage_b(shared::Session& s) {
    clear_band(s, 10, 24);
    horizontal_line(s, 12);
    horizontal_line(s, 15);
    write_at(s, 13, 11, "WARNING: This routine will convert all files to version 5.0");
    s.console.beep();
    write_keys(s, 14, 21, {{" [ENTER] ", true}, {"to continue or ", false}, {"[ESC] ", true}, {"to abort", false}});
    if (!enter_or_escape(s)) return Stage::abandoned;
    if (const Stage passwords = establish_passwords(s); passwords != Stage::done) return passwords;
    clear_band(s, 10, 24);
    convert_contribution_files(s);
    return Stage::done;
}

// Stage C: the labels and the attendance kinds, unless kinds are defined already (then a stage C
// cut short after them, or data of 5.0 with another version mark, keeps its own).
void stage_c(shared::Session& s, bool settings_left) {
    if (settings_left) {
        auto sys = shared::open_system_file(s.folder, s.block.data_prefix);
        for (int r = rec::user_field_label; r <= shared::system_record_count; ++r) sys.write_left(r, "");
        sys.write_left(rec::user_date_label, "confir");
        sys.write_left(rec::user_date_label + 1, "mation");
        sys.file().sync();
        shared::RecordFile fresh = temporary(s, s.block.program_prefix + shared::converted_attendance_kinds_name, shared::attendance_kind_length);
        fresh.write_block(1, shared::attendance_kinds_records(shared::converted_kinds));
        shared::replace_file(fresh.path(), platform::resolve_file(s.folder, s.block.program_prefix + shared::attendance_kinds_file_name));
    }
    write_version(s, "5.0");
}

// Runs a stage with a confirmation screen until it is done or abandoned.
bool run_stage(shared::Session& s, Stage (*stage)(shared::Session&)) {
    for (;;) {
        const Stage result = stage(s);
        if (result == Stage::done) return true;
        if (result == Stage::abandoned) return false;
    }
}

}  // namespace

std::string converted_person(const std::string& old_record) {
    namespace old = shared::earlier_person;
    namespace p1 = shared::page1;
    namespace p2 = shared::page2;
    using shared::fields_from;
    const std::string o = shared::left_justified(old_record, old::length);
    const auto from = [&](shared::Field f) { return shared::get(o, f); };
    static constexpr std::array<const char*, 8> titles = {"    ", "MR  ", "MISS", "MS  ", "MRS ", "DR  ", "REV ", "HON "};
    const char code = from(old::title_code)[0];
    std::string school = from(old::school_year);
    // A year in school above "00" is 12 more in the new layout (its last two digits).
    if (school > "00") {
        const std::string value = std::to_string(shared::number_value(school) + 12);
        school = value.substr(value.size() - 2);
    }
    // What the old record lacks stays blank, but for the talents, interests and groups 7 to 12
    // ("00" each) and the include and membership codes ("1" and "0").
    shared::PersonRecord r{std::string(shared::person_record_length, ' '), std::string(shared::person_record_length, ' ')};
    shared::set(r.page1, fields_from(p1::record_number, p1::marital_status), from(old::up_to_marital_status));
    shared::set(r.page1, p1::title, code >= '1' && code <= '7' ? titles[static_cast<std::size_t>(code - '0')] : titles[0]);
    shared::set(r.page1, p1::last_name, from(old::last_name));
    shared::set(r.page1, p1::first_name, from(old::first_name));
    shared::set(r.page1, fields_from(p1::middle_initial, p1::address_one), from(old::initial_and_address_one));
    shared::set(r.page1, fields_from(p1::city, p1::area), from(old::city_to_area));
    shared::set(r.page1, p1::school_year, school);
    shared::set(r.page1, fields_from(p1::employer, p1::talent(6)), from(old::employer_to_talent_6));
    const shared::Field talents_7_to_12 = fields_from(p1::talent(7), p1::talent(12));
    shared::set(r.page1, talents_7_to_12, shared::filled(talents_7_to_12, '0'));
    shared::set(r.page2, fields_from(p2::record_number, p2::interest(6)), from(old::page2_to_interest_6));
    const shared::Field interests_7_to_12 = fields_from(p2::interest(7), p2::interest(12));
    shared::set(r.page2, interests_7_to_12, shared::filled(interests_7_to_12, '0'));
    shared::set(r.page2, fields_from(p2::group_code(1), p2::group_since(6)), from(old::groups_1_to_6));
    const shared::Field groups_7_to_12 = fields_from(p2::group_code(7), p2::group_since(12));
    shared::set(r.page2, groups_7_to_12, shared::filled(groups_7_to_12, '0'));
    shared::set(r.page2, fields_from(p2::pastoral, p2::sex), from(old::pastoral_to_sex));
    shared::set(r.page2, p2::include, "1");
    shared::set(r.page2, p2::membership, "0");
    return r.page1 + r.page2;
}

bool convert_old_data(KirvRun& run) {
    auto& s = run.s;
    const std::string version = shared::open_system_file(s.folder, s.block.data_prefix).read_record(rec::data_version);
    if (version.substr(0, 3) == "5.0") return true;
    const bool version_4 = version.substr(0, 3) == "4.0", half_done = version == "CONVRT";
    // Marked half-way, yet the persons or the codes are still in the old layout (a file restored
    // from before the conversion): stage A is not done, whatever the mark says.
    const bool stage_a_left = half_done && (persons_held(s) == Held::old || codes_held(s) == Held::old);
    const WorkLeft work = work_left(s, !half_done || stage_a_left);
    if (half_done && !stage_a_left) {
        if (!run_stage(s, stage_b)) return false;
    } else if (!version_4) {
        // An older or unknown mark: the stages that the files still need, none on files that are
        // all in the new layout.
        if (work.stage_a) {
            if (!run_stage(s, stage_a)) return false;
        } else if (work.stage_b) {
            if (!run_stage(s, stage_b)) return false;
        }
    }
    stage_c(s, work.stage_c);
    return true;
}

}  // namespace main_program
