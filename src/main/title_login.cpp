/*
 * Leads the user in with the falling title, the password question and the date question, each a
 * function of its own that works on the shared run. The passwords are compared with records of the
 * system file, and the accepted level is written back there and kept in the run. password_matches
 * and caps_lock_message also serve the password prompt of the master menu. Esc at the password or
 * at the date ends the whole run through end_of_run, which does not return.
 */
#include "main/title_login.hpp"

#include <array>
#include <chrono>

#include "main/field_entry.hpp"
#include "platform/keys.hpp"
#include "screen/screen_routines.hpp"
#include "data/system_file.hpp"
#include "records/text.hpp"
#include "records/value_texts.hpp"

namespace main_program {

using namespace std::chrono_literals;
namespace role = shared::role;
namespace scheme = shared::scheme;
namespace rec = shared::sysrec;

namespace {

constexpr platform::Attribute bright_white_on_blue = 31;
constexpr int blue = 1;

// "K.I.R.V." in block letters, 4 rows high ('#' full block, '^' upper half, '_' lower half).
constexpr std::array<std::array<std::string_view, 4>, 4> title_letters = {{
    {"#  #", "#_^ ", "#^_ ", "#  #"},            // K
    {"^#^", " # ", " # ", "_#_"},                // I
    {"#^^_", "#__^", "#^_ ", "#  #"},            // R
    {"#   #", "#   #", " # # ", "  #  "},        // V
}};
constexpr std::array<std::string_view, 4> title_dot = {" ", " ", " ", "_"};

// Row r of the block letters: each letter followed by its dot.
std::string block_letter_row(int r) {
    // The letters are 4, 3, 4 and 5 cells wide and each gets a blank, its dot and another blank:
    // 16 + 4 * 3 = 28 cells. show_title pads this to its width of 30. The plain characters of the
    // pattern are then exchanged for the block characters of the PC character set.
    std::string pattern;
    for (const auto& letter : title_letters)
        pattern += std::string(letter[static_cast<std::size_t>(r)]) + " " + std::string(title_dot[static_cast<std::size_t>(r)]) + " ";
    std::string row;
    for (char c : pattern) row += c == '#' ? '\xDB' : c == '^' ? '\xDF' : c == '_' ? '\xDC' : ' ';
    return row;
}

int role_colour(shared::Session& s, int sch, int r) { return s.block.colours(sch, r); }

}  // namespace

std::string level_mark(Level level) {
    switch (level) {
        case Level::contributions: return "3";
        case Level::accounting: return "4";
        case Level::full: break;
    }
    return "1";
}

int year_record(Level level) {
    switch (level) {
        case Level::contributions: return rec::contribution_year;
        case Level::accounting: return rec::accounting_year;
        case Level::full: break;
    }
    return rec::membership_year;
}

void show_title(KirvRun& run) {
    auto& s = run.s;
    auto& screen = s.screen();
    shared::clear_rows(s, 1, 25, role_colour(s, scheme::entry, role::normal), blue);
    constexpr int left = 26, width = 30, height = 4, steps = 8;
    for (int r = 0; r < height; ++r)
        screen.write_cells(1 + r, left, shared::left_justified(block_letter_row(r), width), bright_white_on_blue);
    // Each step moves the title down one row by copying it from the screen itself. The lowest row
    // goes first; from the top down, each copy would overwrite the row needed next and the first
    // row would be repeated. The row left free at the top is blanked. After 8 steps the letters
    // stand on rows 9 to 12, just above the name on row 13.
    for (int step = 1; step <= steps; ++step) {
        for (int r = height; r >= 1; --r)
            screen.write_cells(step + r, left, screen.text_at(step + r - 1, left, width), bright_white_on_blue);
        screen.write_cells(step, left, std::string(width, ' '), bright_white_on_blue);
        s.console.pause(60ms);
    }
    s.console.pause(700ms);
    screen.write_cells(13, 19, "Kirvanta  (Ver. 5.0)", bright_white_on_blue);
}

// The typed text is padded to the record length before the comparison, so "ABC" matches a record
// of ABC followed by blanks. Upper and lower case differ, which is what the CAPS LOCK message is
// about. A blank record means that no password is set and matches nothing, and neither does an
// empty entry.
bool password_matches(shared::Session& s, int record, std::string_view typed) {
    if (typed.empty()) return false;
    const std::string stored = shared::open_system_file(s.folder, s.block.data_prefix).read_record(record);
    return !shared::is_blank(stored) && stored == shared::left_justified(typed, shared::system_record_length);
}

// The order decides when two records hold the same password: the master password is tried first,
// so the wider access wins.
std::optional<Level> level_of_password(shared::Session& s, std::string_view typed) {
    if (password_matches(s, rec::master_password, typed)) return Level::full;
    if (password_matches(s, rec::contribution_password, typed)) return Level::contributions;
    if (password_matches(s, rec::accounting_password, typed)) return Level::accounting;
    return std::nullopt;
}

void caps_lock_message(shared::Session& s) {
    auto& screen = s.screen();
    s.console.beep();
    screen.locate(24, 12);
    screen.set_foreground(role_colour(s, scheme::menu, role::normal));
    screen.print("-- CAPS LOCK key may be off ... ");
    screen.set_foreground(role_colour(s, scheme::menu, role::highlight));
    screen.print(" [ENTER] ");
    screen.set_foreground(role_colour(s, scheme::menu, role::normal));
    screen.print("to continue --");
    // Holds the message on the screen until a key is pressed; the callers go on directly
    // afterwards.
    s.console.read_key();
}

// Returns only with a level set and recorded. Each of the three passwords is accepted here, and
// the level decides where the menu opens. Wrong entries one to four bring the prompt back, the
// fifth ends the run.
void login(KirvRun& run) {
    auto& s = run.s;
    const EntryField field{.row = 22, .col = 18, .maximum = 6, .minimum = 3, .text = true, .masked = true};
    for (int failures = 0;;) {
        shared::print_at(s, 22, 2, "Enter password: ______", role_colour(s, scheme::entry, role::normal), blue);
        const EntryResult typed = enter_field(s, field);
        if (typed.escape) end_of_run(s);
        const std::optional<Level> level = level_of_password(s, typed.text);
        if (level == Level::full) {
            shared::open_system_file(s.folder, s.block.data_prefix).write_left(rec::login_state, "1");
            run.level = Level::full;
            return;
        }
        ++failures;
        if (level) {
            auto sys = shared::open_system_file(s.folder, s.block.data_prefix);
            sys.write_left(rec::login_state, level_mark(*level));
            run.level = *level;
            return;
        }
        if (failures < max_password_failures) continue;
        caps_lock_message(s);
        // Set before end_of_run, since nothing after that call is reached.
        s.exit_status = 1;  // refused, not a normal end
        end_of_run(s);
    }
}

namespace {

// "Current date: MM/DD/YY ? [Y/N]: Y"; true for Y (or Enter), false for N; Esc ends the run.
bool date_is_right(shared::Session& s) {
    auto& screen = s.screen();
    const int fg = role_colour(s, scheme::entry, role::normal), bg = role_colour(s, scheme::entry, role::background);
    screen.fill_rows(22, 22, platform::make_attribute(fg, bg));
    shared::print_at(s, 22, 1, "Current date: " + shared::date_shown(s.block.today) + " ? ", fg, bg);
    shared::choice_text(s, "[Y/N]", scheme::entry);
    screen.print(": Y");
    // Puts the cursor back on the Y just printed, the answer that Enter accepts.
    screen.locate(22, screen.cursor_col() - 1);
    screen.show_cursor(true);
    // Keys other than Y, N, Enter and Esc are passed over without a sound.
    for (;;) {
        const platform::Key key = s.console.read_key();
        if (key.is(platform::escape)) end_of_run(s);
        const char c = shared::upper_case(static_cast<char>(key.ch));
        if (key.is(platform::enter) || c == 'Y') {
            screen.show_cursor(false);
            return true;
        }
        if (c == 'N') {
            screen.show_cursor(false);
            return false;
        }
    }
}

// month_days holds two characters for each month in a row: February is at position 2, April at 2 *
// (4 - 1) = 6. The month must be 1 to 12, which the check of the second digit has made sure of
// before the day is looked at.
int days_in_month(const std::string& month_days, int month) {
    return static_cast<int>(shared::number_value(month_days.substr(static_cast<std::size_t>(2 * (month - 1)), 2)));
}

// Whether digit d may stand at position p (0 to 5) after the digits typed so far.
bool date_digit_accepted(const std::string& typed, char d, const std::string& month_days) {
    const int v = d - '0';
    switch (typed.size()) {
        case 0: return v <= 1;
        case 1: {
            // Refuses 00 and 13 to 19, which the first digit alone could not rule out.
            const int month = (typed[0] - '0') * 10 + v;
            return month >= 1 && month <= 12;
        }
        case 2: return v <= 3;
        case 3: {
            const int month = static_cast<int>(shared::number_value(typed.substr(0, 2)));
            // Checked against the length of the month already typed: after "043" a 0 passes as 30
            // April, a 1 is refused.
            const int day = (typed[2] - '0') * 10 + v;
            return day >= 1 && day <= days_in_month(month_days, month);
        }
        case 5: {
            // 29 February only in a year divisible by 4.
            const int year = (typed[4] - '0') * 10 + v;
            // The last chance to stop 29 February, as the year is typed after the day: "02299"
            // takes a 6 (96) and refuses an 8 (98).
            return !(typed.substr(0, 4) == "0229" && year % 4 != 0);
        }
        default: return true;
    }
}

std::string enter_date(shared::Session& s) {
    auto& screen = s.screen();
    // In a year not divisible by 4 the two characters of February become 28, so 29 February is
    // already refused at the day. The change stays in the block after the entry.
    if (shared::number_value(s.block.current_year) % 4 != 0) s.block.month_days.replace(2, 2, "28");
    const int fg = role_colour(s, scheme::entry, role::normal), bg = role_colour(s, scheme::entry, role::background);
    screen.fill_rows(22, 22, platform::make_attribute(fg, bg));
    shared::print_at(s, 22, 1, "Enter current date: __/__/__", fg, bg);
    // The columns of the six digits; 23 and 26 are left out because the slashes stand there.
    static constexpr int columns[6] = {21, 22, 24, 25, 27, 28};
    std::string typed;
    screen.show_cursor(true);
    while (typed.size() < 6) {
        screen.locate(22, columns[typed.size()]);
        const platform::Key key = s.console.read_key();
        if (key.is(platform::escape)) end_of_run(s);
        if (key.is(platform::backspace)) {
            if (!typed.empty()) {
                // Removed first, so that the size points to the column of the digit just dropped,
                // where the underline goes back. As digits leave from the end alone, what remains
                // has passed its checks and needs no new one.
                typed.pop_back();
                screen.locate(22, columns[typed.size()]);
                screen.print("_");
            }
            continue;
        }
        const char d = static_cast<char>(key.ch);
        // The tests run from left to right, so date_digit_accepted is given nothing but digits.
        if (key.extended() || d < '0' || d > '9' || !date_digit_accepted(typed, d, s.block.month_days)) {
            s.console.beep();
            continue;
        }
        screen.locate(22, columns[typed.size()]);
        screen.print(std::string_view(&d, 1));
        typed += d;
    }
    screen.show_cursor(false);
    return typed;
}

}  // namespace

// A date typed after N goes back to the question, so what is written to the system file has been
// confirmed with Y or Enter. It is written even when the first answer was Y.
void confirm_date(KirvRun& run) {
    auto& s = run.s;
    while (!date_is_right(s)) s.block.today = enter_date(s);
    shared::open_system_file(s.folder, s.block.data_prefix).write_left(rec::today, s.block.today);
}

}  // namespace main_program
