/*
 * Shows a framed list of items on the text screen and lets the user choose one with the arrow keys
 * and Enter, with a digit, or leave with one of the list's exit keys. The choice is left in the
 * list's highlighted item, while the result holds only the key that ended the loop. Drawing goes
 * through small helpers that take positions from the list's edges, and the screen underneath can
 * be saved under a name first and put back at the end.
 */
#include "shared/pick_list.hpp"

#include <algorithm>

#include "shared/screen_routines.hpp"

namespace shared {

using platform::Attribute;

namespace {

constexpr Attribute blinking(Attribute a) { return static_cast<Attribute>(a | 0x80); }

// The first character of an item is a flag, not text: '1' asks for the blinking acknowledgement
// when the item is chosen. It is cut off before drawing.
std::string item_text(const std::string& item) { return item.empty() ? item : item.substr(1); }

// Items count from 1, so item i stands i rows below the top border and is element i - 1 of the
// vector.
void draw_item(Session& s, const PickList& l, int i) {
    const int row = l.top + i;
    s.screen().write_cells(row, l.left + 2, item_text(l.items[static_cast<std::size_t>(i - 1)]),
                           i == l.highlighted ? l.highlight : l.normal);
}

void draw_border(Session& s, const PickList& l, int row, char left_corner, char right_corner, const std::string& title) {
    const int width = l.right - l.left - 1;
    s.screen().write_cells(row, l.left, left_corner + std::string(static_cast<std::size_t>(width), '\xCD') + right_corner,
                           l.frame);
    // Centres the title between the corners. With left 10, right 30 and a title of 9 characters,
    // width is 19 and the title starts at column 16. A title wider than the frame starts just
    // after the corner.
    if (!title.empty())
        s.screen().write_cells(row, l.left + 1 + std::max(0, (width - static_cast<int>(title.size())) / 2), title, l.title);
}

void draw_list(Session& s, const PickList& l) {
    auto& screen = s.screen();
    draw_border(s, l, l.top, '\xC9', '\xBB', l.top_title);
    for (int row = l.top + 1; row < l.bottom; ++row) {
        screen.write_cells(row, l.left, "\xBA", l.frame);
        screen.write_cells(row, l.left + 1, std::string(static_cast<std::size_t>(l.right - l.left - 1), ' '), l.normal);
        screen.write_cells(row, l.right, "\xBA", l.frame);
    }
    draw_border(s, l, l.bottom, '\xC8', '\xBC', l.bottom_title);
    for (int i = 1; i <= static_cast<int>(l.items.size()); ++i) draw_item(s, l, i);
    if (l.shadow && l.bottom < 25 && l.right < 80) draw_shadow(s, l.top, l.bottom, l.left, l.right);
}

bool is_exit_key(const PickList& l, platform::Key key) {
    return std::find(l.exit_keys.begin(), l.exit_keys.end(), key) != l.exit_keys.end();
}

// The blinking acknowledgement of an item chosen with Enter.
void acknowledge(Session& s, const PickList& l) {
    draw_border(s, l, l.top, '\xC9', '\xBB', "");
    draw_border(s, l, l.bottom, '\xC8', '\xBC', "");
    const Attribute shown = s.block.is_mono() ? blinking(112) : blinking(79);
    s.screen().write_cells(l.top + l.highlighted, l.left + 2, item_text(l.items[static_cast<std::size_t>(l.highlighted - 1)]),
                           shown);
}

}  // namespace

void draw_shadow(Session& s, int top, int bottom, int left, int right) {
    auto& screen = s.screen();
    const bool mono = s.block.is_mono();
    auto shade = [&](int row, int col, int count) {
        // Mono overwrites the shadow cells with blanks; in colour only the attributes change, so
        // the text beneath stays readable.
        if (mono) screen.write_cells(row, col, std::string(static_cast<std::size_t>(count), ' '), 0);
        else screen.set_attributes(row, col, 7, count);
    };
    // The count is cut at column 80: a right edge of 79 leaves one shadow column instead of two.
    for (int row = top + 1; row <= bottom; ++row) shade(row, right + 1, std::min(2, 80 - right));
    if (bottom < 25) shade(bottom + 1, left + 1, std::min(right - left + 1, 80 - left));
}

PickResult pick_from_list(Session& s, PickList& l) {
    // The save must come before the list is drawn, or the image would contain the list itself.
    if (!l.image_name.empty()) s.images[l.image_name] = s.screen().save();
    const int n = static_cast<int>(l.items.size());
    l.highlighted = std::clamp(l.highlighted, 1, std::max(n, 1));
    draw_list(s, l);
    PickResult result;
    for (;;) {
        const platform::Key key = s.console.read_key();
        // Exit keys are tested first, so a digit or Enter listed among them ends the loop without
        // choosing or acknowledging.
        if (is_exit_key(l, key)) {
            result.key = key;
            break;
        }
        int moved_to = 0;
        if (key.is(platform::enter)) {
            result.key = key;
            if (!l.items[static_cast<std::size_t>(l.highlighted - 1)].starts_with('1')) break;
            acknowledge(s, l);
            break;
        }
        if (key.ch >= '1' && key.ch <= '9' && key.ch - '0' <= n) {
            const int old = l.highlighted;
            l.highlighted = key.ch - '0';
            draw_item(s, l, old);
            draw_item(s, l, l.highlighted);
            // A digit chooses at once and is reported as Enter, so the caller handles both ways
            // alike. Digits reach only the first nine items.
            result.key = platform::char_key(platform::enter);
            if (l.items[static_cast<std::size_t>(l.highlighted - 1)].starts_with('1')) acknowledge(s, l);
            break;
        }
        // Movement wraps around: in a list of 5, Up from item 1 goes to 5 and Down from 5 to 1.
        // Zero in moved_to means no move.
        if (key.is_scan(platform::scan_up)) moved_to = l.highlighted == 1 ? n : l.highlighted - 1;
        if (key.is_scan(platform::scan_down)) moved_to = l.highlighted == n ? 1 : l.highlighted + 1;
        if (moved_to) {
            const int old = l.highlighted;
            l.highlighted = moved_to;
            draw_item(s, l, old);
            draw_item(s, l, l.highlighted);
        }
    }
    if (l.restore && s.images.count(l.image_name)) s.screen().restore(s.images[l.image_name]);
    return result;
}

}  // namespace shared
