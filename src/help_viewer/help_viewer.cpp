#include "help_viewer/help_viewer.hpp"

#include "help_viewer/help_lists.hpp"
#include "platform/run_error.hpp"
#include "runner/colours.hpp"
#include "screen/pick_list.hpp"

namespace help_viewer {

using shared::role::background;
using shared::role::normal;
using shared::scheme::help;

namespace {

constexpr const char* help_image = "help.bin";

// The values the caller finds when it starts again.
void hand_over(shared::CommonBlock& b, const HelpList& list) {
    b.help_field_back = b.help_field;
    if (list.field_back == FieldBack::thirteen) b.help_field_back = 13;
    if (list.field_back == FieldBack::plus_thirteen) b.help_field_back += 13;
    if (list.copy_entry) b.attendance_type_count = b.help_entry;
    b.help_list_start = list.code;
}

struct Window {
    int top, bottom, left, right;
};

Window window_of(ListKind kind) {
    switch (kind) {
        case ListKind::address_configuration: return {4, 22, 12, 65};
        case ListKind::short_table: return {4, 14, 18, 60};
        case ListKind::long_table:
        case ListKind::none: break;
    }
    return {4, 20, 18, 62};
}

std::string bottom_title(const HelpList& list, std::size_t items) {
    if (list.kind == ListKind::address_configuration) return "** add 14 to configuration for nickname **";
    return items > 30 ? "use page up/down or [ESC] to exit" : "[ESC] to exit";
}

// The list's window: items, frame and titles in the help viewer's colours.
shared::PickList help_window(shared::Session& s, const HelpList& list) {
    const auto& c = s.block.colours;
    shared::PickList window;
    const Window w = window_of(list.kind);
    window.top = w.top, window.bottom = w.bottom, window.left = w.left, window.right = w.right;
    window.normal = window.frame = c.on(help, normal, background);
    window.highlight = s.block.is_mono() ? platform::Attribute{7} : window.normal;
    window.title = c.on(help, shared::role::lines, background);
    window.restore = window.shadow = window.help_variant = true;
    window.top_title = std::string(list.title);
    window.image_name = help_image;
    window.exit_keys = {platform::char_key(platform::escape)};
    try {
        if (list.kind == ListKind::address_configuration) window.items = address_configuration_lines();
        else if (list.kind != ListKind::none)
            window.items = code_list_items(shared::open_code_file(s.folder, s.block.data_prefix), list.table);
        window.bottom_title = bottom_title(list, window.items.size());
    } catch (const platform::RunError& e) {
        // A code file that cannot be read shows an empty list with the error, and the caller's
        // form survives.
        window.bottom_title = "error " + std::to_string(e.number()) + " - [ESC] to exit";
    }
    return window;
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
    shared::PickList window = help_window(s, list);
    shared::pick_from_list(s, window);
    screen.locate(row, col);
    screen.show_cursor(cursor_was_shown);
    b.help_returned = 1;
    shared::start_program(s, caller(s));
}

}  // namespace help_viewer
