// The sample church: every link symmetric, every index entry pointing at its person, the
// counters in SYSFL.DAT matching the files, and the same church from the same count.
#include "kirv_sample_church.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "data/attendance_files.hpp"
#include "data/code_tables.hpp"
#include "screen/edit_screen_texts.hpp"
#include "data/person_files.hpp"
#include "records/text.hpp"
#include "support/harness.hpp"

using namespace shared;
using testing_support::read_file_bytes;
using testing_support::TempFolder;

namespace {

// Used both as the number of persons to write and as the upper end of the loops over person
// numbers. The floors in the tests, such as more than 50 spouse links or more than 30 people per
// attendance code, are set for a church of this size, so a smaller one could miss them though
// written correctly.
constexpr long sample_size = 400;

// The church path and the summary are static because SetUpTestSuite runs before any fixture object
// exists, and gtest makes a new object for each test. Each test opens the files it needs itself
// through church(). A test that wrote to them would change what the tests after it see.
class SampleChurch : public ::testing::Test {
protected:
    // One church for the whole suite: its checks only read it.
    static void SetUpTestSuite() {
        folder_ = std::make_unique<TempFolder>();
        summary_ = tools::write_sample_church(folder_->path() / "church", sample_size);
    }
    // Ends the temporary folder with the suite; left alone, the static pointer would hold it until
    // the program exits.
    static void TearDownTestSuite() { folder_.reset(); }
    static std::filesystem::path church() { return folder_->path() / "church"; }

    static std::unique_ptr<TempFolder> folder_;
    static tools::SampleSummary summary_;
};
std::unique_ptr<TempFolder> SampleChurch::folder_;
tools::SampleSummary SampleChurch::summary_;

}  // namespace

TEST_F(SampleChurch, TheCountersMatchTheFiles) {
    SystemFile sys = open_system_file(church());
    const long persons = static_cast<long>(sys.read_number(sysrec::person_count));
    EXPECT_EQ(persons, sample_size);
    EXPECT_EQ(summary_.persons, sample_size);
    // The counter holds the next free slot, not the last one used: 401 for 400 persons. The
    // potential-member and shut-in visit counters below follow the same rule.
    EXPECT_EQ(sys.read_number(sysrec::next_person_slot), persons + 1);
    // Sizes are compared exactly, so a missing record, a spare one or a file header would show:
    // 400 persons make 276000 bytes here and 3600 in MAS.NDX.
    EXPECT_EQ(read_file_bytes(church() / "MASFL.DAT").size(), static_cast<std::size_t>(persons) * 690);
    EXPECT_EQ(read_file_bytes(church() / "MAS.NDX").size(), static_cast<std::size_t>(persons) * 9);
    EXPECT_EQ(read_file_bytes(church() / "NAM.NDX").size(), static_cast<std::size_t>(persons) * 9);
    EXPECT_EQ(read_file_bytes(church() / "ZIP.NDX").size(), static_cast<std::size_t>(persons) * 8);
    const long envelopes = static_cast<long>(sys.read_number(sysrec::envelope_count));
    EXPECT_EQ(envelopes, summary_.envelopes);
    EXPECT_GT(envelopes, 0);
    EXPECT_EQ(read_file_bytes(church() / "ENV.NDX").size(), static_cast<std::size_t>(envelopes) * 49);
    EXPECT_EQ(read_file_bytes(church() / "ENVNY.NDX").size(), static_cast<std::size_t>(envelopes) * 49);
    EXPECT_EQ(sys.read_number(sysrec::next_potential), summary_.potential_members + 1);
    EXPECT_EQ(sys.read_number(sysrec::next_shut_in_visit), summary_.shut_ins + 1);
    EXPECT_GT(summary_.potential_members, 0);
    EXPECT_GT(summary_.shut_ins, 0);
    EXPECT_EQ(sys.read_record(sysrec::installation_tag), "KIRV  ");
    EXPECT_EQ(sys.read_record(sysrec::master_password), "PASTOR");
    EXPECT_EQ(sys.read_record(sysrec::contribution_password), "GIVING");
    EXPECT_EQ(sys.read_record(sysrec::accounting_password), "LEDGER");
    // Worship dates of the few who come on Wednesdays too run on into the overflow file.
    const long next_worship = next_free_overflow(sys, 1);
    EXPECT_GT(next_worship, 1);
    // The next free record less one is the number of overflow records in use, each 253 bytes long.
    // The check before it makes sure that there is at least one.
    EXPECT_EQ(read_file_bytes(church() / "ATTWORO.DAT").size(), static_cast<std::size_t>(next_worship - 1) * 253);
}

TEST_F(SampleChurch, EveryIndexEntryPointsAtItsPerson) {
    const long persons = sample_size;
    IndexFiles index = open_index_files(church());
    PersonFiles files = open_person_files(church());
    std::map<long, PersonRecord> records;
    std::set<std::string> statuses;
    // Goes from the number through MAS.NDX to the record and back: the slot must equal the number,
    // and both pages must carry it, so a page taken from another person would show. The records
    // are kept for the name, zip and envelope checks below.
    for (long n = 1; n <= persons; ++n) {
        const auto place = locate_person(index.mas, persons, n);
        ASSERT_TRUE(place) << n;
        EXPECT_EQ(place->slot, n);
        const auto r = read_person(files.masfl, *place);
        ASSERT_TRUE(r) << n;
        EXPECT_EQ(get(r->page1, page1::record_number), record_number_text(n));
        EXPECT_EQ(get(r->page2, page2::record_number), record_number_text(n));
        statuses.insert(get(r->page1, page1::status));
        records[n] = *r;
        if (place->potential_record > 0) {
            EXPECT_EQ(get(r->page1, page1::status), "P");
            EXPECT_EQ(files.potfl.read(place->potential_record).substr(0, 5), record_number_text(n));
        }
        // Checked in both directions: a flag without a shut-in record fails, and so does a record
        // without the flag.
        EXPECT_EQ(place->shut_in_record > 0, get(r->page1, page1::shut_in) == "Y") << n;
    }
    // Comparing whole sets asks that each of these eight statuses occurs in the sample and that no
    // other one does.
    EXPECT_EQ(statuses, (std::set<std::string>{"A", "C", "H", "I", "M", "O", "P", "S"}));

    const auto names = read_name_index(index.nam, persons);
    std::set<long> named;
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(names[i].key, name_key_of(records[names[i].person].page1)) << i;
        if (i > 0) {
            // Equal neighbours are allowed, since two persons can share a name key.
            EXPECT_LE(names[i - 1].key, names[i].key);
        }
        named.insert(names[i].person);
    }
    // A person entered twice counts once in the set, so the full number is reached only if every
    // person has an entry.
    EXPECT_EQ(static_cast<long>(named.size()), persons);

    const auto zips = read_zip_index(index.zip, persons);
    std::set<long> zipped;
    for (std::size_t i = 0; i < zips.size(); ++i) {
        const ZipEntry want = zip_entry_of(get(records[zips[i].person].page1, page1::zip), zips[i].person);
        EXPECT_EQ(zips[i].code, want.code);
        EXPECT_EQ(zips[i].extension, want.extension);
        if (i > 0) {
            // Joins code and extension into one number, so that the order is by code first and by
            // extension within a code: 12345 and 678 give 123450678. This holds while extensions
            // stay below 10000.
            EXPECT_LE(zips[i - 1].code * 10000 + zips[i - 1].extension, zips[i].code * 10000 + zips[i].extension);
        }
        zipped.insert(zips[i].person);
    }
    EXPECT_EQ(static_cast<long>(zipped.size()), persons);

    const long envelopes = static_cast<long>(open_system_file(church()).read_number(sysrec::envelope_count));
    std::set<long> numbers;
    // Envelope records are counted from 1. Entry k of both indexes must name the same person and
    // the same number, and that person's own record must carry this number too.
    for (long k = 1; k <= envelopes; ++k) {
        const auto e = read_envelope_entry(index.env.read(k));
        const auto ny = read_next_year_envelope_entry(index.envny.read(k));
        EXPECT_EQ(number_value(get(records[e.person].page1, page1::envelope)), e.number) << k;
        EXPECT_EQ(ny.person, e.person);
        EXPECT_EQ(ny.new_year_number, e.number);
        EXPECT_TRUE(numbers.insert(e.number).second) << "envelope " << e.number << " twice";
        if (k > 1) {
            // Strictly ascending, unlike the names and zips: an envelope number belongs to one
            // person only.
            EXPECT_LT(read_envelope_entry(index.env.read(k - 1)).number, e.number);
        }
    }
    long with_envelope = 0;
    // The opposite direction: each comparison adds 0 or 1, so a person whose record has an
    // envelope number but who is missing from the index makes this count too high.
    for (const auto& [n, r] : records) with_envelope += number_value(get(r.page1, page1::envelope)) > 0;
    EXPECT_EQ(with_envelope, envelopes);
}

TEST_F(SampleChurch, EveryFamilyLinkIsSymmetric) {
    const long persons = sample_size;
    IndexFiles index = open_index_files(church());
    PersonFiles files = open_person_files(church());
    std::map<long, PersonRecord> r;
    // All records are loaded before any link is followed, because a link can lead to a higher
    // person number as well as to a lower one.
    for (long n = 1; n <= persons; ++n) r[n] = *read_person(files.masfl, *locate_person(index.mas, persons, n));
    const auto link = [&](long n, int i) { return family_link(r[n].page2, i); };
    // A parent may hold the child in any of the child slots, so all of them are searched.
    const auto has_child = [&](long parent, long child) {
        for (int c = relation::first_child; c <= relation::last_child; ++c)
            if (link(parent, c) == child) return true;
        return false;
    };
    long spouses = 0, children = 0;
    for (long a = 1; a <= persons; ++a) {
        if (const long b = link(a, relation::spouse); b) {
            // Must come before link(b, ...): the lookup r[n] would add an empty record for a
            // number that is not on file.
            ASSERT_TRUE(r.count(b)) << a;
            EXPECT_EQ(link(b, relation::spouse), a) << a;
            ++spouses;
        }
        // From child to parent: the person named as father or mother must list this child and have
        // the matching sex.
        for (int i : {relation::father, relation::mother}) {
            if (const long b = link(a, i); b) {
                ASSERT_TRUE(r.count(b)) << a;
                EXPECT_TRUE(has_child(b, a)) << a << " " << b;
                EXPECT_EQ(get(r[b].page2, page2::sex), i == relation::father ? "M" : "F");
            }
        }
        for (int c = relation::first_child; c <= relation::last_child; ++c) {
            if (const long b = link(a, c); b) {
                ASSERT_TRUE(r.count(b)) << a;
                // From parent to child: the parent's sex decides which link of the child must lead
                // back, father for M and mother otherwise.
                EXPECT_EQ(link(b, get(r[a].page2, page2::sex) == "M" ? relation::father : relation::mother), a);
                ++children;
            }
        }
    }
    // Each couple is counted from both sides, so more than 50 links means at least 26 couples.
    // Children are counted per parent link, so a child listed by both parents counts twice.
    EXPECT_GT(spouses, 50);
    EXPECT_GT(children, 50);
}

TEST_F(SampleChurch, CodeTablesVisitsAndAttendanceAreFilled) {
    CodeFile codes = open_code_file(church());
    EXPECT_TRUE(codes.is_tagged());
    const std::string counts = codes.read_counts();
    for (char letter : code_table_letters) {
        const CodeTable t = codes.read_table(letter);
        EXPECT_GT(t.count, 2) << letter;
        // The number of entries is kept in two places, the counts record and the table itself, and
        // they must agree for each letter.
        EXPECT_EQ(table_count(counts, letter), t.count) << letter;
    }
    EXPECT_EQ(codes.read_table('G').slots[0], " 1CHOIR        12");

    IndexFiles index = open_index_files(church());
    VisitFiles visits = open_visit_files(church());
    long member_visits = 0, shut_in_visits = 0;
    for (long n = 1; n <= sample_size; ++n) {
        const auto place = *locate_person(index.mas, sample_size, n);
        EXPECT_EQ(visits.mvis.read(place.slot).substr(0, 5), record_number_text(n));
        // The last argument asks for the shut-in visits as well, and is true only for a person who
        // has a shut-in record.
        const PersonVisits v = read_visits(visits, place, place.shut_in_record > 0);
        member_visits += static_cast<long>(visit_list(v.member_visits).size());
        if (v.shut_in) {
            shut_in_visits += static_cast<long>(visit_list(v.shut_in_visits).size());
            EXPECT_GE(number_value(v.kind), 1);
        }
    }
    EXPECT_GT(member_visits, 20);
    EXPECT_GT(shut_in_visits, 0);

    EXPECT_EQ(read_file_bytes(church() / "ATTDEFN.DAT").substr(0, 19), "Worship        Wwor");
    for (const char* code : {"wor", "com", "chr"}) {
        const AttendanceFiles files = open_attendance_files(church(), "", code);
        long people = 0;
        // Counts people, not dates: someone with any date under this code adds 1, however many
        // there are. Slots serve as person numbers here, since the sample gives person n slot n.
        for (long s = 1; s <= sample_size; ++s) people += !read_dates(files, s).empty();
        EXPECT_GT(people, 30) << code;
    }
}

TEST_F(SampleChurch, TheInstallationWritesTheScreenTextsOfInquiryEdit) {
    std::string expected;
    // Every line ends in CR LF, the last one included.
    for (const std::string& line : shared::built_in_edit_screen_texts()) expected += line + "\r\n";
    EXPECT_EQ(read_file_bytes(church() / "lscreen.dat"), expected);
}

// Two separate folders are used, so a folder path that found its way into a file would show as a
// difference. Each file of the first church needs a twin of the same name and bytes in the second.
TEST(SampleChurchTool, TheSameCountGivesTheSameChurch) {
    TempFolder a, b;
    tools::write_sample_church(a.path() / "c", 60);
    tools::write_sample_church(b.path() / "c", 60);
    for (const auto& entry : std::filesystem::directory_iterator(a.path() / "c"))
        EXPECT_EQ(read_file_bytes(entry.path()), read_file_bytes(b.path() / "c" / entry.path().filename()))
            << entry.path().filename();
}

TEST(SampleChurchTool, RefusesTooManyPersonsAndAFolderWithAChurch) {
    TempFolder dir;
    EXPECT_THROW(tools::write_sample_church(dir.path() / "big", 16001), tools::SampleRefused);
    EXPECT_THROW(tools::write_sample_church(dir.path() / "none", 0), tools::SampleRefused);
    // The count is refused before anything is created, so no folder is left behind.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "big"));
    tools::write_sample_church(dir.path() / "c", 5);
    const std::string masfl = read_file_bytes(dir.path() / "c" / "MASFL.DAT");
    EXPECT_THROW(tools::write_sample_church(dir.path() / "c", 5), tools::SampleRefused);
    EXPECT_EQ(read_file_bytes(dir.path() / "c" / "MASFL.DAT"), masfl);
}
