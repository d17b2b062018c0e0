// The programs of the suite, in one table (programs.cpp): every name the programs are started by,
// with its entry point in this build (none yet for the programs still to come) and whether the
// build makes a link to kirv under that name (src/CMakeLists.txt reads the table for the links).
#pragma once

#include <span>
#include <string_view>

#include "runner/runner.hpp"

// The programs this build holds, for the runner.
std::span<const shared::ProgramEntry> suite_programs();

// Every program name of the suite, whether or not this build holds it yet: a job program of
// the suite started on its own ends at once.
bool is_suite_program_name(std::string_view name);
