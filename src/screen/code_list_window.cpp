/*
 * Shows a help list, either fixed text or the entries of a code table, in a window over the
 * caller's screen. show_code_list notes the cursor and colour, lets code_list_window fill a
 * PickList, passes it to pick_from_list and then puts the noted state back. The kind of the list
 * decides the window's size, its lines and its bottom title.
 */
#include "screen/code_list_window.hpp"

#include "platform/run_error.hpp"
#include "runner/colours.hpp"

namespace shared {

namespace {

constexpr const char* help_image = "help.bin";

struct Window {
    int top, bottom, left, right;
};

// The four numbers are top, bottom, left and right, so a short table spans rows 4 to 14. The kinds
// that break out of the switch share the default size after it.
Window window_of(HelpListKind kind) {
    switch (kind) {
        case HelpListKind::address_configuration: return {4, 22, 12, 65};
        case HelpListKind::short_table: return {4, 14, 18, 60};
        case HelpListKind::long_table:
        case HelpListKind::none: break;
    }
    return {4, 20, 18, 62};
}

std::string bottom_title(const HelpList& list, std::size_t items) {
    // Tested before the item count, because the 17 fixed lines would otherwise get the plain exit
    // hint. For the other kinds the paging hint starts at 31 items.
    if (list.kind == HelpListKind::address_configuration) return "** add 14 to configuration for nickname **";
    return items > 30 ? "use page up/down or [ESC] to exit" : "[ESC] to exit";
}

}  // namespace

std::vector<std::string> address_configuration_lines() {
    return {
        "1. First name + last name",
        "2. Title + last name",
        "3. Title + first name + last name",
        "4. Title + first name + last name & family",
        "5. Title + spouse first name + last name",
        "6. Title + spouse first name + last name & family",
        "7. Title(M) + Title(F) + MFN + LN",
        "8. Title(M) + Title(F) + MFN + LN & family",
        "9. Title + MFN + FFN + LN",
        "10. Title + MFN + Title + FFN + LN",
        "11. MFN + FFN + LN",
        "12. FFN + MFN + LN",
        "13. FFN + FLN + MFN + MLN",
        "14. Title + MFN + MLN + Title + FFN + FLN",
        std::string(49, '-'),
        " MFN = MALE FIRST NAME    MLN = MALE LAST NAME",
        " FFN = FEMALE FIRST NAME  FLN = FEMALE LAST NAME",
    };
}

std::vector<std::string> code_list_items(const CodeFile& file, char table) {
    const CodeTable t = file.read_table(table);
    const CodeTableInfo* info = code_table_info(table);
    std::vector<std::string> items;
    // A letter without table information gives an empty list rather than an error.
    if (!info) return items;
    for (int n = 1; n <= t.count; ++n) {
        const std::string& slot = t.slots[static_cast<std::size_t>(n - 1)];
        // A slot holds the code and its description with nothing between them; the code's width
        // comes from the table's information. With a width of 2, "01Choir" becomes "01 Choir".
        const std::size_t code = info->code_width;
        std::string description = slot.substr(code);
        // Table G keeps at most 13 characters of the description and adds two blanks, so a
        // description of 20 characters comes out as 15.
        if (info->letter == 'G') description = description.substr(0, 13) + "  ";
        items.push_back(slot.substr(0, code) + " " + description);
    }
    return items;
}

PickList code_list_window(Session& s, const HelpList& list) {
    const auto& c = s.block.colours;
    PickList window;
    const Window w = window_of(list.kind);
    window.top = w.top, window.bottom = w.bottom, window.left = w.left, window.right = w.right;
    window.normal = window.frame = c.on(scheme::help, role::normal, role::background);
    // On a colour display the highlight equals the normal colour, so it does not stand out; a mono
    // display uses attribute 7 instead.
    window.highlight = s.block.is_mono() ? platform::Attribute{7} : window.normal;
    window.title = c.on(scheme::help, role::lines, role::background);
    window.restore = window.shadow = window.help_variant = true;
    window.top_title = std::string(list.title);
    window.image_name = help_image;
    window.exit_keys = {platform::char_key(platform::escape)};
    try {
        // The kind none reads no file and leaves the items empty, which leads to the plain exit
        // hint below.
        if (list.kind == HelpListKind::address_configuration) window.items = address_configuration_lines();
        else if (list.kind != HelpListKind::none)
            window.items = code_list_items(open_code_file(s.folder, s.block.data_prefix), list.table);
        window.bottom_title = bottom_title(list, window.items.size());
    } catch (const platform::RunError& e) {
        // A code file that cannot be read shows an empty list with the error, and the caller's
        // screen survives.
        window.bottom_title = "error " + std::to_string(e.number()) + " - [ESC] to exit";
    }
    return window;
}

void show_code_list(Session& s, const HelpList& list) {
    auto& screen = s.screen();
    // Cursor and colour must be read before the calls below change them, as they are what the end
    // of the function puts back.
    const bool cursor_was_shown = screen.cursor_shown();
    const int row = screen.cursor_row(), col = screen.cursor_col();
    const platform::Attribute colour = screen.colour();
    screen.show_cursor(false);
    screen.set_colour(s.block.colours.on(scheme::help, role::normal, role::background));
    PickList window = code_list_window(s, list);
    // The result of the pick is not used: the window is there to be read, and no code goes back to
    // the caller.
    pick_from_list(s, window);
    screen.locate(row, col);
    screen.set_colour(colour);
    screen.show_cursor(cursor_was_shown);
}

}  // namespace shared
