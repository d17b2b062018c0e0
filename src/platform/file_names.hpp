// File names regardless of case: the programs spell one file several ways (MASFL.DAT,
// masfl.dat), and an installation copied from a DOS disk may hold either.
#pragma once

#include <filesystem>
#include <string_view>

namespace platform {

// The file called `name` in `folder`: an exact match first, then a match without regard to case,
// else the upper-case name (under which an absent file is created).
std::filesystem::path resolve_file(const std::filesystem::path& folder, std::string_view name);

}  // namespace platform
