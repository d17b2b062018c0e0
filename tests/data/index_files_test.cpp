/*
 * Checks the index files that lead to a person: names, the master index, ZIP codes and envelopes.
 * Entries are numbered from 1 and are read only up to a count that comes from the caller or from
 * the shared CommonBlock, so that count has to agree with the file. Changes made in place or at
 * the end raise a flag in the block, because they can leave an index out of order, whereas
 * insert_name puts a key where it belongs. The tests look at results both through the read
 * functions and as raw bytes, which fixes the layout of the entries.
 */
#include "data/index_files.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "records/mbf_single.hpp"
#include "support/harness.hpp"

using namespace shared;
using testing_support::TempFolder;

namespace {

// Gives each test its own folder, open index files and a new block, so nothing carries over from
// one test to another.
class Indexes : public ::testing::Test {
protected:
    // Writes the keys as entries 1.. with person numbers 1.. and sets the count.
    void fill_names(const std::vector<std::string>& keys) {
        for (std::size_t i = 0; i < keys.size(); ++i)
            index.nam.write(static_cast<long>(i) + 1, name_entry_record({keys[i], static_cast<long>(i) + 1}));
        // The count alone decides how much of the index is in use: filling again with fewer keys
        // leaves the old entries in the file behind it.
        block.person_count = static_cast<long>(keys.size());
    }
    // Reads up to block.person_count, so a test that calls insert_name directly has to set the
    // count before it asks for the keys.
    std::vector<std::string> keys() const {
        std::vector<std::string> out;
        for (const auto& e : read_name_index(index.nam, block.person_count)) out.push_back(e.key);
        return out;
    }
    std::string bytes(const char* name) const { return testing_support::read_file_bytes(dir.path() / name); }

    // The folder is declared before the index files because members are built in this order and
    // the files are opened inside it. They are also destroyed first, while the folder is still
    // there.
    TempFolder dir;
    IndexFiles index = open_index_files(dir.path());
    CommonBlock block;
};

}  // namespace

// The key is four letters of the last name, the first and third letter of the first name and the
// middle initial, with blanks for what is lacking. JAMES gives JM and JACK gives JC, while AL has
// no third letter and gives A and a blank.
TEST(NameKey, IsBuiltFromTheNameParts) {
    EXPECT_EQ(make_name_key("SMITH", "JAMES", "A"), "SMITJMA");
    EXPECT_EQ(make_name_key("SMITH", "JACK", ""), "SMITJC ");
    EXPECT_EQ(make_name_key("LI", "AL", ""), "LI  A  ");
    EXPECT_EQ(make_name_key("", "", ""), "       ");
    // On page 1 the last name starts at 13, the first name at 43 and the middle initial at 55,
    // each field directly behind the one before.
    std::string page1(345, ' ');
    set(page1, Field{13, 30}, "SMYTHE");
    set(page1, Field{43, 12}, "JO");
    set(page1, Field{55, 1}, "Q");
    EXPECT_EQ(name_key_of(page1), "SMYTJ Q");
}

// The second argument is the count with the new entry included, and the answer is the position it
// got. SMITJC sorts first because C comes before M in the sixth place, so SMITJMA moves to entry
// 2. An entry is the seven-character key and the person number in two bytes, low byte first.
TEST_F(Indexes, InsertNameFollowsTheExamples) {
    block.person_count = 1;
    EXPECT_EQ(insert_name(index.nam, 1, "SMITJMA", 1), 1);
    block.person_count = 2;
    EXPECT_EQ(insert_name(index.nam, 2, "SMITJC ", 2), 1);  // sorts before SMITJMA
    EXPECT_EQ(bytes("NAM.NDX"), std::string("SMITJC ") + '\x02' + '\0' + "SMITJMA" + '\x01' + '\0');
}

// A key equal to the last entry is appended and one equal to the first goes in front, so equal
// keys are not kept in order of person number. The persons end up as 5, 1, 2, 3, 4.
TEST_F(Indexes, EqualKeysGoAfterTheLastAndBeforeTheFirst) {
    fill_names({"BBBBBBB", "CCCCCCC", "DDDDDDD"});
    EXPECT_EQ(insert_name(index.nam, 4, "DDDDDDD", 4), 4);
    EXPECT_EQ(insert_name(index.nam, 5, "BBBBBBB", 5), 1);
    const auto entries = read_name_index(index.nam, 5);
    EXPECT_EQ(entries[0].person, 5);
    EXPECT_EQ(entries[1].person, 1);
    EXPECT_EQ(entries[4].person, 4);
}

TEST_F(Indexes, InsertNameKeepsTheIndexAscendingAndMovesTheTailWhole) {
    std::vector<std::string> inserted;
    const std::string letters = "QWERTYUIOPASDFGHJKLZXCVBNM";
    for (long n = 1; n <= 200; ++n) {
        std::string key(7, ' ');
        // The letters depend on n modulo 26 alone, so 200 insertions bring at most 26 different
        // keys and many of them meet equal ones.
        for (int j = 0; j < 3; ++j) key[static_cast<std::size_t>(j)] = letters[static_cast<std::size_t>((n * 7 + j * 13 + n * n) % 26)];
        inserted.push_back(key);
        insert_name(index.nam, n, key, n);
    }
    block.person_count = 200;
    std::sort(inserted.begin(), inserted.end());
    // Comparing with the sorted list of what went in shows order and completeness together: a key
    // lost or doubled while the tail moves would differ.
    EXPECT_EQ(keys(), inserted);
    EXPECT_EQ(index.nam.record_count(), 200);
}

TEST_F(Indexes, InsertIntoAnIndexOutOfOrderStillEnds) {
    fill_names({"AAAAAAA", "ZZZZZZZ", "BBBBBBB", "YYYYYYY", "CCCCCCC", "ZZZZZZZ"});
    // In an index out of order no position is the right one, so only a range is asked for: M sorts
    // after the first entry and before the last, which leaves 2 to 6.
    const long p = insert_name(index.nam, 7, "MMMMMMM", 7);
    EXPECT_GE(p, 2);
    EXPECT_LE(p, 6);
}

TEST_F(Indexes, FindNameAnswersTheFirstOfEqualKeys) {
    std::vector<std::string> k;
    for (char c = 'A'; c <= 'F'; ++c) k.push_back(std::string(7, c));  // 1 to 6
    for (int i = 0; i < 3; ++i) k.push_back("SMITJMA");                 // 7, 8, 9
    for (char c = 'T'; c <= 'Z'; ++c) k.push_back(std::string(7, c));  // 10 to 16
    fill_names(k);
    EXPECT_EQ(find_name(index.nam, 16, "SMITJMA"), 7);
    // Whichever of the three the search meets first: counts that put the middle at 8 or 9.
    for (long count : {9L, 10L, 11L, 12L, 16L}) EXPECT_EQ(find_name(index.nam, count, "SMITJMA"), 7) << count;
    EXPECT_EQ(find_name(index.nam, 16, "AAAAAAA"), 1);
    EXPECT_EQ(find_name(index.nam, 16, "ZZZZZZZ"), 16);
    EXPECT_EQ(find_name(index.nam, 16, "CCCCCCC"), 3);
    // A key that is absent gives no value, whether it would fall between entries or before the
    // first, and so does an index with a count of 0.
    EXPECT_FALSE(find_name(index.nam, 16, "SMITH  "));
    EXPECT_FALSE(find_name(index.nam, 16, "0000000"));
    EXPECT_FALSE(find_name(index.nam, 0, "AAAAAAA"));
    const auto hits = entries_with_key(index.nam, 16, "SMITJMA");
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].position, 7);
    EXPECT_EQ(hits[2].person, 9);
}

TEST_F(Indexes, FindNameWhenTheLastEntriesHoldTheKey) {
    fill_names({"AAAAAAA", "BBBBBBB", "SMITJMA", "SMITJMA"});
    EXPECT_EQ(find_name(index.nam, 4, "SMITJMA"), 3);
    // Entries 3 and 4 of the first filling still hold SMITJMA in the file, but the count of 1
    // keeps the search away from them.
    fill_names({"SMITJMA"});
    EXPECT_EQ(find_name(index.nam, 1, "SMITJMA"), 1);
    EXPECT_FALSE(find_name(index.nam, 1, "SMITJC "));
}

TEST_F(Indexes, SearchNamesMatchesKeyPrefixes) {
    fill_names({make_name_key("SMALL", "ANN", ""), make_name_key("SMITH", "JOHN", "Q"),
                make_name_key("SMITHERS", "JANE", ""), make_name_key("SNOW", "JON", "")});
    const auto positions = [&](NameSearch s) {
        std::vector<long> out;
        for (const auto& h : search_names(index.nam, block.person_count, s)) out.push_back(h.position);
        return out;
    };
    EXPECT_EQ(positions({"SM", "", ""}), (std::vector<long>{1, 2, 3}));
    // The key holds four letters of the last name, so SMITH is searched as SMIT and would find a
    // SMITTY too. A hit is a candidate, which record_fits_search can then test against the full
    // names.
    EXPECT_EQ(positions({"SMITH", "J", ""}), (std::vector<long>{2, 3}));
    EXPECT_EQ(positions({"SMITH", "J", "Q"}), (std::vector<long>{2}));

    std::string smithers(345, ' ');
    set(smithers, Field{13, 30}, "SMITHERS");
    set(smithers, Field{43, 12}, "JANE");
    EXPECT_TRUE(record_fits_search(smithers, {"SMITH", "J", ""}));
    // Here the whole typed text must begin the name on the record: SMITHS does not begin SMITHERS,
    // and JO does not begin JANE.
    EXPECT_FALSE(record_fits_search(smithers, {"SMITHS", "J", ""}));
    EXPECT_FALSE(record_fits_search(smithers, {"SMITH", "JO", ""}));
    // Letter case does not matter, either way.
    EXPECT_TRUE(record_fits_search(smithers, {"Smith", "j", ""}));
    EXPECT_TRUE(key_fits_search(make_name_key("Smithers", "Jane", ""), {"SMITH", "J", ""}));
    // The key keeps J and N of JANE, so the second letter of the typed "ja" cannot be tested
    // against it.
    EXPECT_TRUE(key_fits_search(make_name_key("SMITHERS", "JANE", ""), {"smit", "ja", ""}));
}

TEST_F(Indexes, RekeyRewritesInPlaceAndSetsTheFlag) {
    fill_names({"AAAAAAA", "SMITJMA", "ZZZZZZZ"});
    // The entry is found by its person number and keeps its place whatever the new key is. That
    // can break the ascending order the name search relies on, hence the flag; a person without an
    // entry gives false.
    EXPECT_TRUE(rekey(index.nam, block, 2, make_name_key("SMYTHE", "JAMES", "A")));
    EXPECT_EQ(keys(), (std::vector<std::string>{"AAAAAAA", "SMYTJMA", "ZZZZZZZ"}));
    EXPECT_EQ(block.name_index_changed, 1);
    EXPECT_FALSE(rekey(index.nam, block, 9, "XXXXXXX"));
}

TEST_F(Indexes, LocatePersonRefusesWhatIsNotOnFile) {
    block.person_count = 6;
    write_master_entry(index.mas, 5, {5, 9, 0, 3, '1'});
    write_master_entry(index.mas, 6, {6, 11, 2, 0, '1'});
    // Entry 5 starts at 4 * 9 = 36. The length is given because of the zero bytes, and the final
    // "1" is a literal of its own because \01 would be read as one octal character.
    EXPECT_EQ(bytes("MAS.NDX").substr(36, 9), std::string("\x05\0\x09\0\0\0\x03\0" "1", 9));
    const auto five = locate_person(index.mas, 6, 5);
    ASSERT_TRUE(five);
    // Page 2 follows page 1 directly, so page-1 record 9 gives 10, and records 9 and 10 are the
    // fifth pair, slot 5.
    EXPECT_EQ(five->page2_record, 10);
    EXPECT_EQ(five->slot, 5);
    EXPECT_EQ(five->shut_in_record, 3);
    EXPECT_EQ(five->data_disk, '1');

    // Deleting clears the person number and nothing else, and it is that number, not a blank
    // entry, by which locate_person refuses the person.
    mark_person_deleted(index.mas, 5);
    EXPECT_EQ(get_int16(index.mas.read(5), 0), 0);
    EXPECT_EQ(get_int16(index.mas.read(5), 2), 9);  // the rest of the entry stays
    EXPECT_FALSE(locate_person(index.mas, 6, 5));
    EXPECT_FALSE(locate_person(index.mas, 6, 0));
    EXPECT_FALSE(locate_person(index.mas, 6, 7));   // above person_count
    // Entry 6 is in the file and intact, but a count of 5 puts it out of reach.
    EXPECT_FALSE(locate_person(index.mas, 5, 6));
    EXPECT_FALSE(locate_person(index.mas, 6, 3));   // never written
    index.mas.write(4, "\x04\0\xff\xff\0\0\0\0 ");  // a damaged page-1 record number
    EXPECT_FALSE(locate_person(index.mas, 6, 4));
}

TEST_F(Indexes, ZipEntriesHoldTheCodeInBinary) {
    block.person_count = 2;
    add_zip(index.zip, block, "455010000", 2);
    EXPECT_EQ(block.zip_index_changed, 1);
    const std::string entry = index.zip.read(2);
    // An entry is eight bytes: the five-digit code as a four-byte single in Microsoft binary
    // format, then the four-digit extension and the person number as two-byte integers. A blank
    // ZIP is stored as code 0.
    EXPECT_EQ(entry.substr(0, 4), mbf_single_bytes(45501.0f));
    EXPECT_EQ(entry.substr(4, 4), std::string("\0\0\x02\0", 4));
    EXPECT_EQ(zip_entry_of("         ", 1).code, 0);
    EXPECT_EQ(zip_entry_of("430781234", 1).extension, 1234);

    // The flag is put back to 0 so that the check at the end shows change_zip raising it, not the
    // add before.
    block.zip_index_changed = 0;
    EXPECT_TRUE(change_zip(index.zip, block, 2, "453871234"));
    const ZipEntry changed = read_zip_entry(index.zip.read(2));
    EXPECT_EQ(changed.code, 45387);
    EXPECT_EQ(changed.extension, 1234);
    EXPECT_EQ(changed.person, 2);
    EXPECT_EQ(block.zip_index_changed, 1);
}

TEST_F(Indexes, EnvelopesAreAddedToBothFiles) {
    block.envelope_count = 0;
    EXPECT_EQ(add_envelope(index, block, 12, 3), 1);
    EXPECT_EQ(block.envelope_count, 1);
    EXPECT_EQ(block.envelope_index_changed, 1);
    const std::string area = std::string(21, '0') + "A" + std::string(21, '0');
    // Both entries start with the number and the person. The third integer differs: 0 in ENV.NDX,
    // where it marks contributions, and the envelope number again in ENVNY.NDX, as the new year's
    // number. The 43 characters of the area follow.
    EXPECT_EQ(bytes("ENV.NDX"), std::string("\x0c\0\x03\0\0\0", 6) + area);
    EXPECT_EQ(bytes("ENVNY.NDX"), std::string("\x0c\0\x03\0\x0c\0", 6) + area);
    // An envelope is a duplicate only if another person holds it in an entry within the count.
    EXPECT_TRUE(is_duplicate_envelope(index.env, 1, 12, 4));
    EXPECT_FALSE(is_duplicate_envelope(index.env, 1, 12, 3));  // his own
    EXPECT_FALSE(is_duplicate_envelope(index.env, 1, 13, 4));
    EXPECT_FALSE(is_duplicate_envelope(index.env, 0, 12, 4));  // beyond the count
}

TEST_F(Indexes, ChangingAndTakingAwayAnEnvelope) {
    add_envelope(index, block, 12, 3);
    add_envelope(index, block, 20, 4);
    block.envelope_index_changed = 0;

    EXPECT_EQ(change_envelope(index, block, 3, 12, 15), EnvelopeRefusal::none);
    EXPECT_EQ(read_envelope_entry(index.env.read(1)).number, 15);
    const auto next_year = read_next_year_envelope_entry(index.envny.read(1));
    EXPECT_EQ(next_year.number, 15);
    EXPECT_EQ(next_year.new_year_number, 12);  // not changed by the programs
    EXPECT_EQ(block.envelope_index_changed, 1);

    // A new number of 0 takes the envelope away. The entry stays in both files with 10000 as its
    // number, so no other entry has to move.
    EXPECT_EQ(change_envelope(index, block, 3, 15, 0), EnvelopeRefusal::none);
    EXPECT_EQ(read_envelope_entry(index.env.read(1)).number, 10000);
    EXPECT_EQ(read_next_year_envelope_entry(index.envny.read(1)).number, 10000);
}

TEST_F(Indexes, BothEnvelopeRefusalsLeaveTheFilesAsTheyWere) {
    add_envelope(index, block, 12, 3);
    add_envelope(index, block, 20, 4);
    std::string marked = index.env.read(2);
    // A nonzero integer at offset 4 of the ENV.NDX entry blocks both a change of the number and
    // its removal.
    set_int16(marked, 4, 1);  // contributions entered for person 4
    index.env.write(2, marked);
    const std::string env_before = bytes("ENV.NDX");
    const std::string envny_before = bytes("ENVNY.NDX");

    EXPECT_EQ(change_envelope(index, block, 3, 12, 20), EnvelopeRefusal::duplicate);
    EXPECT_EQ(change_envelope(index, block, 4, 20, 21), EnvelopeRefusal::contributions_entered);
    EXPECT_EQ(change_envelope(index, block, 4, 20, 0), EnvelopeRefusal::contributions_entered);
    EXPECT_EQ(update_envelope(index, block, 5, 0, 12), EnvelopeRefusal::duplicate);
    // The refusals have to be decided before anything is written, because one number is held in
    // two files and a half-made change would leave them disagreeing.
    EXPECT_EQ(bytes("ENV.NDX"), env_before);
    EXPECT_EQ(bytes("ENVNY.NDX"), envny_before);
    EXPECT_EQ(refusal_text(EnvelopeRefusal::duplicate), "Duplicate entry");
    EXPECT_EQ(refusal_text(EnvelopeRefusal::contributions_entered), "Contributions entered (cannot delete)");
}

TEST_F(Indexes, TheEntryHoldingTheOldNumberIsTheOneChanged) {
    // Person 3 lost envelope 12 once (10000) and was given 30 later; sorted, the entry taken
    // away comes after the one in use.
    add_envelope(index, block, 30, 3);
    add_envelope(index, block, 10000, 3);
    EXPECT_EQ(update_envelope(index, block, 3, 30, 31), EnvelopeRefusal::none);
    EXPECT_EQ(read_envelope_entry(index.env.read(1)).number, 31);
    EXPECT_EQ(read_envelope_entry(index.env.read(2)).number, 10000);
    // Taken away, it stays taken away; the old entry without contributions is not his envelope.
    EXPECT_EQ(update_envelope(index, block, 3, 31, 0), EnvelopeRefusal::none);
    // Both entries of person 3 now hold 10000, and neither is used again: 32 goes into a new third
    // entry.
    EXPECT_EQ(update_envelope(index, block, 3, 0, 32), EnvelopeRefusal::none);
    EXPECT_EQ(read_envelope_entry(index.env.read(1)).number, 10000);
    EXPECT_EQ(read_envelope_entry(index.env.read(2)).number, 10000);
    EXPECT_EQ(read_envelope_entry(index.env.read(3)).number, 32);
    // No entry holds the old number: taking away is done, a change is an add.
    EXPECT_EQ(update_envelope(index, block, 9, 30, 0), EnvelopeRefusal::none);
    // Nothing to take away is not a refusal, and it must not add an entry either, so the count is
    // still 3.
    EXPECT_EQ(block.envelope_count, 3);
    EXPECT_EQ(update_envelope(index, block, 9, 30, 41), EnvelopeRefusal::none);
    EXPECT_EQ(block.envelope_count, 4);
    EXPECT_EQ(read_envelope_entry(index.env.read(4)).person, 9);
    // The 41 just given to person 9 is refused to person 5 when the check is asked on its own,
    // with the count passed in.
    EXPECT_EQ(check_envelope_update(index, block.envelope_count, 5, 0, 41), EnvelopeRefusal::duplicate);
    // A person without an envelope who gets one gets a new entry.
    EXPECT_EQ(update_envelope(index, block, 5, 0, 40), EnvelopeRefusal::none);
    EXPECT_EQ(block.envelope_count, 5);
    EXPECT_EQ(read_envelope_entry(index.env.read(5)).person, 5);
}
