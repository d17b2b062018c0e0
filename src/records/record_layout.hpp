// Fields of fixed-width records: each layout declares its fields as (offset, width) exactly as
// docs/files.md gives them, and a record is a byte string read and written through them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace shared {

struct Field {
    std::size_t offset;  // from 0
    std::size_t width;
};

// The fields from `first` to `last` of a layout as one field.
constexpr Field fields_from(Field first, Field last) { return {first.offset, last.offset + last.width - first.offset}; }

// A field's width of character c ("00000" for a 5-character field of zeros).
inline std::string filled(Field f, char c) { return std::string(f.width, c); }

// The raw bytes of a field (blanks where the record is short).
std::string get(std::string_view record, Field f);
// Stores text left-justified in the field: padded with blanks, cut to the width.
void set(std::string& record, Field f, std::string_view text);
// Stores text right-justified in the field.
void set_right(std::string& record, Field f, std::string_view text);

// 2-byte little-endian signed integers.
std::int16_t get_int16(std::string_view record, std::size_t offset);
void set_int16(std::string& record, std::size_t offset, std::int16_t value);

}  // namespace shared
