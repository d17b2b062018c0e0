// ADVANCE year in school: every person on to the next year (N, P, K, 1 to 12).
#pragma once

#include "main/kirv_run.hpp"

namespace main_program {

// The year in school that follows `year` (2 characters): 1 to 11 count up, N becomes P, P becomes
// K, K becomes 01; anything else stays.
std::string next_school_year(const std::string& year);

// Asks for confirmation, then advances every person on file, with a progress counter.
void advance_school_year(KirvRun& run);

}  // namespace main_program
