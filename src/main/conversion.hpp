// Bringing the data of an older version up to 5.0, in up to three stages that each end with
// their version mark in SYSFL.DAT record 30, so that a conversion cut short resumes at the stage
// it was in. Every converted file is written complete under a temporary name and then renamed
// over the old one. Each file is told old or converted by what it holds (its count, its tag):
// a file in the new layout is left alone, with the settings of its stage, and a file of neither
// layout is run-time error 62 before anything is changed.
#pragma once

#include <string>

#include "main/kirv_run.hpp"

namespace main_program {

// Runs the stages the data version calls for; false when the user abandoned one (the run ends).
bool convert_old_data(KirvRun& run);

// A 362-byte person record of the old layout as the 690 bytes of the new one.
std::string converted_person(const std::string& old_record);

}  // namespace main_program
