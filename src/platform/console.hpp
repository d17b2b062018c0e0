// The console the programs talk to: the screen, the keyboard, the bell, pauses and the machine
// date. Two back ends: a real terminal and a headless one for tests.
#pragma once

#include <chrono>
#include <optional>

#include "platform/keys.hpp"
#include "platform/screen.hpp"

namespace platform {

struct Date {
    int year = 2000;  // four digits
    int month = 1;
    int day = 1;
};

class Console {
public:
    virtual ~Console() = default;

    Screen& screen() { return screen_; }
    const Screen& screen() const { return screen_; }

    // Shows the screen, then waits for one key.
    virtual Key read_key() = 0;
    // Shows the screen and answers at once: a key if one is waiting.
    virtual std::optional<Key> poll_key() = 0;
    virtual void beep() = 0;
    // Shows the screen, then waits the given time.
    virtual void pause(std::chrono::milliseconds time) = 0;
    // Brings what the terminal shows up to date with the screen.
    virtual void present() = 0;
    virtual Date machine_date() = 0;

private:
    Screen screen_;
};

}  // namespace platform
