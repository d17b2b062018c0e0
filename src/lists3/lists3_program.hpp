// krvlst3: printed lists, list files (report layout or comma-separated) and mailing labels of the
// persons the list request selects. Started by krvlst; ends with "More lists/labels?".
#pragma once

#include "runner/runner.hpp"

namespace lists3 {

void run_lists3(shared::Session& s);

}  // namespace lists3
