// What one start of KIRV knows while it runs: the session, the login level and where the menu
// opens. Shared by the start-up, the login, the menus and the forms of the main program.
#pragma once

#include <string>

#include "runner/runner.hpp"

namespace main_program {

// Who is logged in: full access (the master password), or the contributions or accounting user.
enum class Level { full, contributions, accounting };

struct MenuPosition {
    int menu = 1;          // 1 MEMBERSHIP ... 5 EXIT
    int item = 1;          // item within that menu
    int special_item = 0;  // item of the special-functions menu, 0: none
};

struct KirvRun {
    shared::Session& s;
    Level level = Level::full;
    bool fresh_login = false;  // this start ran the login
    MenuPosition position;
};

inline constexpr int max_password_failures = 5;

// The screen images the runner keeps between programs: the master menu as it was left, and the
// special-functions menu.
inline constexpr const char* menu_image = "menu.bin";
inline constexpr const char* special_menu_image = "spec.bin";

// The SYSFL.DAT record 14 text of a level, and the year record that goes with it.
std::string level_mark(Level level);
int year_record(Level level);

// Ends the run: blanks SYSFL.DAT records 1, 14 and 27, forgets the screen images, clears the
// screen in white on black.
[[noreturn]] void end_of_run(shared::Session& s);

}  // namespace main_program
