// Placeholder table: ASCII only. (To be replaced by the full table.)
#include "platform/cp437.hpp"

namespace platform {

std::string_view cp437_glyph(std::uint8_t byte) {
    static const std::string table = [] {
        std::string t;
        for (int i = 0; i < 256; ++i) t += (i >= 32 && i < 127) ? static_cast<char>(i) : '?';
        return t;
    }();
    if (byte == 0) return " ";
    return std::string_view(table).substr(byte, 1);
}

char32_t cp437_code_point(std::uint8_t byte) { return byte; }

std::optional<std::uint8_t> cp437_from_unicode(char32_t cp) {
    if (cp < 128) return static_cast<std::uint8_t>(cp);
    return std::nullopt;
}

std::string cp437_to_utf8(std::string_view text) {
    std::string out;
    for (char c : text) out += cp437_glyph(static_cast<std::uint8_t>(c));
    return out;
}

std::string utf8_to_cp437(std::string_view text) { return std::string(text); }

}  // namespace platform
