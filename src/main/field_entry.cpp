/*
 * Reads one screen field key by key and hands back the typed text together with how the input
 * ended. Each key passes first through the tests for leaving, erasing and finishing, and then
 * through a character filter chosen by the field's settings, so the text holds only accepted
 * characters. Input ends on Esc, on an accepted Enter, on Delete in some fields, or as soon as the
 * field is full.
 */
#include "main/field_entry.hpp"

#include "platform/keys.hpp"
#include "screen/screen_routines.hpp"
#include "records/text.hpp"

namespace main_program {

namespace {

// Whether Enter ends the input with what has been typed.
bool enter_accepted(const EntryField& f, const std::string& typed) {
    const int n = static_cast<int>(typed.size());
    if (f.month && n == 1) return false;  // half a month
    if (!f.text && n >= f.minimum && shared::number_value(typed) > 0) return true;
    if (f.text && n >= f.minimum) return true;
    // Reached with a short text or a number that is short or zero. An empty field passes if
    // minimum is 0 and wipe is set, or if minimum is above 0 and wipe is not.
    return n == 0 && ((f.minimum == 0) == f.wipe);
}

// A month typed digit by digit: 0 or 1 first, then 01 to 12.
bool month_digit_accepted(const std::string& typed, unsigned char c) {
    if (c < '0' || c > '9') return false;
    if (typed.empty()) return c <= '1';
    // After "1" only 0 to 2 pass, since "13" gives 13; after "0" a second 0 gives 0 and is
    // refused.
    const int month = (typed[0] - '0') * 10 + (c - '0');
    return month >= 1 && month <= 12;
}

// Whether a typed character may be taken at the next position.
bool character_accepted(const EntryField& f, const std::string& typed, platform::Key key) {
    if (key.extended()) return false;
    const unsigned char c = key.ch;
    if (!f.letters.empty()) return c != 0 && f.letters.find(shared::upper_case(static_cast<char>(c))) != std::string_view::npos;
    if (f.month) return month_digit_accepted(typed, c);
    if (f.name_characters) return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (f.text) {
        if ((c < 32 || c == 33 || c > 122) && !shared::is_letter(static_cast<char>(c))) return false;
        return !(c == ' ' && !typed.empty() && typed.back() == ' ');
    }
    if (c < '0' || c > '9') return false;
    const bool last_position = static_cast<int>(typed.size()) == f.maximum - 1;
    // A full field ends without enter_accepted, so an all-zero number is stopped here: with
    // maximum 3, "00" refuses a third 0.
    return !(last_position && c == '0' && shared::number_value(typed) == 0);
}

}  // namespace

EntryResult enter_field(shared::Session& s, const EntryField& f) {
    auto& screen = s.screen();
    EntryResult result;
    std::string& typed = result.text;
    screen.locate(f.row, f.col);
    screen.show_cursor(true);
    while (static_cast<int>(typed.size()) < f.maximum) {
        const platform::Key key = s.console.read_key();
        if (key.is(platform::escape)) {
            // Text typed so far stays in the result, so callers must look at the flag first.
            result.escape = true;
            break;
        }
        if (key.is(platform::enter) && enter_accepted(f, typed)) break;
        if (key.is_scan(platform::scan_delete) && f.maximum == 15) {
            result.deleted = true;
            break;
        }
        if (key.is(platform::backspace)) {
            if (!typed.empty()) {
                typed.pop_back();
                screen.locate(f.row, f.col + static_cast<int>(typed.size()));
                screen.print("_");
                // Printing the underscore moved the cursor on, so it is set back.
                screen.locate(f.row, f.col + static_cast<int>(typed.size()));
            }
            continue;
        }
        if (!character_accepted(f, typed, key)) {
            s.console.beep();
            continue;
        }
        typed += f.letters.empty() ? static_cast<char>(key.ch) : shared::upper_case(static_cast<char>(key.ch));
        screen.print(f.masked ? std::string_view(" ") : std::string_view(&typed.back(), 1));
        // Clears what an earlier value left to the right; it happens again when the field is
        // erased to empty and retyped.
        if (typed.size() == 1 && (f.wipe || f.maximum == 15)) {
            screen.print(std::string(static_cast<std::size_t>(f.maximum - 1), '_'));
        }
        screen.locate(f.row, f.col + static_cast<int>(typed.size()));
    }
    screen.show_cursor(false);
    return result;
}

// Uses only row and col of the field; maximum and masked have no effect here.
void show_field(shared::Session& s, const EntryField& f, std::string_view value) {
    const auto& c = s.block.colours;
    shared::print_at(s, f.row, f.col, shared::trim_field(value), c(shared::scheme::forms, shared::role::data),
                     c(shared::scheme::forms, shared::role::background));
}

}  // namespace main_program
