// The visits of a shut-in saved and cut at each write, by a full disk and by a kill: after the
// restart both visit records are those before the save or those after it.
#include <gtest/gtest.h>

#include "data/index_files.hpp"
#include "records/journal.hpp"
#include "data/person_files.hpp"
#include "data/visit_files.hpp"
#include "support/cut_points.hpp"
#include "support/harness.hpp"

using namespace shared;
using namespace testing_support;
namespace fs = std::filesystem;

namespace {

// Builds the state from which every cut starts: one person, number 1, flagged as shut-in so that
// there is a second visit record to write. The folder itself goes away on return; the files handed
// back are what remains.
FolderFiles church_with_a_shut_in() {
    TempFolder dir;
    SystemFile sys = open_system_file(dir.path());
    // The counters must stand at 1 before read_counters takes them into the block that
    // save_new_person works from.
    for (int r = sysrec::next_person_slot; r <= sysrec::data_disk; ++r) sys.write_right(r, "1");
    PersonFiles persons = open_person_files(dir.path());
    VisitFiles visits = open_visit_files(dir.path());
    IndexFiles index = open_index_files(dir.path());
    CommonBlock block;
    read_counters(sys, block);
    NewPerson p;
    p.record = new_person_record();
    set(p.record.page1, page1::status, "A");
    set(p.record.page1, page1::last_name, "SMITH");
    set(p.record.page1, page1::first_name, "ANNA");
    set(p.record.page1, page1::shut_in, "Y");
    save_new_person(persons, visits, index, sys, block, std::move(p));
    return files_of(dir.path());
}

// Changes the first visit in both lists and the kind, then saves them in a single call. The nature
// tells one save from another in the files: 3 for the save that is cut, 4 for the other one.
void save_new_visits(const fs::path& folder, char nature) {
    VisitFiles files = open_visit_files(folder);
    const IndexFiles index = open_index_files(folder);
    const auto place = locate_person(index.mas, 1, 1);
    PersonVisits v = read_visits(files, *place, true);
    set_visit(v.member_visits, 1, {nature, '1', "010226"});
    set_visit(v.shut_in_visits, 1, {nature, '2', "010326"});
    v.kind = "02";
    save_visits(folder, files, *place, v);
}

}  // namespace

TEST(VisitSaveCuts, BothVisitRecordsOfAPersonAreWrittenOrNeither) {
    const CutRound round = cut_at_every_change(
        church_with_a_shut_in(), [](const fs::path& f) { save_new_visits(f, '3'); },
        [](const fs::path& f) { recover_cut_action(f); }, [](const fs::path& f) { save_new_visits(f, '4'); });
    EXPECT_TRUE(round.faults.empty()) << fault_lines(round);
    // Every cut must end as undone or completed; a cut that ended as neither would make the sum
    // fall short.
    EXPECT_EQ(round.undone + round.completed, round.cuts);
    // Keeps the test from passing on a save that offered hardly any change to cut.
    EXPECT_GE(round.changes, 3);
}
