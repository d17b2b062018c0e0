// krvlst's screen and the questions of each step.
#include "list_request/request_screen.hpp"

#include <algorithm>
#include <filesystem>

#include "list_request/saved_requests.hpp"
#include "runner/colours.hpp"
#include "screen/screen_routines.hpp"
#include "data/code_tables.hpp"
#include "data/own_files.hpp"
#include "lists/scan_orders.hpp"
#include "platform/run_error.hpp"
#include "screen/code_list_window.hpp"
#include "lists/selection.hpp"
#include "report/report_channel.hpp"
#include "records/text.hpp"

namespace list_request {

using platform::Key;
using shared::ExactDecimal;

namespace {

// Values start at column 17 and are cut to 63 characters, so the longest ends at column 79 and
// leaves the last column of the row blank.
constexpr int value_col = 17;
constexpr char rule_char = '\xC4';

char upper(std::uint8_t c) { return shared::upper_case(static_cast<char>(c)); }

}  // namespace

// The initialisers depend on each other: words reads through the member s, and r is taken from
// work.request. Members are initialised in the order the class declares them, whatever this list
// says, so s must be declared before words and work before r.
RequestScreen::RequestScreen(shared::Session& session)
    : s(session), work(session.block.list_request_work), r(work.request), words(read_office_words(s.folder, s.block)) {
    const auto& c = s.block.colours;
    normal = c.on(shared::scheme::lists, shared::role::normal, shared::role::background);
    bright = c.on(shared::scheme::lists, shared::role::highlight, shared::role::background);
    rule = c.on(shared::scheme::lists, shared::role::lines, shared::role::background);
}

// Repaints the frame and the request but leaves the question area blank, so a caller shows its
// commands or next question afterwards. The title is written after the rule because it overwrites
// part of it.
void RequestScreen::draw() {
    auto& sc = s.screen();
    sc.reset_print_area();
    sc.show_cursor(false);
    sc.fill_rows(1, 25, normal);
    sc.write_cells(1, 1, std::string(80, rule_char), rule);
    sc.write_cells(1, 30, " LISTS AND LABELS ", bright);
    sc.write_cells(16, 1, std::string(80, rule_char), rule);
    draw_request();
}

// Clears rows 2 to 15 first, because the File, Format, Columns and Labels lines appear only for
// some outputs and would otherwise stay behind when the output changes. The question area is not
// touched, so a step can call this between two of its questions.
void RequestScreen::draw_request() {
    auto& sc = s.screen();
    sc.fill_rows(2, 15, normal);
    const auto row = [&](int at, std::string_view label, std::string_view value) {
        sc.write_cells(at, 3, label, normal);
        sc.write_cells(at, value_col, value.substr(0, 63), bright);
    };
    row(3, "Output:", output_words(r));
    if (needs_file_name(r)) row(4, "File:", r.output_file_name.empty() ? "(not given)" : r.output_file_name);
    row(5, "Order:", order_words(r, words));
    if (!is_label_output(r) && !r.show_directory) row(6, "Format:", format_words(r));
    const std::string who = r.members_only == shared::members_only_mark ? "Members only" : "All persons";
    // A last person of 0 or less means no limit was given; run_request puts the number of the last
    // person on file in its place when the list is started.
    const std::string last = r.last_person > 0 ? "person " + std::to_string(r.last_person) : "the last person on file";
    row(7, "Persons:", who + ", from position " + std::to_string(std::max(r.start_position.whole, 1)) + " to " + last);
    if (!is_label_output(r) && !r.show_directory) row(8, "Columns:", column_words(r, words));
    if (is_label_output(r)) row(8, "Labels:", label_words(r, work.label_extra_lines));
    const shared::CriteriaHeading h = shared::criteria_heading(r);
    row(10, "Selection:", h.title);
    // Rows 11 to 15 hold five lines, and row 16 is the rule below the request.
    const int shown = std::min<int>(static_cast<int>(h.lines.size()), 5);
    for (int i = 0; i < shown; ++i) {
        std::string line = h.lines[static_cast<std::size_t>(i)];
        // With more than five lines the fifth gives way to a count of those not shown: for 7
        // criteria four are listed, then "... and 3 more criteria" (7 - 4).
        if (i == 4 && h.lines.size() > 5) line = "... and " + std::to_string(h.lines.size() - 4) + " more criteria";
        sc.write_cells(11 + i, value_col, std::string_view(line).substr(0, 63), normal);
    }
}

// Clears from question_top down to and including the help row. The row above question_top is left
// alone, which matters to ask_criterion, since its table begins there.
void RequestScreen::clear_question() { s.screen().fill_rows(question_top, help_row, normal); }

void RequestScreen::help_line(std::string_view text) {
    s.screen().fill_rows(help_row, help_row, normal);
    s.screen().write_cells(help_row, 3, text.substr(0, 77), normal);
}

// Keeps the text in input.page_hint as well as showing it, because message, choose and read_text
// put that hint back after something else has stood on the line.
void RequestScreen::hints(std::string_view text) {
    input.page_hint = std::string(text);
    shared::show_hint_line(s, text);
}

// Waits for a key and drops it, so the key that ends the message is not taken as the answer to the
// next question. The hint last set through hints then returns.
void RequestScreen::message(std::string_view text) {
    s.console.beep();
    auto& sc = s.screen();
    sc.fill_rows(25, 25, normal);
    // Centres the text: 20 characters give (80 - 20) / 2 + 1 = column 31. For a text longer than
    // the row the sum falls below 1, so it starts at column 1 and is cut at 80 characters.
    const int col = std::max(1, (80 - static_cast<int>(text.size())) / 2 + 1);
    sc.write_cells(25, col, text.substr(0, 80), bright);
    s.console.read_key();
    shared::show_hint_line(s, input.page_hint);
}

// Returns the key of the choice taken, or nothing on Esc. Typed letters are turned into capitals
// before they are compared, so the keys in choices must be capitals or digits. With an empty list
// neither the arrows nor Enter do anything useful, and Esc is the way out.
std::optional<char> RequestScreen::choose(std::string_view title, const std::vector<Choice>& choices,
                                          std::string_view label, std::string_view help) {
    clear_question();
    auto& sc = s.screen();
    sc.write_cells(question_top, 3, title, bright);
    const int rows = question_bottom - question_top;
    // At least 1 even for an empty list: with 0, columns would come out as 0 and the two divisions
    // by it below would fail.
    const int n = std::max(1, static_cast<int>(choices.size()));
    // Both divisions round up, which spreads the choices evenly and keeps per_column from
    // exceeding rows. If rows were 6, for example, 8 choices would take (8 + 5) / 6 = 2 columns of
    // (8 + 1) / 2 = 4 each, not 6 and 2.
    const int columns = (n + rows - 1) / rows;
    const int per_column = (n + columns - 1) / columns;
    // Columns 3 to 79 are shared out. Within its share a choice has the key first, then the words
    // from the fourth position in width - 4 characters, which leaves one blank before the next
    // column.
    const int width = 77 / columns;
    // The highlighted choice: the arrows move it, its help stands on the help row, Enter takes it.
    const platform::Attribute bar = platform::make_attribute(platform::background_of(normal), platform::foreground_of(normal));
    // Choices run down a column before the next one begins. The words are padded to their full
    // width so that the highlight is a bar of even length and redrawing without it leaves no
    // trace.
    const auto draw = [&](std::size_t i, bool highlighted) {
        const int at_row = question_top + 1 + static_cast<int>(i) % per_column;
        const int at_col = 3 + (static_cast<int>(i) / per_column) * width;
        sc.write_cells(at_row, at_col, std::string(1, choices[i].key), bright);
        const std::string words = shared::left_justified(choices[i].words, static_cast<std::size_t>(width - 4));
        sc.write_cells(at_row, at_col + 3, words, highlighted ? bar : normal);
    };
    std::size_t current = 0;
    const auto show_help = [&] {
        // The conditional yields a temporary string in both cases; binding it to a const reference
        // keeps it alive to the end of the lambda, so the view passed to help_line stays valid.
        const std::string& own = choices.empty() ? std::string() : choices[current].help;
        help_line(own.empty() ? help : std::string_view(own));
    };
    for (std::size_t i = 0; i < choices.size(); ++i) draw(i, i == current);
    show_help();
    hints("  Key of your choice, or \x18\x19 and [ENTER]          [ESC] back");
    for (;;) {
        const Key k = s.console.read_key();
        if (k.is(platform::escape)) return std::nullopt;
        if (!choices.empty() && (k.is_scan(platform::scan_up) || k.is_scan(platform::scan_down))) {
            draw(current, false);
            // The highlight wraps at both ends. Going up adds size - 1 instead of subtracting 1,
            // because the index is unsigned: with 5 choices, up from 0 gives (0 + 4) % 5 = 4.
            current = k.is_scan(platform::scan_down) ? (current + 1) % choices.size()
                                                       : (current + choices.size() - 1) % choices.size();
            draw(current, true);
            show_help();
            continue;
        }
        if (k.is(platform::enter) && !choices.empty()) {
            // An earlier wrong key may have left its notice on the hint line, so the hint is put
            // back before the choice is returned.
            shared::show_hint_line(s, input.page_hint);
            return choices[current].key;
        }
        const char c = upper(k.ch);
        const auto hit = std::find_if(choices.begin(), choices.end(), [&](const Choice& ch) { return ch.key == c; });
        // Extended keys are ruled out here, so an arrow or function key is not mistaken for a
        // choice through whatever its ch holds.
        if (!k.extended() && hit != choices.end()) {
            shared::show_hint_line(s, input.page_hint);
            return c;
        }
        shared::show_invalid_entry(s, input, std::string(label) + " ");
    }
}

// Edits one field in place and returns its text, possibly empty, on Enter, or nothing on Esc;
// callers must tell these two apart. The accepts filter sees the character after it has been made
// a capital, unless keep_case is set, so a filter such as name_key needs to list capitals only.
// length must be at least 1.
std::optional<std::string> RequestScreen::read_text(int row, int col, int length, bool (*accepts)(char),
                                                    std::string_view label, std::string_view start, bool keep_case,
                                                    char code_table) {
    auto& sc = s.screen();
    std::string value(start.substr(0, static_cast<std::size_t>(length)));
    // The value offered goes at the first key typed; Backspace edits it instead.
    bool offered = !value.empty();
    for (;;) {
        sc.write_cells(row, col, shared::left_justified(value, static_cast<std::size_t>(length)), bright);
        // Underscores mark the places still free; Enter writes the value once more without them.
        for (int i = static_cast<int>(value.size()); i < length; ++i) sc.write_cells(row, col + i, "_", bright);
        // When the field is full the cursor stays on its last place instead of moving past it:
        // with length 2 and "05" it stands on the 5.
        sc.locate(row, col + std::min<int>(static_cast<int>(value.size()), length - 1));
        sc.show_cursor(true);
        const Key k = s.console.read_key();
        // The notice about a wrong key stays until the next key is pressed and is then replaced by
        // the hint, whatever that key does.
        if (input.message_shown) {
            shared::show_hint_line(s, input.page_hint);
            input.message_shown = false;
        }
        if (k.is(platform::escape)) {
            sc.show_cursor(false);
            return std::nullopt;
        }
        if (k.is(platform::enter)) {
            sc.show_cursor(false);
            sc.write_cells(row, col, shared::left_justified(value, static_cast<std::size_t>(length)), bright);
            return value;
        }
        if (k.is(platform::backspace)) {
            if (!value.empty()) value.pop_back();
            offered = false;
            continue;
        }
        // The question mark opens the code list only when the field has a table and that table
        // holds codes. Otherwise it goes on to the filter like any other character, which is how
        // date_key can take it as part of a date.
        if (k.is('?') && code_table != ' ' && table_has_codes(code_table)) {
            shared::show_code_list(s, shared::help_list_of_table(code_table));
            continue;
        }
        const char c = keep_case ? static_cast<char>(k.ch) : upper(k.ch);
        // An offered value may fill the field and still give way to the first key: with "12345"
        // offered in five places, typing 3 leaves "3". Once something has been typed, the length
        // limit applies.
        if (!k.extended() && accepts(c) && (offered || static_cast<int>(value.size()) < length)) {
            if (offered) value.clear();
            offered = false;
            value += c;
            continue;
        }
        shared::show_invalid_entry(s, input, std::string(label) + " ");
    }
}

// Reads the code file anew at each call. Only a RunError is turned into "no codes"; any other
// exception goes on to the caller.
bool RequestScreen::table_has_codes(char table) const {
    try {
        return shared::open_code_file(s.folder, s.block.data_prefix).read_table(table).count > 0;
    } catch (const platform::RunError&) {
        return false;  // a code file that cannot be read offers no list
    }
}

// Has three outcomes: yes, no, and nothing on Esc. A caller must test the optional itself before
// its value, since an empty one means the question was left, not that the answer was no.
std::optional<bool> RequestScreen::yes_no(std::string_view question, bool default_yes) {
    clear_question();
    auto& sc = s.screen();
    sc.write_cells(question_top + 1, 3, question, normal);
    // One blank is left between the question and the brackets; the capital inside them shows what
    // Enter answers.
    const int col = 3 + static_cast<int>(question.size()) + 1;
    sc.write_cells(question_top + 1, col, default_yes ? "[Y/n]" : "[y/N]", bright);
    hints("  Y yes   N no   [ENTER] as shown   [ESC] back");
    for (;;) {
        const Key k = s.console.read_key();
        if (k.is(platform::escape)) return std::nullopt;
        if (k.is(platform::enter)) return default_yes;
        const char c = upper(k.ch);
        if (c == 'Y' || c == 'N') return c == 'Y';
        shared::show_invalid_entry(s, input, "ANSWER ");
    }
}

// These filters are passed to read_text as accepts and judge one character at a time. Whether the
// whole entry makes sense is tested afterwards, for example by is_school_year or is_range_date.
bool digit_key(char c) { return c >= '0' && c <= '9'; }
bool date_key(char c) { return digit_key(c) || c == '?'; }
bool school_key(char c) { return digit_key(c) || c == 'N' || c == 'P' || c == 'K'; }
bool name_key(char c) {
    return (c >= 'A' && c <= 'Z') || digit_key(c) || c == ' ' || c == '-' || c == '&' || c == '.' || c == '\'';
}
// Unlike name_key this takes small letters too, because ask_file_name reads with keep_case and
// file names on this platform distinguish case. The slash and tilde let a name point to another
// folder.
bool file_key(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || digit_key(c) || c == '.' || c == '-' || c == '_' ||
           c == '/' || c == '~';
}

// Returns the reason a name cannot be used, or nothing. The name itself is tested first, then the
// path it leads to. not_ready asks again before each run that needs a file, because a loaded
// request brings its file name without passing through ask_file_name and folders can change in
// between.
std::optional<std::string> output_file_refusal(const shared::Session& s, std::string_view name) {
    if (auto refusal = file_name_refusal(name, s.settings.printer_file, s.programs)) return refusal;
    const std::filesystem::path path = shared::list_file_path(s, name);
    // With an error_code the file system tests return false on failure instead of throwing. For
    // the first test that means going on; for the parent folder it means a refusal.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return path.string() + " is a folder: give the name of a file.";
    const std::filesystem::path folder = path.parent_path();
    if (!std::filesystem::is_directory(folder, ec)) return "There is no folder " + folder.string() + ": give another.";
    // A link (or a second name) of a church's file, in the folder or anywhere.
    if (const auto church = shared::church_file_behind(s.folder, path))
        return "That leads to " + *church + ", one of the church's own files: choose another name.";
    return std::nullopt;
}

// Refuses a start that lies after the last person the list could reach. With nobody on file the
// last is 0, so even position 1 is refused.
std::optional<std::string> start_refusal(const shared::ListRequest& r, const shared::CommonBlock& b) {
    const int order = shared::scan_order(r);
    // last_person limits the start only when the scan goes by person number. Take 300 persons,
    // last person 120 and start 150: by number 150 > 120 is refused, while in another order it is
    // compared with 300 and passes. The test covers the whole range of constants from by_number to
    // sorted, so a scan order placed between them is treated the same way.
    const bool by_number = !shared::is_carrier_route_presort(r) && order >= shared::scan::by_number &&
                           order <= shared::scan::sorted;
    const long last = by_number && r.last_person > 0 ? r.last_person : b.person_count;
    const long start = std::max(r.start_position.whole, 1);
    if (start <= last) return std::nullopt;
    return "The list would start at " + std::to_string(start) + ", after the last person, " + std::to_string(last) + ".";
}

// ---- the steps ----

namespace {

// Works for any item with a key and words. The help is left empty, so choose falls back to the
// help text of the question as a whole.
template <typename T>
std::vector<Choice> as_choices(const std::vector<T>& items) {
    std::vector<Choice> out;
    for (const auto& i : items) out.push_back(Choice{i.key, i.words, ""});
    return out;
}

// A number typed in a question row; nothing on Esc.
std::optional<long> ask_number(RequestScreen& rs, int row, std::string_view prompt, long shown, int length,
                               std::string_view label) {
    rs.s.screen().write_cells(row, 3, prompt, rs.normal);
    const auto text = rs.read_text(row, 3 + static_cast<int>(prompt.size()) + 1, length, digit_key, label,
                                   std::to_string(shown));
    // Esc has to be handled before the conversion, since there is then no text to convert.
    if (!text) return std::nullopt;
    return static_cast<long>(shared::number_value(*text));
}

// A number of the free label layout: a value outside low..high is told and asked again.
std::optional<long> ask_layout_number(RequestScreen& rs, int row, std::string_view prompt, long shown, int length,
                                      std::string_view label, long low, long high, std::string_view why) {
    // Both limits are allowed values. After a refusal the row is asked again with the value first
    // offered, not the one just typed, and Esc passes through as an empty result.
    for (;;) {
        const auto n = ask_number(rs, row, prompt, shown, length, label);
        if (!n || (*n >= low && *n <= high)) return n;
        rs.message(why);
    }
}

}  // namespace

// Picks the output, then brings the parts of the request that depend on it into line, and asks for
// a file name last. Esc in a menu changes nothing; Esc at the file name keeps the new output, and
// not_ready then checks the name before the list can run.
bool ask_output(RequestScreen& rs) {
    std::vector<Choice> choices;
    for (const auto& o : output_choices()) choices.push_back(Choice{o.key, o.words, o.help});
    auto c = rs.choose("Where should the list go?", choices, "OUTPUT", "The kind of list and where it goes.");
    if (!c) return false;
    // Points to the menu the key was picked from, so that the search below does not look for a key
    // of the second menu in the first.
    const std::vector<OutputChoice>* offered = &output_choices();
    if (*c == other_files_key) {
        std::vector<Choice> files;
        for (const auto& o : file_output_choices()) files.push_back(Choice{o.key, o.words, o.help});
        c = rs.choose("Which file?", files, "FILE", "A PDF file to print, hand out or e-mail, or a file for a spreadsheet.");
        if (!c) return false;
        offered = &file_output_choices();
    }
    for (const auto& o : *offered) {
        if (o.key != *c) continue;
        rs.r.output_kind = o.kind;
        rs.r.show_directory = o.directory ? 1 : 0;
        rs.help_line(o.help);
    }
    // A sheet already chosen is kept if it is a known stock; otherwise the first stock is set, so
    // that a request for sheets has one even if ask_labels is never reached.
    if (labels_on_sheets(rs.r) && !shared::label_sheet_stock(rs.r.label_sheet)) set_label_sheet(rs.r, label_sheet_stocks().front());
    // Zero labels across means no layout has been set yet, and the first stock fills it in. A
    // layout chosen earlier survives a change of output.
    if (is_label_output(rs.r) && rs.r.labels_across.whole == 0) {
        const LabelStock& first = label_stocks().front();
        rs.r.labels_across = ExactDecimal{first.across, 0};
        rs.r.label_column_2 = first.column_2;
        rs.r.label_column_3 = first.column_3;
        rs.work.label_extra_lines = first.extra_lines;
    }
    // The comma-separated label file holds one label per line.
    if (rs.r.output_kind == shared::output_label_file_csv) rs.r.labels_across.whole = 1;
    // The order may have been chosen for another kind of output. One that does not fit is replaced
    // by the name order a new request starts with.
    if (!order_fits_output(rs.r)) rs.r.list_order = ExactDecimal{2, 0};
    rs.draw_request();
    if (needs_file_name(rs.r)) return ask_file_name(rs);
    return true;
}

bool ask_file_name(RequestScreen& rs) {
    for (;;) {
        rs.clear_question();
        rs.s.screen().write_cells(question_top, 3, "Name of the file to write:", rs.bright);
        rs.help_line("A new file, or one to be written over; the church's own files are refused.");
        rs.hints("  Type the file name   [ENTER] done   [ESC] back");
        // The name already in the request is offered, and after a refusal it is offered again in
        // place of the refused one.
        const auto name = rs.read_text(question_top + 2, 3, 60, file_key, "FILE NAME", rs.r.output_file_name, true);
        if (!name) return false;
        std::string trimmed = *name;
        while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
        // The ending goes on before the check, so that the name tested is the very one stored and
        // written to.
        trimmed = with_file_ending(trimmed, file_name_ending(rs.r));
        if (const auto refusal = output_file_refusal(rs.s, trimmed)) {
            rs.message(*refusal);
            continue;
        }
        rs.r.output_file_name = trimmed;
        rs.draw_request();
        return true;
    }
}

bool ask_order(RequestScreen& rs) {
    std::vector<Choice> choices;
    for (const auto& o : order_choices(rs.words))
        if (!o.printed_only || !runs_in_lists2(rs.r)) choices.push_back(Choice{o.key, o.words, o.help});
    const auto c = rs.choose("In what order?", choices, "ORDER", "The order in which the persons are listed.");
    if (!c) return false;
    // The key is looked up again in the full list, and the order is copied with both its parts,
    // whole and hundredths.
    for (const auto& o : order_choices(rs.words))
        if (o.key == *c) rs.r.list_order = o.order;
    rs.draw_request();
    return true;
}

bool ask_format(RequestScreen& rs) {
    const auto c = rs.choose("What should be shown of each person?", format_choices(), "FORMAT",
                             "1 a short list, 2 with address and phone, 3 everything on file.");
    if (!c) return false;
    // Turns the key into the number stored, '2' into 2. The keys of format_choices must therefore
    // be digits, and not_ready accepts 1 to 3 for a list of persons.
    rs.r.list_format = *c - '0';
    rs.draw_request();
    return true;
}

bool ask_persons(RequestScreen& rs) {
    const std::vector<Choice> who = {{'M', "Members only (active and inactive)", "Potential members and the rest are left out."},
                                     {'A', "All persons", "Everybody on file, potential members and mailing entries too."}};
    const auto c = rs.choose("Which persons?", who, "PERSONS", "Members only leaves out potential members and the rest.");
    if (!c) return false;
    // Stored at once, before the range is asked: Esc at one of the two numbers keeps this choice
    // together with the old range.
    rs.r.members_only = *c == 'M' ? shared::members_only_mark : 0;
    rs.draw_request();
    rs.clear_question();
    rs.help_line("The first position (1: the start) and the last person (0: the last on file).");
    rs.hints("  [ENTER] done   [BACKSPACE] correct   [ESC] back");
    for (;;) {
        const auto start = ask_number(rs, question_top + 1, "Start at position:", std::max(rs.r.start_position.whole, 1), 5,
                                      "START POSITION");
        if (!start) return false;
        // Positions count from 1. A 0 or an empty-looking entry that converts to 0 is told on the
        // hint line and the start is asked again.
        if (*start < 1) {
            shared::show_invalid_entry(rs.s, rs.input, "START POSITION ");
            continue;
        }
        const auto last = ask_number(rs, question_top + 2, "Last person number:", std::max(rs.r.last_person, 0L), 5,
                                     "LAST PERSON");
        if (!last) return false;
        // Only the whole part is set, because the hundredths of start_position carry the
        // page-per-person setting of ask_columns. Start and last person are stored together once
        // both are answered, so Esc at the second leaves the old pair.
        rs.r.start_position.whole = static_cast<int>(*start);
        rs.r.last_person = std::max(*last, 0L);
        rs.draw_request();
        // Tested after storing, because start_refusal reads the request. If the user then leaves
        // with Esc the refused range stays in it, and not_ready stops the run for the same reason.
        if (const auto why = start_refusal(rs.r, rs.s.block)) {
            rs.message(*why);
            continue;
        }
        return true;
    }
}

// Each key changes the request at once and the menu is built again to show the new marks. There is
// nothing to undo on Esc, so it counts as done, just like 0.
bool ask_columns(RequestScreen& rs) {
    auto& r = rs.r;
    for (;;) {
        std::vector<Choice> choices;
        // c.flag is a pointer to a member, so r.*c.flag reaches the field of the request that
        // belongs to this column.
        for (const auto& c : column_choices(rs.words))
            choices.push_back(Choice{c.key, std::string(r.*c.flag ? "[x] " : "[ ] ") + c.words, ""});
        // Page breaks of printed lists: at each change of year in school, and a page per person
        // with everything on file.
        if (!runs_in_lists2(r) && !shared::is_spreadsheet_output(r.output_kind)) {
            choices.push_back(Choice{'G', std::string(r.show_school_year > 1 ? "[x] " : "[ ] ") + "New page at each year in school",
                                     "Printed lists: a new page whenever the year in school changes."});
            choices.push_back(Choice{'H', std::string(r.start_position.hundredths > 0 ? "[x] " : "[ ] ") +
                                              "A page per person (everything on file)",
                                     "Printed lists of format 3: each person on a page of his own."});
        }
        choices.push_back(Choice{'0', "Done", ""});
        const auto c = rs.choose("Extra columns beside each person (press a key to turn one on or off):", choices, "COLUMN",
                                 "The extra information printed beside each person; 0 when done.");
        if (!c || *c == '0') return true;
        // Column flags go between 0 and 1. The keys G, H and 0 have their own meaning in this
        // menu, so no column may use them.
        for (const auto& col : column_choices(rs.words))
            if (col.key == *c) r.*col.flag = r.*col.flag ? 0 : 1;
        // A value over 1 asks for the page break. Turning it on makes 0 or 1 into 2; turning it
        // off goes back to 1, not to 0.
        if (*c == 'G') r.show_school_year = r.show_school_year > 1 ? 1 : 2;
        // The setting lives in the hundredths beside the start position: starting at 12 with a
        // page per person is whole 12, hundredths 50. The whole part is not touched.
        if (*c == 'H') r.start_position.hundredths = r.start_position.hundredths > 0 ? 0 : 50;
        rs.draw_request();
    }
}

namespace {

// Labels on a sheet stock: which sheet, the first label to use on it (a sheet already partly used
// begins further on), and whether an alignment page comes first.
bool ask_label_sheet(RequestScreen& rs) {
    auto& r = rs.r;
    const auto c = rs.choose("Which sheet of labels?", as_choices(label_sheet_stocks()), "LABELS",
                             "The sheet of labels the PDF is printed on.");
    if (!c) return false;
    // Dereferenced without a test, so each key offered from label_sheet_stocks must also be one
    // that shared::label_sheet_stock finds.
    const LabelSheetStock& stock = *shared::label_sheet_stock(*c);
    set_label_sheet(r, stock);
    rs.draw_request();
    rs.clear_question();
    rs.help_line("On a sheet already partly used: the first label still free, counted across the rows.");
    rs.hints("  [ENTER] done   [BACKSPACE] correct   [ESC] back");
    // The first label kept from an earlier sheet may not exist on the new one, so it is brought
    // into range before it is offered: 25 on a sheet of 21 becomes 21.
    const auto first = ask_layout_number(rs, question_top, "First label on the sheet (1-" + std::to_string(stock.per_sheet()) + "):",
                                         std::clamp(r.first_label, 1, stock.per_sheet()), 2, "FIRST LABEL", 1,
                                         stock.per_sheet(), "The first label: 1 to " + std::to_string(stock.per_sheet()) + ".");
    if (!first) return false;
    r.first_label = static_cast<int>(*first);
    const auto alignment =
        rs.yes_no("An alignment page first (the frames of the labels, to hold against a sheet)?", r.alignment_page != 0);
    // This tests for Esc, not for the answer no. The sheet and first label chosen before it stay
    // in the request.
    if (!alignment) return false;
    r.alignment_page = *alignment ? 1 : 0;
    return true;
}

}  // namespace

// Output on sheets asks for a sheet stock; other label output asks for a printer stock or a free
// layout. Both paths end in ask_label_lines.
bool ask_labels(RequestScreen& rs) {
    if (labels_on_sheets(rs.r)) {
        if (!ask_label_sheet(rs)) return false;
        return ask_label_lines(rs);
    }
    const std::vector<Choice> stocks = as_choices(label_stocks());
    const auto c = rs.choose("Which labels?", stocks, "LABELS", "The label stock in the printer.");
    if (!c) return false;
    auto& r = rs.r;
    // The last entry of label_stocks stands for the free layout, whose numbers are typed in. A new
    // fixed stock has to go before it.
    if (*c == label_stocks().back().key) {
        rs.clear_question();
        rs.help_line("Labels per row, columns of the second and third, lines added to the four.");
        rs.hints("  [ENTER] done   [BACKSPACE] correct   [ESC] back");
        const auto across = ask_layout_number(rs, question_top, "Labels across (1-3):", std::max(r.labels_across.whole, 1), 1,
                                              "LABELS ACROSS", 1, 3, "Labels across: 1, 2 or 3.");
        if (!across) return false;
        // Asked even for a single label across, because this column also sets the width of a
        // label.
        const auto col2 = ask_layout_number(rs, question_top + 1, "Second label at column:",
                                            r.label_column_2 > 0 ? r.label_column_2 : 28, 2, "COLUMN", 10, 99,
                                            "The second label starts at column 10 or after: it is the label's width too.");
        if (!col2) return false;
        long col3 = 0;
        if (*across == 3) {
            // The third column in the request is offered if it lies right of the second. Otherwise
            // twice the second is offered, at most 99: 28 gives 56, 60 gives 99.
            const auto c3 = ask_layout_number(rs, question_top + 2, "Third label at column:",
                                              r.label_column_3 > *col2 ? r.label_column_3 : std::min(2 * *col2, 99L), 2, "COLUMN",
                                              *col2 + 1, 99, "The third label starts right of the second.");
            if (!c3) return false;
            col3 = *c3;
        }
        const auto extra = ask_number(rs, question_top + 3, "Lines added to the four of a label:", rs.work.label_extra_lines % 10, 1,
                                      "EXTRA LINES");
        if (!extra) return false;
        // The layout is stored only after its last question, so Esc on the way leaves the old one
        // whole. Just the whole part of labels_across is set, since its hundredths hold the option
        // line.
        r.labels_across.whole = static_cast<int>(*across);
        r.label_column_2 = static_cast<int>(*col2);
        r.label_column_3 = static_cast<int>(col3);
        rs.work.label_extra_lines = static_cast<int>(*extra);
    } else {
        for (const auto& st : label_stocks())
            if (st.key == *c) {
                r.labels_across.whole = st.across;
                r.label_column_2 = st.column_2;
                r.label_column_3 = st.column_3;
                rs.work.label_extra_lines = st.extra_lines;
            }
    }
    // Applied again here because the stock or the typed layout may have set 2 or 3 labels across.
    if (r.output_kind == shared::output_label_file_csv) r.labels_across.whole = 1;
    return ask_label_lines(rs);
}

bool ask_label_lines(RequestScreen& rs) {
    auto& r = rs.r;
    const auto line = rs.choose("The last line of each label:", label_option_lines(), "OPTION LINE",
                                "What the last line of a label shows.");
    if (!line) return false;
    r.labels_across.hundredths = (*line - '0') * 10;
    const auto each = rs.yes_no("One label per person (couples not combined)?", r.individual_labels == 2);
    if (!each) return false;
    // The request stores 2 for one label per person and 0 for combined couples; the question above
    // offers yes only for exactly 2.
    r.individual_labels = *each ? 2 : 0;
    rs.draw_request();
    return true;
}

namespace {

// Reads two bounds of at most two characters. An empty second one repeats the first, so "05" and
// Enter give 05 to 05. The answers are filled in only when both pass valid; a refusal returns
// false, which makes ask_criterion end without adding anything.
bool ask_two_bounds(RequestScreen& rs, std::string_view what, bool (*accepts)(char), ArgumentAnswers& a,
                    bool (*valid)(std::string_view), char code_table = ' ') {
    rs.s.screen().write_cells(question_top + 2, 3, std::string("From ") + std::string(what) + ":", rs.normal);
    const auto low = rs.read_text(question_top + 2, 30, 2, accepts, "FROM", "", false, code_table);
    if (!low) return false;
    rs.s.screen().write_cells(question_top + 3, 3, std::string("To ") + std::string(what) + " (ENTER: the same):", rs.normal);
    const auto high = rs.read_text(question_top + 3, 30, 2, accepts, "TO", "", false, code_table);
    if (!high) return false;
    const std::string to = high->empty() ? *low : *high;
    if (!valid(*low) || !valid(to)) {
        rs.message("Please give both bounds as asked.");
        return false;
    }
    a.low = *low;
    a.high = to;
    return true;
}

// Asks only that something was typed. Because an empty upper bound has already been replaced by
// the lower, this in effect demands the lower one.
bool any_bound(std::string_view b) { return !b.empty(); }

bool ask_date_pair(RequestScreen& rs, ArgumentAnswers& a, bool month_day_only) {
    const int length = month_day_only ? 4 : 6;
    const std::string form = month_day_only ? "(MMDD)" : "(MMDDYY, ? for any digit; ?? as the year: any year)";
    rs.s.screen().write_cells(question_top + 4, 3, "From date " + form + ":", rs.normal);
    // The 12 counts "From date ", the colon and one blank: "(MMDD)" with its 6 characters puts the
    // field at column 21. Both dates use this column, so they stand one below the other.
    const int col = 3 + static_cast<int>(form.size()) + 12;
    const auto from = rs.read_text(question_top + 4, col, length, month_day_only ? digit_key : date_key, "DATE");
    if (!from) return false;
    rs.s.screen().write_cells(question_top + 5, 3, "Thru date:", rs.normal);
    const auto thru = rs.read_text(question_top + 5, col, length, month_day_only ? digit_key : date_key, "DATE");
    if (!thru) return false;
    // Both dates must pass the same test, month and day alone or the six-place form with question
    // marks, before either is stored.
    const bool ok = month_day_only ? is_month_day(*from) && is_month_day(*thru) : is_range_date(*from) && is_range_date(*thru);
    if (!ok) {
        rs.message("Please give both dates in full, with ? for digits that do not matter.");
        return false;
    }
    a.from = *from;
    a.thru = *thru;
    return true;
}

bool ask_letter_argument(RequestScreen& rs, const Criterion& criterion, ArgumentAnswers& a) {
    std::vector<Choice> letters;
    for (const shared::LetterWords& l : criterion.letters) {
        // Each menu line is the text the criterion would get with that letter, so the words in the
        // menu and those later shown under Selection come from the same function.
        ArgumentAnswers one;
        one.letter = l.letter;
        letters.push_back(Choice{l.letter, criterion_text(criterion.number, one, rs.words), ""});
    }
    const auto c = rs.choose(criterion.words, letters, "CODE", "The code the persons must have.");
    if (!c) return false;
    a.letter = *c;
    return true;
}

// Which date of the person, its range, and for the membership and termination dates their code.
bool ask_dated_argument(RequestScreen& rs, ArgumentAnswers& a) {
    std::vector<Choice> kinds;
    // A kind without words of its own is the user date, which takes its name from the office
    // words.
    for (const shared::DateKind& d : shared::date_kinds())
        kinds.push_back(Choice{d.letter, d.words.empty() ? rs.words.user_date() : std::string(d.words), ""});
    const auto c = rs.choose("Which date?", kinds, "DATE", "The date of the person record to compare.");
    if (!c) return false;
    a.letter = *c;
    rs.clear_question();
    rs.help_line("0101?? to 1231?? takes every year: only month and day are compared.");
    if (!ask_date_pair(rs, a, false)) return false;
    // Only a kind with a code field leads to this question; for the others a.code keeps its
    // initial value. Enter on an empty field counts as 0.
    if (const shared::DateKind* kind = shared::date_kind(a.letter); kind && kind->code.width > 0) {
        rs.s.screen().write_cells(question_top + 6, 3, kind->code_question, rs.normal);
        const auto code = rs.read_text(question_top + 6, 42, 1, digit_key, "CODE", "0");
        if (!code) return false;
        a.code = code->empty() ? '0' : (*code)[0];
    }
    return true;
}

bool ask_attendance_argument(RequestScreen& rs, ArgumentAnswers& a) {
    const auto& b = rs.s.block;
    std::vector<Choice> kinds;
    // At most three kinds are offered. Their names are cut to 15 characters first and trimmed
    // afterwards, so that the cut leaves no blanks at the end.
    for (int t = 1; t <= b.attendance_type_count && t <= 3; ++t)
        kinds.push_back(Choice{static_cast<char>('0' + t),
                               shared::trim_field(b.attendance_types[static_cast<std::size_t>(t - 1)].substr(0, 15)), ""});
    // "Any kind" takes the number after the last kind offered: 3 when there are two kinds, 4 when
    // there are three or more. The number stored in attendance_kind therefore has to be read
    // together with attendance_type_count.
    kinds.push_back(Choice{static_cast<char>('1' + std::min(b.attendance_type_count, 3)), "Any kind", ""});
    const auto c = rs.choose("Which attendance?", kinds, "KIND", "The kind of attendance to count.");
    if (!c) return false;
    a.attendance_kind = *c - '0';
    rs.clear_question();
    rs.help_line("Month and day, for example 0101 to 0331.");
    return ask_date_pair(rs, a, true);
}

// The criterion's own help line, or the kind's.
void argument_help(RequestScreen& rs, const Criterion& criterion, std::string_view kinds_own) {
    rs.help_line(criterion.help.empty() ? kinds_own : criterion.help);
}

// Sends each kind of argument to its own questions and returns false when the user leaves or the
// answer is refused. A criterion without an argument succeeds at once with the answers as they
// were. The last return is reached only by a value outside the listed kinds.
bool ask_argument(RequestScreen& rs, const Criterion& criterion, ArgumentAnswers& a) {
    rs.clear_question();
    rs.s.screen().write_cells(question_top, 3, criterion.words, rs.bright);
    rs.hints("  [ENTER] done   [BACKSPACE] correct   [ESC] back");
    switch (criterion.argument) {
        case ArgumentKind::none: return true;
        case ArgumentKind::letter: return ask_letter_argument(rs, criterion, a);
        case ArgumentKind::code_range:
            argument_help(rs, criterion, "The codes of the maintenance tables, for example 05 to 05; ? shows them.");
            return ask_two_bounds(rs, "code", digit_key, a, any_bound, criterion.table);
        case ArgumentKind::age_range:
            argument_help(rs, criterion, "Ages in whole years, for example 00 to 17.");
            return ask_two_bounds(rs, "age", digit_key, a, any_bound);
        case ArgumentKind::school_range:
            argument_help(rs, criterion, "N, P, K, or a grade 01 to 12.");
            return ask_two_bounds(rs, "year", school_key, a, is_school_year);
        case ArgumentKind::date_kind_range: return ask_dated_argument(rs, a);
        case ArgumentKind::date_range:
            argument_help(rs, criterion, "0101?? to 1231?? takes every year: only month and day are compared.");
            return ask_date_pair(rs, a, false);
        case ArgumentKind::attendance: return ask_attendance_argument(rs, a);
    }
    return false;
}

}  // namespace

// Asks for the join, the number and the argument in turn and changes the request only at the end,
// in add_criterion. Leaving at an earlier point, or a refused argument, therefore keeps the
// selection as it was.
bool ask_criterion(RequestScreen& rs) {
    int mark = 0;
    // criteria_count stands at 1 in a request without criteria, so below 2 means this is the first
    // one and there is nothing to join it to.
    const bool first = rs.r.criteria_count < 2;
    std::vector<Choice> joins;
    if (first)
        joins = {{'1', "Persons who ...", "The persons for whom the criterion holds."},
                 {'2', "Persons who do not ...", "The persons for whom the criterion does not hold."}};
    else
        joins = {{'A', "and ...", "This criterion must hold as well as the one before."},
                 {'O', "or ...", "A new group: persons for whom this group holds are listed too."},
                 {'N', "and not ...", "This criterion must not hold, and the one before must."},
                 {'R', "or not ...", "A new group: persons for whom this criterion does not hold are listed too."}};
    const auto join = rs.choose("How is the criterion joined to the others?", joins, "JOIN",
                                "\"and\": both must hold; \"or\": a new group, either may hold; \"not\": the opposite.");
    if (!join) return false;
    // The mark adds 1 for "or" and 2 for "not": and is 0, or is 1, and not is 2, or not is 3. For
    // a first criterion, "who" gives 0 and "who do not" gives 2.
    switch (*join) {
        case '2':
        case 'N': mark = 2; break;
        case 'O': mark = 1; break;
        case 'R': mark = 3; break;
        default: mark = 0;
    }
    rs.clear_question();
    auto& sc = rs.s.screen();
    // The table begins one row above the question area, which clear_question does not reach.
    sc.fill_rows(question_top - 1, question_top - 1, rs.normal);
    const auto rows = shared::criteria();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Eight rows in columns 27 wide, starting at 1, 28 and 55, give room for 24 criteria. The
        // words are cut to 23 characters, so the third column ends exactly at column 80. The tenth
        // entry, index 9, stands in the second row at column 28.
        const int at_row = question_top - 1 + static_cast<int>(i) % 8;
        const int at_col = 1 + static_cast<int>(i / 8) * 27;
        sc.write_cells(at_row, at_col, shared::right_justified(std::to_string(rows[i].number), 2), rs.bright);
        sc.write_cells(at_row, at_col + 3, rows[i].words.substr(0, 23), rs.normal);
    }
    rs.help_line("Criterion number:");
    rs.hints("  Type the number   [ENTER] done   [ESC] back");
    std::optional<int> number;
    while (!number) {
        const auto typed = rs.read_text(help_row, 21, 2, digit_key, "CRITERION");
        if (!typed) {
            // The table has overwritten the row above the question area, so the whole screen is
            // drawn again, here and after a number has been accepted.
            rs.draw();
            return false;
        }
        const int n = static_cast<int>(shared::number_value(*typed));
        if (shared::criterion_of(n)) number = n;
        else shared::show_invalid_entry(rs.s, rs.input, "CRITERION ");
    }
    rs.draw();
    // Can be dereferenced because the loop above ends only with a number that criterion_of has
    // found.
    const Criterion& criterion = *shared::criterion_of(*number);
    ArgumentAnswers answers;
    if (!ask_argument(rs, criterion, answers)) return false;
    // The join goes into the hundredths as ten times the mark: criterion 12 joined with "or not"
    // is stored as whole 12, hundredths 30.
    shared::add_criterion(rs.r, ExactDecimal{*number, mark * 10}, criterion_argument(*number, answers),
                          criterion_text(*number, answers, rs.words));
    rs.draw_request();
    return true;
}

namespace {
// A run-time error as the request screen tells it: "error 62 in line read LISTREQ.DAT: ...".
std::string error_words(const platform::RunError& e) { return "error " + std::to_string(e.number()) + " in line " + e.location(); }
}  // namespace

bool ask_save(RequestScreen& rs) {
    rs.clear_question();
    rs.s.screen().write_cells(question_top, 3, "Save the request as:", rs.bright);
    rs.help_line("A name, for example CHRISTMAS CARDS; the same name replaces the old request.");
    rs.hints("  Type the name   [ENTER] save   [ESC] back");
    const auto name = rs.read_text(question_top + 2, 3, static_cast<int>(saved_name_length), name_key, "NAME");
    if (!name) return false;
    std::string trimmed = *name;
    while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
    // A name of blanks counts as no name: nothing is written and no message appears.
    if (trimmed.empty()) return false;
    try {
        // The added label lines are kept in work and not in the request, so they are saved beside
        // it and ask_load has to restore them separately.
        save_request(rs.s.folder, rs.s.block.program_prefix, SavedRequest{trimmed, rs.r, rs.work.label_extra_lines});
    } catch (const platform::RunError& e) {
        rs.message("Not saved: " + error_words(e) + ".");
        return false;
    }
    rs.message("Saved as " + trimmed + ".");
    return true;
}

bool ask_load(RequestScreen& rs) {
    std::vector<SavedRequest> saved;
    try {
        saved = read_saved_requests(rs.s.folder, rs.s.block.program_prefix);
    } catch (const platform::RunError& e) {
        // A damaged LISTREQ.DAT takes nothing from the request being made.
        rs.message("Saved requests: " + error_words(e));
        return false;
    }
    if (saved.empty()) {
        rs.message("No request has been saved yet.");
        return false;
    }
    // The position of a key is the index of its request, so nine digits and 26 letters offer the
    // first 35 saved requests; any beyond these are not listed.
    static constexpr std::string_view keys = "123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::vector<Choice> choices;
    for (std::size_t i = 0; i < saved.size() && i < keys.size(); ++i) choices.push_back(Choice{keys[i], saved[i].name, ""});
    const auto c = rs.choose("Which saved request?", choices, "REQUEST", "The request is filled in as it was saved.");
    if (!c) return false;
    // Turns the key back into the index: A is at position 9 and so takes the tenth request. choose
    // returns only keys that were offered, so the index lies within saved.
    const SavedRequest& chosen = saved[keys.find(*c)];
    // Replaces the whole request, criteria included. Nothing is checked at this point; a file name
    // or range that no longer fits is found by not_ready when Enter is pressed.
    rs.r = chosen.request;
    rs.work.label_extra_lines = chosen.label_extra_lines;
    rs.draw_request();
    return true;
}

}  // namespace list_request
