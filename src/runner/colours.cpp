/*
 * Keeps the colour numbers of the screen schemes and moves them between memory and fixed-length
 * records. Both loading and saving go through the bounds-checked accessors with numbers counted
 * from 1, and one record holds one scheme. Loading falls back to the built-in table when there is
 * no content to read.
 */
#include "runner/colours.hpp"

#include <cstdint>
#include <string>

#include "records/record_file.hpp"

namespace shared {

int ColourTable::operator()(int scheme, int role) const {
    // An out-of-range scheme or role reads as 0, the same value as a colour that was never set;
    // set ignores such a pair.
    if (scheme < 1 || scheme > 5 || role < 1 || role > 7) return 0;
    return values_[scheme - 1][role - 1];
}

void ColourTable::set(int scheme, int role, int value) {
    if (scheme >= 1 && scheme <= 5 && role >= 1 && role <= 7) values_[scheme - 1][role - 1] = value;
}

ColourTable ColourTable::installed_default() {
    // normal, background, highlight, lines, data, title, menu background
    static constexpr int table[5][7] = {
        {14, 1, 15, 11, 15, 14, 1},  // 1 menus: yellow on blue
        {7, 0, 14, 11, 15, 10, 1},   // 2 lists: grey on black
        {15, 1, 14, 11, 10, 14, 1},  // 3 main forms: white on blue
        {15, 3, 14, 15, 0, 14, 3},   // 4 help: white on cyan
        {7, 1, 14, 12, 15, 11, 1},   // 5 data entry: grey on blue
    };
    ColourTable t;
    for (int s = 1; s <= 5; ++s)
        for (int r = 1; r <= 7; ++r) t.set(s, r, table[s - 1][r - 1]);
    return t;
}

ColourTable load_colour_table(const std::filesystem::path& folder, std::string_view prefix) {
    std::string name = std::string(prefix) + colour_file_name;
    if (!file_has_content(folder, name)) return ColourTable::installed_default();
    const RecordFile file = open_record_file_for_reading(folder, name, colour_record_length);
    ColourTable t;
    for (int s = 1; s <= 5; ++s) {
        std::string record = file.read(s);
        for (int r = 1; r <= 7; ++r) {
            auto lo = static_cast<std::uint8_t>(record[2 * (r - 1)]);
            auto hi = static_cast<std::uint8_t>(record[2 * (r - 1) + 1]);
            // The low byte comes first, and the cast to 16 bits restores the sign: bytes 0E 00
            // give 14, and FF FF give 65535, which becomes -1.
            t.set(s, r, static_cast<std::int16_t>(lo | (hi << 8)));
        }
    }
    return t;
}

void save_colour_table(const std::filesystem::path& folder, const ColourTable& table) {
    RecordFile file = open_record_file(folder, colour_file_name, colour_record_length);
    for (int s = 1; s <= 5; ++s) {
        // The seven roles fill bytes 0 to 13; the other six stay zero so that the record keeps its
        // full 20 bytes.
        std::string record(colour_record_length, '\0');
        for (int r = 1; r <= 7; ++r) {
            auto v = static_cast<std::uint16_t>(static_cast<std::int16_t>(table(s, r)));
            record[2 * (r - 1)] = static_cast<char>(v & 0xff);
            record[2 * (r - 1) + 1] = static_cast<char>(v >> 8);
        }
        file.write(s, record);
    }
}

}  // namespace shared
