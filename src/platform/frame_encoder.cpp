// Placeholder encoder: redraws every cell each frame. (To be replaced by the diffing encoder.)
#include "platform/frame_encoder.hpp"

#include "platform/cp437.hpp"

namespace platform {

std::string FrameEncoder::enter_sequence() { return "\x1b[?1049h\x1b[?7l\x1b[2J"; }
std::string FrameEncoder::restore_sequence() { return "\x18\x1b[0m\x1b[?25h\x1b[?7h\x1b[?1049l"; }

std::string FrameEncoder::encode(const Screen& next) {
    std::string out = "\x1b[?25l";
    for (int r = 1; r <= screen_rows; ++r) {
        out += "\x1b[" + std::to_string(r) + ";1H";
        for (int c = 1; c <= screen_cols; ++c) {
            Cell cell = next.at(r, c);
            static const int ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
            int fg = foreground_of(cell.attr);
            out += "\x1b[0;" + std::to_string(fg >= 8 ? 90 + ansi[fg - 8] : 30 + ansi[fg]) + ";" +
                   std::to_string(40 + ansi[background_of(cell.attr)]) + (blinks(cell.attr) ? ";5m" : "m");
            out += cp437_glyph(cell.ch);
        }
    }
    out += "\x1b[" + std::to_string(next.cursor_row()) + ";" + std::to_string(next.cursor_col()) + "H";
    if (next.cursor_shown()) out += "\x1b[?25h";
    shown_ = next;
    valid_ = true;
    return out;
}

}  // namespace platform
