/*
 * Checks how new persons are written to the data files and read back, from an empty folder to
 * damaged files. A save takes its record numbers from the common block's counters, writes the
 * person's records and index entries, links relatives in both directions and moves the counters
 * on, so tests steer it by setting those counters. Finding someone takes two steps: MAS.NDX gives
 * the place, and the place leads to two pages in MASFL.DAT. Later tests put counters or files out
 * of order to show that a save refuses before writing and that readers still return.
 */
#include "data/person_files.hpp"

#include <gtest/gtest.h>

#include "records/format_limits.hpp"
#include "records/text.hpp"
#include "support/harness.hpp"

using namespace shared;
using testing_support::read_file_bytes;
using testing_support::TempFolder;
using testing_support::write_file_bytes;

namespace {

class Persons : public ::testing::Test {
protected:
    // Counters 5, 6 and 7 hold the next slot, potential record and shut-in record to give out.
    // Numbering starts at 1, so an empty system starts there and not at 0.
    Persons() {
        block.counter_5 = block.counter_6 = block.counter_7 = block.counter_8 = 1;
    }

    NewPerson person(std::string_view last, std::string_view first, std::string_view middle, char sex) {
        NewPerson p;
        p.record = new_person_record();
        set(p.record.page1, page1::status, "A");
        set(p.record.page1, page1::last_name, last);
        set(p.record.page1, page1::first_name, first);
        set(p.record.page1, page1::middle_initial, middle);
        set(p.record.page1, page1::zip, "455010000");
        set(p.record.page2, page2::sex, std::string(1, sex));
        return p;
    }
    // The person is moved on into the save, so a variable handed over with std::move should not be
    // used again by the test.
    SavedPerson save(NewPerson p, SaveSync sync = SaveSync::journaled) {
        return save_new_person(persons, visits, index, sys, block, std::move(p), sync);
    }
    PersonRecord record_of(long n) {
        const auto place = locate_person(index.mas, block.person_count, n);
        // The number is added to the failure text so that a failed lookup says which person was
        // missing.
        EXPECT_TRUE(place) << n;
        return *read_person(persons.masfl, *place);
    }
    std::string bytes(const char* name) const { return read_file_bytes(dir.path() / name); }

    // The order of these members matters. They are built from the top down, so the folder exists
    // before files are opened in it, and destroyed in reverse, so the files go before the folder
    // does.
    TempFolder dir;
    PersonFiles persons = open_person_files(dir.path());
    VisitFiles visits = open_visit_files(dir.path());
    IndexFiles index = open_index_files(dir.path());
    SystemFile sys = open_system_file(dir.path());
    CommonBlock block;
};

}  // namespace

TEST_F(Persons, TheFirstPersonOfAnEmptySystem) {
    NewPerson p = person("SMITH", "JAMES", "A", 'M');
    set(p.record.page1, page1::envelope, "0012");
    const SavedPerson saved = save(std::move(p));
    EXPECT_EQ(saved.person, 1);
    EXPECT_EQ(saved.name_position, 1);
    EXPECT_FALSE(saved.envelope_refused);

    const std::string masfl = bytes("MASFL.DAT");
    // Two pages of 345 bytes, each beginning with the five-digit person number.
    ASSERT_EQ(masfl.size(), 690u);
    EXPECT_EQ(masfl.substr(0, 5), "00001");
    EXPECT_EQ(masfl.substr(345, 5), "00001");
    // The last "1" is a literal of its own because \0 followed directly by 1 would be read as one
    // octal escape. The nine bytes are person 1, page 1 in record 1, no potential record, no
    // shut-in record and a closing character.
    EXPECT_EQ(bytes("MAS.NDX"), std::string("\x01\0\x01\0\0\0\0\0" "1", 9));
    EXPECT_EQ(bytes("NAM.NDX"), std::string("SMITJMA\x01\0", 9));
    EXPECT_EQ(bytes("ZIP.NDX").size(), 8u);
    EXPECT_EQ(bytes("MVIS.DAT"), "00001" + std::string(96, '0'));
    EXPECT_EQ(bytes("ENV.NDX").substr(0, 6), std::string("\x0c\0\x01\0\0\0", 6));
    EXPECT_TRUE(bytes("POTFL.DAT").empty());
    EXPECT_TRUE(bytes("SVIS.DAT").empty());
    // System records are six characters wide, so offset 12 is where record 3 starts. In order:
    // person count 1, envelope count 1, next slot 2, next potential record 1, next shut-in record
    // 1.
    EXPECT_EQ(bytes("SYSFL.DAT").substr(12, 30), "     1     1     2     1     1");
    EXPECT_EQ(block.person_count, 1);
    EXPECT_EQ(block.counter_5, 2);
    EXPECT_EQ(block.envelope_count, 1);
    EXPECT_EQ(block.zip_index_changed, 1);
    EXPECT_EQ(block.envelope_index_changed, 1);
}

TEST_F(Persons, PotentialMembersAndShutInsGetTheirRecords) {
    save(person("ONE", "A", "", 'M'));
    NewPerson p = person("TWO", "B", "", 'F');
    set(p.record.page1, page1::status, "P");
    set(p.record.page1, page1::shut_in, "Y");
    // Made with number 0 because the person has none before the save, which fills it in: the file
    // shows 00002 before the church name.
    p.potential_record = new_potential_record(0);
    set(p.potential_record, potential::church_name, "COMMUNITY CHAPEL");
    const SavedPerson saved = save(std::move(p));
    EXPECT_EQ(saved.place.potential_record, 1);
    EXPECT_EQ(saved.place.shut_in_record, 1);
    EXPECT_EQ(bytes("POTFL.DAT").substr(0, 21), "00002COMMUNITY CHAPEL");
    EXPECT_EQ(bytes("SVIS.DAT"), "00002  " + std::string(96, '0'));
    // Skipping 9 bytes passes person 1's entry. Person 2 has page 1 in record 3, and both extra
    // records are number 1 because the first person took neither.
    EXPECT_EQ(bytes("MAS.NDX").substr(9), std::string("\x02\0\x03\0\x01\0\x01\0" "1", 9));
    EXPECT_EQ(block.counter_6, 2);
    EXPECT_EQ(block.counter_7, 2);
}

TEST_F(Persons, ADuplicateEnvelopeIsNotStored) {
    NewPerson first = person("ONE", "A", "", 'M');
    set(first.record.page1, page1::envelope, "0012");
    save(std::move(first));
    NewPerson second = person("TWO", "B", "", 'M');
    set(second.record.page1, page1::envelope, "0012");
    const SavedPerson saved = save(std::move(second));
    EXPECT_TRUE(saved.envelope_refused);
    // The person is saved all the same. Her envelope is replaced by 0000, and neither the count
    // nor the index grows.
    EXPECT_EQ(get(record_of(2).page1, page1::envelope), "0000");
    EXPECT_EQ(block.envelope_count, 1);
    EXPECT_EQ(bytes("ENV.NDX").size(), 49u);
}

TEST_F(Persons, AFamilyIsLinkedBothWays) {
    save(person("SMITH", "JOHN", "Q", 'M'));                 // 1
    save(person("SMITH", "JOHN", "R", 'M'));                 // 2: another John Smith
    NewPerson wife = person("SMITH", "MARY", "", 'F');
    set(wife.record.page2, page2::work_phone, "9375551212");
    // Two people are called John Smith, so the middle initial Q is what picks person 1.
    wife.relatives[relation::spouse - 1] = find_relative(index, persons.masfl, block.person_count, relation::spouse,
                                                         {"SMITH", "JOHN", "Q"});
    EXPECT_EQ(wife.relatives[0], 1);
    save(std::move(wife));                                   // 3
    NewPerson child = person("SMITH", "ANN", "", 'F');
    child.relatives[relation::father - 1] = 1;
    child.relatives[relation::mother - 1] = 3;
    save(std::move(child));                                  // 4
    NewPerson grandfather = person("SMITH", "OLD", "", 'M');
    grandfather.relatives[relation::first_child - 1] = 1;
    save(std::move(grandfather));                            // 5

    // Person 1 was saved without links, and all three came from others: wife 3 set the spouse,
    // grandfather 5 named him as a child and became his father because the sex is M, and child 4
    // took the first child place.
    EXPECT_EQ(get(record_of(1).page2, page2::family_links), "00003" "00005" "00000" "00004" + std::string(45, '0'));
    EXPECT_EQ(get(record_of(3).page2, page2::family_links), "00001" "00000" "00000" "00004" + std::string(45, '0'));
    // Her page 2 was written again when the child was linked to her, and the other fields on it
    // have to survive that.
    EXPECT_EQ(get(record_of(3).page2, page2::work_phone), "9375551212");
    EXPECT_EQ(get(record_of(4).page2, page2::family_links), "00000" "00001" "00003" + std::string(50, '0'));
    EXPECT_EQ(get(record_of(5).page2, page2::family_links), "00000" "00000" "00000" "00001" + std::string(45, '0'));
    EXPECT_EQ(get(record_of(2).page2, page2::family_links), std::string(65, '0'));

    // A different middle initial, or a last name that differs, finds nobody.
    EXPECT_EQ(find_relative(index, persons.masfl, block.person_count, relation::father, {"SMITH", "JOHN", "X"}), 0);
    // SMITHS, JOHN, Q yields the same index key as SMITH, JOHN, Q, since the key has room for four
    // letters of the last name. The full name in the record has to settle it.
    EXPECT_EQ(find_relative(index, persons.masfl, block.person_count, relation::father, {"SMITHS", "JOHN", "Q"}), 0);
    EXPECT_EQ(find_relative(index, persons.masfl, block.person_count, relation::father, {"SMITH", "JOHN", "R"}), 2);
}

TEST_F(Persons, ASaveAtTheFormatLimitIsRefusedAndWritesNothing) {
    block.person_count = 16383;
    // Slot 16385 would put page 1 in record 2 x 16385 - 1 = 32769, past 32767, the highest number
    // a signed 16-bit index field holds.
    block.counter_5 = 16385;
    EXPECT_THROW(save(person("LATE", "X", "", 'M')), FormatLimitReached);
    // Slot 16384 fits, with page 1 in record 32767, so the second refusal comes from counter 6.
    // 32768 is one too many, and status P is what makes the save need it.
    block.counter_5 = 16384;
    block.counter_6 = 32768;
    NewPerson p = person("LATE", "X", "", 'M');
    set(p.record.page1, page1::status, "P");
    EXPECT_THROW(save(std::move(p)), FormatLimitReached);
    // Both refusals come before the first write, so even the files that any new person would fill
    // stay empty.
    for (const char* name : {"MASFL.DAT", "MAS.NDX", "NAM.NDX", "ZIP.NDX", "MVIS.DAT", "POTFL.DAT", "SYSFL.DAT"})
        EXPECT_TRUE(bytes(name).empty()) << name;
    EXPECT_EQ(block.person_count, 16383);
}

TEST_F(Persons, ACounterOutOfStepNeverWritesOverAnotherPerson) {
    save(person("ONE", "A", "", 'M'));
    save(person("TWO", "B", "", 'M'));
    const std::string masfl = bytes("MASFL.DAT");
    block.counter_5 = 0;  // SYSFL.DAT record 5 damaged: reads as 0
    EXPECT_THROW(save(person("THREE", "C", "", 'M')), SaveRefused);
    // Slot 2 holds person 2's pages, which a save there would overwrite.
    block.counter_5 = 2;
    EXPECT_THROW(save(person("THREE", "C", "", 'M')), SaveRefused);
    EXPECT_EQ(bytes("MASFL.DAT"), masfl);
    EXPECT_EQ(block.person_count, 2);
    // The person count behind the files (record 3 damaged) with the slot counter right: person
    // 2's index entries are never taken over.
    const std::string indexes = bytes("MAS.NDX") + bytes("NAM.NDX") + bytes("ZIP.NDX");
    // With a count of 1 the newcomer would become number 2, whose index entries are in use,
    // although slot 3 itself is free.
    block.person_count = 1;
    block.counter_5 = 3;
    EXPECT_THROW(save(person("THREE", "C", "", 'M')), SaveRefused);
    EXPECT_EQ(bytes("MAS.NDX") + bytes("NAM.NDX") + bytes("ZIP.NDX"), indexes);
    block.person_count = 2;
    // A save of the same person cut short before the counters may be done again.
    block.counter_5 = 3;
    save(person("THREE", "C", "", 'M'));
    // Setting both back imitates a save that wrote its records but not its counters. The second
    // run arrives at number 3 and slot 3 again and is let through because the same person lies
    // there.
    block.person_count = 2;
    block.counter_5 = 3;
    EXPECT_EQ(save(person("THREE", "C", "", 'M')).person, 3);
}

TEST_F(Persons, ScanningReadsEveryPersonOnFileInNumberOrder) {
    for (int i = 0; i < 1200; ++i) save(person("P" + std::to_string(i), "X", "", 'M'), SaveSync::fresh_folder);
    // Leaves a gap in the middle, so the scan has to step over one entry and go on; 1200 less one
    // gives the 1199 expected below.
    mark_person_deleted(index.mas, 600);
    long seen = 0;
    long last = 0;
    for_each_person(index.mas, persons.masfl, block.person_count, [&](const PersonPlace& place, const PersonRecord& r) {
        EXPECT_GT(place.person, last);
        last = place.person;
        // Ties index to data: the page handed over must carry the number of the entry that led to
        // it.
        EXPECT_EQ(get(r.page1, page1::record_number), record_number_text(place.person));
        ++seen;
    });
    EXPECT_EQ(seen, 1199);
}

// Files written by other tools or damaged on disk: readers take them as blank, 0 or not on
// file, and never fail.
TEST_F(Persons, DamagedFilesAreReadWithoutFailing) {
    for (int i = 0; i < 3; ++i) save(person("P" + std::to_string(i), "X", "", 'M'));

    // A MAS.NDX entry that points past the end of MASFL.DAT.
    write_master_entry(index.mas, 1, {1, 101, 0, 0, '1'});
    // The lookup goes by MAS.NDX and still succeeds. Three persons fill records 1 to 6 of
    // MASFL.DAT, so it is the read at record 101 that comes back empty.
    const auto place = locate_person(index.mas, 3, 1);
    ASSERT_TRUE(place);
    EXPECT_FALSE(read_person(persons.masfl, *place));
    PersonReader reader(persons.masfl);
    EXPECT_FALSE(reader.read(*place));

    // A record of garbage bytes (person 2's page 1), and a file cut short in person 3's page 2.
    std::string masfl = bytes("MASFL.DAT");
    // Person 2's page 1 is record 3, which starts at 2 x 345 = 690. As 37 is odd, the first 256
    // steps give each byte value once, so zeros, control characters and high bytes are all among
    // the 345.
    for (std::size_t i = 0; i < 345; ++i) masfl[690 + i] = static_cast<char>((i * 37 + 11) % 256);
    masfl.resize(5 * 345 + 100);
    write_file_bytes(dir.path() / "MASFL.DAT", masfl);
    const auto garbled = read_person(persons.masfl, *locate_person(index.mas, 3, 2));
    // The results of the next two calls are thrown away; what counts is that they return at all on
    // such bytes.
    ASSERT_TRUE(garbled);
    (void)name_key_of(garbled->page1);
    (void)zip_entry_of(get(garbled->page1, page1::zip), 2);
    const auto cut = read_person(persons.masfl, *locate_person(index.mas, 3, 3));
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->page2.size(), 345u);
    EXPECT_EQ(cut->page2.substr(100), std::string(245, ' '));  // past the short end: blank

    // A link to a person number above person_count is not on file.
    PersonRecord three = *cut;
    // Changes the copy in memory, not the file. The lookup is bounded by the person count, which
    // is 3 here.
    set_family_link(three.page2, relation::spouse, 999);
    EXPECT_FALSE(locate_person(index.mas, block.person_count, family_link(three.page2, relation::spouse)));

    // A counter that is not a number reads as 0, and nobody is on file then.
    sys.write_left(sysrec::person_count, "ABC");
    EXPECT_EQ(sys.read_number(sysrec::person_count), 0);
    EXPECT_FALSE(locate_person(index.mas, sys.read_number(sysrec::person_count), 1));
    EXPECT_TRUE(read_name_index(index.nam, 0).empty());

    // Index files shorter than their counts read the missing entries as zeros.
    write_file_bytes(dir.path() / "NAM.NDX", "SMITJ");
    // Five bytes remain of a nine-byte entry. They cannot equal the whole key, yet they satisfy
    // the search below, where the empty first name and initial leave the rest open.
    EXPECT_FALSE(find_name(index.nam, 3, "SMITJMA"));
    EXPECT_EQ(read_name_index(index.nam, 3).size(), 3u);
    const auto hits = search_names(index.nam, 3, {"SMITH", "", ""});
    ASSERT_EQ(hits.size(), 1u);  // the cut entry still fits the key, but holds no person on file
    EXPECT_FALSE(locate_person(index.mas, 3, hits[0].person));
    EXPECT_EQ(read_envelope_index(index.env, 5).size(), 5u);
    // Eight bytes make one ZIP entry, so the second of the two asked for lies past the end of the
    // file.
    write_file_bytes(dir.path() / "ZIP.NDX", std::string(8, '\xff'));
    EXPECT_EQ(read_zip_index(index.zip, 2).size(), 2u);
}
