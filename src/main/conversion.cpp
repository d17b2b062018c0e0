#include "main/conversion.hpp"

#include <array>
#include <cmath>
#include <cstdlib>

#include "main/field_entry.hpp"
#include "platform/file_names.hpp"
#include "platform/keys.hpp"
#include "platform/run_error.hpp"
#include "shared/accounts_file.hpp"
#include "shared/attendance_kinds.hpp"
#include "shared/code_tables.hpp"
#include "shared/file_replace.hpp"
#include "shared/record_file.hpp"
#include "shared/record_layout.hpp"
#include "shared/screen_routines.hpp"
#include "shared/system_file.hpp"
#include "shared/text.hpp"

namespace main_program {

namespace role = shared::role;
namespace scheme = shared::scheme;
namespace rec = shared::sysrec;
namespace fs = std::filesystem;

namespace {

constexpr std::size_t old_person_length = 362;
constexpr std::size_t new_person_length = 690;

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

Stage establish_contribution_password(shared::Session& s) {
    clear_band(s, 10, 24);
    write_at(s, 22, 2, "** ESTABLISH CONTRIBUTION PASSWORD: ______");
    s.console.beep();
    const EntryResult typed = enter_field(s, {.row = 22, .col = 38, .maximum = 6, .minimum = 3, .text = true, .masked = true});
    if (typed.escape) return Stage::abandoned;
    if (typed.text.empty()) return Stage::restart;
    write_keys(s, 24, 18, {{"[SPACE] ", true}, {"to confirm contribution password...", false}});
    if (!space_bar(s, true)) return Stage::abandoned;
    shared::open_system_file(s.folder, s.block.data_prefix).write_left(rec::contribution_password, typed.text);
    return Stage::done;
}

// The file `name` of the folder as it is spelled there, and its size (-1 when absent).
struct FoundFile {
    fs::path path;
    std::int64_t size = -1;
};

FoundFile find_file(shared::Session& s, const std::string& name) {
    FoundFile f{platform::resolve_file(s.folder, name)};
    std::error_code ec;
    const auto size = fs::file_size(f.path, ec);
    if (!ec) f.size = static_cast<std::int64_t>(size);
    return f;
}

// A fresh temporary file for a new version (an old leftover of a cut conversion is dropped).
shared::RecordFile temporary(shared::Session& s, const std::string& name, std::size_t length) {
    const fs::path path = platform::resolve_file(s.folder, name);
    std::error_code ec;
    fs::remove(path, ec);
    return shared::RecordFile(path, length);
}

std::int64_t record_count_in(const std::string& record, std::size_t width) {
    return shared::number_value(record.substr(0, width));
}

// The person file to its two records a person; returns the number of records converted.
std::int64_t convert_person_file(shared::Session& s) {
    const std::int64_t count = s.block.counter_5 - 1;
    const FoundFile file = find_file(s, s.block.program_prefix + "masfl.dat");
    const std::int64_t size = std::max<std::int64_t>(file.size, 0);
    if (count > 0 && size >= count * static_cast<std::int64_t>(new_person_length) && size % 345 == 0) return count;
    if (size != std::max<std::int64_t>(count, 0) * static_cast<std::int64_t>(old_person_length))
        throw platform::RunError(platform::error_number::input_past_end, "convert masfl.dat");
    shared::RecordFile old_file(file.path, old_person_length);
    shared::RecordFile fresh = temporary(s, s.block.program_prefix + "masfl.new", new_person_length);
    auto& screen = s.screen();
    for (std::int64_t n = 1; n <= count; ++n) {
        write_at(s, 15, 36, std::string(10, ' '));
        screen.locate(15, 36);
        screen.print(shared::number_text(n) + " of" + shared::number_text(count) + " ");
        if (n % 25 == 0 || n == count) s.console.present();
        fresh.write(n, converted_person(old_file.read(n)));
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
bool convert_accounts_to_monthly(shared::Session& s) {
    const FoundFile file = find_file(s, s.block.program_prefix + shared::accounts_file_name);
    if (file.size <= 0) return false;
    constexpr auto old_length = static_cast<std::int64_t>(shared::first_accounts_length);
    shared::RecordFile old_file(file.path, shared::first_accounts_length);
    const std::int64_t n = record_count_in(old_file.read(1), 6);
    if (n < 1 || file.size != n * old_length) return false;
    shared::RecordFile fresh =
        temporary(s, s.block.program_prefix + shared::accounts_scratch_name, shared::monthly_accounts_length);
    for (std::int64_t r = 1; r <= n; ++r) {
        const std::string old = old_file.read(r);
        std::string monthly(96, ' ');
        if (r > 1) {
            const auto each = static_cast<std::int64_t>(std::floor(amount_value(old.substr(158, 8)) / 12.0));
            monthly.clear();
            for (int m = 0; m < 12; ++m) monthly += shared::right_justified(shared::number_text(each), 8);
        }
        fresh.write(r, old.substr(0, 158) + monthly + old.substr(166, 10));
    }
    shared::replace_file(fresh.path(), file.path);
    return true;
}

// The code file's counts move to record 54 and its tag to record 55.
void move_code_counts(shared::Session& s) {
    const std::string name = s.block.data_prefix + shared::code_file_name;
    if (!shared::file_has_content(s.folder, name)) return;
    shared::RecordFile codes = shared::open_record_file(s.folder, name, shared::code_record_length);
    if (shared::is_code_file_tag(codes.read(shared::code_tag_record))) return;
    const std::string counts = codes.read(shared::earlier_code_count_record).substr(0, 20) + "00";
    codes.write(shared::code_tag_record, codes.read(shared::earlier_code_tag_record));
    codes.write(shared::code_count_record, counts);
    codes.write(shared::earlier_code_count_record, "");
}

// The envelope index gains its 49-byte layout, and ENVNY.NDX is made beside it.
bool convert_envelope_index(shared::Session& s, std::optional<fs::path>& fresh_index) {
    const FoundFile file = find_file(s, s.block.data_prefix + "ENV.NDX");
    const std::int64_t count = s.block.envelope_count;
    if (file.size < 0 || count < 1 || file.size != count * 27) return false;
    shared::RecordFile old_file(file.path, 27);
    shared::RecordFile fresh = temporary(s, s.block.data_prefix + "ENV.NEW", 49);
    shared::RecordFile years = temporary(s, s.block.data_prefix + "ENVNY.NEW", 49);
    const std::string zeros(21, '0');
    for (std::int64_t r = 1; r <= count; ++r) {
        const std::string old = old_file.read(r);
        fresh.write(r, old + "A" + zeros);
        years.write(r, old.substr(0, 4) + old.substr(0, 2) + zeros + "A" + zeros);
    }
    shared::replace_file(years.path(), platform::resolve_file(s.folder, s.block.data_prefix + "ENVNY.NDX"));
    fresh_index = fresh.path();
    return true;
}

// ACCOUNTS.DAT from 264-byte records to 267-byte ones ending in the fund status "M00".
std::optional<fs::path> convert_accounts_to_funds(shared::Session& s) {
    const FoundFile file = find_file(s, s.block.program_prefix + shared::accounts_file_name);
    if (file.size <= 0) return std::nullopt;
    constexpr auto old_length = static_cast<std::int64_t>(shared::monthly_accounts_length);
    shared::RecordFile old_file(file.path, shared::monthly_accounts_length);
    const std::int64_t n = record_count_in(old_file.read(1), 6);
    if (n < 1 || file.size != n * old_length) return std::nullopt;
    shared::RecordFile fresh =
        temporary(s, s.block.program_prefix + shared::accounts_scratch_name, shared::accounts_record_length);
    for (std::int64_t r = 1; r <= n; ++r) fresh.write(r, old_file.read(r) + shared::converted_fund_status);
    return fresh.path();
}

// MEMCON.DAT from six 15-character groups to six of 21 characters. The contributions
// programs rebuild the groups from their transactions; here each group keeps its 15 characters.
std::optional<fs::path> convert_member_contributions(shared::Session& s) {
    const FoundFile file = find_file(s, s.block.program_prefix + "MEMCON.DAT");
    if (file.size <= 0 || file.size % 95 != 0 || file.size % 131 == 0) return std::nullopt;
    shared::RecordFile old_file(file.path, 95);
    shared::RecordFile fresh = temporary(s, s.block.program_prefix + "MEMCON.NEW", 131);
    const std::int64_t count = file.size / 95;
    for (std::int64_t r = 1; r <= count; ++r) {
        const std::string old = old_file.read(r);
        std::string groups(126, ' ');
        if (r > 1)
            for (int g = 0; g < 6; ++g) groups.replace(static_cast<std::size_t>(21 * g), 15, old.substr(static_cast<std::size_t>(15 * g), 15));
        fresh.write(r, groups + old.substr(90, 5));
    }
    return fresh.path();
}

// DEPSLIP.SPL from 13-byte records to 17-byte ones.
std::optional<fs::path> convert_deposit_slips(shared::Session& s) {
    const FoundFile file = find_file(s, s.block.program_prefix + "DEPSLIP.SPL");
    if (file.size <= 0) return std::nullopt;
    shared::RecordFile old_file(file.path, 13);
    const std::int64_t count = record_count_in(old_file.read(1), 5) + 1;
    if (file.size == count * 17 || file.size % 13 != 0) return std::nullopt;
    shared::RecordFile fresh = temporary(s, s.block.program_prefix + "DEPSLIP.NEW", 17);
    std::string tail(4, ' ');
    shared::set_int16(tail, 0, 0);
    shared::set_int16(tail, 2, 9999);
    for (std::int64_t r = 1; r <= count; ++r) fresh.write(r, old_file.read(r) + tail);
    return fresh.path();
}

// The files of the contributions programs and the envelope index to their newer layouts, then
// the version 4.0 marks in SYSFL.DAT.
void convert_contribution_files(shared::Session& s) {
    write_at(s, 13, 24, "Conversion to 5.0 in progress...");
    s.console.present();
    std::optional<fs::path> envelope_index;
    convert_envelope_index(s, envelope_index);
    const auto accounts = convert_accounts_to_funds(s);
    const auto members = convert_member_contributions(s);
    const auto slips = convert_deposit_slips(s);
    const std::string& p = s.block.program_prefix;
    if (slips) shared::replace_file(*slips, platform::resolve_file(s.folder, p + "DEPSLIP.SPL"));
    if (members) shared::replace_file(*members, platform::resolve_file(s.folder, p + "MEMCON.DAT"));
    if (accounts) shared::replace_file(*accounts, platform::resolve_file(s.folder, p + shared::accounts_file_name));
    if (envelope_index)
        shared::replace_file(*envelope_index, platform::resolve_file(s.folder, s.block.data_prefix + "ENV.NDX"));
    auto sys = shared::open_system_file(s.folder, s.block.data_prefix);
    sys.write_right(rec::contribution_year, s.block.current_year);
    sys.write_right(rec::accounting_year, s.block.current_year);
    sys.write_left(rec::setup_kind, "0");
    sys.write_left(rec::statement_settings, "YYYN");
    sys.write_left(rec::data_version, "4.0");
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
    if (const Stage password = establish_contribution_password(s); password != Stage::done) return password;
    clear_band(s, 10, 24);
    write_at(s, 13, 24, "Conversion to 5.0 in progress...");
    const std::int64_t converted = convert_person_file(s);
    convert_accounts_to_monthly(s);
    move_code_counts(s);
    auto sys = shared::open_system_file(s.folder, s.block.data_prefix);
    sys.write_left(rec::directory_settings, "YY11LY");
    sys.write_left(rec::data_version, "CONVRT");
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
    if (const Stage password = establish_contribution_password(s); password != Stage::done) return password;
    clear_band(s, 10, 24);
    convert_contribution_files(s);
    return Stage::done;
}

void stage_c(shared::Session& s) {
    auto sys = shared::open_system_file(s.folder, s.block.data_prefix);
    for (int r = 34; r <= 40; ++r) sys.write_left(r, "");
    sys.write_left(rec::user_date_label, "confir");
    sys.write_left(rec::user_date_label + 1, "mation");
    shared::write_attendance_kinds(s.folder, s.block.program_prefix, shared::converted_kinds);
    sys.write_left(rec::data_version, "5.0");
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
    std::string o = old_record;
    o.resize(old_person_length, ' ');
    auto old = [&](std::size_t first, std::size_t last) { return o.substr(first, last - first + 1); };
    static constexpr std::array<const char*, 8> titles = {"    ", "MR  ", "MISS", "MS  ", "MRS ", "DR  ", "REV ", "HON "};
    const char code = o[9];
    const std::string title = code >= '1' && code <= '7' ? titles[static_cast<std::size_t>(code - '0')] : titles[0];
    std::string school = old(111, 112);
    if (school > "00") {
        const std::string value = std::to_string(shared::number_value(school) + 12);
        school = value.substr(value.size() - 2);
    }
    std::string r;
    r += old(0, 8);
    r += title;
    r += old(10, 24) + std::string(15, ' ');
    r += old(25, 34) + std::string(2, ' ');
    r += old(35, 60);
    r += std::string(25, ' ');
    r += old(61, 110);
    r += school;
    r += old(113, 180);
    r += std::string(12, '0');
    r += std::string(107, ' ');
    r += old(181, 207);
    r += std::string(12, '0');
    r += old(208, 243);
    r += std::string(36, '0');
    r += old(244, 361);
    r += std::string(114, ' ') + "10";
    return r;
}

bool convert_old_data(KirvRun& run) {
    auto& s = run.s;
    const std::string version = shared::open_system_file(s.folder, s.block.data_prefix).read_record(rec::data_version);
    if (version.substr(0, 3) == "5.0") return true;
    if (version.substr(0, 3) != "4.0") {
        if (version == "CONVRT") {
            if (!run_stage(s, stage_b)) return false;
        } else if (!run_stage(s, stage_a)) {
            return false;
        }
    }
    stage_c(s);
    return true;
}

}  // namespace main_program
