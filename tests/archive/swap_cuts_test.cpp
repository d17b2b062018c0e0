// The swap of a retrieved set cut short at each of its changes, by a full disk, by a kill and by a
// power cut: after the next start the live files are the old church or the new one, never a mixture.
#include <gtest/gtest.h>

#include <stdexcept>

#include "archive_fixture.hpp"
#include "kirv_sample_church.hpp"
#include "platform/printer.hpp"
#include "programs.hpp"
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

void back_in_kirv(shared::Session&) { shared::end_run(); }

// krvretm in a folder of the cut round's, reading the set in `drive`, until KIRV would start.
// A space after the keys of the whole retrieval answers the error box of a failed write.
void retrieve_into(const fs::path& folder, const fs::path& drive, int disks) {
    platform::Settings settings;
    settings.drive_a = drive.string();
    platform::HeadlessConsole console(archive_fixture::retrieve_keys(disks).type(" "));
    platform::Printer printer(folder, settings);
    shared::CommonBlock block;
    archive_fixture::fill_block(block, folder);
    std::vector<shared::ProgramEntry> programs(suite_programs().begin(), suite_programs().end());
    std::erase_if(programs, [](const shared::ProgramEntry& p) { return p.name == "KIRV"; });
    programs.push_back({"KIRV", back_in_kirv});
    shared::Session session(block, console, settings, folder, printer, programs);
    shared::run_programs(session, "krvretm");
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
        shared::recover_cut_action(folder);
        EXPECT_FALSE(fs::exists(folder / shared::staging_folder_name));
        EXPECT_FALSE(fs::exists(folder / shared::backup_folder_name));
    };
    const auto round = testing_support::cut_at_every_change(live, swap, restart, [](const fs::path&) {});
    EXPECT_TRUE(round.faults.empty()) << round.faults.size() << " damaged, the first: " << (round.faults.empty() ? "" : round.faults.front());
    EXPECT_EQ(round.undone + round.completed, round.cuts);
    EXPECT_GT(round.undone, 0);
    EXPECT_GT(round.completed, 0);
}

// A set of three kinds retrieved into a church of two, whose codes the set's third kind has
// too: every kind gets files of its own, and a cut anywhere leaves one church or the other.
TEST(RetrievedSetSwap, ARetrievalIntoAChurchOfTwoKindsCutAtEveryChangeLeavesTheOldChurchOrTheNewOne) {
    archive_fixture::Church from(8);
    from.run("krvarchm", archive_fixture::archive_keys(4));
    archive_fixture::Church to(5);
    to.define_kinds({"Worship        WWOR", "Church school  SCHR", std::string(19, ' ')});
    const FolderFiles live = testing_support::files_of(to.h.folder());
    {
        // Uncut, the church takes the set's three kinds.
        testing_support::TempFolder dir;
        testing_support::lay_out(dir.path(), live);
        retrieve_into(dir.path(), from.drive(), 4);
        ASSERT_EQ(shared::count_attendance_kinds(shared::read_attendance_kinds(dir.path())), 3);
    }
    const auto restart = [](const fs::path& folder) {
        shared::roll_back_cut_swap(folder);
        shared::recover_cut_action(folder);
    };
    const auto round = testing_support::cut_at_every_change(
        live, [&](const fs::path& folder) { retrieve_into(folder, from.drive(), 4); }, restart, [](const fs::path&) {});
    EXPECT_TRUE(round.faults.empty()) << testing_support::fault_lines(round);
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
