// The new-person save cut at each of its writes, by a full disk and by a kill: after the restart
// the files are those before or after the save, consistent, and the next save is accepted.
#include <gtest/gtest.h>

#include "data/index_files.hpp"
#include "records/journal.hpp"
#include "data/person_files.hpp"
#include "records/text.hpp"
#include "support/cut_points.hpp"
#include "support/file_checks.hpp"
#include "support/harness.hpp"

using namespace shared;
using namespace testing_support;
namespace fs = std::filesystem;

namespace {

struct Someone {
    const char* last;
    const char* first;
    char sex;
    const char* envelope;
    std::array<long, 13> relatives{};
};

void save(const fs::path& folder, const Someone& who) {
    save_person_in(folder, who.last, who.first, who.sex, who.envelope, who.relatives);
}

// What a start of kirv does before anything else.
void restart(const fs::path& folder) {
    recover_cut_action(folder);
    shared::finish_envelope_replacement(folder, "");
}

FolderFiles new_installation() {
    TempFolder dir;
    SystemFile sys = open_system_file(dir.path());
    for (int r = sysrec::next_person_slot; r <= sysrec::data_disk; ++r) sys.write_right(r, "1");
    return files_of(dir.path());
}

}  // namespace

TEST(SaveCuts, ANewPersonIsSavedWholeOrNotAtAllWhereverTheSaveIsCut) {
    const Someone husband{"SMITH", "JOHN", 'M', "0012", {}};
    const Someone wife{"SMITH", "MARY", 'F', "0013", {1}};
    const Someone child{"SMITH", "ANN", 'F', "0000", {0, 1, 2}};
    const Someone aunt{"BROWN", "ALMA", 'F', "0012", {}};  // a duplicate envelope
    const Someone one_more{"ADAMS", "ZOE", 'F', "0020", {}};

    FolderFiles before = new_installation();
    // Each save also as the second of a run: the first one's writes may still be unsynced.
    CutOptions after_another;
    after_another.earlier = [&](const fs::path& f) { save(f, one_more); };
    for (const Someone* who : {&husband, &wife, &child, &aunt}) {
        for (const CutOptions* options : {&CutOptions::defaults(), static_cast<const CutOptions*>(&after_another)}) {
            const CutRound round = cut_at_every_change(
                before, [&](const fs::path& f) { save(f, *who); }, restart, [&](const fs::path& f) { save(f, one_more); },
                *options);
            EXPECT_TRUE(round.faults.empty()) << who->first << ":\n" << fault_lines(round);
            EXPECT_EQ(round.undone + round.completed, round.cuts) << who->first;
            EXPECT_GE(round.changes, 8) << who->first;  // the log, its place and six files at least
        }
        TempFolder dir;
        lay_out(dir.path(), before);
        save(dir.path(), *who);
        before = files_of(dir.path());
    }
}

// The parent and child links the linking rules leave one-way pass: a child emptied from his
// father in inquiry/edit, a child named by a later father; a child link whose child names nobody
// back does not.
TEST(ConsistencyCheck, AcceptsTheOneWayParentLinksTheRulesLeaveOnly) {
    TempFolder dir;
    lay_out(dir.path(), new_installation());
    save(dir.path(), {"NGUYEN", "JOSHUA", 'M', "0000", {}});
    save(dir.path(), {"NGUYEN", "JOSEPH", 'M', "0000", {0, 1}});
    save(dir.path(), {"NGUYEN", "PAUL", 'M', "0000", {}});
    ASSERT_EQ(consistency_faults(dir.path()), std::vector<std::string>{});
    auto change_links = [&](long n, int i, long to) {
        PersonFiles persons = open_person_files(dir.path());
        const IndexFiles index = open_index_files(dir.path());
        const auto place = locate_person(index.mas, 3, n);
        ASSERT_TRUE(place);
        auto person = read_person(persons.masfl, *place);
        set_family_link(person->page2, i, to);
        write_person(persons.masfl, *place, *person);
    };
    change_links(1, relation::first_child, 0);  // Joshua's child emptied: Joseph still names him
    EXPECT_EQ(consistency_faults(dir.path()), std::vector<std::string>{});
    change_links(1, relation::first_child, 2);
    change_links(3, relation::first_child, 2);  // Paul names Joseph as his child: Joseph's father now
    change_links(2, relation::father, 3);
    EXPECT_EQ(consistency_faults(dir.path()), std::vector<std::string>{});
    change_links(3, relation::first_child, 0);  // the later father's link lost
    EXPECT_EQ(consistency_faults(dir.path()), (std::vector<std::string>{"link 4 of person 1 to 2 is one-way"}));
}

// A spouse entered again as married to somebody else takes over the link; the earlier partner
// still names her. The check lets that pass, but not a later marriage that is itself one-way.
TEST(ConsistencyCheck, AcceptsASpouseMarriedAgainOnlyWhenTheLaterMarriageIsLinkedBothWays) {
    TempFolder dir;
    lay_out(dir.path(), new_installation());
    save(dir.path(), {"JONES", "PAUL", 'M', "0000", {}});
    save(dir.path(), {"JONES", "MARY", 'F', "0000", {1}});
    save(dir.path(), {"JONES", "PETER", 'M', "0000", {2}});
    EXPECT_EQ(consistency_faults(dir.path()), std::vector<std::string>{});

    {  // Peter's link to Mary lost: both of Mary's partners now hold one-way links.
        PersonFiles persons = open_person_files(dir.path());
        const IndexFiles index = open_index_files(dir.path());
        const auto place = locate_person(index.mas, 3, 3);
        ASSERT_TRUE(place);
        auto peter = read_person(persons.masfl, *place);
        set_family_link(peter->page2, relation::spouse, 0);
        write_person(persons.masfl, *place, *peter);
    }
    EXPECT_EQ(consistency_faults(dir.path()),
              (std::vector<std::string>{"link 1 of person 1 to 2 is one-way", "link 1 of person 2 to 3 is one-way"}));
}
