// KIRV, the main program: start-up, title screen, login, date, church profile and the end of
// the run. Every job program starts it again when it ends.
#pragma once

#include "shared/runner.hpp"

namespace main_program {

void run_kirv(shared::Session& session);

}  // namespace main_program
