// krvatt, attendance: entering the attendance of one kind for a date (by person number or by
// name), showing and correcting one person's attendance in a half-year grid, and printing the
// grids of a range of persons. Every recorded date is checked against the person's rhythm; the
// exceptions wait in a spool per kind and are printed when the program ends.
#pragma once

#include "runner/runner.hpp"

namespace attendance {

// The program: ends silently on an empty block; runs the function chosen in the attendance
// menu (SYSFL.DAT record 27) and starts KIRV.
void run_attendance(shared::Session& s);

}  // namespace attendance
