// SORT: puts the indexes in order after member entry and inquiry/edit, then starts the program
// named in return_program.
#pragma once

#include "shared/runner.hpp"

namespace index_sort {

void run_sort(shared::Session& session);

}  // namespace index_sort
