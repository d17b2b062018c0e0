// The screens the archive and retrieve programs share: the drive prompt, the framed box with its
// prompts, and the error, refusal and abort messages in it.
#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "platform/keys.hpp"
#include "platform/run_error.hpp"
#include "runner/runner.hpp"

namespace archive {

struct BoxShape {
    int top, bottom, left, right;
    const char* title;
    int title_col;
};

inline constexpr BoxShape archive_box{11, 17, 14, 75, " Membership archive ", 35};
inline constexpr BoxShape retrieve_box{11, 15, 3, 77, " Membership retrieval ", 31};
inline constexpr BoxShape retrieval_summary_box{9, 17, 3, 77, " Membership retrieval ", 31};

// Row 19: `question` and "[A/B]: A" with the cursor on the letter; Enter takes A, Esc gives
// nothing, other keys than A and B (in either case) are ignored. The letter is echoed.
std::optional<char> ask_drive_letter(shared::Session& s, std::string_view question);

class Box {
public:
    Box(shared::Session& s, const BoxShape& shape) : s_(s), shape_(shape) {}

    // Covers the drive prompt with light shade, then draws the box.
    void open();
    // The frame, filled with blanks, its shadow and its title.
    void draw();
    // Text in the box's normal colour; quoted texts in the highlight colour.
    void text(int row, int col, std::string_view text);
    void highlighted(int row, int col, std::string_view text);
    // Capital letters and digits in the highlight colour, the rest normal (key names).
    void key_text(int row, int col, std::string_view text);
    void white(int row, int col, std::string_view text);
    // Blanks the inside of a row of the box.
    void clear_row(int row);

    // Waits for one of the keys (ignoring others); returns it.
    platform::Key wait_for(std::initializer_list<std::uint8_t> keys);
    // Any key; returns it.
    platform::Key any_key();

    // "*ERROR n IN LINE location..." and "PRESS [SPACE] TO CONTINUE"; waits for the space bar.
    void show_error(const platform::RunError& e, int prompt_col);
    // A plain message (a refused drive, a set too large) and the space bar.
    void show_message(std::string_view message, int prompt_col);
    // The abort message at (row 13, col), "-- RETURNING TO MASTER MENU --" under it when asked,
    // and a short pause.
    void show_abort(std::string_view message, int col, bool returning_line);

    shared::Session& session() { return s_; }

private:
    shared::Session& s_;
    BoxShape shape_;
};

// Thrown when the user leaves at a disk prompt with Esc.
struct Aborted {};

// Thrown when a set cannot be written or read (too many disks, an index that names no disk):
// the plain message the box shows before the program stops.
struct Stopped {
    std::string message;
};

// Runs a program's work in its box. Esc at a prompt ends it at once; a Stopped, a refused drive or
// a run-time error first shows its message and waits for the space bar. True when the work was
// done, false when it was ended (the caller then shows its abort message).
bool run_in_box(Box& box, const std::function<void()>& work);

}  // namespace archive
