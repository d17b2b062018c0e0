// Turns the Screen into the escape sequences that bring a terminal up to date: only the runs of
// cells that changed since the last frame, explicit colours always, CP437 shown as Unicode.
#pragma once

#include <optional>
#include <string>

#include "platform/screen.hpp"

namespace platform {

class FrameEncoder {
public:
    // The bytes that make a terminal that shows the previous frame show `next`, cursor included.
    // The first frame, and the first after invalidate(), clears and redraws everything.
    std::string encode(const Screen& next);
    // What the terminal shows is unknown (resize, start): the next frame redraws every cell.
    void invalidate() { valid_ = false; }

    // Sent once when the program takes over the terminal: alternate screen, autowrap off.
    static std::string enter_sequence();
    // Sent on every way out; CAN first so that a half-written sequence is abandoned.
    static std::string restore_sequence();
    // The SGR sequence that selects a DOS attribute: ESC[0;fg;bg[;5]m.
    static std::string attribute_sequence(Attribute attr);

private:
    // Where the terminal's cursor stands and which attribute it writes with, as far as known.
    struct TerminalState {
        int row = 0;  // 0: unknown
        int col = 0;
        std::optional<Attribute> attr;
        bool cursor_shown = true;
    };

    void move_to(std::string& out, int row, int col);
    void write_cell(std::string& out, int row, int col, Cell cell);
    void write_run(std::string& out, const Screen& next, int row, int first, int last);
    void redraw_all(std::string& out, const Screen& next);
    void send_changed_runs(std::string& out, const Screen& next);

    bool valid_ = false;
    Screen shown_;
    // The screen last encoded and its change count: a frame of the same screen without changes
    // needs no comparison of its cells (a report polls for keys, and so presents, every line).
    const Screen* last_screen_ = nullptr;
    std::uint64_t last_changes_ = 0;
    TerminalState term_;
};

}  // namespace platform
