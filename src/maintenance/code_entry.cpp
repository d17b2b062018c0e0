// krvmnt: ENTER and DISPLAY/EDIT of one code table. The table is worked on in memory and
// written back when the action ends.
#include <algorithm>
#include <optional>

#include "maintenance/maintenance_run.hpp"
#include "platform/keys.hpp"
#include "screen/screen_routines.hpp"
#include "records/text.hpp"

namespace maintenance {

namespace {

// Three columns of 11 slots make up a page of a long table.
constexpr int page_size = 33;
constexpr int message_row = 19;
constexpr int code_prompt_row = 21;
constexpr int code_prompt_col = 42;

// Where slot n of a table stands on its page.
struct ScreenPlace {
    // group_col is 0 on a short table and is used for the groups table alone.
    int row, code_col, description_col, group_col;
};

ScreenPlace place_of(const WorkTable& t, int n) {
    // Slots 1 to 9 of a short table stand on rows 6 to 14.
    if (!t.is_long()) return {n + 5, 29, 31, 0};
    // i is the place on the page, 1 to 33, and k the column, 0 to 2. Slot 45 gives i = 12 and k =
    // 1, so it stands on row 6 with its code at column 31 and its description at 34.
    const int i = (n - 1) % page_size + 1;
    const int k = (i - 1) / 11;
    return {5 + i - 11 * k, 7 + 24 * k, 10 + 24 * k, 24 + 24 * k};
}

// Rounds up: slot 33 is on page 1, slot 34 on page 2.
int page_of(int n) { return (n + page_size - 1) / page_size; }
// A long table ends at slot 99, which is also the end of page 3.
int last_slot_of_page(const WorkTable& t, int page) { return t.is_long() ? std::min(page * page_size, 99) : 9; }
// The first empty slot, or the last slot of a full table.
int first_empty_slot(const WorkTable& t) { return t.full() ? t.size() : t.count + 1; }

std::string code_text(const WorkTable& t, int n) {
    // The code is the slot number itself, two characters wide on a long table and one on a short
    // one.
    return t.is_long() ? shared::right_justified(shared::digits_text(n), 2) : shared::digits_text(n);
}

// The screen of one action on a table, with the entries of the page filled in.
class TableScreen {
public:
    // The table is held by reference, so changes the caller makes to its slots show at the next
    // draw or show_slot.
    TableScreen(MaintenanceRun& run, WorkTable& table, bool entering) : run_(run), t_(table), entering_(entering) {}

    void draw(int page) {
        page_ = page;
        auto& screen = run_.screen();
        const auto& c = run_.data;
        // Editing clears down to row 23, because its code prompt stands on row 21, below the rows
        // that entering uses.
        shared::clear_rows(run_.s, 2, entering_ ? 20 : 23, c.fg, c.bg);
        const std::string_view title = t_.info->list_title;
        // Centred on column 40; for a title of odd length the half is cut off, so 15 characters
        // start at column 32.
        screen.write_cells(3, static_cast<int>(40 - static_cast<double>(title.size()) / 2), title, c.normal);
        const std::string single_line(80, '\xC4');
        screen.write_cells(4, 1, single_line, c.frame);
        // Eleven form rows from row 6 on a long table, nine on a short one.
        const int last_form_row = t_.is_long() ? 16 : 14;
        for (int row = 6; row <= last_form_row; ++row) screen.write_cells(row, 1, empty_form_row(), c.normal);
        // The closing line: below one empty row on a long table, two on a short one.
        screen.write_cells(t_.is_long() ? 18 : 17, 1, single_line, c.frame);
        if (entering_) draw_end_hint();
        // Drawing stops at the first blank slot, which relies on slots being filled from the front
        // without gaps. The remaining places keep the empty form drawn above.
        for (int n = first_slot_of_page(); n <= last_slot_of_page(t_, page_) && !shared::is_blank(t_.slot(n)); ++n)
            show_slot(n);
    }

    int page() const { return page_; }
    // Page 2 starts at slot 34.
    int first_slot_of_page() const { return t_.is_long() ? page_size * (page_ - 1) + 1 : 1; }

    // The slot as the table holds it, or its empty mask.
    void show_slot(int n) {
        auto& screen = run_.screen();
        const ScreenPlace p = place_of(t_, n);
        const std::string& slot = t_.slot(n);
        if (shared::is_blank(slot)) {
            screen.write_cells(p.row, p.code_col, std::string(t_.info->code_width, '_'), run_.data.normal);
            show_empty_description(n);
            return;
        }
        screen.write_cells(p.row, p.code_col, slot.substr(0, t_.info->code_width), run_.data.input);
        // The underscores go down first, so a description shorter than the one shown before leaves
        // no old characters behind it.
        show_empty_description(n);
        screen.write_cells(p.row, p.description_col, shared::trim_field(t_.description(n)), run_.data.input);
        // The group number follows the code and the description, which together take the first 15
        // characters of the slot.
        if (t_.is_groups()) screen.write_cells(p.row, p.group_col, slot.substr(15, 2), run_.data.input);
    }

    // Shows the number of the slot being entered while the table's own slot may still be blank.
    void show_code(int n) {
        const ScreenPlace p = place_of(t_, n);
        run_.screen().write_cells(p.row, p.code_col, code_text(t_, n), run_.data.input);
    }

    // Underscores over the description (and the group number) of slot n.
    void show_empty_description(int n) {
        const ScreenPlace p = place_of(t_, n);
        run_.screen().write_cells(p.row, p.description_col, std::string(t_.width(), '_'), run_.data.normal);
        if (t_.is_groups()) run_.screen().write_cells(p.row, p.group_col, "__", run_.data.normal);
    }

    // The bottom-row messages: shown with a beep, cleared before the next key.
    void invalid_entry() { message(22, "** Invalid entry...please reenter **"); }
    void duplicate_of(int k) {
        message(15, "** Duplicate entry of number" + shared::number_text(k) + " ...please reenter **");
    }
    void clear_message() {
        // Without a message on show, nothing is redrawn.
        if (!message_shown_) return;
        message_shown_ = false;
        // The cursor marks where typing goes on, so it is put back after the row has been wiped.
        const int row = run_.screen().cursor_row(), col = run_.screen().cursor_col();
        run_.screen().write_cells(message_row, 11, std::string(60, ' '), run_.data.normal);
        // On a long table the message row is also the row of the [ESC] hint, which the message has
        // overwritten. A short table has its hint one row higher.
        if (entering_ && t_.is_long()) draw_end_hint();
        run_.screen().locate(row, col);
    }

private:
    std::string empty_form_row() const {
        // Puts the code at column 29 and the description at 31, as place_of expects.
        if (!t_.is_long()) return std::string(28, ' ') + "_ " + std::string(20, '_');
        std::string row;
        for (int k = 0; k < 3; ++k) {
            // Each column must take 24 characters to agree with place_of. With groups that is 3
            // for the code, 13 of description, 3 for the number and a gap of 5; without them, 3,
            // then 15 of description and a gap of 6.
            row += std::string(k > 0 && t_.is_groups() ? 5 : 6, ' ') + "__ " + std::string(t_.width(), '_');
            if (t_.is_groups()) row += " __";
        }
        return row;
    }

    void draw_end_hint() {
        const int row = t_.is_long() ? 19 : 18;
        run_.screen().write_cells(row, 34, "[ESC]", run_.data.key);
        run_.screen().write_cells(row, 39, " to end", run_.data.normal);
    }

    void message(int col, const std::string& text) {
        run_.s.console.beep();
        const int row = run_.screen().cursor_row(), c = run_.screen().cursor_col();
        run_.screen().write_cells(message_row, col, text, run_.data.error);
        run_.screen().locate(row, c);
        // Tells clear_message that there is something to wipe at the next key.
        message_shown_ = true;
    }

    MaintenanceRun& run_;
    WorkTable& t_;
    bool entering_;
    int page_ = 1;
    bool message_shown_ = false;
};

bool description_character(char c, const std::string& typed) {
    if (shared::is_letter(c) || (c >= '0' && c <= '9') || c == '/') return true;
    return c == ' ' && !typed.empty() && typed.back() != ' ';
}

// accepted carries new text, unchanged keeps the slot, escape ends the whole action, and again
// asks the caller to repaint the slot and start it over.
enum class ReadEnd { accepted, unchanged, escape, again };

struct Reading {
    ReadEnd end;
    std::string text;  // the accepted description or group number
};

// Another filled slot with this description, or 0.
int duplicate_slot(const WorkTable& t, int n, const std::string& description) {
    // Slots beyond the count are not searched, and slot n is left out so that an edited entry may
    // keep its own description.
    for (int k = 1; k <= t.count; ++k)
        if (k != n && t.description(k) == description) return k;
    return 0;
}

// A description for slot n, W characters at most (editing: Enter on nothing keeps the slot).
Reading read_description(MaintenanceRun& run, TableScreen& screen_of_table, const WorkTable& t, int n, bool editing) {
    auto& screen = run.screen();
    const ScreenPlace p = place_of(t, n);
    const std::size_t width = t.width();
    std::string typed;
    auto put = [&](std::size_t at, std::string_view text) {
        screen.write_cells(p.row, p.description_col + static_cast<int>(at), text, run.data.input);
    };
    auto cursor_after_text = [&] { screen.locate(p.row, p.description_col + static_cast<int>(typed.size())); };
    // Accepts the text unless another slot has it; full: false when the last character filled it.
    auto accepted = [&](bool by_enter) {
        // Padded to the stored width, so that the comparison is between texts of equal length.
        const std::string description = shared::left_justified(typed, width);
        const int k = duplicate_slot(t, n, description);
        if (k == 0) return true;
        screen_of_table.duplicate_of(k);
        // A duplicate ended with Enter stays on the screen to be corrected. One that filled the
        // field is cleared, and typing starts again at its first character.
        if (!by_enter) {
            typed.clear();
            screen.write_cells(p.row, p.description_col, std::string(width, '_'), run.data.normal);
        }
        cursor_after_text();
        return false;
    };
    screen.show_cursor(true);
    cursor_after_text();
    for (;;) {
        const platform::Key key = run.s.console.read_key();
        // The message stays up until the next key, whatever that key is.
        screen_of_table.clear_message();
        if (key.is(platform::escape)) return {ReadEnd::escape, {}};
        if (key.is(platform::enter)) {
            // A description needs at least three characters. Anything shorter is an invalid entry,
            // except the empty one when editing.
            if (typed.size() >= 3) {
                if (accepted(true)) return {ReadEnd::accepted, shared::left_justified(typed, width)};
                continue;
            }
            if (editing && typed.empty()) return {ReadEnd::unchanged, {}};
            screen_of_table.invalid_entry();
            continue;
        }
        if (key.is(platform::backspace)) {
            // Backspace with nothing typed gives the slot back to the caller, which shows it again
            // as the table holds it.
            if (typed.empty()) return {ReadEnd::again, {}};
            typed.pop_back();
            screen.write_cells(p.row, p.description_col + static_cast<int>(typed.size()), "_", run.data.normal);
            cursor_after_text();
            continue;
        }
        const char c = static_cast<char>(key.ch);
        if (key.extended() || !description_character(c, typed)) {
            screen_of_table.invalid_entry();
            continue;
        }
        // When editing, the old description stays in view until the first valid character replaces
        // it.
        if (typed.empty()) screen_of_table.show_empty_description(n);
        put(typed.size(), std::string(1, c));
        typed += c;
        cursor_after_text();
        // The last possible character ends the entry without Enter. The text already has the full
        // width here and needs no padding.
        if (typed.size() == width && accepted(false)) return {ReadEnd::accepted, typed};
    }
}

// A group number: two digits "01" to "99", or "**" for a group without a term.
Reading read_group_number(MaintenanceRun& run, TableScreen& screen_of_table, const WorkTable& t, int n) {
    auto& screen = run.screen();
    const ScreenPlace p = place_of(t, n);
    std::string digits;
    auto cursor = [&] { screen.locate(p.row, p.group_col + static_cast<int>(digits.size())); };
    // The old number is wiped at once, so it has to be typed again even if it stays the same.
    screen.write_cells(p.row, p.group_col, "__", run.data.normal);
    cursor();
    for (;;) {
        const platform::Key key = run.s.console.read_key();
        screen_of_table.clear_message();
        const char c = static_cast<char>(key.ch);
        if (key.is(platform::escape)) return {ReadEnd::escape, {}};
        // Enter with nothing typed, or after a single 0, does not pass this test and ends up as an
        // invalid entry further down.
        if (key.is(platform::enter) && !digits.empty() && shared::number_value(digits) != 0) {
            // One digit is stored with a leading 0, and shown as stored.
            const std::string number = shared::zero_padded(shared::number_value(digits), 2);
            screen.write_cells(p.row, p.group_col, number, run.data.input);
            return {ReadEnd::accepted, number};
        }
        // The star is taken at any point, even after a first digit, and fills both places by
        // itself.
        if (key.is('*')) {
            screen.write_cells(p.row, p.group_col, "**", run.data.input);
            return {ReadEnd::accepted, "**"};
        }
        if (key.is(platform::backspace)) {
            if (digits.empty()) continue;
            digits.pop_back();
            screen.write_cells(p.row, p.group_col + static_cast<int>(digits.size()), "_", run.data.normal);
            cursor();
            continue;
        }
        // A second 0 after a first one is refused, so "00" cannot arise.
        if (key.extended() || c < '0' || c > '9' || (c == '0' && digits == "0")) {
            screen_of_table.invalid_entry();
            continue;
        }
        screen.write_cells(p.row, p.group_col + static_cast<int>(digits.size()), std::string(1, c), run.data.input);
        digits += c;
        cursor();
        if (digits.size() == 2) return {ReadEnd::accepted, digits};
    }
}

// The new contents of slot n: the description and, for the groups, the group number.
Reading read_slot(MaintenanceRun& run, TableScreen& screen_of_table, const WorkTable& t, int n, bool editing) {
    Reading d = read_description(run, screen_of_table, t, n, editing);
    // When editing, Enter on an empty description returns here, before the group number is asked
    // for. Changing the number therefore means typing the description again.
    if (d.end != ReadEnd::accepted) return d;
    // The slot is built in its stored order: code, description, then the group number.
    std::string slot = code_text(t, n) + d.text;
    if (t.is_groups()) {
        const Reading g = read_group_number(run, screen_of_table, t, n);
        // Leaving at the group number drops the description just typed as well, so a slot is never
        // half replaced.
        if (g.end != ReadEnd::accepted) return g;
        slot += g.text;
    }
    return {ReadEnd::accepted, slot};
}

// The code to edit: two keys on a long table ("P" turns the page), one on a short table.
enum class CodeAnswer { code, next_page, escape };

struct CodeChoice {
    CodeAnswer answer;
    // Stays 0 unless the answer is a code.
    int code = 0;
};

void show_code_prompt(MaintenanceRun& run, const WorkTable& t) {
    auto& screen = run.screen();
    const auto& c = run.data;
    screen.write_cells(code_prompt_row, 1, std::string(80, ' '), c.normal);
    // The text is 40 characters from column 2, which brings the input field to column 42.
    screen.write_cells(code_prompt_row, 2, "Enter code of information to be edited: ", c.normal);
    if (t.is_long()) {
        screen.write_cells(code_prompt_row, code_prompt_col, "__     ([", c.normal);
        screen.write_cells(code_prompt_row, code_prompt_col + 9, "P", c.key);
        screen.write_cells(code_prompt_row, code_prompt_col + 10, "] for next page)", c.normal);
    } else {
        screen.write_cells(code_prompt_row, code_prompt_col, "_", c.normal);
    }
    screen.locate(code_prompt_row, code_prompt_col);
}

// Extended keys are shut out first, so that their character value is not taken for a digit.
bool is_digit(const platform::Key& key) { return !key.extended() && key.ch >= '0' && key.ch <= '9'; }
bool is_page_key(const platform::Key& key) { return key.is('P') || key.is('p'); }

// On a short table the code is checked against the count here. On a long table it is returned as
// typed, possibly 0 or past the end, and edit_codes checks it.
CodeChoice read_code(MaintenanceRun& run, const WorkTable& t) {
    auto& screen = run.screen();
    for (;;) {
        // Drawn again on each round, which removes a digit given up with Backspace.
        show_code_prompt(run, t);
        platform::Key key = run.s.console.read_key();
        if (key.is(platform::escape)) return {CodeAnswer::escape};
        if (!t.is_long()) {
            if (is_digit(key) && key.ch - '0' >= 1 && key.ch - '0' <= t.count) return {CodeAnswer::code, key.ch - '0'};
            continue;
        }
        if (is_page_key(key)) return {CodeAnswer::next_page};
        if (!is_digit(key)) continue;
        std::string code(1, static_cast<char>(key.ch));
        screen.write_cells(code_prompt_row, code_prompt_col, code, run.data.input);
        screen.locate(code_prompt_row, code_prompt_col + 1);
        for (;;) {
            key = run.s.console.read_key();
            if (key.is(platform::escape)) return {CodeAnswer::escape};
            // Leaves the inner loop, so the first digit is asked for again.
            if (key.is(platform::backspace)) break;
            if (is_page_key(key)) return {CodeAnswer::next_page};
            // One digit and Enter is enough: 7 stands for code 7.
            if (key.is(platform::enter)) return {CodeAnswer::code, static_cast<int>(shared::number_value(code))};
            if (!is_digit(key)) continue;
            code += static_cast<char>(key.ch);
            screen.write_cells(code_prompt_row, code_prompt_col + 1, code.substr(1), run.data.input);
            return {CodeAnswer::code, static_cast<int>(shared::number_value(code))};
        }
    }
}

}  // namespace

WorkTable load_table(const MaintenanceRun& run, char letter) {
    shared::CodeTable stored = run.file.read_table(letter);
    WorkTable t;
    t.info = shared::code_table_info(letter);
    // The slots are moved out of the table just read; the count is a separate member and is still
    // good on the next line.
    t.slots = std::move(stored.slots);
    t.count = stored.count;
    return t;
}

void write_table_back(MaintenanceRun& run, const WorkTable& table, bool with_count) {
    // Editing replaces filled slots and adds none, so the stored counts need no change.
    if (!with_count) {
        run.file.save_table(table.info->letter, table.slots);
        return;
    }
    // Padded to the full 22 characters first, so that the two characters of this table exist and
    // can be replaced.
    std::string counts = shared::left_justified(run.s.block.code_counts, 22);
    // The letter's position gives the place of its count: position 2 means characters 4 and 5. The
    // letter must be one of code_table_letters.
    const auto at = shared::code_table_letters.find(table.info->letter);
    counts.replace(2 * at, 2, shared::right_justified(shared::digits_text(table.count), 2));
    run.file.save_table(table.info->letter, table.slots, counts);
    // The block takes the counts once they are on the disk.
    run.s.block.code_counts = counts;
}

void enter_codes(MaintenanceRun& run, char letter) {
    WorkTable t = load_table(run, letter);
    TableScreen screen_of_table(run, t, true);
    // A full table offers its last slot to be typed again; its count stays at the table's size.
    int n = first_empty_slot(t);
    screen_of_table.draw(t.is_long() ? page_of(n) : 1);
    for (;;) {
        screen_of_table.show_code(n);
        const Reading r = read_slot(run, screen_of_table, t, n, false);
        // Esc drops the slot being typed; those accepted before it are in the table and are
        // written below.
        if (r.end == ReadEnd::escape) break;
        if (r.end != ReadEnd::accepted) {
            // Puts the slot back as the table holds it, or its empty mask, and the loop asks for
            // the same slot again.
            screen_of_table.show_slot(n);
            continue;
        }
        t.slot(n) = r.text;
        // The maximum keeps the count where it is when the last slot of a full table is typed
        // over.
        t.count = std::max(t.count, n);
        if (n == t.size()) break;
        // The slot just filled was the last on its page, so the next page is drawn before n moves
        // on to it.
        if (n == last_slot_of_page(t, screen_of_table.page())) screen_of_table.draw(screen_of_table.page() + 1);
        ++n;
    }
    write_table_back(run, t, true);
}

void edit_codes(MaintenanceRun& run, char letter) {
    WorkTable t = load_table(run, letter);
    TableScreen screen_of_table(run, t, false);
    // Counted from the first empty slot: with 33 entries that is slot 34, so an empty second page
    // can be reached too.
    const int pages = t.is_long() ? page_of(first_empty_slot(t)) : 1;
    int page = 1;
    for (;;) {
        screen_of_table.draw(page);
        const CodeChoice choice = read_code(run, t);
        if (choice.answer == CodeAnswer::escape) break;
        if (choice.answer == CodeAnswer::next_page) {
            // Wraps round: with two pages, page 1 leads to 2 and page 2 back to 1.
            page = page % pages + 1;
            continue;
        }
        const int c = choice.code;
        // A code is taken from the page on show alone, since the slot is edited in its place on
        // the screen.
        const bool on_page = c >= screen_of_table.first_slot_of_page() && c <= last_slot_of_page(t, page);
        // A code that does not fit gives no message; the page and the prompt are drawn again.
        if (!on_page || c < 1 || c > t.count) continue;
        run.screen().write_cells(code_prompt_row, 1, std::string(80, ' '), run.data.normal);
        Reading r{ReadEnd::again, {}};
        while (r.end == ReadEnd::again) {
            r = read_slot(run, screen_of_table, t, c, true);
            // The table still has the old text at this point, so that is what is shown; an
            // accepted slot appears when the page is drawn again.
            screen_of_table.show_slot(c);
        }
        // Esc inside a slot ends the whole edit, not just that slot. Slots accepted earlier are
        // still written back below.
        if (r.end == ReadEnd::escape) break;
        // An unchanged slot carries no text and must not be stored.
        if (r.end == ReadEnd::accepted) t.slot(c) = r.text;
    }
    write_table_back(run, t, false);
}

}  // namespace maintenance
