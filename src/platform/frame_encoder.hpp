// Turns the Screen into the escape sequences that bring a terminal up to date: only the runs of
// cells that changed since the last frame, explicit colours always, CP437 shown as Unicode.
#pragma once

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

private:
    bool valid_ = false;
    Screen shown_;
};

}  // namespace platform
