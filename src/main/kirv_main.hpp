// KIRV, the main program: start-up, title screen, login, date, church profile and the end of
// the run. Every job program starts it again when it ends.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "runner/runner.hpp"

namespace main_program {

// A folder with neither church.dat nor SYSFL.DAT (nor person files) holds no church (kirv was started in the wrong
// folder, or before kirv-setup): the one line that says how to make one. Nothing when it holds
// either file (church.dat alone is a new installation, which gets its first church profile); the
// table of the church's files says which files show a church.
std::optional<std::string> no_church_line(const std::filesystem::path& folder);

void run_kirv(shared::Session& session);

}  // namespace main_program
