// krvlst2: screen lists of the selected persons (with the person detail of format 3) and the
// church member directory to the screen, the printer or a file.
#pragma once

#include "runner/runner.hpp"

namespace lists2 {

void run_lists2(shared::Session& s);

}  // namespace lists2
