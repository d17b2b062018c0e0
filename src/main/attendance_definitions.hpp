// DEFINE attendance: the three attendance kinds of attdefn.dat (name, identifier, file code).
#pragma once

#include "main/kirv_run.hpp"

namespace main_program {

// The editor in its box; Esc leaves the definitions as they were. The block's attendance_types
// hold the new definitions afterwards.
void define_attendance(KirvRun& run);

}  // namespace main_program
