// Cutting an action short at each of its writes, through the record-file layer's write seam:
// counting the changes an action makes, and running it in a forked child that is killed
// (SIGKILL) just before its k-th change, as a power cut or a kill -9 would stop it.
#pragma once

#include <functional>

namespace testing_support {

// The number of changes (writes, cuts to length, renames, removals) the action makes.
long changes_made_by(const std::function<void()>& action);

// Runs the action in a forked child killed before its k-th change. True when the child was
// killed there; false when the action ended before reaching it (or failed in the child).
bool killed_at_change(long k, const std::function<void()>& action);

}  // namespace testing_support
