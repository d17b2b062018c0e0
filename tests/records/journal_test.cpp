#include "records/journal.hpp"

#include <gtest/gtest.h>

#include "platform/run_error.hpp"
#include "records/text.hpp"
#include "records/write_seam.hpp"
#include "support/harness.hpp"

using namespace shared;
using testing_support::read_file_bytes;
using testing_support::TempFolder;
using testing_support::write_file_bytes;
namespace fs = std::filesystem;

namespace {

// An action over two files left with its journal written and half its writes done, as a kill
// would leave it; returns the journal's bytes.
std::string journal_of_a_cut_action(const fs::path& folder) {
    write_file_bytes(folder / "A.DAT", "aaaabbbbcccc");
    write_file_bytes(folder / "B.DAT", "xy");
    RecordFile a(folder / "A.DAT", 4);
    RecordFile b(folder / "B.DAT", 2);
    std::string journal;
    {
        JournaledAction action(folder, "Saving a new person");
        action.overwrites(a, 2, 1);
        action.overwrites(a, 3, 5);  // reaches past the end: only the bytes within are kept
        action.extends(b);
        action.write_journal();
        journal = read_file_bytes(folder / journal_file_name);
        a.write(2, "BBBB");
        a.write_block(3, "CCCCDDDD");
        b.write(2, "zz");
        // The destructor would undo the writes at once; keep the journal as a kill leaves it.
        write_seam::arm(1, write_seam::Cut::fail);
    }
    write_seam::reset();
    return journal;
}

}  // namespace

TEST(Journal, AStartRollsBackACutActionToTheBytesBeforeIt) {
    TempFolder dir;
    const std::string journal = journal_of_a_cut_action(dir.path());
    ASSERT_TRUE(fs::exists(dir.path() / journal_file_name));
    EXPECT_EQ(read_file_bytes(dir.path() / "A.DAT"), "aaaaBBBBCCCCDDDD");

    // The layout docs/files.md describes.
    EXPECT_EQ(journal.substr(0, 8), "KIRVJNL1");
    EXPECT_EQ(journal.substr(8, 32), left_justified("Saving a new person", 32));
    EXPECT_EQ(journal.substr(40, 8), std::string("\x02\0\0\0\x02\0\0\0", 8));
    EXPECT_EQ(journal.substr(48, 6), std::string("\x05" "A.DAT"));
    EXPECT_EQ(journal.substr(54, 8), std::string("\x0c\0\0\0\0\0\0\0", 8));

    const auto undone = roll_back_unfinished_action(dir.path());
    ASSERT_TRUE(undone);
    EXPECT_EQ(undone_action_line(*undone), "Saving a new person: cut short when kirv last ran, and undone.");
    EXPECT_EQ(read_file_bytes(dir.path() / "A.DAT"), "aaaabbbbcccc");
    EXPECT_EQ(read_file_bytes(dir.path() / "B.DAT"), "xy");
    EXPECT_FALSE(fs::exists(dir.path() / journal_file_name));
    EXPECT_FALSE(roll_back_unfinished_action(dir.path()));
}

TEST(Journal, AHalfWrittenJournalIsIgnoredAndRemoved) {
    TempFolder dir;
    const std::string journal = journal_of_a_cut_action(dir.path());
    for (std::size_t length : {std::size_t{0}, std::size_t{7}, std::size_t{40}, journal.size() / 2, journal.size() - 1}) {
        write_file_bytes(dir.path() / "A.DAT", "aaaaBBBB");
        write_file_bytes(dir.path() / journal_file_name, journal.substr(0, length));
        EXPECT_FALSE(roll_back_unfinished_action(dir.path())) << length;
        EXPECT_EQ(read_file_bytes(dir.path() / "A.DAT"), "aaaaBBBB") << length;
        EXPECT_FALSE(fs::exists(dir.path() / journal_file_name)) << length;
    }
    std::string damaged = journal;
    damaged[60] ^= 1;
    write_file_bytes(dir.path() / journal_file_name, damaged);
    EXPECT_FALSE(roll_back_unfinished_action(dir.path()));
    EXPECT_EQ(read_file_bytes(dir.path() / "A.DAT"), "aaaaBBBB");
}

TEST(Journal, AnActionThatFailsUndoesItselfAndOneThatCommitsLeavesNothingToUndo) {
    TempFolder dir;
    write_file_bytes(dir.path() / "A.DAT", "aaaabbbb");
    RecordFile a(dir.path() / "A.DAT", 4);
    try {
        JournaledAction action(dir.path(), "SORT");
        action.overwrites(a, 1, 2);
        action.write_journal();
        a.write_block(1, "AAAABBBBCCCC");
        throw platform::RunError(platform::error_number::disk_full, "test");
    } catch (const platform::RunError&) {
    }
    EXPECT_EQ(read_file_bytes(dir.path() / "A.DAT"), "aaaabbbb");
    EXPECT_FALSE(holds_unfinished_action(dir.path()));

    {
        JournaledAction action(dir.path(), "SORT");
        action.overwrites(a, 1, 2);
        action.write_journal();
        a.write_block(1, "AAAABBBBCCCC");
        action.commit();
    }
    EXPECT_EQ(read_file_bytes(dir.path() / "A.DAT"), "AAAABBBBCCCC");
    // The journal stays cleared for the next action; a start finds nothing to undo.
    EXPECT_EQ(read_file_bytes(dir.path() / journal_file_name).substr(0, 8), std::string(8, '\0'));
    EXPECT_FALSE(roll_back_unfinished_action(dir.path()));
    EXPECT_EQ(read_file_bytes(dir.path() / "A.DAT"), "AAAABBBBCCCC");

    // An action begun inside another would roll the outer one's journal back.
    JournaledAction outer(dir.path(), "SORT");
    EXPECT_THROW(JournaledAction(dir.path(), "inner"), std::logic_error);
}

TEST(Journal, DeclarationsInStepsAreRolledBackLastFirstAndAStepCutWhileJournaledIsIgnored) {
    TempFolder dir;
    write_file_bytes(dir.path() / "A.DAT", "aaaabbbb");
    RecordFile a(dir.path() / "A.DAT", 4);
    std::string first_step;
    {
        JournaledAction action(dir.path(), "ADVANCE year in school");
        action.overwrites(a, 1, 1);
        action.write_journal();
        first_step = read_file_bytes(dir.path() / journal_file_name);
        a.write(1, "AAAA");
        action.overwrites(a, 1, 2);  // record 1 again, as the first step left it
        action.write_journal();
        a.write_block(1, "1111222233");
        write_seam::arm(1, write_seam::Cut::fail);
    }
    write_seam::reset();
    const std::string both_steps = read_file_bytes(dir.path() / journal_file_name);
    ASSERT_GT(both_steps.size(), first_step.size());

    EXPECT_EQ(roll_back_unfinished_action(dir.path()), "ADVANCE year in school");
    EXPECT_EQ(read_file_bytes(dir.path() / "A.DAT"), "aaaabbbb");

    // The second step cut while its part of the journal was written: its writes never began,
    // and the first step is undone.
    write_file_bytes(dir.path() / "A.DAT", "AAAAbbbb");
    write_file_bytes(dir.path() / journal_file_name, both_steps.substr(0, both_steps.size() - 3));
    EXPECT_EQ(roll_back_unfinished_action(dir.path()), "ADVANCE year in school");
    EXPECT_EQ(read_file_bytes(dir.path() / "A.DAT"), "aaaabbbb");
}

// A short action's journal written over the cleared journal of a longer one: a cut undoes the
// short action only, and the earlier one's bytes past its end are never read as a segment.
TEST(Journal, AJournalWrittenOverALongerClearedOneUndoesOnlyItsOwnAction) {
    TempFolder dir;
    write_file_bytes(dir.path() / "A.DAT", "aaaabbbbcccc");
    RecordFile a(dir.path() / "A.DAT", 4);
    {
        JournaledAction action(dir.path(), "SORT");
        action.overwrites(a, 1, 3);
        action.write_journal();
        a.write_block(1, "AAAABBBBCCCC");
        action.commit();
    }
    const auto longer = read_file_bytes(dir.path() / journal_file_name).size();
    std::string journal;
    {
        JournaledAction action(dir.path(), "Saving a new person");
        action.overwrites(a, 2, 1);
        action.write_journal();
        journal = read_file_bytes(dir.path() / journal_file_name);
        a.write(2, "XXXX");
        write_seam::arm(1, write_seam::Cut::fail);  // keep the journal as a kill leaves it
    }
    write_seam::reset();
    ASSERT_EQ(journal.size(), longer);  // the old tail is still there
    EXPECT_EQ(roll_back_unfinished_action(dir.path()), "Saving a new person");
    EXPECT_EQ(read_file_bytes(dir.path() / "A.DAT"), "AAAABBBBCCCC");
    EXPECT_FALSE(fs::exists(dir.path() / journal_file_name));
}
