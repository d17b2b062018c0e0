// krvlst's screen: the request as it grows in the upper half, the question or the commands in
// the lower half, a help line on row 24 and the hints (or a message) on row 25.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "list_request/request_words.hpp"
#include "screen/field_input.hpp"
#include "runner/runner.hpp"

namespace list_request {

inline constexpr int question_top = 17;
inline constexpr int question_bottom = 23;
inline constexpr int help_row = 24;

struct RequestScreen {
    explicit RequestScreen(shared::Session& session);

    shared::Session& s;
    shared::ListRequestWork& work;  // the request as the office builds it
    shared::ListRequest& r;         // work.request
    OfficeWords words;  // the code descriptions and the user date's name, read at start
    shared::FieldInputState input;
    platform::Attribute normal, bright, rule;

    // The whole screen: title, the request so far, a rule, empty question rows, the hints.
    void draw();
    void draw_request();
    void clear_question();
    void help_line(std::string_view text);
    void hints(std::string_view text);
    // A plain message on row 25 with the bell, kept until the next key.
    void message(std::string_view text);

    // Shows the choices in the question rows under a title and waits for one of their keys
    // (letters in either case); Esc gives nothing. A refused key beeps with the invalid-entry
    // message of the label. The help line follows the choice under the cursor key when typed.
    std::optional<char> choose(std::string_view title, const std::vector<Choice>& choices, std::string_view label,
                               std::string_view help);
    // Reads up to `length` characters at (row, col) over underscores: letters in upper case
    // unless keep_case (file names); keys that `accepts` refuses beep; Backspace takes one back;
    // Enter ends (empty allowed); Esc gives nothing. A value offered in `start` is replaced by
    // the first character typed (Backspace edits it instead; Enter keeps it). With a code table
    // (A to K), "?" shows its code list over the screen, as the forms do, once it holds codes.
    std::optional<std::string> read_text(int row, int col, int length, bool (*accepts)(char), std::string_view label,
                                         std::string_view start = "", bool keep_case = false, char code_table = ' ');
    // True when the code table holds codes (its list can be shown).
    bool table_has_codes(char table) const;
    // A yes/no question in the question rows: Y or N, Enter taking the default.
    std::optional<bool> yes_no(std::string_view question, bool default_yes);
};

// Keys accepted by read_text.
bool digit_key(char c);
bool date_key(char c);          // digits and "?"
bool school_key(char c);        // digits, N, P, K
bool name_key(char c);          // letters, digits, blank and a few signs, for request names
bool file_key(char c);          // what a file name may hold

// The refusal of the output file name as the list program would open it, or nothing: a name the
// list files may not take (file_name_refusal), a folder that is not there, or a name that is a
// folder; the message names the path.
std::optional<std::string> output_file_refusal(const shared::Session& s, std::string_view name);

// The refusal of a start position after the last person the list visits (the last person asked
// for by the orders by number, else the last on file), or nothing.
std::optional<std::string> start_refusal(const shared::ListRequest& r, const shared::CommonBlock& b);

// The steps of the request, each changing the request in the block; false when Esc left it.
bool ask_output(RequestScreen& rs);
bool ask_file_name(RequestScreen& rs);
bool ask_order(RequestScreen& rs);
bool ask_format(RequestScreen& rs);
bool ask_persons(RequestScreen& rs);
bool ask_columns(RequestScreen& rs);
bool ask_labels(RequestScreen& rs);
// The part of the label step every stock asks: the last line of each label, one per person.
bool ask_label_lines(RequestScreen& rs);
bool ask_criterion(RequestScreen& rs);
bool ask_save(RequestScreen& rs);
bool ask_load(RequestScreen& rs);

}  // namespace list_request
