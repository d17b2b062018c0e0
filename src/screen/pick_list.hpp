// The framed pull-down list of the menus: a double-line frame with one item per row, a
// highlighted item that moves with the arrows or a digit, Enter to choose, and exit keys that end
// it at once. The help viewer's variant lays long lists out in columns and pages.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/keys.hpp"
#include "platform/screen.hpp"
#include "runner/runner.hpp"

namespace shared {

struct PickList {
    int top = 1, left = 1, bottom = 1, right = 1;  // the frame
    int highlighted = 1;                           // in: highlighted first; out: the item chosen
    platform::Attribute normal = 7, frame = 7, highlight = 79, title = 7;
    bool restore = false;  // restore the screen from image_name at the end
    bool shadow = false;
    std::string top_title, bottom_title;
    std::string image_name;                // the screen is saved under this name first (empty: not)
    std::vector<platform::Key> exit_keys;  // keys that end the list at once
    // Items: character 1 the acknowledgement flag ("1": shown blinking when chosen with Enter),
    // the rest the text shown. Items of the help variant have no flag.
    std::vector<std::string> items;
    // The help viewer's variant: rows 24 and 25 blanked once the screen is saved, the items laid
    // out in columns and pages (column_layout), Home, End, Page Up and Page Down besides the
    // arrows, letters taken in upper case, no digit shortcuts and no blinking acknowledgement.
    bool help_variant = false;
    // Called with the first key, before the key is handled (a menu clears the message of a
    // refused choice with it); none: nothing.
    std::function<void()> on_first_key;
};

// How the help variant places the items: columns of `rows` items each (the inner rows of the
// frame), the first column two cells right of the frame, each next one width + gap further.
struct ColumnLayout {
    int columns = 1;
    int rows = 1;
    int width = 0;  // the longest item
    int gap = 1;
    int per_page() const { return columns * rows; }
};
ColumnLayout column_layout(const PickList& list);

// The key that ended the list: an exit key, or Enter (also for a digit, which chooses an item).
struct PickResult {
    platform::Key key;
    bool chosen() const { return key.is(platform::enter); }
};

// Draws the list and reads keys until an exit key, Enter or a digit 1 to n.
PickResult pick_from_list(Session& s, PickList& list);

// The shadow of a frame: two columns right of it and one row below, as the menus draw it.
void draw_shadow(Session& s, int top, int bottom, int left, int right);

}  // namespace shared
