// krvmnt: program start, the MAINTENANCE MENU and its option, leaving for the master menu.
#include "maintenance/maintenance.hpp"

#include "maintenance/maintenance_run.hpp"
#include "platform/keys.hpp"
#include "platform/run_error.hpp"
#include "screen/screen_routines.hpp"
#include "records/text.hpp"
#include "records/value_texts.hpp"

namespace maintenance {

namespace {

using platform::make_attribute;
namespace scheme = shared::scheme;
namespace role = shared::role;

// Cells count from column 1: the prompt starts in column 2 and its bracket falls in column 24, so
// column 25 is the first of the two underscores. Changing the prompt text means changing this
// column too.
constexpr int option_row = 22;
constexpr int option_col = 25;

// Works from the block alone, so the colours can be had before a run exists.
MaintenanceColours colours_of(const shared::CommonBlock& b) {
    const auto& c = b.colours;
    MaintenanceColours m;
    m.fg = c(scheme::menu, role::normal);
    m.bg = c(scheme::menu, role::background);
    m.normal = make_attribute(m.fg, m.bg);
    m.frame = c.on(scheme::menu, role::lines, role::background);
    m.title = c.on(scheme::menu, role::title, role::background);
    m.highlight = c.on(scheme::menu, role::highlight, role::background);
    // The added 16 makes the foreground blink, the same way as for the error colour of the data
    // screens.
    m.selection = make_attribute(c(scheme::menu, role::highlight) + 16, m.bg);
    return m;
}

// Reads the colours through the form, which therefore has to be constructed first.
DataScreenColours data_colours_of(const shared::FormRun& form) {
    const auto& c = form.s.block.colours;
    DataScreenColours d;
    d.fg = c(scheme::entry, role::normal);
    d.bg = c(scheme::entry, role::background);
    d.normal = shared::normal_colour(form);
    d.frame = shared::line_colour(form);
    d.input = shared::input_colour(form);
    d.key = shared::highlight_colour(form);
    // The message text of the forms, blinking, on the form's background.
    d.error = make_attribute(c(scheme::entry, role::lines) + 16, d.bg);
    return d;
}

// The file tag: a new file gets its 54 blank records and the tag, and every count is 0.
void open_code_file(MaintenanceRun& run) {
    // Two digits for each of the eleven tables, 22 in all. With a file that already exists the
    // block's counts stay as they came.
    if (run.file.initialise_if_new()) run.s.block.code_counts = std::string(22, '0');
}

// Puts A on row 9 (65 - 56) and K on row 19. L gives 20, the row where draw_menu writes "List
// all", so show_letter works for it too.
int menu_row(char letter) { return letter - 56; }

void draw_menu(MaintenanceRun& run) {
    auto& screen = run.screen();
    const auto& c = run.colours;
    screen.show_cursor(true);
    shared::clear_rows(run.s, 2, 23, c.fg, c.bg);
    const std::string double_line(80, '\xCD');
    screen.write_cells(2, 1, double_line, c.frame);
    screen.write_cells(3, 31, "MAINTENANCE MENU", c.title);
    screen.write_cells(3, 70, shared::date_shown(run.s.block.today), c.normal);
    screen.write_cells(4, 1, double_line, c.frame);
    screen.write_cells(5, 50, "CODES", c.normal);
    screen.write_cells(7, 39, "ENTER   DISPLAY/EDIT   LIST", c.normal);
    // The dashes match the widths of the headings above, 5, 12 and 4, with the same gaps of three.
    screen.write_cells(8, 39, std::string(5, '\xC4') + "   " + std::string(12, '\xC4') + "   " + std::string(4, '\xC4'),
                       c.title);
    for (const auto& t : shared::code_tables()) {
        const int row = menu_row(t.letter);
        screen.write_cells(row, 10, std::string("[") + t.letter + "] ", c.normal);
        screen.write_cells(row, 14, t.menu_title, c.highlight);
        const std::string l(1, t.letter);
        // The digit after the letter is the action that read_option returns and run_option
        // switches on.
        screen.write_cells(row, 40, l + "1          " + l + "2         " + l + "3", c.normal);
    }
    screen.write_cells(20, 10, "[L] ", c.normal);
    screen.write_cells(20, 14, "List all", c.highlight);
    screen.write_cells(20, 40, "--          --         --", c.normal);
    screen.write_cells(21, 1, double_line, c.frame);
    screen.write_cells(option_row, 2, "ENTER DESIRED OPTION: [__]", c.normal);
    screen.locate(option_row, option_col);
}

// Does not return, so the key loops can call it from any depth without passing an exit code back
// to the menu loop.
[[noreturn]] void leave(MaintenanceRun& run) {
    auto& screen = run.screen();
    screen.write_cells(option_row, 1, std::string(80, ' '), run.colours.normal);
    screen.write_cells(25, 25, "-- RETURNING TO MASTER MENU --", make_attribute(7, 0));
    run.s.console.present();
    shared::start_program(run.s, "KIRV");
}

struct Option {
    char letter = 0;
    char action = 0;  // '1', '2', '3'; 0 for L
};

// The first key: a table letter A to K or L; Esc leaves.
char read_table_letter(MaintenanceRun& run) {
    for (;;) {
        const platform::Key key = run.s.console.read_key();
        if (key.is(platform::escape)) leave(run);
        // Extended keys are dropped before their code is read as a character, which could
        // otherwise pass for a letter.
        if (key.extended()) continue;
        const char letter = shared::upper_case(static_cast<char>(key.ch));
        if (letter >= 'A' && letter <= 'L') return letter;
    }
}

void show_letter(MaintenanceRun& run, char letter, Attribute attr) {
    run.screen().write_cells(menu_row(letter), 11, std::string(1, letter), attr);
}

// The whole option: letter and digit; a 2 or a 3 needs codes in the table.
Option read_option(MaintenanceRun& run) {
    auto& screen = run.screen();
    for (;;) {
        const char letter = read_table_letter(run);
        show_letter(run, letter, run.colours.selection);
        screen.write_cells(option_row, option_col, std::string(1, letter), run.colours.normal);
        if (letter == 'L') return {letter, 0};
        screen.locate(option_row, option_col + 1);
        // Read once for each letter: nothing changes the counts while the digit is awaited.
        const bool has_codes = shared::table_count(run.s.block.code_counts, letter) > 0;
        for (;;) {
            const platform::Key key = run.s.console.read_key();
            if (key.is(platform::escape)) leave(run);
            // Backspace ends only the inner loop; the lines after it undo the letter and the outer
            // loop asks for a new one.
            if (key.is(platform::backspace)) break;
            const char c = static_cast<char>(key.ch);
            if (key.extended() || c < '1' || c > '3') continue;
            // On an empty table 2 and 3 are ignored without a message, and the wait goes on.
            if (c != '1' && !has_codes) continue;
            screen.write_cells(option_row, option_col + 1, std::string(1, c), run.colours.normal);
            return {letter, c};
        }
        show_letter(run, letter, run.colours.normal);
        // Only the first underscore needs restoring, since an accepted digit returns at once.
        screen.write_cells(option_row, option_col, "_", run.colours.normal);
        screen.locate(option_row, option_col);
    }
}

void run_option(MaintenanceRun& run, const Option& o) {
    switch (o.action) {
        case '1': enter_codes(run, o.letter); break;
        case '2': edit_codes(run, o.letter); break;
        case '3': list_codes(run, o.letter); break;
        default: list_all_codes(run); break;
    }
}

}  // namespace

// Members are initialised in the order the struct declares them; data reads form, so form must
// stay declared before it.
MaintenanceRun::MaintenanceRun(shared::Session& session)
    : s(session),
      form(session),
      file(shared::open_code_file(session.folder, session.block.data_prefix)),
      colours(colours_of(session.block)),
      data(data_colours_of(form)) {}

shared::ReportLook maintenance_look(const MaintenanceRun& run) {
    shared::ReportLook look;
    look.bottom_row = 24;
    look.indicator_col = 28;
    look.indicator_text = "TO ABORT PRINTING";
    look.clear_col = 28;
    look.clear_width = 40;
    look.question = "ABORT PRINTING? ";
    look.prompt_scheme = scheme::menu;
    look.normal = run.colours.normal;
    look.highlight = run.colours.highlight;
    return look;
}

void run_maintenance(shared::Session& s) {
    if (!shared::block_filled(s)) return;
    // Taken before the try because the handler cannot see run, which may not even have been
    // completed if its constructor threw.
    const MaintenanceColours colours = colours_of(s.block);
    try {
        MaintenanceRun run(s);
        open_code_file(run);
        // Has no end condition: Esc goes out through leave, and a RunError ends the loop in the
        // handler below. Each pass redraws the whole menu over what the action left on the screen.
        for (;;) {
            draw_menu(run);
            run_option(run, read_option(run));
        }
    } catch (const platform::RunError& e) {
        shared::ReportLook look;
        look.normal = colours.normal;
        shared::leave_after_fatal_error(s, e, look);
    }
}

}  // namespace maintenance
