// A test-only program on the real terminal console: draws a framed screen with box characters
// and colours, shows the (character, scan code) of every key it reads, and ends on 'q'.
#include <cstdio>
#include <iostream>
#include <string>

#include "platform/terminal.hpp"

using namespace platform;

namespace {

constexpr Attribute frame_colour = make_attribute(15, 1);
constexpr Attribute title_colour = make_attribute(14, 1);
constexpr Attribute sample_colour = make_attribute(15 + 16, 4);  // blinking white on red

void draw_probe_screen(Screen& s) {
    s.fill_rows(1, screen_rows, frame_colour);
    s.write_cells(1, 1, "\xc9" + std::string(78, '\xcd') + "\xbb", frame_colour);
    for (int row = 2; row < screen_rows; ++row) {
        s.put(row, 1, 0xba, frame_colour);
        s.put(row, screen_cols, 0xba, frame_colour);
    }
    s.write_cells(screen_rows - 1, 1, "\xc8" + std::string(78, '\xcd') + "\xbc", frame_colour);
    s.write_cells(2, 3, "TERMINAL PROBE", title_colour);
    s.write_cells(4, 3, "Samples: \xb0\xb1\xb2\xdb \x01\x03 \xb3\xc4\xc5 \x82t\x82", frame_colour);
    s.write_cells(5, 3, "BLINK", sample_colour);
    s.write_cells(7, 3, "Press keys; q ends.  READY", frame_colour);
    // The last cell of the screen: writing it must not scroll the terminal.
    s.put(screen_rows, screen_cols, '#', frame_colour);
}

void show_key(Screen& s, int count, Key key) {
    char line[64];
    std::snprintf(line, sizeof line, "key %d: ch %d scan %d", count, key.ch, key.scan);
    s.write_cells(9, 3, std::string(line) + std::string(40 - std::string(line).size(), ' '), frame_colour);
}

}  // namespace

int main() {
    try {
        TerminalConsole console;
        draw_probe_screen(console.screen());
        for (int count = 1;; ++count) {
            const Key key = console.read_key();
            if (key.is('q')) break;
            show_key(console.screen(), count, key);
        }
        return 0;
    } catch (const NoTerminal& e) {
        std::cerr << "terminal_probe: " << e.what() << "\n";
    } catch (const TerminalGone&) {
    }
    return 1;
}
