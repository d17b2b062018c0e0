// The special functions of the membership module: change the church profile, advance the year in
// school, define the attendance kinds, archive and retrieve.
#pragma once

#include "main/master_menu.hpp"

namespace main_program {

// Runs the special-functions list from `item` (restoring its saved screen when `returning`) until
// Esc, which restores the master-menu screen; ARCHIVE and RETRIEVE start their programs.
void special_functions(KirvRun& run, MenuText& text, int item, bool returning);

}  // namespace main_program
