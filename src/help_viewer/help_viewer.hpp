// krvhlp, the help viewer: shows the code list a data-entry field asks for in a framed window
// over the caller's screen, lets the user browse it, restores the screen and starts the caller
// again with help_returned set.
#pragma once

#include "runner/runner.hpp"

namespace help_viewer {

// The program krvhlp.
void run_help_viewer(shared::Session& s);

}  // namespace help_viewer
