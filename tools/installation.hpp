// The installation step: what a church's folder holds before KIRV first starts (the church
// name in church.dat, the colours in lcolor.dat, the settings in kirv.ini).
#pragma once

#include <filesystem>
#include <string_view>

namespace tools {

// Writes church.dat record 1 (the name), a default lcolor.dat, and kirv.ini with its defaults
// unless the folder has one already (a new one readable by its owner only). Makes the folder
// when absent, for its owner only, whatever the umask. Refuses (std::runtime_error) a folder
// that holds a church's files already. Makes the default drive folders floppy/A and floppy/B.
void install_church(const std::filesystem::path& folder, std::string_view church_name);

// True when the folder holds a church's files (the system file, persons, indexes, codes or the
// church's name).
bool holds_church_files(const std::filesystem::path& folder);

}  // namespace tools
