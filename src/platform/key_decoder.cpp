// Placeholder decoder: printable bytes, Enter, Backspace, Tab, a lone ESC and the CSI arrows.
// (To be replaced by the full table of terminal variants.)
#include "platform/key_decoder.hpp"

namespace platform {

void KeyDecoder::feed(std::string_view bytes, Millis now) {
    if (pending_.empty()) pending_since_ = now;
    pending_ += bytes;
    decode_available(now, false);
}

std::optional<Key> KeyDecoder::next(Millis now) {
    decode_available(now, now - pending_since_ >= lone_escape_wait);
    if (keys_.empty()) return std::nullopt;
    Key k = keys_.front();
    keys_.pop_front();
    return k;
}

std::optional<KeyDecoder::Millis> KeyDecoder::deadline() const {
    if (pending_.empty()) return std::nullopt;
    return pending_since_ + lone_escape_wait;
}

void KeyDecoder::decode_available(Millis now, bool timed_out) {
    while (!pending_.empty()) {
        auto c = static_cast<std::uint8_t>(pending_[0]);
        if (c == 27) {
            if (pending_.size() >= 3 && pending_[1] == '[') {
                char f = pending_[2];
                std::uint8_t scan = f == 'A' ? scan_up : f == 'B' ? scan_down : f == 'C' ? scan_right
                                  : f == 'D' ? scan_left : 0;
                if (scan) keys_.push_back(scan_key(scan));
                pending_.erase(0, 3);
                continue;
            }
            if (pending_.size() == 1 && timed_out) {
                keys_.push_back(char_key(escape));
                pending_.clear();
            }
            break;
        }
        if (c == 127) c = backspace;
        if (c == 10) c = enter;
        keys_.push_back(char_key(c));
        pending_.erase(0, 1);
    }
    pending_since_ = now;
}

}  // namespace platform
