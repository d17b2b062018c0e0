// krvved, the visitation editor: the member visits of one person, and for a shut-in his kind of
// shut-in and his shut-in visits, found by record number or by name and edited on one screen.
#pragma once

#include "runner/runner.hpp"

namespace visitation {

void run_visitation_editor(shared::Session& s);

}  // namespace visitation
