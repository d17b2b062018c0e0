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

// Whether typed, padded to 6, equals the password stored in SYSFL.DAT record `record` (a blank
// stored password matches nothing).
bool password_matches(shared::Session& s, int record, std::string_view typed);

// After the fifth wrong password: beep, the CAPS LOCK reminder on row 24, and a key.
void caps_lock_message(shared::Session& s);

// The password prompt of the title screen; after five failures the CAPS LOCK message ends the
// run, and Esc ends it at once.
void login(KirvRun& run);

// "Current date: MM/DD/YY ? [Y/N]: Y", with date entry on "N"; stores today in record 1.
void confirm_date(KirvRun& run);

}  // namespace main_program
