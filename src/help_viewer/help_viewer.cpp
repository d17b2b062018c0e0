/*
 * Runs one help request through the common block: the topic picks the list, the values for the
 * caller are set, the list is browsed, and the caller is started again. The cursor's place and
 * visibility are saved before the window opens and put back after it closes.
 */
#include "help_viewer/help_viewer.hpp"

#include "help_viewer/help_lists.hpp"
#include "runner/colours.hpp"
#include "screen/pick_list.hpp"

namespace help_viewer {

using shared::role::background;
using shared::role::normal;
using shared::scheme::help;

namespace {

// The values the caller finds when it starts again.
void hand_over(shared::CommonBlock& b, const HelpList& list) {
    // By default the caller returns to the field it left; for field 5, plus_thirteen gives 18,
    // while thirteen gives 13 whatever the field was.
    b.help_field_back = b.help_field;
    if (list.field_back == FieldBack::thirteen) b.help_field_back = 13;
    if (list.field_back == FieldBack::plus_thirteen) b.help_field_back += 13;
    if (list.copy_entry) b.attendance_type_count = b.help_entry;
    b.help_list_start = list.code;
}

// The caller named in return_program; KIRV when that names no program of the suite.
std::string caller(const shared::Session& s) {
    const std::string& name = s.block.return_program;
    return !name.empty() && shared::find_program(s.programs, name) ? name : "KIRV";
}

}  // namespace

void run_help_viewer(shared::Session& s) {
    if (!shared::block_filled(s)) return;
    auto& b = s.block;
    auto& screen = s.screen();
    const bool cursor_was_shown = screen.cursor_shown();
    screen.show_cursor(false);
    screen.set_colour(b.colours.on(help, normal, background));
    const HelpList& list = choose_help_list(b.help_topic);
    hand_over(b, list);
    const int row = screen.cursor_row(), col = screen.cursor_col();
    shared::PickList window = shared::code_list_window(s, list);
    shared::pick_from_list(s, window);
    screen.locate(row, col);
    screen.show_cursor(cursor_was_shown);
    // Must be set before the start: krvedi resumes its person only when it finds 1 here.
    b.help_returned = 1;
    shared::start_program(s, caller(s));
}

}  // namespace help_viewer
