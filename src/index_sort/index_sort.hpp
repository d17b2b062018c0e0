// SORT: puts the indexes in order after member entry and inquiry/edit, then starts the program
// named in return_program. NAM.NDX and ZIP.NDX are built afresh from MAS.NDX and the page-1
// records (so an index that drifted when a save was cut short is repaired) and sorted, equal
// keys in person-number order; ENV.NDX is sorted by envelope number with ENVNY.NDX kept
// beside it entry for entry. Only the entries within the counts are read and written: they are
// written in place as one journaled action, so a SORT cut short is undone whole.
#pragma once

#include <filesystem>
#include <string>

#include "runner/common_block.hpp"
#include "runner/runner.hpp"

namespace index_sort {

// The program: ends silently on an empty block; otherwise sorts what the flags ask for and
// starts return_program ("KIRV" when empty). An error leaves the indexes as they were, the
// flags set, and a line for the end of the run.
void run_sort(shared::Session& session);

// Sorts the indexes whose flags are set in the block and clears each flag once its file is
// replaced. Files lie in folder with the block's prefixes.
void sort_indexes(const std::filesystem::path& folder, shared::CommonBlock& block);

}  // namespace index_sort
