// The master menu: five modules on a bar across the top, each with its pull-down list, the access
// check of each choice, and the start of the program that does the job.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "main/kirv_run.hpp"
#include "runner/common_block.hpp"

namespace main_program {

namespace module {
inline constexpr int membership = 1;
inline constexpr int attendance = 2;
inline constexpr int contributions = 3;
inline constexpr int accounting = 4;
inline constexpr int exit = 5;
}  // namespace module

// menu_text[m][0] is the header of module m ("0603 MEMBERSHIP ": item count, column, name),
// menu_text[m][i] its item i (an acknowledgement flag, then the text).
using MenuText = std::array<std::vector<std::string>, 6>;

// The menu texts for the attendance kinds the block holds.
MenuText menu_text(const shared::CommonBlock& block);

int item_count(const std::string& header);
int header_column(const std::string& header);

// The left and right columns of module m's pull-down list.
struct ListColumns {
    int left;
    int right;
};
ListColumns list_columns(const MenuText& text, int m);

// Shows the master menu and runs it until a job program starts or the run ends.
[[noreturn]] void master_menu(KirvRun& run);

}  // namespace main_program
