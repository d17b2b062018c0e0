/*
 * Turns key names, text and raw bytes into a list of steps, then plays that list to a program as
 * if it were typed. Reading draws the screen first, then takes keys already decoded, then settles
 * partial input by moving the clock, and only then takes another step. The clock moves with each
 * fed step, each settled wait and each pause.
 */
#include "platform/headless.hpp"

#include <cctype>
#include <map>

#include "platform/cp437.hpp"

namespace platform {

std::string Script::key_bytes(std::string_view name) {
    static const std::map<std::string, std::string, std::less<>> named = {
        {"Enter", "\r"},         {"Esc", "\x1b"},         {"Backspace", "\x7f"},
        {"Tab", "\t"},           {"Shift-Tab", "\x1b[Z"}, {"Up", "\x1b[A"},
        {"Down", "\x1b[B"},      {"Right", "\x1b[C"},     {"Left", "\x1b[D"},
        {"Home", "\x1b[H"},      {"End", "\x1b[F"},       {"PgUp", "\x1b[5~"},
        {"PgDn", "\x1b[6~"},     {"Insert", "\x1b[2~"},   {"Delete", "\x1b[3~"},
        {"F1", "\x1bOP"},        {"F2", "\x1bOQ"},        {"F3", "\x1bOR"},
        {"F4", "\x1bOS"},
    };
    if (auto it = named.find(name); it != named.end()) return it->second;
    // Either case works: Ctrl-C and Ctrl-c both give byte 3 ('C' - 'A' + 1). Ctrl-M gives 13,
    // which the decoder reports as Enter.
    if (name.size() == 6 && name.substr(0, 5) == "Ctrl-" && std::isalpha(static_cast<unsigned char>(name[5])))
        return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(name[5])) - 'A' + 1));
    throw std::invalid_argument("unknown key name: " + std::string(name));
}

Script& Script::type(std::string_view text) {
    for (char c : text) steps_.emplace_back(cp437_to_utf8(std::string_view(&c, 1)));
    return *this;
}

Script& Script::key(std::string_view name) {
    steps_.emplace_back(key_bytes(name));
    return *this;
}

Script& Script::keys(std::initializer_list<std::string_view> names) {
    for (auto name : names) key(name);
    return *this;
}

Script& Script::bytes(std::string raw) {
    // One step is one feed to the decoder. A sequence split over two steps does not join up,
    // because its wait runs out before the second is fed.
    steps_.emplace_back(std::move(raw));
    return *this;
}

Script& Script::check(Check check) {
    steps_.emplace_back(std::move(check));
    return *this;
}

Script& Script::append(const Script& more) {
    steps_.insert(steps_.end(), more.steps_.begin(), more.steps_.end());
    return *this;
}

HeadlessConsole::HeadlessConsole(Script script, Date today) : script_(std::move(script)), today_(today) {}

void HeadlessConsole::append(const Script& more) {
    script_.steps_.insert(script_.steps_.end(), more.steps_.begin(), more.steps_.end());
}

bool HeadlessConsole::feed_next_bytes() {
    if (next_step_ >= script_.steps_.size()) return false;
    auto* bytes = std::get_if<std::string>(&script_.steps_[next_step_]);
    // A check stops feeding and stays in place; read_key() is what runs it.
    if (!bytes) return false;
    now_ += std::chrono::milliseconds(1);
    decoder_.feed(*bytes, now_);
    ++next_step_;
    return true;
}

Key HeadlessConsole::read_key() {
    present();
    for (;;) {
        if (auto key = decoder_.next(now_)) return *key;
        // An ESC fed at 1001 has its deadline at 1011; the clock jumps to 1012 and the next pass
        // returns Esc.
        if (auto deadline = decoder_.deadline()) {
            // A lone ESC or a begun sequence: the next step comes after a human pause.
            now_ = *deadline + std::chrono::milliseconds(1);
            continue;
        }
        if (next_step_ >= script_.steps_.size()) throw ScriptRanDry(screen().dump());
        if (auto* check = std::get_if<Script::Check>(&script_.steps_[next_step_])) {
            // Stepping past the check first means that one that throws is not run again.
            ++next_step_;
            (*check)(screen());
            continue;
        }
        feed_next_bytes();
    }
}

std::optional<Key> HeadlessConsole::poll_key() {
    present();
    if (auto key = decoder_.next(now_)) return key;
    // At most one step per poll, so a loop that only polls gets no further than a check.
    if (decoder_.deadline()) now_ = *decoder_.deadline() + std::chrono::milliseconds(1);
    else feed_next_bytes();
    return decoder_.next(now_);
}

void HeadlessConsole::pause(std::chrono::milliseconds time) {
    present();
    now_ += time;
}

void HeadlessConsole::set_terminal(const TerminalProfile& profile, int rows) {
    // The new encoder starts out invalid, so present() draws a full frame even if the screen has
    // not changed.
    encoder_ = FrameEncoder(profile);
    encoder_.set_terminal_rows(rows);
}

void HeadlessConsole::present() {
    // An unchanged screen makes an empty frame: no need to compare it cell by cell.
    if (encoder_.valid() && screen().changes() == shown_changes_) return;
    shown_changes_ = screen().changes();
    std::string frame = encoder_.encode(screen());
    if (recording_) output_ += frame;
}

}  // namespace platform
