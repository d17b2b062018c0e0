// Decodes the bytes a terminal sends into keys: (character, scan code) of the DOS keyboard.
// Knows the variants of xterm, tmux and screen, the Linux console, rxvt and PuTTY; swallows
// unknown complete sequences. A terminal sends a key's sequence in one write, so an ESC that ends
// a read after other bytes is the Esc key at once; only an ESC that comes alone waits a short
// time for the rest of a sequence split on its way.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "platform/keys.hpp"

namespace platform {

class KeyDecoder {
public:
    using Millis = std::chrono::milliseconds;  // a monotonic time

    // How long an ESC that came alone waits for more bytes, and how long a begun sequence waits
    // for its end.
    static constexpr Millis lone_escape_wait{10};
    static constexpr Millis sequence_wait{150};

    // Bytes as they arrived at the given time: everything one read brought.
    void feed(std::string_view bytes, Millis now);
    // The next decoded key, if one is complete (or a pending ESC has waited long enough).
    std::optional<Key> next(Millis now);
    // When the pending partial input must be decided, if any is pending.
    std::optional<Millis> deadline() const;
    // Forgets every decoded key and any partial input (keys typed while nothing may be read).
    void discard();

private:
    void settle_waiting_input(Millis now);
    void decode_pending(Millis now);
    std::optional<Key> decode_plain_byte(std::uint8_t byte, Millis now);

    std::string pending_;  // the beginning of a key not yet complete
    Millis pending_since_{0};
    std::deque<Key> keys_;
    bool after_cr_ = false;  // the last byte decoded was CR (a CR LF pair is one Enter)
    Millis cr_time_{0};
};

}  // namespace platform
