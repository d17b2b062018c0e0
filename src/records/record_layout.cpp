/*
 * Moves fields between a record's bytes and strings of the field's width. A read past the record's
 * end gives blanks, or 0 for a number, while a write first lengthens the record with blanks.
 */
#include "records/record_layout.hpp"

#include "records/text.hpp"

namespace shared {

std::string get(std::string_view record, Field f) {
    std::string out(f.width, ' ');
    for (std::size_t i = 0; i < f.width && f.offset + i < record.size(); ++i) out[i] = record[f.offset + i];
    return out;
}

namespace {
// text must already be f.width long, as both callers' justifying makes it: a replacement of
// another length would shift every field after this one.
void put(std::string& record, Field f, const std::string& text) {
    if (record.size() < f.offset + f.width) record.resize(f.offset + f.width, ' ');
    record.replace(f.offset, f.width, text);
}
}  // namespace

void set(std::string& record, Field f, std::string_view text) { put(record, f, left_justified(text, f.width)); }

void set_right(std::string& record, Field f, std::string_view text) {
    put(record, f, right_justified(text, f.width));
}

std::int16_t get_int16(std::string_view record, std::size_t offset) {
    if (offset + 2 > record.size()) return 0;
    // Taken as unsigned bytes, since a negative char would be sign-extended and overwrite the high
    // byte. Bytes 0x2C 0x01 give 300.
    auto lo = static_cast<std::uint8_t>(record[offset]);
    auto hi = static_cast<std::uint8_t>(record[offset + 1]);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
}

void set_int16(std::string& record, std::size_t offset, std::int16_t value) {
    if (record.size() < offset + 2) record.resize(offset + 2, ' ');
    auto v = static_cast<std::uint16_t>(value);
    record[offset] = static_cast<char>(v & 0xff);
    record[offset + 1] = static_cast<char>(v >> 8);
}

}  // namespace shared
