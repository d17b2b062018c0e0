// The swap of a retrieved set cut short at each of its changes, by a full disk and by a kill:
// after the next start the live files are the old church or the new one, never a mixture.
#include <gtest/gtest.h>

#include <stdexcept>

#include "kirv_sample_church.hpp"
#include "records/journal.hpp"
#include "records/staged_set.hpp"
#include "support/cut_points.hpp"
#include "support/harness.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::FolderFiles;

FolderFiles sample_church(long persons) {
    testing_support::TempFolder dir;
    tools::write_sample_church(dir.path(), persons);
    return testing_support::files_of(dir.path());
}

TEST(RetrievedSetSwap, CutAtEveryChangeLeavesTheOldChurchOrTheNewOne) {
    const FolderFiles live = sample_church(9);
    FolderFiles retrieved = sample_church(5);
    retrieved.erase("kirv.ini");
    retrieved["KIRV1.VER"] = "2026";  // a file the live folder does not have yet
    const auto swap = [&](const fs::path& folder) {
        shared::StagedSet staged(folder, "Retrieval of archived data");
        for (const auto& [name, bytes] : retrieved) staged.create(name, 1).write_block(1, bytes);
        staged.swap_in();
    };
    const auto restart = [](const fs::path& folder) {
        shared::roll_back_cut_swap(folder);
        shared::roll_back_unfinished_action(folder);
        EXPECT_FALSE(fs::exists(folder / shared::staging_folder_name));
        EXPECT_FALSE(fs::exists(folder / shared::backup_folder_name));
    };
    const auto round = testing_support::cut_at_every_change(live, swap, restart, [](const fs::path&) {});
    for (const auto& f : round.faults) ADD_FAILURE() << f;
    EXPECT_EQ(round.undone + round.completed, round.cuts);
    EXPECT_GT(round.undone, 0);
    EXPECT_GT(round.completed, 0);
}

TEST(RetrievedSetSwap, ASetThatNamesOneLiveFileTwiceIsRefusedBeforeAnythingIsSwapped) {
    testing_support::TempFolder dir;
    testing_support::write_file_bytes(dir.path() / "ATTchr1.DAT", "the live dates");
    shared::StagedSet staged(dir.path(), "Retrieval of archived data");
    staged.create("ATTchr1.DAT", 1).write_block(1, "retrieved");
    EXPECT_THROW(staged.create("ATTCHR1.DAT", 1), std::logic_error);
    EXPECT_EQ(testing_support::read_file_bytes(dir.path() / "ATTchr1.DAT"), "the live dates");
}

}  // namespace
