/*
 * Puts the drive question, the framed box and its messages on the text screen and reads the keys
 * that answer them. ask_drive_letter works on row 19 and the two rows below it before a box is
 * open; Box::open then covers row 19 and draws the frame, and later text goes to fixed screen rows
 * and columns. run_in_box ties the parts together: it runs the work, turns the exceptions that end
 * it into messages in the box, and tells by its result whether the work was done. The Session
 * lends screen, keys and colours and must outlive the Box.
 */
#include "archive/archive_screen.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <utility>
#include <vector>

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

// The rows under the drive prompt, kept while the folders of the drives are shown there.
class DriveFolders {
public:
    // Saves rows 20 and 21 cell by cell before it writes the folder lines on them; kept_[0] is row
    // 20, and its element 0 is column 1.
    explicit DriveFolders(shared::Session& s) : s_(s) {
        const platform::Drives drives(s.settings, s.folder);
        for (int i = 0; i < 2; ++i) {
            const int row = drive_row + 1 + i;
            for (int col = 1; col <= platform::screen_cols; ++col) kept_[i].push_back(s.screen().at(row, col));
            const char letter = static_cast<char>('A' + i);
            s.screen().write_cells(row, 2, folder_line(letter, drives.drive_folder(letter).string()), colour(s, normal));
        }
    }
    ~DriveFolders() {
        for (int i = 0; i < 2; ++i)
            for (std::size_t col = 0; col < kept_[i].size(); ++col)
                s_.screen().write_cells(drive_row + 1 + i, static_cast<int>(col) + 1,
                                        std::string(1, static_cast<char>(kept_[i][col].ch)), kept_[i][col].attr);
    }
    // A copy would restore the same rows a second time when it is destroyed.
    DriveFolders(const DriveFolders&) = delete;
    DriveFolders& operator=(const DriveFolders&) = delete;

private:
    // "A = /media/office/STICK/kirv-archive"; a folder too long for the row keeps its end.
    static std::string folder_line(char letter, const std::string& folder) {
        // The text starts in column 2 and "A = " takes four characters, so the row's last column
        // stays free. A longer folder gives up three more characters to the dots and still comes
        // to exactly `room`.
        constexpr std::size_t room = platform::screen_cols - 2 - 4;
        const std::string shown = folder.size() <= room ? folder : "..." + folder.substr(folder.size() - (room - 3));
        return std::string(1, letter) + " = " + shown;
    }

    shared::Session& s_;
    std::array<std::vector<platform::Cell>, 2> kept_;
};

// The words of a message cut into lines of at most `width` characters, broken at blanks.
std::vector<std::string> lines_of(std::string_view message, std::size_t width) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t at = 0;
    while (at < message.size()) {
        // Without another blank, find gives npos, and the minimum turns that into the end of the
        // message.
        const std::size_t end = std::min(message.find(' ', at), message.size());
        const std::string_view word = message.substr(at, end - at);
        // The 1 is the blank that would join the word to the line. At width 10, "DISK IS" (7) and
        // "FULL" (4) make 12, so "FULL" starts a new line.
        if (!line.empty() && line.size() + 1 + word.size() > width) lines.push_back(std::exchange(line, {}));
        if (!line.empty()) line += ' ';
        // A single word longer than the width is cut, not carried on.
        line.append(word.substr(0, width));
        at = end + 1;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// An error number as the box shows it, in words where the user can act on them.
std::string error_text(int number) {
    const std::string text = std::to_string(number);
    return number == platform::error_number::disk_not_ready ? text + " (DISK NOT READY)" : text;
}

}  // namespace

std::optional<char> ask_drive_letter(shared::Session& s, std::string_view question) {
    auto& screen = s.screen();
    // Held by name until the function returns, so both ways out put the rows back.
    const DriveFolders shown(s);
    screen.write_cells(drive_row, 2, question, colour(s, normal));
    const int prompt_col = 2 + static_cast<int>(question.size());
    Box(s, archive_box).key_text(drive_row, prompt_col, "[A/B]: A");
    // The offered letter is the eighth character of "[A/B]: A". For a question of 41 characters
    // the prompt starts in column 43 and the letter stands in column 50.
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
    // Writes one cell at a time, since neighbouring characters can differ in colour: in "[SPACE]"
    // the brackets stay normal.
    for (char c : t) s_.screen().write_cells(row, col++, std::string(1, c), colour(s_, capital_or_digit(c) ? highlight : normal));
}

void Box::white(int row, int col, std::string_view t) {
    const Attribute a = s_.block.is_mono() ? platform::make_attribute(0, 7) : platform::make_attribute(15, s_.block.colours(forms, background));
    s_.screen().write_cells(row, col, t, a);
}

void Box::clear_row(int row) {
    // Leaves both frame columns alone: the archive box runs from 14 to 75, so 60 blanks go to
    // columns 15 to 74.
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
         "*ERROR " + error_text(e.number()) + " IN LINE " + e.location().substr(0, 40) + "...");
    text(14, prompt_col, "PRESS ");
    key_text(14, prompt_col + 6, "[SPACE] ");
    text(14, prompt_col + 14, "TO CONTINUE");
    wait_for({' '});
}

void Box::show_message(std::string_view message, int prompt_col) {
    s_.console.beep();
    draw();
    // The message ends on row 13, above the prompt; a long one begins on row 12.
    const auto width = static_cast<std::size_t>(shape_.right - shape_.left - 3);
    auto lines = lines_of(message, width);
    // Three lines would begin on row 11, the top frame of the archive box, so what follows the
    // second is dropped.
    if (lines.size() > 2) lines.resize(2);
    int row = 14 - static_cast<int>(lines.size());
    for (const auto& line : lines) text(row++, shape_.left + 2, line);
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
        // The drive can be refused before the work has opened the box, as the membership archive
        // checks it first, so the box is opened here before the message.
        box.open();
        box.show_message(refused.what(), prompt_col);
    } catch (const platform::RunError& e) {
        box.show_error(e, prompt_col);
    }
    return false;
}

}  // namespace archive
