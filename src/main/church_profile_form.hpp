// The church profile forms: the first-time form of a new installation and the change form of
// the special functions.
#pragma once

#include "main/kirv_run.hpp"

namespace main_program {

// The first-time form; false when the user left it with Esc (nothing is saved then).
bool first_time_profile(KirvRun& run);

// The change form in its box over the current screen; Esc leaves the stored profile unchanged.
void change_profile(KirvRun& run);

}  // namespace main_program
