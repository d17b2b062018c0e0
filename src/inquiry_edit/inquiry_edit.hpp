// krvedi, inquiry and edit: finds a person by record number or by name, shows his record page
// by page with an edit code beside every field, edits the fields, saves the changes with the
// indexes kept in step, and deletes persons.
#pragma once

#include "runner/runner.hpp"

namespace inquiry_edit {

void run_inquiry_edit(shared::Session& s);

}  // namespace inquiry_edit
