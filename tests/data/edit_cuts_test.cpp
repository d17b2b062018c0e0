// The save of an edited person and the deletion of a person, cut at each of their writes by a
// full disk and by a kill: after the restart the files are those before or after, consistent,
// and a further save is accepted.
#include <gtest/gtest.h>

#include "data/index_files.hpp"
#include "records/journal.hpp"
#include "data/attendance_kinds.hpp"
#include "data/person_edit.hpp"
#include "records/text.hpp"
#include "support/cut_points.hpp"
#include "support/harness.hpp"
#include "support/person_store.hpp"

using namespace shared;
using namespace testing_support;
namespace fs = std::filesystem;

namespace {

struct Open {
    explicit Open(const fs::path& folder)
        : persons(open_person_files(folder)), visits(open_visit_files(folder)), index(open_index_files(folder)),
          sys(open_system_file(folder)) {
        read_counters(sys, block);
    }
    EditedPerson load(long n) {
        EditedPerson p;
        p.place = *locate_person(index.mas, block.person_count, n);
        p.record = *read_person(persons.masfl, p.place);
        p.old_address_block = address_block(p.record.page1, false);
        p.old_envelope = static_cast<long>(number_value(get(p.record.page1, page1::envelope)));
        for (auto& e : p.family_names) e = std::string(43, ' ');
        return p;
    }
    void save(EditedPerson& p) {
        const EditPlan plan = plan_edit_save(persons, index, block, p, false);
        save_edited_person(persons, visits, index, sys, block, p, plan, true, false);
    }
    PersonFiles persons;
    VisitFiles visits;
    IndexFiles index;
    SystemFile sys;
    CommonBlock block;
};

// The head renamed, moved, given a new envelope and a spouse, made a potential member: every
// kind of write an edit makes, with the address carried to the spouse. The new name keeps its
// place in NAM.NDX, so that the files after the save are in order without a SORT.
void edit_head(const fs::path& folder) {
    Open o(folder);
    EditedPerson p = o.load(1);
    set(p.record.page1, page1::last_name, "ADAMS");
    set(p.record.page1, page1::address_one, "12 ELM STREET");
    set(p.record.page1, page1::zip, "455030000");
    set(p.record.page1, page1::envelope, "0031");
    set(p.record.page1, page1::status, "P");
    p.family_names[0] = left_justified("MARY", 13) + left_justified("SMITH", 30);
    p.family_changed[0] = true;
    o.save(p);
}

void delete_first(const fs::path& folder) {
    Open o(folder);
    delete_person(o.index, o.block, 1, 12);
}

void edit_nickname_of_second(const fs::path& folder) {
    Open o(folder);
    EditedPerson p = o.load(2);
    set(p.record.page2, page2::nickname, "MAE");
    o.save(p);
}

void restart(const fs::path& folder) {
    recover_cut_action(folder);
    shared::finish_envelope_replacement(folder, "");
}

FolderFiles two_persons() {
    PersonStore store;
    auto head = PersonStore::person("SMITH", "JOHN");
    set(head.record.page1, page1::envelope, "0012");
    store.add(std::move(head));
    store.add("SMITH", "MARY", "", 'F');
    return files_of(store.dir.path());
}

}  // namespace

TEST(EditCuts, AnEditIsSavedWholeOrNotAtAllWhereverTheSaveIsCut) {
    const CutRound round = cut_at_every_change(two_persons(), edit_head, restart, edit_nickname_of_second);
    EXPECT_TRUE(round.faults.empty()) << fault_lines(round);
    EXPECT_EQ(round.undone + round.completed, round.cuts);
    EXPECT_GT(round.changes, 8);
}

TEST(EditCuts, ADeletionHappensWholeOrNotAtAll) {
    const CutRound round = cut_at_every_change(two_persons(), delete_first, restart, edit_nickname_of_second);
    EXPECT_TRUE(round.faults.empty()) << fault_lines(round);
    EXPECT_EQ(round.undone + round.completed, round.cuts);
    EXPECT_GT(round.changes, 2);
}

// An edit as a later save of a run, after DEFINE attendance: the edit makes POTFL.DAT (the first
// potential member), and a power cut after the edit was saved must not lose the new file with
// the earlier action's unsynced writes.
TEST(EditCuts, AnEditThatMakesAFileAfterAnEarlierActionOfTheRunSurvivesAPowerCut) {
    CutOptions after_define;
    after_define.earlier = [](const fs::path& folder) {
        save_attendance_kinds(folder, "", {"Worship        Wwor", std::string(19, ' '), std::string(19, ' ')});
    };
    const FolderFiles before = two_persons();
    ASSERT_FALSE(before.count("POTFL.DAT"));
    const CutRound round = cut_at_every_change(before, edit_head, restart, edit_nickname_of_second, after_define);
    EXPECT_TRUE(round.faults.empty()) << fault_lines(round);
    EXPECT_EQ(round.undone + round.completed, round.cuts);
}
