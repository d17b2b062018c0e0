// The table of the programs that are part of this build.
#pragma once

#include <span>
#include <string_view>

#include "shared/runner.hpp"

std::span<const shared::ProgramEntry> suite_programs();

// Every program name of the suite, whether or not this build holds it yet.
bool is_suite_program_name(std::string_view name);
