// The colour table: five schemes of seven roles, from lcolor.dat (20-byte records; role r of
// scheme s is a 2-byte little-endian signed integer at offset 2(r - 1) of record s).
#pragma once

#include <array>
#include <filesystem>

#include "platform/screen.hpp"

namespace shared {

namespace scheme {
inline constexpr int menu = 1;      // master and special-functions menus, main messages, maintenance
inline constexpr int lists = 2;     // list programs, attendance
inline constexpr int forms = 3;     // main program's forms, archive and retrieve
inline constexpr int help = 4;      // help viewer
inline constexpr int entry = 5;     // data entry, title screen, date prompt
}  // namespace scheme

namespace role {
inline constexpr int normal = 1;
inline constexpr int background = 2;
inline constexpr int highlight = 3;
inline constexpr int lines = 4;
inline constexpr int data = 5;
inline constexpr int title = 6;
inline constexpr int menu_background = 7;
}  // namespace role

class ColourTable {
public:
    int operator()(int scheme, int role) const;
    void set(int scheme, int role, int value);
    // The attribute of role `fore` on role `back` of one scheme.
    platform::Attribute on(int scheme, int fore, int back) const {
        return platform::make_attribute((*this)(scheme, fore), (*this)(scheme, back));
    }

    // The table the installation writes, readable on a dark terminal.
    static ColourTable installed_default();

    friend bool operator==(const ColourTable&, const ColourTable&) = default;

private:
    std::array<std::array<int, 7>, 5> values_{};
};

inline constexpr const char* colour_file_name = "lcolor.dat";
inline constexpr std::size_t colour_record_length = 20;

// The table of lcolor.dat in folder; a missing or empty file gives the installed default.
ColourTable load_colour_table(const std::filesystem::path& folder, std::string_view prefix = "");
// Writes the table as lcolor.dat in folder (the installation step).
void save_colour_table(const std::filesystem::path& folder, const ColourTable& table);

}  // namespace shared
