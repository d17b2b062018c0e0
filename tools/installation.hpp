// The installation step: what a church's folder holds before KIRV first starts (the church
// name in church.dat, the colours in lcolor.dat, the settings in kirv.ini).
#pragma once

#include <filesystem>
#include <string_view>

namespace tools {

// Writes church.dat record 1 (the name), a default lcolor.dat, and kirv.ini with its defaults
// unless the folder has one already, and makes the default drive folders floppy/A and floppy/B.
// Makes the folder when absent.
void install_church(const std::filesystem::path& folder, std::string_view church_name);

}  // namespace tools
