// The headless console for tests: the same Screen, encoder and decoder as the terminal, fed by a
// key script and a virtual clock. Pauses take no time. A script that runs dry throws
// ScriptRanDry with a dump of the screen instead of hanging.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/console.hpp"
#include "platform/frame_encoder.hpp"
#include "platform/key_decoder.hpp"

namespace platform {

class Script {
public:
    using Check = std::function<void(const Screen&)>;

    // Characters typed at the keyboard (CP437 text; sent as a terminal sends them, in UTF-8).
    Script& type(std::string_view text);
    // Named keys: "Enter", "Esc", "Backspace", "Tab", "Shift-Tab", "Up", "Down", "Left", "Right",
    // "Home", "End", "PgUp", "PgDn", "Insert", "Delete", "F1".."F4", "Ctrl-A".."Ctrl-Z".
    Script& key(std::string_view name);
    // Each name a key, in order.
    Script& keys(std::initializer_list<std::string_view> names);
    // Raw bytes as some terminal would send them.
    Script& bytes(std::string raw);
    // Runs when the program next waits for a key after everything before it was read.
    Script& check(Check check);
    // The steps of another script after these.
    Script& append(const Script& more);

    // The bytes a named key sends on an xterm; throws std::invalid_argument for an unknown name.
    static std::string key_bytes(std::string_view name);

private:
    friend class HeadlessConsole;
    using Step = std::variant<std::string, Check>;
    std::vector<Step> steps_;
};

class ScriptRanDry : public std::runtime_error {
public:
    explicit ScriptRanDry(const std::string& screen_dump)
        : std::runtime_error("key script ran dry; the screen was:\n" + screen_dump) {}
};

class HeadlessConsole : public Console {
public:
    explicit HeadlessConsole(Script script = {}, Date today = {2026, 12, 22});

    // More keys for the same run.
    void append(const Script& more);

    Key read_key() override;
    std::optional<Key> poll_key() override;
    void beep() override { ++beeps_; }
    void pause(std::chrono::milliseconds time) override;
    void present() override;
    Date machine_date() override { return today_; }

    int beeps() const { return beeps_; }
    std::chrono::milliseconds now() const { return now_; }
    bool script_done() const { return next_step_ >= script_.steps_.size(); }
    // How many steps of the script (keys, byte strings and checks) were taken.
    std::size_t steps_taken() const { return next_step_; }
    // Keep the encoder's output, for tests that interpret it.
    void record_output(bool on) { recording_ = on; }
    const std::string& output() const { return output_; }
    // Draw for another terminal (its profile and rows) from the next frame on.
    void set_terminal(const TerminalProfile& profile, int rows = screen_rows);

private:
    bool feed_next_bytes();

    Script script_;
    std::size_t next_step_ = 0;
    Date today_;
    KeyDecoder decoder_;
    FrameEncoder encoder_;
    std::uint64_t shown_changes_ = 0;  // the screen's count at the last frame
    std::chrono::milliseconds now_{1000};
    int beeps_ = 0;
    bool recording_ = false;
    std::string output_;
};

}  // namespace platform
