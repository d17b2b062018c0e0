// Saving a code table cut at each of its writes, by a full disk and by a kill: after the restart
// MAINTFL.DAT holds the table and its count as before the save or as after it, never a mix.
#include <gtest/gtest.h>

#include "data/code_tables.hpp"
#include "records/journal.hpp"
#include "support/cut_points.hpp"
#include "support/harness.hpp"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> occupations(int n, const std::string& stem) {
    std::vector<std::string> slots;
    for (int i = 1; i <= n; ++i) slots.push_back(shared::long_slot(i, stem + std::to_string(i)));
    return slots;
}

void save(const fs::path& folder, int n, const std::string& stem) {
    auto file = shared::open_code_file(folder);
    file.save_table('A', occupations(n, stem), shared::counts_text({n, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

}  // namespace

TEST(CodeTableCuts, ATableAndItsCountAreSavedWholeOrNotAtAll) {
    FolderFiles before;
    {
        TempFolder dir;
        auto file = shared::open_code_file(dir.path());
        file.initialise_if_new();
        save(dir.path(), 20, "OLD ");
        before = files_of(dir.path());
    }
    const CutRound round = cut_at_every_change(
        before, [](const fs::path& f) { save(f, 40, "NEW "); },
        [](const fs::path& f) { shared::recover_cut_action(f); },
        [](const fs::path& f) { save(f, 41, "NEXT "); });
    EXPECT_TRUE(round.faults.empty()) << fault_lines(round);
    EXPECT_EQ(round.undone + round.completed, round.cuts);
    EXPECT_GE(round.changes, 2);
}
