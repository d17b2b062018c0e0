// Turns the Screen into the escape sequences that bring a terminal up to date: only the runs of
// cells that changed since the last frame, explicit colours always, the glyphs of CP437 as the
// terminal's profile allows them (UTF-8, its line-drawing set, or ASCII), and on a terminal of
// 24 rows the screen folded (row_fold.hpp).
#pragma once

#include <optional>
#include <string>

#include "platform/row_fold.hpp"
#include "platform/screen.hpp"
#include "platform/terminal_profile.hpp"

namespace platform {

class FrameEncoder {
public:
    explicit FrameEncoder(TerminalProfile profile = {});

    // The bytes that make a terminal that shows the previous frame show `next`, cursor included.
    // The first frame, and the first after invalidate(), clears and redraws everything.
    std::string encode(const Screen& next);
    // What the terminal shows is unknown (resize, start): the next frame redraws every cell.
    void invalidate() { valid_ = false; }
    // Whether the next frame goes by the last one (false: it redraws everything).
    bool valid() const { return valid_; }
    // The rows of the terminal: 25 or more shows the screen as it is, 24 folds it. The next
    // frame redraws everything.
    void set_terminal_rows(int rows);

    const TerminalProfile& profile() const { return profile_; }
    // Sent once when the program takes over the terminal: alternate screen, autowrap off, the
    // line-drawing set made ready.
    std::string enter_sequence() const;
    // Sent on every way out; CAN first so that a half-written sequence is abandoned.
    std::string restore_sequence() const;
    // The SGR sequence that selects a DOS attribute: ESC[0;fg;bg[;5]m, with bold for the bright
    // foregrounds of 8 colours, or bold, blink and reverse video on a terminal without colours.
    std::string attribute_sequence(Attribute attr) const;

private:
    // Where the terminal's cursor stands and which attribute it writes with, as far as known.
    struct TerminalState {
        int row = 0;  // 0: unknown
        int col = 0;
        std::optional<Attribute> attr;
        bool cursor_shown = true;
        bool line_drawing = false;  // the line-drawing set is in force
    };

    void move_to(std::string& out, int row, int col);
    void set_line_drawing(std::string& out, bool on);
    void write_cell(std::string& out, int row, int col, Cell cell);
    void write_run(std::string& out, const Screen& next, int row, int first, int last);
    void redraw_all(std::string& out, const Screen& next);
    void send_changed_runs(std::string& out, const Screen& next);
    void show_cursor_as(std::string& out, const Screen& next);

    TerminalProfile profile_;
    int rows_ = screen_rows;
    bool valid_ = false;
    Screen shown_;  // what the terminal shows (folded, on 24 rows)
    // The screen last encoded and its change count: a frame of the same screen without changes
    // needs no comparison of its cells (a report polls for keys, and so presents, every line).
    const Screen* last_screen_ = nullptr;
    std::uint64_t last_changes_ = 0;
    TerminalState term_;
};

}  // namespace platform
