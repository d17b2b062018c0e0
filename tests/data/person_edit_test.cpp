/*
 * Checks what saving an edited person, or deleting one, does to the data files, down to single
 * bytes. An edit test adds people to a store, loads one of them, changes fields and saves through
 * the fixture, which plans first and writes second, then compares the files with what they should
 * hold. Plan and save share the store's common block, whose counters and change flags some tests
 * set by hand. Loading has to come before the fields are changed, because the old address and old
 * envelope are captured at that moment.
 */
#include "data/person_edit.hpp"

#include <gtest/gtest.h>

#include "records/format_limits.hpp"
#include "records/mbf_single.hpp"
#include "records/text.hpp"
#include "support/person_store.hpp"

using namespace shared;
using testing_support::PersonStore;

namespace {

// GoogleTest builds a new fixture object for each test, so the store starts afresh and person
// numbers begin again at 1.
class Edit : public ::testing::Test {
protected:
    // Person n as inquiry/edit loads him.
    EditedPerson load(long n) {
        EditedPerson p;
        p.place = store.place_of(n);
        p.record = store.record_of(n);
        // The old values are taken while the record still matches the file, so they keep what
        // stood there once a test changes a field. Envelope "0012" becomes the number 12.
        p.old_address_block = address_block(p.record.page1, false);
        p.old_envelope = static_cast<long>(number_value(get(p.record.page1, page1::envelope)));
        // Blank names are 43 characters wide, 13 for the first name and 30 for the last, the same
        // layout name_relative writes.
        for (auto& entry : p.family_names) entry = std::string(43, ' ');
        return p;
    }
    // The plan describes the store as it stands, so nothing may alter the store between the two
    // calls. It is returned to let a test read the envelope refusal and the relatives found.
    // carry_address is the answer to whether the family moves along.
    EditPlan save(EditedPerson& p, bool carry_address = false) {
        const EditPlan plan = plan_edit_save(store.persons, store.index, store.block, p, false);
        save_edited_person(store.persons, store.visits, store.index, store.sys, store.block, p, plan, carry_address,
                           false);
        return plan;
    }
    // i is a relation number counted from 1, so the spouse (1) lands in element 0 and the first
    // child (4) in element 3. The name and its changed mark belong together and are set in one
    // place.
    static void name_relative(EditedPerson& p, int i, std::string_view first, std::string_view last) {
        p.family_names[static_cast<std::size_t>(i - 1)] = left_justified(first, 13) + left_justified(last, 30);
        p.family_changed[static_cast<std::size_t>(i - 1)] = true;
    }
    // Every index and counter file, to show that a save left them alone.
    std::string indexes_and_counters() const {
        // Each file's bytes follow its name, so a mismatch shows which file differs. MASFL.DAT is
        // left out because an edit is expected to rewrite it; a test that needs it appends it.
        std::string all;
        for (const char* f : {"MAS.NDX", "NAM.NDX", "ZIP.NDX", "ENV.NDX", "ENVNY.NDX", "SYSFL.DAT", "POTFL.DAT"})
            all += std::string(f) + ":" + store.bytes(f) + "|";
        return all;
    }
    // Adding people raises these flags as well, so a test that wants to see the effect of the edit
    // alone clears them after its last add.
    void clear_flags() {
        store.block.name_index_changed = store.block.zip_index_changed = store.block.envelope_index_changed = 0;
    }

    PersonStore store;
};

NewPerson with_envelope(NewPerson p, std::string_view envelope) {
    set(p.record.page1, page1::envelope, envelope);
    return p;
}

}  // namespace

TEST_F(Edit, ANicknameChangeRewritesBothRecordsAndTouchesNoIndex) {
    store.add("SMITH", "JOHN");
    store.add(with_envelope(PersonStore::person("JONES", "PAUL"), "0012"));
    clear_flags();
    const std::string before = indexes_and_counters();
    EditedPerson p = load(2);
    set(p.record.page2, page2::nickname, "PAULIE");
    save(p);
    EXPECT_EQ(indexes_and_counters(), before);
    EXPECT_EQ(store.block.name_index_changed + store.block.zip_index_changed + store.block.envelope_index_changed, 0);
    // Person n has page 1 in record 2n - 1 and page 2 in record 2n, so Paul, number 2, lies in
    // records 3 and 4.
    EXPECT_EQ(get(store.record("MASFL.DAT", 345, 4), page2::nickname), "PAULIE    ");
    EXPECT_EQ(store.record("MASFL.DAT", 345, 3), store.record_of(2).page1);
    // Byte 344 is the last of the page and has to stay blank after the rewrite.
    EXPECT_EQ(store.record("MASFL.DAT", 345, 3)[344], ' ');
    EXPECT_EQ(store.record("MASFL.DAT", 345, 1), store.record_of(1).page1);  // the other person as he was
}

TEST_F(Edit, ANewLastNameIsRekeyedInPlaceAndANewZipRewritesItsEntry) {
    store.add("SMITH", "JOHN", "A");  // 1
    store.add("JONES", "PAUL");       // 2
    store.add("TAYLOR", "ANN");       // 3
    clear_flags();
    // A name entry is a seven-character key and a two-byte person number, low byte first. The key
    // takes four letters of the last name, the first and third of the first name, and the middle
    // initial: SMITH, JOHN, A gives SMITJHA.
    ASSERT_EQ(store.record("NAM.NDX", 9, 2), std::string("SMITJHA\x01\0", 9));
    EditedPerson p = load(1);
    set(p.record.page1, page1::last_name, "SMYTHE");
    set(p.record.page1, page1::zip, "455020123");
    save(p);
    const std::string nam = store.bytes("NAM.NDX");
    // The length 27, three entries of 9 bytes, has to be given because the literals contain zero
    // bytes that would otherwise end the string.
    EXPECT_EQ(nam, std::string("JONEPU \x02\0" "SMYTJHA\x01\0" "TAYLAN \x03\0", 27));  // not moved
    EXPECT_EQ(store.block.name_index_changed, 1);
    const std::string zip = store.record("ZIP.NDX", 8, 1);
    // The nine digits 455020123 are split: 45502 goes into the four-byte float, 123 into the next
    // two bytes and the person number into the last two.
    EXPECT_EQ(mbf_single_value(zip.substr(0, 4)), 45502.0f);
    EXPECT_EQ(get_int16(zip, 4), 123);
    EXPECT_EQ(get_int16(zip, 6), 1);
    EXPECT_EQ(store.block.zip_index_changed, 1);
    EXPECT_EQ(store.block.envelope_index_changed, 0);
}

// Address, ZIP and phone reach a relative whose stored address equals the head's old one. Mary's
// does. Tom's does not, so his page 1 stays as it was, while his page 2 still gains the link back
// to his father.
TEST_F(Edit, AHeadsNewAddressFollowsToTheFamilyAtHisOldAddressOnly) {
    store.add("SMITH", "JOHN");                // 1 the head
    store.add("SMITH", "MARY", "", 'F');       // 2 his wife, same address
    NewPerson son = PersonStore::person("SMITH", "TOM");
    set(son.record.page1, page1::address_one, "9 COLLEGE ROAD");
    set(son.record.page1, page1::zip, "432100000");
    store.add(std::move(son));                 // 3 a grown son elsewhere
    EditedPerson head = load(1);
    name_relative(head, relation::spouse, "MARY", "SMITH");
    name_relative(head, relation::first_child, "TOM", "SMITH");
    set(head.record.page1, page1::address_one, "12 ELM STREET");
    set(head.record.page1, page1::zip, "455030000");
    set(head.record.page1, page1::home_phone, "9375550199");
    const std::string son_before = store.record_of(3).page1;
    const EditPlan plan = save(head, true);
    EXPECT_TRUE(plan.may_carry_address);
    EXPECT_EQ(plan.relatives[0], 2);
    EXPECT_EQ(plan.relatives[3], 3);

    const PersonRecord wife = store.record_of(2);
    EXPECT_EQ(get(wife.page1, page1::address_one), left_justified("12 ELM STREET", 25));
    EXPECT_EQ(get(wife.page1, page1::zip), "455030000");
    EXPECT_EQ(get(wife.page1, page1::home_phone), "9375550199");
    EXPECT_EQ(get(wife.page2, page2::family_links), "00001" + std::string(60, '0'));
    // The wife's ZIP entry has to follow her record: position 2 now reads 45503, while the son's
    // at position 3 keeps 43210.
    EXPECT_EQ(mbf_single_value(store.record("ZIP.NDX", 8, 2).substr(0, 4)), 45503.0f);
    EXPECT_EQ(store.record_of(3).page1, son_before);
    EXPECT_EQ(mbf_single_value(store.record("ZIP.NDX", 8, 3).substr(0, 4)), 43210.0f);
    // Thirteen links of five digits make 65 characters. Tom's second link, the father, holds 1;
    // the head's first and fourth hold 2 and 3.
    EXPECT_EQ(get(store.record_of(3).page2, page2::family_links), "0000000001" + std::string(55, '0'));
    EXPECT_EQ(get(store.record_of(1).page2, page2::family_links), "00002000000000000003" + std::string(45, '0'));
}

TEST_F(Edit, TheAddressStaysWhenTheAnswerIsNoOrThePersonIsNoHead) {
    store.add("SMITH", "JOHN");
    store.add("SMITH", "MARY", "", 'F');
    const std::string wife_before = store.record_of(2).page1;
    EditedPerson head = load(1);
    name_relative(head, relation::spouse, "MARY", "SMITH");
    set(head.record.page1, page1::address_one, "12 ELM STREET");
    // The address does change here, so it is the answer alone that keeps the wife's page as it
    // was.
    save(head, false);
    EXPECT_EQ(store.record_of(2).page1, wife_before);
    EditedPerson again = load(1);
    set(again.record.page1, page1::household, "S");
    set(again.record.page1, page1::city, "DAYTON");
    // The new city makes the address differ from the old one, which leaves household S as the
    // ground for refusing. This is a plan without a save.
    EXPECT_FALSE(plan_edit_save(store.persons, store.index, store.block, again, false).may_carry_address);
}

TEST_F(Edit, NewLinksSkipThePersonHimselfAndTakeTheFirstNamesakeOnly) {
    store.add("SMITH", "JOHN");              // 1
    store.add("SMITH", "JOHN");              // 2 a namesake
    store.add("SMITH", "ANN", "", 'F');      // 3 the mother
    EditedPerson p = load(1);
    name_relative(p, relation::spouse, "JOHN", "SMITH");  // himself first in the index: skipped
    save(p);
    // The link is mutual: person 1 names 2 as his spouse, and 2 receives the spouse link back.
    EXPECT_EQ(get(store.record_of(1).page2, page2::family_links), "00002" + std::string(60, '0'));
    EXPECT_EQ(get(store.record_of(2).page2, page2::family_links), "00001" + std::string(60, '0'));

    // A mother named twice by the same child holds one child link.
    EditedPerson child = load(2);
    name_relative(child, relation::mother, "ANN", "SMITH");
    save(child);
    // Loaded afresh, so the second save starts from a record that already holds mother link 3.
    EditedPerson again = load(2);
    name_relative(again, relation::mother, "ANN", "SMITH");
    save(again);
    // Fifteen zeros cover spouse, father and mother, so 00002 stands in the first child place. A
    // repeated link would show in the next five digits.
    EXPECT_EQ(get(store.record_of(3).page2, page2::family_links), "000000000000000" "00002" + std::string(45, '0'));
    // Nobody of that name: the link stays as it was.
    EditedPerson nobody = load(2);
    name_relative(nobody, relation::mother, "ZELDA", "SMITH");
    save(nobody);
    EXPECT_EQ(family_link(store.record_of(2).page2, relation::mother), 3);
}

TEST_F(Edit, EnvelopeChangesAndTheDuplicate) {
    store.add(with_envelope(PersonStore::person("SMITH", "JOHN"), "0012"));
    store.add(with_envelope(PersonStore::person("JONES", "PAUL"), "0020"));
    store.add("TAYLOR", "ANN");
    const std::string env_before = store.bytes("ENV.NDX");
    EditedPerson p = load(1);
    set(p.record.page1, page1::envelope, "0020");
    // Envelope 20 already belongs to person 2. The refusal leaves the old number in the record
    // too, so record and index still agree on 12.
    const EditPlan plan = save(p);
    EXPECT_EQ(plan.envelope_refusal, EnvelopeRefusal::duplicate);
    EXPECT_EQ(get(store.record_of(1).page1, page1::envelope), "0012");
    EXPECT_EQ(store.bytes("ENV.NDX"), env_before);

    // Adding an envelope to a person who had none: a new entry, the count in SYSFL.DAT at once.
    EditedPerson ann = load(3);
    set(ann.record.page1, page1::envelope, "0031");
    EXPECT_EQ(save(ann).envelope_refusal, EnvelopeRefusal::none);
    ASSERT_EQ(store.bytes("ENV.NDX").size(), 3 * 49u);
    // 0x1f is envelope 31, followed by person 3 and a zero at offset 4, where contributions would
    // be marked.
    EXPECT_EQ(store.record("ENV.NDX", 49, 3).substr(0, 6), std::string("\x1f\0\x03\0\0\0", 6));
    EXPECT_EQ(store.record("SYSFL.DAT", 6, 4), "     3");
    EXPECT_EQ(get(store.record_of(3).page1, page1::envelope), "0031");
    // Changing it rewrites the entry holding the old number in both files.
    EditedPerson change = load(3);
    set(change.record.page1, page1::envelope, "0032");
    save(change);
    EXPECT_EQ(get_int16(store.record("ENV.NDX", 49, 3), 0), 32);
    EXPECT_EQ(get_int16(store.record("ENVNY.NDX", 49, 3), 0), 32);
    EXPECT_EQ(store.block.envelope_count, 3);
}

TEST_F(Edit, DeletingTakesTheEnvelopeAwayUnlessContributionsWereEntered) {
    store.add(with_envelope(PersonStore::person("SMITH", "JOHN"), "0123"));
    store.add(with_envelope(PersonStore::person("JONES", "PAUL"), "0124"));
    // The value 1 at offset 4 of an envelope entry marks contributions as entered; it is planted
    // straight into person 2's entry.
    std::string marked = store.index.env.read(2);
    set_int16(marked, 4, 1);
    store.index.env.write(2, marked);
    const std::string masfl_before = store.bytes("MASFL.DAT");

    EXPECT_EQ(delete_person(store.index, store.block, 1, 123), EnvelopeRefusal::none);
    // The entry keeps its place but holds 10000, one more than the four-digit envelope field can
    // express, so no envelope on a record can equal it.
    EXPECT_EQ(get_int16(store.record("ENV.NDX", 49, 1), 0), 10000);
    EXPECT_EQ(get_int16(store.record("ENVNY.NDX", 49, 1), 0), 10000);
    // Zeroing the person number in the index is what takes him off file. Both his pages remain in
    // MASFL.DAT, as the comparison at the end shows.
    EXPECT_EQ(get_int16(store.record("MAS.NDX", 9, 1), 0), 0);
    EXPECT_EQ(get_int16(store.record("MAS.NDX", 9, 1), 2), 1);  // the rest of the entry stays
    EXPECT_FALSE(locate_person(store.index.mas, store.block.person_count, 1));

    const std::string env_before = store.bytes("ENV.NDX");
    EXPECT_EQ(delete_person(store.index, store.block, 2, 124), EnvelopeRefusal::contributions_entered);
    EXPECT_TRUE(locate_person(store.index.mas, store.block.person_count, 2));
    EXPECT_EQ(store.bytes("ENV.NDX"), env_before);
    EXPECT_EQ(store.bytes("MASFL.DAT"), masfl_before);
}

TEST_F(Edit, StatusPAndShutInGetNewRecordsAtTheCounters) {
    store.add("SMITH", "JOHN");
    // The counters hold the next record to give out, so this save uses POTFL.DAT record 4 and
    // SVIS.DAT record 2 and moves them on to 5 and 3.
    store.block.counter_6 = 4;
    store.block.counter_7 = 2;
    EditedPerson p = load(1);
    set(p.record.page1, page1::status, "P");
    set(p.record.page1, page1::shut_in, "Y");
    p.potential = new_potential_record(1);
    set(p.potential, potential::church_name, "FIRST CHURCH");
    save(p);
    EXPECT_EQ(store.record("POTFL.DAT", 180, 4).substr(0, 17), "00001FIRST CHURCH");
    EXPECT_EQ(store.record("SVIS.DAT", 103, 2), "0000101" + std::string(96, '0'));
    const std::string mas = store.record("MAS.NDX", 9, 1);
    // Offsets 4 and 6 of the person's entry tie him to those two records, so a later save can find
    // them again.
    EXPECT_EQ(get_int16(mas, 4), 4);
    EXPECT_EQ(get_int16(mas, 6), 2);
    EXPECT_EQ(store.record("SYSFL.DAT", 6, 6), "     5");
    EXPECT_EQ(store.record("SYSFL.DAT", 6, 7), "     3");
    // Saved again, the same records are rewritten and no new ones given out.
    EditedPerson again = load(1);
    // load does not fill potential, so the record is carried over from the first edit.
    again.potential = p.potential;
    set(again.potential, potential::church_city, "DAYTON");
    save(again);
    EXPECT_EQ(store.block.counter_6, 5);
    // Still four records of 180 bytes: a new one given out at counter 5 would have made the file
    // longer.
    EXPECT_EQ(store.bytes("POTFL.DAT").size(), 4 * 180u);
    EXPECT_EQ(get(store.record("POTFL.DAT", 180, 4), potential::church_city), left_justified("DAYTON", 15));
}

TEST_F(Edit, ANewRecordThatWouldOverwriteAnotherPersonIsRefusedBeforeAnyWrite) {
    NewPerson pot = PersonStore::person("JONES", "PAUL");
    set(pot.record.page1, page1::status, "P");
    store.add("SMITH", "JOHN");
    store.add(std::move(pot));  // POTFL.DAT record 1
    store.block.counter_6 = 1;  // out of step with the file
    // MASFL.DAT is compared too because the new nickname would change it: a refusal that came
    // after the first page was written would show here.
    const std::string before = indexes_and_counters() + store.bytes("MASFL.DAT");
    EditedPerson p = load(1);
    set(p.record.page1, page1::status, "P");
    set(p.record.page2, page2::nickname, "JACK");
    EXPECT_THROW(save(p), SaveRefused);
    EXPECT_EQ(indexes_and_counters() + store.bytes("MASFL.DAT"), before);
}
