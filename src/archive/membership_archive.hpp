// krvarchm, the membership archive: copies the year's membership, index, system, code, church
// and attendance data onto a numbered set of disks, guiding the user through inserting, erasing
// and labelling each one. The live data is only read.
#pragma once

#include "runner/runner.hpp"

namespace archive {

// The program krvarchm.
void run_membership_archive(shared::Session& s);

}  // namespace archive
