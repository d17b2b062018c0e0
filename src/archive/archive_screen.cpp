#include "archive/archive_screen.hpp"

#include <chrono>

#include "platform/drives.hpp"
#include "runner/colours.hpp"
#include "screen/screen_routines.hpp"
#include "records/text.hpp"

namespace archive {

using platform::Attribute;
using shared::role::background;
using shared::role::highlight;
using shared::role::normal;
using shared::scheme::forms;

namespace {

constexpr int drive_row = 19;
constexpr auto abort_pause = std::chrono::milliseconds(1500);

Attribute colour(const shared::Session& s, int fore) { return s.block.colours.on(forms, fore, background); }

bool capital_or_digit(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

}  // namespace

std::optional<char> ask_drive_letter(shared::Session& s, std::string_view question) {
    auto& screen = s.screen();
    screen.write_cells(drive_row, 2, question, colour(s, normal));
    const int prompt_col = 2 + static_cast<int>(question.size());
    Box(s, archive_box).key_text(drive_row, prompt_col, "[A/B]: A");
    const int letter_col = prompt_col + 7;
    screen.locate(drive_row, letter_col);
    screen.show_cursor(true);
    for (;;) {
        const platform::Key key = s.console.read_key();
        if (key.is(platform::escape)) return std::nullopt;
        char letter = key.is(platform::enter) ? 'A' : shared::upper_case(static_cast<char>(key.ch));
        if (key.extended() || (letter != 'A' && letter != 'B')) continue;
        screen.write_cells(drive_row, letter_col, std::string(1, letter), colour(s, normal));
        screen.show_cursor(false);
        return letter;
    }
}

void Box::open() {
    s_.screen().write_cells(drive_row, 2, std::string(60, '\xB0'), colour(s_, normal));
    draw();
}

void Box::draw() {
    shared::draw_box(s_, shape_.top, shape_.bottom, shape_.left, shape_.right);
    s_.screen().write_cells(shape_.top, shape_.title_col, shape_.title, colour(s_, shared::role::title));
}

void Box::text(int row, int col, std::string_view t) { s_.screen().write_cells(row, col, t, colour(s_, normal)); }

void Box::highlighted(int row, int col, std::string_view t) {
    s_.screen().write_cells(row, col, t, colour(s_, highlight));
}

void Box::key_text(int row, int col, std::string_view t) {
    for (char c : t) s_.screen().write_cells(row, col++, std::string(1, c), colour(s_, capital_or_digit(c) ? highlight : normal));
}

void Box::white(int row, int col, std::string_view t) {
    const Attribute a = s_.block.is_mono() ? platform::make_attribute(0, 7) : platform::make_attribute(15, s_.block.colours(forms, background));
    s_.screen().write_cells(row, col, t, a);
}

void Box::clear_row(int row) {
    s_.screen().write_cells(row, shape_.left + 1, std::string(shape_.right - shape_.left - 1, ' '),
                            colour(s_, shared::role::lines));
}

platform::Key Box::wait_for(std::initializer_list<std::uint8_t> keys) {
    for (;;) {
        const platform::Key key = s_.console.read_key();
        for (std::uint8_t k : keys)
            if (key.is(k)) return key;
    }
}

platform::Key Box::any_key() { return s_.console.read_key(); }

void Box::show_error(const platform::RunError& e, int prompt_col) {
    s_.console.beep();
    draw();
    text(13, shape_.left + 3,
         "*ERROR " + std::to_string(e.number()) + " IN LINE " + e.location().substr(0, 40) + "...");
    text(14, prompt_col, "PRESS ");
    key_text(14, prompt_col + 6, "[SPACE] ");
    text(14, prompt_col + 14, "TO CONTINUE");
    wait_for({' '});
}

void Box::show_message(std::string_view message, int prompt_col) {
    s_.console.beep();
    draw();
    const int width = shape_.right - shape_.left - 3;
    text(13, shape_.left + 2, message.substr(0, static_cast<std::size_t>(width)));
    text(14, prompt_col, "PRESS ");
    key_text(14, prompt_col + 6, "[SPACE] ");
    text(14, prompt_col + 14, "TO CONTINUE");
    wait_for({' '});
}

void Box::show_abort(std::string_view message, int col, bool returning_line) {
    draw();
    white(13, col, message);
    if (returning_line) white(14, 27, "-- RETURNING TO MASTER MENU --");
    s_.console.pause(abort_pause);
}

bool run_in_box(Box& box, const std::function<void()>& work) {
    constexpr int prompt_col = 28;
    try {
        work();
        return true;
    } catch (const Aborted&) {
    } catch (const Stopped& stop) {
        box.show_message(stop.message, prompt_col);
    } catch (const platform::DriveRefused& refused) {
        box.open();
        box.show_message(refused.what(), prompt_col);
    } catch (const platform::RunError& e) {
        box.show_error(e, prompt_col);
    }
    return false;
}

}  // namespace archive
