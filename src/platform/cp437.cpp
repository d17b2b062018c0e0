// Code page 437 both ways. Bytes 1-31 and 127 are the glyphs of the PC character set, never
// control characters; byte 0 shows as a blank.
#include "platform/cp437.hpp"

#include <algorithm>
#include <cstring>
#include <array>
#include <utility>

namespace platform {

namespace {

// The glyph of every cell byte, as Unicode code points.
constexpr std::array<char32_t, 256> code_points = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 0-7
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 8-15
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 16-23
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 24-31
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,  // 32-39
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,  // 40-47
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  // 48-55
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,  // 56-63
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,  // 64-71
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,  // 72-79
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,  // 80-87
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,  // 88-95
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,  // 96-103
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,  // 104-111
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,  // 112-119
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,  // 120-127
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 128-135
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 136-143
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 144-151
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 152-159
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // 160-167
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // 168-175
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // 176-183
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // 184-191
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // 192-199
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // 200-207
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // 208-215
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // 216-223
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // 224-231
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // 232-239
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // 240-247
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // 248-255
};

// Characters that code page 437 lacks but whose look-alike it has (Greek letters and math signs
// that keyboards and input methods send in place of the CP437 ones).
constexpr std::pair<char32_t, std::uint8_t> look_alikes[] = {
    {0x03B2, 225},  // β for ß
    {0x03BC, 230},  // μ for µ
    {0x2126, 234},  // Ω (ohm) for Ω
    {0x2211, 228},  // ∑ for Σ
    {0x2208, 238},  // ∈ for ε
};

// The ASCII stand-in of each byte: bytes 0-31 and 128-255 here, 32-126 are themselves and 127
// (the house) is "^".
constexpr char ascii_low[] = " oo*****#o#oo***><|!PS-|^v><L-^v";
constexpr char ascii_high[] =
    "CueaaaaceeeiiiAA"  // 128-143
    "EaAooouuyOUcLYPf"  // 144-159
    "aiounNao?--?" "?!<>"  // 160-175 (split: no trigraph)
    "###|++++++|+++++"  // 176-191
    "++++-++++++++-++"  // 192-207
    "+++++++++++#####"  // 208-223
    "asGpSsutFOOd8fen"  // 224-239
    "=+><||/~o..vn2# ";  // 240-255
static_assert(sizeof ascii_low == 33 && sizeof ascii_high == 129);

// The small letters beyond ASCII whose capital code page 437 has, with that capital.
constexpr std::pair<std::uint8_t, std::uint8_t> capitals[] = {
    {135, 128}, {129, 154}, {130, 144}, {132, 142}, {134, 143}, {145, 146}, {148, 153}, {164, 165},
};

// VT100 line-drawing characters: q - x | and the corners l k m j, tees t u v w, cross n, the
// checkerboard a for every shade, the block 0, degree f, plus-minus g, <= y, >= z, pi {, pound },
// bullet ~, diamond `, and the arrows + , - . that the Linux console and screen add.
constexpr std::pair<std::uint8_t, char> line_drawing_of[] = {
    {179, 'x'}, {180, 'u'}, {181, 'u'}, {182, 'u'}, {183, 'k'}, {184, 'k'}, {185, 'u'}, {186, 'x'},
    {187, 'k'}, {188, 'j'}, {189, 'j'}, {190, 'j'}, {191, 'k'}, {192, 'm'}, {193, 'v'}, {194, 'w'},
    {195, 't'}, {196, 'q'}, {197, 'n'}, {198, 't'}, {199, 't'}, {200, 'm'}, {201, 'l'}, {202, 'v'},
    {203, 'w'}, {204, 't'}, {205, 'q'}, {206, 'n'}, {207, 'v'}, {208, 'v'}, {209, 'w'}, {210, 'w'},
    {211, 'm'}, {212, 'm'}, {213, 'l'}, {214, 'l'}, {215, 'n'}, {216, 'n'}, {217, 'j'}, {218, 'l'},
    {176, 'a'}, {177, 'a'}, {178, 'a'}, {219, '0'}, {220, '0'}, {221, '0'}, {222, '0'}, {223, '0'},
    {248, 'f'}, {241, 'g'}, {243, 'y'}, {242, 'z'}, {227, '{'}, {156, '}'}, {7, '~'}, {249, '~'},
    {250, '~'}, {4, '`'}, {26, '+'}, {16, '+'}, {27, ','}, {17, ','}, {24, '-'}, {30, '-'},
    {25, '.'}, {31, '.'},
};

// The UTF-8 form of one glyph. The bytes carry no terminator, so length says how many count; the
// rest stay zero.
struct Utf8Glyph {
    char bytes[4]{};
    std::uint8_t length = 0;
};

// Splits a code point into a lead byte that tells the length and continuation bytes of six bits
// each. U+00E9 gives C3 A9, U+2502 gives E2 94 82. There is no four-byte form, so a table entry
// above U+FFFF would come out wrong.
constexpr Utf8Glyph encode_utf8(char32_t cp) {
    Utf8Glyph g;
    if (cp < 0x80) {
        g.bytes[0] = static_cast<char>(cp);
        g.length = 1;
    } else if (cp < 0x800) {
        g.bytes[0] = static_cast<char>(0xC0 | (cp >> 6));
        g.bytes[1] = static_cast<char>(0x80 | (cp & 0x3F));
        g.length = 2;
    } else {
        // Every glyph of the table lies in the Basic Multilingual Plane.
        g.bytes[0] = static_cast<char>(0xE0 | (cp >> 12));
        g.bytes[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        g.bytes[2] = static_cast<char>(0x80 | (cp & 0x3F));
        g.length = 3;
    }
    return g;
}

// Built at compile time with static storage, which lets cp437_glyph hand out views into it that
// stay valid for the whole run.
constexpr std::array<Utf8Glyph, 256> utf8_glyphs = [] {
    std::array<Utf8Glyph, 256> table{};
    for (std::size_t i = 0; i < table.size(); ++i) table[i] = encode_utf8(code_points[i]);
    return table;
}();

using ReverseEntry = std::pair<char32_t, std::uint8_t>;

// Code points 128 and up, sorted, with the byte that shows each.
const std::array<ReverseEntry, 160 + std::size(look_alikes)>& reverse_table() {
    // Built and sorted once, on the first call; later calls share it.
    static const auto table = [] {
        std::array<ReverseEntry, 160 + std::size(look_alikes)> t{};
        std::size_t n = 0;
        // Takes bytes 1-31 and 127-255, 31 + 129 = 160 entries, which must match the array size.
        // The others stand for code points below 128, which cp437_from_unicode answers without a
        // search.
        for (int b = 1; b < 256; ++b)
            if (b < 32 || b >= 127) t[n++] = {code_points[b], static_cast<std::uint8_t>(b)};
        for (auto entry : look_alikes) t[n++] = entry;
        // Pairs sort by code point first, the order lower_bound relies on.
        std::sort(t.begin(), t.end());
        return t;
    }();
    return table;
}

// Decodes one UTF-8 character from the front of text; nullopt for a malformed one. Consumes at
// least one byte.
std::optional<char32_t> take_utf8(std::string_view& text) {
    // The text must not be empty. The cast keeps bytes from 80 up from turning negative where char
    // is signed, which would pass them off as ASCII.
    const auto lead = static_cast<std::uint8_t>(text[0]);
    // The leading one bits give the length; 0 marks a byte that cannot start a character, such as
    // a stray continuation byte.
    int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0) {
        text.remove_prefix(1);
        return std::nullopt;
    }
    // Keeps the payload bits of the lead byte: 1F for two bytes, 0F for three, 07 for four. E2 82
    // A7 starts with 2, grows to 82 and ends as U+20A7.
    char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        if (static_cast<std::size_t>(i) >= text.size() || (static_cast<std::uint8_t>(text[i]) & 0xC0) != 0x80) {
            // Drops just the bytes accepted so far. The one that broke the sequence stays and is
            // tried as a new start, so C3 41 loses C3 but still yields A.
            text.remove_prefix(static_cast<std::size_t>(i));
            return std::nullopt;
        }
        cp = (cp << 6) | (static_cast<std::uint8_t>(text[i]) & 0x3F);
    }
    text.remove_prefix(static_cast<std::size_t>(length));
    // The smallest code point that needs each length, indexed by length. Overlong forms fall below
    // it: C0 80 decodes to 0, under 80 hex, and is rejected.
    static constexpr char32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < shortest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    return cp;
}

}  // namespace

std::optional<char32_t> take_utf8_character(std::string_view& text) {
    if (text.empty()) return std::nullopt;
    return take_utf8(text);
}

std::string_view cp437_glyph(std::uint8_t byte) {
    const Utf8Glyph& g = utf8_glyphs[byte];
    return std::string_view(g.bytes, g.length);
}

char32_t cp437_code_point(std::uint8_t byte) { return code_points[byte]; }

// Below 128 the byte equals the code point, even for control characters: U+000A becomes byte 10,
// which cp437_glyph shows as U+25D9.
std::optional<std::uint8_t> cp437_from_unicode(char32_t cp) {
    if (cp < 128) return static_cast<std::uint8_t>(cp);
    const auto& table = reverse_table();
    // Byte 0 is the lowest possible second member, so the search lands on the first entry for cp
    // if there is one.
    auto it = std::lower_bound(table.begin(), table.end(), ReverseEntry{cp, 0});
    if (it == table.end() || it->first != cp) return std::nullopt;
    return it->second;
}

std::string cp437_to_utf8(std::string_view text) {
    std::string out;
    // A lower bound only, since a glyph takes up to three bytes.
    out.reserve(text.size());
    for (char c : text) out += cp437_glyph(static_cast<std::uint8_t>(c));
    return out;
}

char cp437_ascii(std::uint8_t byte) {
    if (byte < 32) return ascii_low[byte];
    if (byte < 127) return static_cast<char>(byte);
    if (byte == 127) return '^';
    return ascii_high[byte - 128];
}

bool is_cp437_letter(std::uint8_t byte) {
    return (byte >= 128 && byte <= 154) || (byte >= 160 && byte <= 165) || byte == 225;
}

std::uint8_t cp437_capital(std::uint8_t byte) {
    if (byte >= 'a' && byte <= 'z') return static_cast<std::uint8_t>(byte - 'a' + 'A');
    for (auto [small, capital] : capitals)
        if (small == byte) return capital;
    return byte;
}

std::uint8_t cp437_base_letter(std::uint8_t byte) {
    return is_cp437_letter(byte) ? static_cast<std::uint8_t>(cp437_ascii(byte)) : byte;
}

char cp437_line_drawing(std::uint8_t byte) {
    static constexpr auto table = [] {
        std::array<char, 256> t{};
        for (auto [cell, drawn] : line_drawing_of) t[cell] = drawn;
        return t;
    }();
    return table[byte];
}

bool is_ascii(std::string_view text) {
    // Eight bytes at a time: a list file of every person is over a megabyte of mostly ASCII.
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        if (word & 0x8080808080808080ULL) return false;
    }
    for (; i < text.size(); ++i)
        if (static_cast<std::uint8_t>(text[i]) >= 128) return false;
    return true;
}

std::string cp437_text_as_utf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    while (!text.empty()) {
        const auto high = std::find_if(text.begin(), text.end(), [](char c) { return static_cast<std::uint8_t>(c) >= 128; });
        const auto run = static_cast<std::size_t>(high - text.begin());
        out.append(text.substr(0, run));
        text.remove_prefix(run);
        if (text.empty()) break;
        out += cp437_glyph(static_cast<std::uint8_t>(text.front()));
        text.remove_prefix(1);
    }
    return out;
}

// Malformed sequences and characters without a CP437 byte are dropped without a substitute, so the
// result can be shorter than the text: é followed by € gives the single byte 130.
std::string utf8_to_cp437(std::string_view text) {
    std::string out;
    while (!text.empty()) {
        if (auto cp = take_utf8(text))
            if (auto byte = cp437_from_unicode(*cp)) out += static_cast<char>(*byte);
    }
    return out;
}

}  // namespace platform
