/*
 * Runs the menu as one endless loop: draw the bar, pull down the list of the current module, then
 * either move to a neighbouring module or check the choice and start its program. Positions and
 * sizes come from digits at the head of each module's header text, so the bar, the lists and the
 * messages below them stay in step. A choice passes the access check first, then its position is
 * written to the system file, and then it is dispatched. The screen image saved in the session
 * lets a later start show the menu as it stood. The module number, the item number and a few flags
 * about what is on the screen are all that passes from one round to the next.
 */
#include "main/master_menu.hpp"

#include <algorithm>
#include <chrono>

#include "main/field_entry.hpp"
#include "main/special_functions.hpp"
#include "main/title_login.hpp"
#include "platform/keys.hpp"
#include "data/attendance_kinds.hpp"
#include "screen/pick_list.hpp"
#include "screen/screen_routines.hpp"
#include "data/system_file.hpp"
#include "records/text.hpp"

namespace main_program {

namespace role = shared::role;
namespace scheme = shared::scheme;
namespace rec = shared::sysrec;
using namespace std::chrono_literals;
using platform::Attribute;

namespace {

// Written from column 2, so the M of MEMBERSHIP falls in column 4. Each header in menu_text gives
// the column one to the left of its name (3, 17, 31, 48, 64), because the highlighted name starts
// with a blank. Moving a name here means changing its header digits too.
constexpr std::string_view top_bar = "  MEMBERSHIP    ATTENDANCE    CONTRIBUTIONS    ACCOUNTING      EXIT           ";
constexpr Attribute shade_attribute = 15;

int menu_colour(shared::Session& s, int r) { return s.block.colours(scheme::menu, r); }

// The two colours of the hint row: white and yellow on black, or black on white.
Attribute hint_first(shared::Session& s) { return s.block.is_mono() ? Attribute{112} : Attribute{15}; }
Attribute hint_second(shared::Session& s) { return s.block.is_mono() ? Attribute{112} : Attribute{14}; }

// Blanks the whole row before writing, so nothing of a longer message stays between the three
// texts. It is also the way back to the normal row after a message or a password prompt.
void draw_hint_row(shared::Session& s) {
    auto& screen = s.screen();
    screen.write_cells(25, 1, std::string(80, ' '), s.block.is_mono() ? Attribute{112} : Attribute{0});
    screen.write_cells(25, 2, "\x1B\x1A to choose module", hint_first(s));
    screen.write_cells(25, 26, "Kirvanta", hint_second(s));
    screen.write_cells(25, 64, "\x19\x18 for selection", hint_first(s));
}

// Draws the bar with no module highlighted; master_menu lays the highlight over it afterwards. A
// full redraw is therefore also what removes the highlight and the list of the module just left.
void draw_menu_screen(shared::Session& s) {
    auto& screen = s.screen();
    const auto frame = static_cast<Attribute>(menu_colour(s, role::lines));
    screen.write_cells(1, 1, "\xDA" + std::string(78, '\xC4') + "\xBF", frame);
    screen.write_cells(2, 1, "\xB3", frame);
    screen.write_cells(2, 2, top_bar, s.block.colours.on(scheme::menu, role::normal, role::background));
    screen.write_cells(2, 80, "\xB3", frame);
    screen.write_cells(3, 1, "\xC0" + std::string(78, '\xC4') + "\xD9", frame);
    // 21 rows of 80 cells in one string, running on from row to row: rows 4 to 24, which leaves
    // row 25 to the hints.
    screen.write_cells(4, 1, std::string(21 * 80, '\xB0'), shade_attribute);
    draw_hint_row(s);
}

// A text attribute is background * 16 + foreground: 79 is 4 * 16 + 15, bright white on red, and
// 112 is black on white.
Attribute highlight_attribute(shared::Session& s) { return s.block.is_mono() ? Attribute{112} : Attribute{79}; }

// Cuts off the four digits but keeps the blank after them, so the highlight covers one cell on
// either side of the name.
std::string module_name(const std::string& header) { return header.substr(4); }

// Builds the list afresh from the header digits. The bottom row is the item count plus 5:
// MEMBERSHIP with 6 items runs from row 4 to row 11, eight rows, two of them for the frame. Left,
// Right and Esc are exit keys, which is how the caller learns that another module is wanted.
shared::PickList module_list(shared::Session& s, const MenuText& text, int m, int item) {
    const auto& items = text[static_cast<std::size_t>(m)];
    shared::PickList list;
    const ListColumns columns = list_columns(text, m);
    list.top = 4;
    list.left = columns.left;
    list.right = columns.right;
    list.bottom = item_count(items[0]) + 5;
    list.highlighted = item;
    list.normal = s.block.colours.on(scheme::menu, role::normal, role::background);
    list.frame = s.block.colours.on(scheme::menu, role::lines, role::background);
    list.highlight = highlight_attribute(s);
    list.shadow = true;
    list.exit_keys = {platform::char_key(platform::escape), platform::scan_key(platform::scan_right),
                      platform::scan_key(platform::scan_left)};
    // Element 0 is the header and stays out, so item numbers count from 1 in the list as they do
    // in the menu text.
    list.items.assign(items.begin() + 1, items.end());
    return list;
}

// The module an arrow (or Esc) leads to from m; ATTENDANCE is passed over while no kind is defined.
int next_module(const shared::Session& s, int m, platform::Key key) {
    // Esc does not leave the menu, it moves to EXIT, where Enter then ends the run.
    if (key.is(platform::escape)) return module::exit;
    const int step = key.is_scan(platform::scan_left) ? -1 : 1;
    auto move = [&](int from) {
        if (step < 0) return from == module::membership ? module::exit : from - 1;
        return from == module::exit ? module::membership : from + 1;
    };
    // The bar is a ring: left from MEMBERSHIP gives EXIT and right from EXIT gives MEMBERSHIP.
    // With no attendance kinds a second step in the same direction skips ATTENDANCE, so right from
    // 1 gives 3 and left from 3 gives 1. One extra step is enough, since no other module is
    // skipped.
    int next = move(m);
    if (next == module::attendance && s.block.attendance_type_count == 0) next = move(next);
    return next;
}

// Puts the message two rows below the bottom of the list, for MEMBERSHIP at row 13, column 8. The
// text is still there on return; clear_refusal takes it away at the next key.
void access_denied(shared::Session& s, const std::string& header) {
    auto& screen = s.screen();
    const int row = item_count(header) + 7, col = header_column(header) + 5;
    const auto attr = platform::make_attribute(menu_colour(s, role::highlight), 0);
    s.console.beep();
    // Bit 0x80 of a text attribute is the blink bit, so the asterisks blink around a steady text.
    screen.write_cells(row, col, "** ", static_cast<Attribute>(attr | 0x80));
    screen.write_cells(row, col + 3, "Access Denied ", attr);
    screen.write_cells(row, col + 17, "**", static_cast<Attribute>(attr | 0x80));
    s.console.pause(800ms);
}

// The password a module asks for at the current level, if any.
std::optional<Level> level_needed(const KirvRun& run, int m) {
    // The levels are compared for equality and are not a ladder: full access opens MEMBERSHIP and
    // ATTENDANCE but still has to give the contributions or accounting password for those modules.
    // Since a given password replaces the level, going back to MEMBERSHIP then asks for the master
    // password.
    const bool full = run.level == Level::full;
    if ((m == module::membership || m == module::attendance) && !full) return Level::full;
    if (m == module::contributions && run.level != Level::contributions) return Level::contributions;
    if (m == module::accounting && run.level != Level::accounting) return Level::accounting;
    return std::nullopt;
}

int password_record(Level level) {
    switch (level) {
        case Level::contributions: return rec::contribution_password;
        case Level::accounting: return rec::accounting_password;
        case Level::full: break;
    }
    return rec::master_password;
}

// "Password: ______" below the list; true when the wanted password was given.
bool password_given(KirvRun& run, const std::string& header, Level wanted) {
    auto& s = run.s;
    const int row = item_count(header) + 7, col = header_column(header);
    // Five wrong passwords end the loop with the CAPS LOCK message; Esc ends it at once without
    // one. In both cases the level stays as it was.
    for (int failures = 0; failures < max_password_failures;) {
        shared::print_at(s, row, col, "Password: ______", menu_colour(s, role::normal), menu_colour(s, role::background));
        const EntryResult typed =
            enter_field(s, {.row = row, .col = col + 10, .maximum = 6, .minimum = 3, .text = true, .masked = true});
        if (typed.escape) return false;
        if (password_matches(s, password_record(wanted), typed.text)) {
            // The new level goes to the system file as well as to this run, because the job
            // program started next replaces this one. The year changes with it, as each level has
            // its own year record. substr(2) drops the first two characters, so a record beginning
            // 1998 gives a year beginning 98; the record must be at least two characters long.
            auto sys = shared::open_system_file(s.folder, s.block.data_prefix);
            sys.write_left(rec::login_state, level_mark(wanted));
            run.level = wanted;
            s.block.current_year = sys.read_record(year_record(wanted)).substr(2);
            s.screen().write_cells(row, col, std::string(20, '\xB0'), shade_attribute);
            draw_hint_row(s);
            return true;
        }
        ++failures;
    }
    caps_lock_message(s);
    return false;
}

// Checks for persons before asking for a password, so nobody types one for a choice that would be
// denied anyway. MEMBERSHIP items 1, 4 and 6 stay open with no person on file, while ATTENDANCE
// needs persons for every item. A true result may have changed the level of the run, through
// password_given.
bool access_allowed(KirvRun& run, const MenuText& text, int m, int i) {
    auto& s = run.s;
    if (m == module::exit) return true;
    const std::string& header = text[static_cast<std::size_t>(m)][0];
    const bool needs_persons = (m == module::membership && (i == 2 || i == 3 || i == 5)) || m == module::attendance;
    if (needs_persons && s.block.person_count == 0) {
        access_denied(s, header);
        return false;
    }
    if (const auto wanted = level_needed(run, m)) return password_given(run, header, *wanted);
    return true;
}

// The rows where a refused choice leaves its message (below the list, and the CAPS LOCK line),
// given back to the menu background.
void clear_refusal(shared::Session& s, const std::string& header) {
    for (int row : {item_count(header) + 7, 24}) s.screen().write_cells(row, 1, std::string(80, '\xB0'), shade_attribute);
}

// One digit for the module and one for the item, so CONTRIBUTIONS item 2 is "32". The special
// functions keep these two characters and add a third, so both numbers have to stay below 10.
void write_menu_position(shared::Session& s, int m, int i) {
    shared::open_system_file(s.folder, s.block.data_prefix).write_left(rec::menu_position, std::to_string(m) + std::to_string(i));
}

// Row 25 as the job program finds it.
void prepare_row_25(shared::Session& s, int m, int i) {
    // Either clears 79 cells or just the first 30, which leaves the right part of the row as it
    // stands. CONTRIBUTIONS item 1 gets a cleared row without the Esc hint, item 2 a cleared row
    // with it, and items from 3 on get the hint beside what was left.
    auto& screen = s.screen();
    const bool whole = m == module::membership || m == module::attendance || m == module::exit ||
                       (m == module::contributions && i <= 2);
    screen.write_cells(25, 1, std::string(whole ? 79 : 30, ' '), s.block.is_mono() ? Attribute{112} : Attribute{0});
    const bool escape_hint = m == module::attendance || (m == module::contributions && i >= 2) || m == module::accounting;
    if (escape_hint) {
        shared::write_parts(s, 25, 26, {{"        [ESC] ", true}, {"to exit                "}}, hint_first(s), hint_second(s));
    }
}

// CONTRIBUTIONS items 1 and 2 need envelope numbers; false when there are none (after telling so).
bool envelopes_on_file(shared::Session& s) {
    if (s.block.envelope_count != 0) return true;
    s.console.beep();
    shared::print_at(s, 19, 15, "No envelope numbers entered...          to continue", menu_colour(s, role::normal),
                     menu_colour(s, role::background));
    // Goes into the blanks that the line above left for it, to show the key in the highlight
    // colour.
    shared::print_at(s, 19, 46, " [ENTER]", menu_colour(s, role::highlight), menu_colour(s, role::background));
    // Other keys are read and dropped; Enter is the one way on.
    while (!s.console.read_key().is(platform::enter)) {
    }
    return false;
}

// The program a choice of CONTRIBUTIONS or ACCOUNTING starts.
std::string_view accounts_program(int m, int i) {
    // CONTRIBUTIONS items 3 and 5 share one program, as do all ACCOUNTING items but 4, so the
    // program name alone does not tell which item was chosen. The menu position written before the
    // dispatch does.
    if (m == module::contributions) {
        if (i == 1) return "krvcon";
        if (i == 2) return "memrep";
        return i == 4 ? "krvcht" : "contrib";
    }
    return i == 4 ? "krvcht" : "krvacct";
}

// A module whose programs this installation does not have: told on the bottom row, where the
// hint row comes back with the next key.
void not_installed(shared::Session& s, int m) {
    // Centred by its length: the contributions text has 47 characters, so it starts at (80 - 47) /
    // 2 + 1 = column 17.
    const std::string message = m == module::contributions ? "Contributions are not part of this installation"
                                                            : "Accounting is not part of this installation";
    s.console.beep();
    s.screen().write_cells(25, 1, std::string(80, ' '), s.block.is_mono() ? Attribute{112} : Attribute{0});
    s.screen().write_cells(25, (80 - static_cast<int>(message.size())) / 2 + 1, message, hint_second(s));
}

// What a choice that starts no program left on the screen.
enum class Dispatched {
    redraw,             // a message in the menu area: the menu is drawn again
    message_on_row_25,  // the menu stands; the hint row comes back with the next key
};

// Starts the program of the choice; returns only when the choice just showed a message.
Dispatched dispatch(KirvRun& run, int m, int i) {
    auto& s = run.s;
    // Saved before row 25 is changed for the job program, so that the restored menu still has its
    // own hint row.
    s.images[menu_image] = s.screen().save();
    prepare_row_25(s, m, i);
    // Counted again from the kind texts, so that the number handed on with the block agrees with
    // them.
    s.block.attendance_type_count = shared::count_attendance_kinds(s.block.attendance_types);
    s.console.present();
    switch (m) {
        case module::membership: {
            // Indexed by the item number, hence the empty first entry. Item 6 has no entry because
            // master_menu handles it before it gets here. start_program does not come back, so the
            // cases need no break.
            static constexpr const char* programs[] = {"", "krvinp", "krvedi", "krvved", "krvmnt", "krvlst"};
            shared::start_program(s, programs[i]);
        }
        case module::attendance: shared::start_program(s, "krvatt");
        case module::contributions:
        case module::accounting: {
            if (m == module::contributions && i <= 2 && !envelopes_on_file(s)) return Dispatched::redraw;
            const std::string_view program = accounts_program(m, i);
            // Looked up before the start, so that a program that is not there gives a message and
            // the menu goes on.
            if (!shared::find_program(s.programs, program)) {
                not_installed(s, m);
                return Dispatched::message_on_row_25;
            }
            // Both modules start krvcht for their item 4; the flag marks the start from
            // CONTRIBUTIONS.
            if (m == module::contributions && i == 4) s.block.contrib_chart_flag = 1;
            shared::start_program(s, program);
        }
        default: end_of_run(s);
    }
}

// Where the menu opens: the remembered position kept within the items the modules have now.
void open_position(KirvRun& run, const MenuText& text) {
    // A fresh login ignores the remembered position and opens at the module of its level.
    // Otherwise the menu is brought into range first and the item after it, since the item limit
    // depends on the menu: item 6 remembered for EXIT becomes 1. ATTENDANCE without kinds falls
    // back to the first item of MEMBERSHIP, matching next_module, which never stops there either.
    auto& p = run.position;
    if (run.fresh_login) {
        p = MenuPosition{};
        if (run.level == Level::contributions) p.menu = module::contributions;
        if (run.level == Level::accounting) p.menu = module::accounting;
    }
    p.menu = std::clamp(p.menu, module::membership, module::exit);
    if (p.menu == module::attendance && run.s.block.attendance_type_count == 0) p = MenuPosition{};
    p.item = std::clamp(p.item, 1, item_count(text[static_cast<std::size_t>(p.menu)][0]));
}

}  // namespace

// Element 0 of the array stays empty, as modules count from 1. The two digits at the head of each
// header must equal the number of items that follow it, because the list height and the message
// rows are worked out from them.
MenuText menu_text(const shared::CommonBlock& block) {
    MenuText t;
    t[module::membership] = {"0603 MEMBERSHIP ", "1 ENTER personal info          ", "1 INQUIRE/EDIT personal info   ",
                             "1 EDIT visitation              ", "1 ENTER/edit/print maint. info ",
                             "1 REPORTS/MAILING LABELS       ", "0 Special Functions            "};
    auto& attendance = t[module::attendance];
    // Holds the place of the header until the number of kinds is known.
    attendance.push_back("");
    // Blank kinds get no item, so an item number counts the kinds in use and need not be the
    // kind's place in the block. The kind is set to 15 characters to make these texts as wide as
    // the two fixed ones, 24 characters.
    for (const auto& kind : block.attendance_types)
        if (!shared::is_blank(kind)) attendance.push_back("1 ENTER " + shared::left_justified(kind, 15) + " ");
    // The size includes the header, so three kinds give 4 - 1 + 2 = 5 and the header "0517
    // ATTENDANCE ". The fixed leading 0 suits totals up to 9, that is up to seven kinds.
    attendance[0] = "0" + std::to_string(attendance.size() - 1 + 2) + "17 ATTENDANCE ";
    attendance.push_back("1 DISPLAY/edit records  ");
    attendance.push_back("1 PRINT records         ");
    t[module::contributions] = {"0531 CONTRIBUTIONS ", "1 ENTER contributions      ", "0 PRINT/display statements ",
                                "0 REPORTS                  ", "0 Chart of accounts        ", "0 Special Functions        "};
    t[module::accounting] = {"0648 ACCOUNTING ",        "0 POST income/expenses  ", "0 REPORTS               ",
                             "0 FUND accounting setup ", "0 Chart of accounts     ", "0 ACCOUNTS PAYABLE      ",
                             "0 Special Functions     "};
    t[module::exit] = {"0164 EXIT ", "0 Exit KIRV "};
    return t;
}

// The list starts one column left of the highlighted name and is as wide as its longest item plus
// the frame and margins. MEMBERSHIP: column 3 gives left 2, and 31 characters give right 2 + 31 +
// 4 = 37. The header is not measured.
ListColumns list_columns(const MenuText& text, int m) {
    const auto& items = text[static_cast<std::size_t>(m)];
    std::size_t longest = 0;
    for (std::size_t i = 1; i < items.size(); ++i) longest = std::max(longest, items[i].size());
    const int left = header_column(items[0]) - 1;
    return {left, left + static_cast<int>(longest) + 4};
}

int item_count(const std::string& header) { return static_cast<int>(shared::number_value(header.substr(0, 2))); }
int header_column(const std::string& header) { return static_cast<int>(shared::number_value(header.substr(2, 2))); }

void master_menu(KirvRun& run) {
    auto& s = run.s;
    MenuText text = menu_text(s.block);
    open_position(run, text);
    int m = run.position.menu, i = run.position.item;

    // A return from a job program shows the menu as it was left.
    bool screen_ready = false;
    // The saved image already holds the bar and the hint row, so the first draw is skipped.
    // MEMBERSHIP does not use it and is drawn anew.
    if (!run.fresh_login && m != module::membership && s.images.count(menu_image)) {
        s.screen().restore(s.images[menu_image]);
        screen_ready = true;
    } else if (!run.fresh_login && m == module::membership) {
        shared::clear_rows(s, 2, 22, menu_colour(s, role::normal), 0);
    }
    // A remembered special function means that ARCHIVE or RETRIEVE has just ended: its list opens
    // again over the menu. When it is left, the highlight goes to item 6, the entry it was reached
    // through.
    if (run.position.special_item != 0 && m == module::membership) {
        draw_menu_screen(s);
        special_functions(run, text, run.position.special_item, true);
        screen_ready = true;
        i = 6;
    }
    bool refused = false;
    bool hint_row_taken = false;  // a message stands on row 25 until the next key
    for (;;) {
        // Without a ready screen the whole menu is drawn, which also wipes the last list. The flag
        // holds for one round, so each path that leaves a usable screen has to set it again.
        if (!screen_ready) draw_menu_screen(s);
        screen_ready = false;
        // Taken anew in each round, since special_functions may rebuild the text it refers to. The
        // callback below captures it by reference and must not outlive the round.
        const std::string& header = text[static_cast<std::size_t>(m)][0];
        s.screen().write_cells(2, header_column(header), module_name(header), highlight_attribute(s));
        if (m == module::exit) {
            shared::write_parts(s, 25, 26, {{"        [ENTER] ", true}, {"to exit               "}}, hint_first(s),
                                hint_second(s));
        }
        shared::PickList list = module_list(s, text, m, i);
        // The message of the last round stays readable until a key is pressed, then the callback
        // clears it. The two flags are set on different paths and never together, so the second
        // assignment does not displace the first.
        if (refused) list.on_first_key = [&s, &header] { clear_refusal(s, header); };
        if (hint_row_taken) list.on_first_key = [&s] { draw_hint_row(s); };
        refused = hint_row_taken = false;
        const shared::PickResult picked = pick_from_list(s, list);
        // An exit key changes the module and starts at its first item; the remembered item is used
        // just for the opening.
        if (!picked.chosen()) {
            m = next_module(s, m, picked.key);
            i = 1;
            continue;
        }
        i = list.highlighted;
        if (!access_allowed(run, text, m, i)) {
            screen_ready = true;  // the reason stays in view until the next key
            refused = true;
            continue;
        }
        // Must come before both ways on: the special functions read this record back to add their
        // digit, and a started job program never returns here.
        write_menu_position(s, m, i);
        if (m == module::membership && i == 6) {
            // special_functions puts this image back when it is left by Esc, so the screen is
            // ready for the next round.
            s.images[menu_image] = s.screen().save();
            special_functions(run, text, 1, false);
            screen_ready = true;
            continue;
        }
        // After the redraw result the flag stays false, and the full redraw removes the message
        // from the menu area.
        if (dispatch(run, m, i) == Dispatched::message_on_row_25) screen_ready = hint_row_taken = true;
    }
}

}  // namespace main_program
