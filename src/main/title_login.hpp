// The title screen, the login with its password checks, and the date question after it.
#pragma once

#include <optional>
#include <string_view>

#include "main/kirv_run.hpp"

namespace main_program {

// The title: block letters sliding down, then the version line.
void show_title(KirvRun& run);

// The level a typed password opens (padded to 6 it equals the stored one), or none. A stored
// password that is blank opens nothing, and an empty typed password is never taken.
std::optional<Level> level_of_password(shared::Session& s, std::string_view typed);

// The password prompt of the title screen; after five failures the CAPS LOCK message ends the
// run, and Esc ends it at once.
void login(KirvRun& run);

// "Current date: MM/DD/YY ? [Y/N]: Y", with date entry on "N"; stores today in record 1.
void confirm_date(KirvRun& run);

}  // namespace main_program
