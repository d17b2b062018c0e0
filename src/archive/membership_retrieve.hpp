// krvretm, the membership retrieval: reads an archive set of the year asked for back as the live
// data. The set is rebuilt in a staging folder and swapped in only when every disk has been read,
// so an error or Esc leaves the live data as it was.
#pragma once

#include "runner/runner.hpp"

namespace archive {

// The program krvretm.
void run_membership_retrieve(shared::Session& s);

}  // namespace archive
