// church.dat: the church's name and address, 40-byte records. The name (record 1) is written by
// the installation with each character code lowered by church_name_offset; readers add it back.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace shared {

inline constexpr const char* church_file_name = "church.dat";
inline constexpr std::size_t church_record_length = 40;
// The installation's fixed offset of the church name's character codes.
inline constexpr int church_name_offset = 17;

struct ChurchAddress {
    std::string street;     // record 2
    std::string city_line;  // record 3: city, state and ZIP
};

// The church name as the installation stored it; a missing or all-zero record is an empty name.
std::string read_church_name(const std::filesystem::path& folder, std::string_view prefix = "");
// Record 1 as the installation writes it.
void write_church_name(const std::filesystem::path& folder, std::string_view name);
// The name as it is shown: cut at its first double blank.
std::string church_name_shown(const std::filesystem::path& folder, std::string_view prefix = "");

ChurchAddress read_church_address(const std::filesystem::path& folder, std::string_view prefix = "");
void write_church_address(const std::filesystem::path& folder, std::string_view prefix, const ChurchAddress& a);
// Blanks records 2 to 4 (a new installation's first profile).
void blank_church_address(const std::filesystem::path& folder, std::string_view prefix);

// The two letters before the ZIP code of a city line ("SPRINGFIELD, OH 45501"); empty when
// there are none.
std::string state_of_city_line(std::string_view line);
// The state put in for a state left empty: the installation's `[defaults] state` setting, else
// the state of the church's city line (record 3); empty when neither gives one.
std::string state_for_empty_state(std::string_view setting, const std::filesystem::path& folder,
                                  std::string_view prefix = "");

}  // namespace shared
