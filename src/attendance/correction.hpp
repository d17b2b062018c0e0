// Showing and correcting one person's attendance: the person by number or name, the grid of
// half a year, single days changed or deleted, and on to the next person.
#pragma once

#include "attendance/attendance_run.hpp"

namespace attendance {

// The function, until Esc at the person prompt.
void correct_attendance(AttendanceRun& run);

}  // namespace attendance
