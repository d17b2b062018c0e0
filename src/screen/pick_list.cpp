/*
 * Runs a framed list from first draw to the key that ends it, either as a menu with one item per
 * row or as a help list in columns and pages. pick_from_list saves the screen if asked, brings the
 * highlight into range and hands over to one of two key loops. Both loops change the highlighted
 * item in the caller's PickList, so the choice is read there, while the returned key tells only
 * how the list ended. Items are numbered from 1 throughout.
 */
#include "screen/pick_list.hpp"

#include <algorithm>
#include <utility>

#include "screen/screen_routines.hpp"
#include "records/text.hpp"

namespace shared {

using platform::Attribute;

namespace {

// Bit 7 of a text attribute is the blink bit: 79 becomes 207.
constexpr Attribute blinking(Attribute a) { return static_cast<Attribute>(a | 0x80); }

int item_count(const PickList& l) { return static_cast<int>(l.items.size()); }

// Numbers outside 1 to the item count index past the vector, so callers check for an empty list
// first.
const std::string& item(const PickList& l, int i) { return l.items[static_cast<std::size_t>(i - 1)]; }

bool is_exit_key(const PickList& l, platform::Key key) {
    return std::find(l.exit_keys.begin(), l.exit_keys.end(), key) != l.exit_keys.end();
}

// ---- The frame, shared by both variants --------------------------------------------------------

void draw_border(Session& s, const PickList& l, int row, char left_corner, char right_corner, const std::string& title) {
    const int width = l.right - l.left - 1;
    s.screen().write_cells(row, l.left, left_corner + std::string(static_cast<std::size_t>(width), '\xCD') + right_corner,
                           l.frame);
    // The title goes over the finished line, centred: with left 1, right 20 and 6 characters,
    // width is 18 and the title starts in column 8. A title wider than the frame starts right
    // after the corner.
    if (!title.empty())
        s.screen().write_cells(row, l.left + 1 + std::max(0, (width - static_cast<int>(title.size())) / 2), title, l.title);
}

void blank_inner_rows(Session& s, const PickList& l) {
    for (int row = l.top + 1; row < l.bottom; ++row)
        s.screen().write_cells(row, l.left + 1, std::string(static_cast<std::size_t>(l.right - l.left - 1), ' '), l.normal);
}

void draw_frame(Session& s, const PickList& l) {
    auto& screen = s.screen();
    draw_border(s, l, l.top, '\xC9', '\xBB', l.top_title);
    for (int row = l.top + 1; row < l.bottom; ++row) {
        screen.write_cells(row, l.left, "\xBA", l.frame);
        screen.write_cells(row, l.right, "\xBA", l.frame);
    }
    blank_inner_rows(s, l);
    draw_border(s, l, l.bottom, '\xC8', '\xBC', l.bottom_title);
    if (l.shadow && l.bottom < 25 && l.right < 80) draw_shadow(s, l.top, l.bottom, l.left, l.right);
}

// ---- The menus: one item per row ---------------------------------------------------------------

std::string menu_text(const std::string& item) { return item.empty() ? item : item.substr(1); }

// Item i lands on row top + i with no check against the bottom line, so a menu frame needs at
// least as many inner rows as items.
void draw_menu_item(Session& s, const PickList& l, int i) {
    s.screen().write_cells(l.top + i, l.left + 2, menu_text(item(l, i)), i == l.highlighted ? l.highlight : l.normal);
}

// The blinking acknowledgement of an item chosen with Enter.
void acknowledge(Session& s, const PickList& l) {
    // Redrawing both lines with an empty title wipes the titles off the frame.
    draw_border(s, l, l.top, '\xC9', '\xBB', "");
    draw_border(s, l, l.bottom, '\xC8', '\xBC', "");
    const Attribute shown = s.block.is_mono() ? blinking(112) : blinking(79);
    s.screen().write_cells(l.top + l.highlighted, l.left + 2, menu_text(item(l, l.highlighted)), shown);
}

// The highlight is changed before drawing because draw_menu_item takes its colour from it; the old
// item then comes out normal and the new one highlighted.
void move_menu_highlight(Session& s, PickList& l, int to) {
    const int old = l.highlighted;
    l.highlighted = to;
    draw_menu_item(s, l, old);
    draw_menu_item(s, l, l.highlighted);
}

PickResult pick_menu_item(Session& s, PickList& l) {
    const int n = item_count(l);
    draw_frame(s, l);
    for (int i = 1; i <= n; ++i) draw_menu_item(s, l, i);
    for (;;) {
        const platform::Key key = s.console.read_key();
        // The callback is emptied before it runs, so it runs once, and a list used again needs it
        // set again.
        if (l.on_first_key) std::exchange(l.on_first_key, nullptr)();
        // Exit keys are tested first, so a digit or Enter listed among them ends the list without
        // choosing or acknowledging anything.
        if (is_exit_key(l, key)) return {key};
        // With no items Enter is ignored and only an exit key ends the loop.
        if (key.is(platform::enter) && n > 0) {
            if (item(l, l.highlighted).starts_with('1')) acknowledge(s, l);
            return {key};
        }
        // A digit selects and chooses in one stroke, reaching items 1 to 9 at most: with 5 items,
        // '3' highlights item 3 and reports Enter, while '6' does nothing.
        if (key.ch >= '1' && key.ch <= '9' && key.ch - '0' <= n) {
            move_menu_highlight(s, l, key.ch - '0');
            if (item(l, l.highlighted).starts_with('1')) acknowledge(s, l);
            return {platform::char_key(platform::enter)};
        }
        if (n > 0 && key.is_scan(platform::scan_up)) move_menu_highlight(s, l, l.highlighted == 1 ? n : l.highlighted - 1);
        if (n > 0 && key.is_scan(platform::scan_down)) move_menu_highlight(s, l, l.highlighted == n ? 1 : l.highlighted + 1);
    }
}

// ---- The help viewer's variant: columns and pages ----------------------------------------------

int page_start(const ColumnLayout& c, int i) { return (i - 1) / c.per_page() * c.per_page() + 1; }

// Items fill a column downwards before the next one starts. With 20 rows, 2 columns, width 10 and
// gap 1, item 25 is number 24 on its page counted from 0, so it goes to row top + 5, column left +
// 13.
void draw_help_item(Session& s, const PickList& l, const ColumnLayout& c, int i) {
    const int on_page = (i - 1) % c.per_page();
    const int row = l.top + 1 + on_page % c.rows;
    const int col = l.left + 2 + on_page / c.rows * (c.width + c.gap);
    // An item too wide for the frame is cut rather than drawn over it.
    const int room = l.right - col;
    // A negative room would turn into a huge length in the cast below and cut nothing.
    if (room <= 0) return;
    s.screen().write_cells(row, col, item(l, i).substr(0, static_cast<std::size_t>(room)),
                           i == l.highlighted ? l.highlight : l.normal);
}

// Blanking first removes the previous page's items where this page is shorter or its texts are
// narrower.
void draw_help_page(Session& s, const PickList& l, const ColumnLayout& c) {
    blank_inner_rows(s, l);
    if (item_count(l) == 0) return;
    const int first = page_start(c, l.highlighted);
    const int last = std::min(item_count(l), first + c.per_page() - 1);
    for (int i = first; i <= last; ++i) draw_help_item(s, l, c, i);
}

// The item a key moves the selection to; the selection stays within 1 to n.
int help_selection_after(platform::Key key, int selected, int n, const ColumnLayout& c) {
    using namespace platform;
    if (key.is_scan(scan_home)) return 1;
    if (key.is_scan(scan_end)) return n;
    // Long moves stop at the end of the list before they wrap: with 100 items and 40 a page, Page
    // Up from item 30 gives 1, and pressed again gives 100.
    if (key.is_scan(scan_page_up)) return selected == 1 ? n : std::max(1, selected - c.per_page());
    if (key.is_scan(scan_page_down)) return selected == n ? 1 : std::min(n, selected + c.per_page());
    // One column is `rows` items, so Left and Right keep the row unless they are stopped at an
    // end; from the first column Left goes to the last column of the page before.
    if (key.is_scan(scan_left)) return selected == 1 ? n : std::max(1, selected - c.rows);
    if (key.is_scan(scan_right)) return selected == n ? 1 : std::min(n, selected + c.rows);
    if (key.is_scan(scan_up)) return selected == 1 ? n : selected - 1;
    if (key.is_scan(scan_down)) return selected == n ? 1 : selected + 1;
    return selected;
}

PickResult pick_help_item(Session& s, PickList& l) {
    // 160 blanks from the start of row 24 wrap over row 25 as well. This comes before the frame,
    // which may reach into these rows.
    s.screen().write_cells(24, 1, std::string(160, ' '), 0);
    const int n = item_count(l);
    const ColumnLayout c = column_layout(l);
    draw_frame(s, l);
    draw_help_page(s, l, c);
    for (;;) {
        platform::Key key = s.console.read_key();
        // Exit letters must be listed as capitals to match, and the caller gets the capital back.
        if (!key.extended()) key.ch = static_cast<std::uint8_t>(upper_case(static_cast<char>(key.ch)));
        // Unlike in the menu, Enter also ends an empty list, with the highlight at 1, so the
        // caller must check that there are items.
        if (is_exit_key(l, key) || key.is(platform::enter)) return {key};
        if (n == 0) continue;
        const int to = help_selection_after(key, l.highlighted, n, c);
        if (to == l.highlighted) continue;
        const int old = l.highlighted;
        l.highlighted = to;
        // Within a page only the two items concerned are redrawn; a new page needs all of them.
        if (page_start(c, old) != page_start(c, to)) {
            draw_help_page(s, l, c);
        } else {
            draw_help_item(s, l, c, old);
            draw_help_item(s, l, c, to);
        }
    }
}

}  // namespace

// Every count ends up at least 1, so a page is never empty and the divisions by its size hold even
// without items. Example: left 1 and right 80 give an inner width of 76; 45 items of up to 17
// characters on 20 rows need 3 columns, 4 would fit, so 3 are used. The 22 cells left over (76 mod
// 54) give a gap of 7.
ColumnLayout column_layout(const PickList& l) {
    ColumnLayout c;
    const int inner_width = l.right - l.left - 3;
    const int n = item_count(l);
    c.rows = std::max(1, l.bottom - l.top - 1);
    for (const auto& i : l.items) c.width = std::max(c.width, static_cast<int>(i.size()));
    const int needed = n / c.rows + (n % c.rows != 0 ? 1 : 0);
    c.columns = std::max(1, std::min(inner_width / (c.width + 1), needed));
    c.gap = std::max(1, (std::max(0, inner_width) % ((c.width + 1) * c.columns)) / c.columns);
    return c;
}

void draw_shadow(Session& s, int top, int bottom, int left, int right) {
    auto& screen = s.screen();
    const bool mono = s.block.is_mono();
    // In colour the text under the shadow stays readable in grey; on a monochrome display it is
    // overwritten with blanks.
    auto shade = [&](int row, int col, int count) {
        if (mono) screen.write_cells(row, col, std::string(static_cast<std::size_t>(count), ' '), 0);
        else screen.set_attributes(row, col, 7, count);
    };
    // The shadow is clipped at column 80: a frame ending in column 79 gets one column, one ending
    // in column 80 none.
    for (int row = top + 1; row <= bottom; ++row) shade(row, right + 1, std::min(2, 80 - right));
    if (bottom < 25) shade(bottom + 1, left + 1, std::min(right - left + 1, 80 - left));
}

PickResult pick_from_list(Session& s, PickList& l) {
    if (!l.image_name.empty()) s.images[l.image_name] = s.screen().save();
    // The inner max keeps the upper bound at 1 for an empty list, since clamp needs bounds in
    // order.
    l.highlighted = std::clamp(l.highlighted, 1, std::max(item_count(l), 1));
    const PickResult result = l.help_variant ? pick_help_item(s, l) : pick_menu_item(s, l);
    // The image stays stored under its name after the restore, until another save under that name
    // replaces it.
    if (l.restore && s.images.count(l.image_name)) s.screen().restore(s.images[l.image_name]);
    return result;
}

}  // namespace shared
