// The seam through which the tests cut an action short at any of its writes. Every change the
// record-file layer makes to a file (a write of records, a cut to length, a rename over a file,
// a removal) is counted here just before it is made. Unarmed the seam only counts; armed for
// write k it lets k - 1 changes through and then either fails the k-th and every later one as a
// full disk (error 61) or kills the process on the spot (SIGKILL), before the change is made.
#pragma once

#include <string_view>

namespace shared::write_seam {

enum class Cut { fail, kill };

// Counts from 0 again; the k-th change from now on (k >= 1) is cut the given way.
void arm(long k, Cut how);
// Counts from 0 again and cuts nothing.
void reset();
// Changes counted since the last arm or reset.
long counted();
// Called by the record-file layer before each change; `what` names it for the error location.
void before_change(std::string_view what);

// Tests that cut by kills only may leave the syncs out: a killed process loses nothing that its
// writes had handed to the system, so the syncs only cost them time.
void leave_out_syncs(bool leave_out);
bool syncs_left_out();

}  // namespace shared::write_seam
