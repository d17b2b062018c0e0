#include "platform/key_decoder.hpp"

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/cp437.hpp"

namespace platform {

namespace {

// Extended scan codes of the DOS keyboard beyond those the programs name.
constexpr std::uint8_t scan_f5 = 63, scan_f6 = 64, scan_f7 = 65, scan_f8 = 66, scan_f9 = 67, scan_f10 = 68;
constexpr std::uint8_t scan_f11 = 133, scan_f12 = 134;

// One step of decoding at the front of the pending bytes.
struct Step {
    std::size_t length = 0;  // bytes used; 0 while the input so far is only a beginning
    std::optional<Key> key;  // nothing for a swallowed sequence or a dropped byte
};

// The longest escape sequence taken whole; a longer one is not a key and is dropped.
constexpr std::size_t longest_sequence = 32;

// A known key sequence in its plain form: the introducer ("[" for CSI, "O" for SS3, "[[" for the
// Linux console's function keys), the key number of a "~" sequence, and the final byte.
// Modifier parameters (ESC [ 1 ; 5 A, ESC [ 3 ; 2 ~) and the rxvt endings $ ^ @ are taken off
// before the look-up, so a modified key arrives as the plain key.
struct KeyForm {
    std::string_view form;
    Key key;
};

constexpr KeyForm key_forms[] = {
    // Arrows: ESC [ A-D everywhere; ESC O A-D with the cursor keys left in application mode;
    // rxvt's shifted (ESC [ a-d) and control (ESC O a-d) arrows.
    {"[A", scan_key(scan_up)}, {"[B", scan_key(scan_down)}, {"[C", scan_key(scan_right)}, {"[D", scan_key(scan_left)},
    {"OA", scan_key(scan_up)}, {"OB", scan_key(scan_down)}, {"OC", scan_key(scan_right)}, {"OD", scan_key(scan_left)},
    {"[a", scan_key(scan_up)}, {"[b", scan_key(scan_down)}, {"[c", scan_key(scan_right)}, {"[d", scan_key(scan_left)},
    {"Oa", scan_key(scan_up)}, {"Ob", scan_key(scan_down)}, {"Oc", scan_key(scan_right)}, {"Od", scan_key(scan_left)},
    // Home and End: xterm ESC [ H / F; tmux, screen, Linux console ESC [ 1 ~ / 4 ~; rxvt ESC [ 7 ~ / 8 ~;
    // application mode ESC O H / F.
    {"[H", scan_key(scan_home)}, {"[F", scan_key(scan_end)},
    {"[1~", scan_key(scan_home)}, {"[4~", scan_key(scan_end)},
    {"[7~", scan_key(scan_home)}, {"[8~", scan_key(scan_end)},
    {"OH", scan_key(scan_home)}, {"OF", scan_key(scan_end)},
    // Insert, Delete, Page Up, Page Down: the same everywhere.
    {"[2~", scan_key(scan_insert)}, {"[3~", scan_key(scan_delete)},
    {"[5~", scan_key(scan_page_up)}, {"[6~", scan_key(scan_page_down)},
    // F1-F4: xterm, tmux, screen ESC O P-S (modified: ESC [ 1 ; 2 P); Linux console ESC [ [ A-E;
    // rxvt and PuTTY ESC [ 11 ~ - 14 ~.
    {"OP", scan_key(scan_f1)}, {"OQ", scan_key(scan_f2)}, {"OR", scan_key(scan_f3)}, {"OS", scan_key(scan_f4)},
    {"[P", scan_key(scan_f1)}, {"[Q", scan_key(scan_f2)}, {"[R", scan_key(scan_f3)}, {"[S", scan_key(scan_f4)},
    {"[[A", scan_key(scan_f1)}, {"[[B", scan_key(scan_f2)}, {"[[C", scan_key(scan_f3)}, {"[[D", scan_key(scan_f4)},
    {"[[E", scan_key(scan_f5)},
    {"[11~", scan_key(scan_f1)}, {"[12~", scan_key(scan_f2)}, {"[13~", scan_key(scan_f3)}, {"[14~", scan_key(scan_f4)},
    // F5-F12: the same everywhere.
    {"[15~", scan_key(scan_f5)}, {"[17~", scan_key(scan_f6)}, {"[18~", scan_key(scan_f7)},
    {"[19~", scan_key(scan_f8)}, {"[20~", scan_key(scan_f9)}, {"[21~", scan_key(scan_f10)},
    {"[23~", scan_key(scan_f11)}, {"[24~", scan_key(scan_f12)},
    // Shift-Tab: ESC [ Z (the Linux console's ESC Tab is taken apart from sequences).
    {"[Z", scan_key(scan_shift_tab)},
    // The numeric keypad left in application mode by another program.
    {"OM", char_key(enter)}, {"Oj", char_key('*')}, {"Ok", char_key('+')}, {"Ol", char_key(',')},
    {"Om", char_key('-')}, {"On", char_key('.')}, {"Oo", char_key('/')}, {"OX", char_key('=')},
    {"Op", char_key('0')}, {"Oq", char_key('1')}, {"Or", char_key('2')}, {"Os", char_key('3')},
    {"Ot", char_key('4')}, {"Ou", char_key('5')}, {"Ov", char_key('6')}, {"Ow", char_key('7')},
    {"Ox", char_key('8')}, {"Oy", char_key('9')},
};

std::optional<Key> look_up_form(std::string_view form) {
    for (const auto& known : key_forms)
        if (known.form == form) return known.key;
    return std::nullopt;
}

bool is_parameter_byte(std::uint8_t b) { return b >= 0x30 && b <= 0x3F; }
bool is_intermediate_byte(std::uint8_t b) { return b >= 0x20 && b <= 0x2F && b != '$'; }
// '$' ends rxvt's shifted keys (ESC [ 2 $), so in input it counts as a final byte.
bool is_final_byte(std::uint8_t b) { return (b >= 0x40 && b <= 0x7E) || b == '$'; }

// The plain form of a complete CSI or SS3 sequence, or nothing when it cannot be a key.
std::optional<std::string> plain_form(char introducer, std::string_view parameters, char final) {
    if (!parameters.empty() && !std::isdigit(static_cast<unsigned char>(parameters[0])))
        return std::nullopt;  // private parameters (<, =, >, ?): reports, never keys
    const std::string_view number = parameters.substr(0, parameters.find_first_of(";:"));
    std::string form(1, introducer);
    if (introducer == '[' && (final == '~' || final == '^' || final == '@' || final == '$')) {
        form += number;
        form += '~';
    } else {
        // A letter key carries no number but may carry "1;modifier" (or, on old xterms, a
        // lone modifier after SS3).
        if (introducer == '[' && !number.empty() && number != "1") return std::nullopt;
        form += final;
    }
    return form;
}

// CSI or SS3 (after ESC and the introducer at text[1]): parameters, intermediates, a final byte.
Step decode_control_sequence(std::string_view text) {
    const char introducer = text[1];
    std::size_t i = 2;
    while (i < text.size() && is_parameter_byte(static_cast<std::uint8_t>(text[i]))) ++i;
    const std::size_t parameters_end = i;
    while (i < text.size() && is_intermediate_byte(static_cast<std::uint8_t>(text[i]))) ++i;
    if (i >= text.size()) {
        if (i >= longest_sequence) return {i, std::nullopt};
        return {0, std::nullopt};  // the rest has not come yet
    }
    const auto final = static_cast<std::uint8_t>(text[i]);
    // A byte that no sequence holds (a control, another ESC): what came before is dropped and
    // the byte is decoded on its own.
    if (!is_final_byte(final)) return {i, std::nullopt};
    const bool has_intermediates = i != parameters_end;
    auto form = plain_form(introducer, text.substr(2, parameters_end - 2), static_cast<char>(final));
    if (!form || has_intermediates) return {i + 1, std::nullopt};
    return {i + 1, look_up_form(*form)};
}

// Text that begins with ESC.
Step decode_escape(std::string_view text) {
    if (text.size() < 2) return {0, std::nullopt};
    const char second = text[1];
    if (second == '\t') return {2, scan_key(scan_shift_tab)};  // Linux console Shift-Tab
    if (second == '[' && text.size() >= 3 && text[2] == '[') {
        // The Linux console's F1-F5: ESC [ [ A-E.
        if (text.size() < 4) return {0, std::nullopt};
        return {4, look_up_form(text.substr(1, 3))};
    }
    if (second == '[' || second == 'O') return decode_control_sequence(text);
    // Esc followed at once by another key (or Alt held, on terminals that send it as ESC): the
    // Esc key, then the key on its own.
    return {1, char_key(escape)};
}

// Bytes a UTF-8 character of this lead byte takes; 0 for a byte that cannot begin one.
std::size_t utf8_length(std::uint8_t lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// A typed character in UTF-8 (text[0] >= 0x80): its CP437 byte, or dropped when there is none.
Step decode_typed_character(std::string_view text) {
    const auto lead = static_cast<std::uint8_t>(text[0]);
    const std::size_t length = utf8_length(lead);
    if (length == 0) return {1, std::nullopt};
    char32_t cp = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if (i >= text.size()) return {0, std::nullopt};
        const auto b = static_cast<std::uint8_t>(text[i]);
        if ((b & 0xC0) != 0x80) return {i, std::nullopt};
        cp = (cp << 6) | (b & 0x3F);
    }
    static constexpr char32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < shortest[length] || cp > 0x10FFFF) return {length, std::nullopt};
    // The glyphs of bytes 1-31 and 127 would arrive as control keys (♪ as Enter): dropped.
    auto byte = cp437_from_unicode(cp);
    if (!byte || *byte < 128) return {length, std::nullopt};
    return {length, char_key(*byte)};
}

}  // namespace

std::optional<Key> KeyDecoder::decode_plain_byte(std::uint8_t b, Millis now) {
    const bool lf_of_cr_lf = b == '\n' && after_cr_ && now - cr_time_ <= sequence_wait;
    after_cr_ = b == '\r';
    if (after_cr_) cr_time_ = now;
    if (lf_of_cr_lf) return std::nullopt;
    switch (b) {
        case 0: return std::nullopt;  // Ctrl-Space: no DOS key
        case 127:
        case 8: return char_key(backspace);
        case '\r':
        case '\n': return char_key(enter);
        default: return char_key(b);
    }
}

void KeyDecoder::decode_pending(Millis now) {
    while (!pending_.empty()) {
        const auto first = static_cast<std::uint8_t>(pending_[0]);
        Step step = first == escape ? decode_escape(pending_)
                  : first >= 0x80   ? decode_typed_character(pending_)
                                    : Step{1, decode_plain_byte(first, now)};
        if (step.length == 0) return;  // wait for the rest
        if (first >= 0x80 || first == escape) after_cr_ = false;
        if (step.key) keys_.push_back(*step.key);
        pending_.erase(0, step.length);
    }
}

void KeyDecoder::settle_waiting_input(Millis now) {
    if (pending_.empty()) return;
    if (pending_ == "\x1b") {
        if (now - pending_since_ >= lone_escape_wait) {
            keys_.push_back(char_key(escape));
            pending_.clear();
        }
    } else if (now - pending_since_ >= sequence_wait) {
        pending_.clear();  // a sequence whose end never came is not a key
    }
}

void KeyDecoder::feed(std::string_view bytes, Millis now) {
    settle_waiting_input(now);
    const std::size_t waiting = pending_.size();
    pending_ += bytes;
    const std::size_t before = pending_.size();
    decode_pending(now);
    // An ESC at the end of bytes that came with it is not the start of a sequence (the rest would
    // have come in the same write): the Esc key, without a wait.
    if (pending_ == "\x1b" && bytes.size() > 1) {
        keys_.push_back(char_key(escape));
        pending_.clear();
        return;
    }
    // A beginning left over from this feed waits from now; one still waiting from before keeps
    // its time.
    if (waiting == 0 || before - pending_.size() >= waiting) pending_since_ = now;
}

std::optional<Key> KeyDecoder::next(Millis now) {
    settle_waiting_input(now);
    if (keys_.empty()) return std::nullopt;
    Key k = keys_.front();
    keys_.pop_front();
    return k;
}

std::optional<KeyDecoder::Millis> KeyDecoder::deadline() const {
    if (pending_.empty()) return std::nullopt;
    return pending_since_ + (pending_ == "\x1b" ? lone_escape_wait : sequence_wait);
}

void KeyDecoder::discard() {
    pending_.clear();
    keys_.clear();
    after_cr_ = false;
}

}  // namespace platform
