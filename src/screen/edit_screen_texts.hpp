// lscreen.dat: the screen texts of inquiry/edit, one text line per page (page 1, page 2, the
// potential-member page), each label with its edit code where the entry forms put the values.
// The installation writes the file; krvedi reads it at start and falls back to the same
// built-in texts when it is missing or short. Layout in docs/files.md ("lscreen.dat").
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "data/church_files.hpp"  // edit_screen_file_name
#include "runner/runner.hpp"

namespace shared {

// Lengths of the three lines: page 1 (rows 2 to 21 in three parts), page 2 (from row 3,
// column 2 to row 22), the potential-member page (from row 6, column 5 to row 16).
inline constexpr std::array<std::size_t, 3> edit_screen_line_lengths = {1595, 1599, 876};

using EditScreenTexts = std::array<std::string, 3>;

// The texts as the installation writes them.
EditScreenTexts built_in_edit_screen_texts();
// lscreen.dat of the folder; a missing file, or a line shorter than its length, gives the
// built-in text of that page.
EditScreenTexts read_edit_screen_texts(const std::filesystem::path& folder);
void write_edit_screen_texts(const std::filesystem::path& folder);

// Writes the text of page (1, 2 or 3) at its places in attr.
void show_edit_screen_text(Session& s, const EditScreenTexts& texts, int page, platform::Attribute attr);

}  // namespace shared
