// krvlst, the list-request program: one screen that builds the list request step by step and
// starts krvlst2 or krvlst3 with it.
#pragma once

#include "runner/runner.hpp"

namespace list_request {

void run_list_request(shared::Session& s);

}  // namespace list_request
