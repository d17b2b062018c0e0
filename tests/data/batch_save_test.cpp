// New persons saved together in one action: the files are those that saving them one after
// another and then SORT would leave, relatives later in the batch are linked too, and a refusal
// writes nothing.
#include <gtest/gtest.h>

#include <functional>

#include "index_sort/index_sort.hpp"
#include "data/person_files.hpp"
#include "records/journal.hpp"
#include "records/format_limits.hpp"
#include "records/text.hpp"
#include "support/cut_points.hpp"
#include "support/file_checks.hpp"
#include "support/harness.hpp"
#include "support/person_store.hpp"

using namespace shared;
using testing_support::files_of;
using testing_support::FolderFiles;

namespace {

// Relatives are person numbers by position, with 0 for nobody: the spouse at 0, father and mother
// at 1 and 2, a child at 3. They may name persons of the same batch, by the numbers these are
// going to get.
NewPerson someone(std::string_view last, std::string_view first, char sex, std::string_view zip,
                  std::string_view envelope = "0000", std::array<long, 13> relatives = {}) {
    NewPerson p = testing_support::PersonStore::person(last, first, "", sex);
    set(p.record.page1, page1::zip, zip);
    set(p.record.page1, page1::envelope, envelope);
    p.relatives = relatives;
    return p;
}

// A church folder with its files open and the counters of a new installation.
struct Church : testing_support::PersonStore {
    SavedPersons add_all(std::vector<NewPerson> batch) {
        return save_new_persons(persons, visits, index, sys, block, std::move(batch), "Moving in new persons");
    }
    // The links are 13 person numbers of five digits each, 65 characters in the same order as the
    // relatives.
    std::string links_of(long n) const { return get(record_of(n).page2, page2::family_links); }
};

// Two persons on file, then a family: a husband, his wife, a potential member, a shut-in with an
// envelope, their child, and a grandfather who names a person on file as his son.
std::vector<NewPerson> family() {
    // The numbers at the line ends hold only when two persons are already on file, and the
    // relatives rely on them: a person put in between would turn later links to the wrong people.
    // Nobody here names a later person, so the same list can also be saved one by one.
    std::vector<NewPerson> batch;
    batch.push_back(someone("ZIMMER", "JOHN", 'M', "455030000", "0007"));                    // 3
    batch.push_back(someone("ZIMMER", "MARY", 'F', "455030000", "0008", {3}));              // 4
    batch.push_back(someone("ADAMS", "PAT", 'F', "433010000"));                              // 5
    set(batch.back().record.page1, page1::status, "P");
    batch.push_back(someone("BAKER", "OLGA", 'F', "455011234", "0002"));                     // 6
    set(batch.back().record.page1, page1::shut_in, "Y");
    batch.push_back(someone("ZIMMER", "ANN", 'F', "455030000", "0000", {0, 3, 4}));         // 7
    batch.push_back(someone("MILLER", "OLD", 'M', "455010000", "0000", {0, 0, 0, 1}));      // 8
    return batch;
}

// JAMES has to come first: he gets number 1, which family() names as a son, and his envelope 0005
// is the one a refused batch tries to take.
void two_on_file(Church& c) {
    c.add(someone("MILLER", "JAMES", 'M', "455050000", "0005"));
    c.add(someone("ABBOTT", "KAY", 'F', "455010000"));
}

}  // namespace

TEST(BatchSave, LeavesTheFilesThatSavesOneAfterAnotherAndASortWouldLeave) {
    Church one_by_one;
    two_on_file(one_by_one);
    for (NewPerson& p : family()) one_by_one.add(std::move(p));
    // The three change flags are raised by hand, so that the sort does not depend on what the
    // single saves left in them.
    one_by_one.block.name_index_changed = one_by_one.block.zip_index_changed = one_by_one.block.envelope_index_changed = 1;
    index_sort::sort_indexes(one_by_one.dir.path(), one_by_one.block);
    // The journal is removed from both folders, so that the comparison is about the files the
    // saves leave and not about the record of how they were written.
    remove_journal(one_by_one.dir.path());

    Church together;
    two_on_file(together);
    const SavedPersons saved = together.add_all(family());
    remove_journal(together.dir.path());
    EXPECT_EQ(saved.first_person, 3);
    EXPECT_EQ(saved.count, 6);
    // Envelopes 0007, 0008 and 0002 count, while 0000 means none; with 0005 on file the block then
    // holds 4.
    EXPECT_EQ(saved.envelopes, 3);
    EXPECT_EQ(together.block.person_count, 8);
    EXPECT_EQ(together.block.envelope_count, 4);
    // The batch leaves this flag down and no sort is run on its folder, so its indexes must
    // already be in sorted order when the files are compared.
    EXPECT_EQ(together.block.zip_index_changed, 0);

    const FolderFiles expected = files_of(one_by_one.dir.path());
    const FolderFiles got = files_of(together.dir.path());
    // A file the batch did not make compares as empty text. The loop goes through the expected
    // names only, so an extra file shows up in the size check after it.
    for (const auto& [name, bytes] : expected) EXPECT_EQ(got.count(name) ? got.at(name) : "", bytes) << name;
    EXPECT_EQ(got.size(), expected.size());
    EXPECT_EQ(testing_support::consistency_faults(together.dir.path()), std::vector<std::string>{});
}

TEST(BatchSave, LinksARelativeWhoComesLaterInTheBatch) {
    Church c;
    // The child first, naming parents who come after him; the wife names her husband after her.
    c.add_all({someone("NGUYEN", "TAM", 'M', "455010000", "0000", {0, 2, 3}),
               someone("NGUYEN", "BAO", 'M', "455010000"),
               someone("NGUYEN", "LAN", 'F', "455010000", "0000", {2})});
    // TAM has no spouse, father 2 and mother 3. BAO named nobody, yet gets wife 3 and first child
    // 1 from what the others named; the zeros fill up the 65 characters.
    EXPECT_EQ(c.links_of(1), "00000" "00002" "00003" + std::string(50, '0'));
    EXPECT_EQ(c.links_of(2), "00003" "00000" "00000" "00001" + std::string(45, '0'));
    EXPECT_EQ(c.links_of(3), "00002" "00000" "00000" "00001" + std::string(45, '0'));
}

TEST(BatchSave, ARefusedBatchWritesNothing) {
    struct Case {
        const char* what;
        std::function<void(Church&, std::vector<NewPerson>&)> make;
    };
    // The first two cases spoil the batch: MARY takes the 0005 of JAMES, and OLD takes the 0007 of
    // JOHN. The others spoil the church: four below the slot limit is too little room for six
    // persons, and truncating leaves one name entry for two persons.
    const Case cases[] = {
        {"an envelope of a person on file", [](Church&, std::vector<NewPerson>& b) { set(b[1].record.page1, page1::envelope, "0005"); }},
        {"an envelope twice in the batch", [](Church&, std::vector<NewPerson>& b) { set(b[5].record.page1, page1::envelope, "0007"); }},
        {"past the slots of the formats", [](Church& c, std::vector<NewPerson>&) { c.block.counter_5 = max_person_slots - 4; }},
        {"a slot counter behind the files", [](Church& c, std::vector<NewPerson>&) { c.block.counter_5 = 2; }},
        {"a name index shorter than its count", [](Church& c, std::vector<NewPerson>&) { c.index.nam.truncate(1); }},
    };
    for (const Case& k : cases) {
        // A fresh church for each case keeps the damage of one from causing the refusal of the
        // next.
        Church c;
        two_on_file(c);
        std::vector<NewPerson> batch = family();
        k.make(c, batch);
        // The snapshot comes after make, because truncating the name index already changes a file.
        const FolderFiles before = files_of(c.dir.path());
        const CommonBlock block = c.block;
        EXPECT_THROW(c.add_all(std::move(batch)), SaveRefused) << k.what;
        EXPECT_EQ(files_of(c.dir.path()), before) << k.what;
        EXPECT_EQ(c.block.person_count, block.person_count) << k.what;
    }
}
