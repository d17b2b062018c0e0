// krvmnt, maintenance information: the MAINTENANCE MENU over the eleven code tables of
// MAINTFL.DAT, with codes entered, shown and edited, and printed; Esc returns to KIRV.
#pragma once

#include "runner/runner.hpp"

namespace maintenance {

// The program: ends silently on an empty block; creates MAINTFL.DAT on its first start.
void run_maintenance(shared::Session& s);

}  // namespace maintenance
