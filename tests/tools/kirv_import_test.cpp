// kirv-import: a roster entered into a church made by kirv-setup, families and all, or nothing
// of it; households and roles, refusals with their lines, persons on file, the dry run, the
// import cut at each of its writes, and a sample church brought back from its spreadsheet.
#include "roster_import.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

#include "data/code_tables.hpp"
#include "data/person_files.hpp"
#include "data/system_file.hpp"
#include "installation.hpp"
#include "kirv_sample_church.hpp"
#include "main/kirv_scripts.hpp"
#include "platform/cp437.hpp"
#include "platform/headless.hpp"
#include "runner/colours.hpp"
#include "platform/folder_lock.hpp"
#include "platform/settings.hpp"
#include "records/journal.hpp"
#include "records/text.hpp"
#include "support/cut_points.hpp"
#include "support/file_checks.hpp"
#include "support/harness.hpp"

using namespace shared;
using testing_support::files_of;
using testing_support::FolderFiles;
using testing_support::read_file_bytes;
using testing_support::TempFolder;
using testing_support::write_file_bytes;
namespace fs = std::filesystem;

namespace {

// Each test works on a real church folder in a temporary place. The roster text is written to a
// file beside that church and handed to tools::import_roster, whose output and status are kept.
// The record, index and counter files are then opened afresh and compared with what the rows
// should have become. Tests that walk a table of cases or need an untouched church make a new one
// inside the test, since person numbers and envelopes carry on from one import to the next. The
// last test runs the built command through the shell instead.
constexpr const char* today = "010526";

// A church made by kirv-setup (its profile still to come), and a roster file beside it.
struct NewChurch {
    // The members root and said are declared further down but are initialised before this body
    // runs, so church() already has a folder to name here.
    NewChurch() { tools::install_church(church(), "FIRST CHURCH OF SPRINGFIELD"); }

    fs::path church() const { return root.path() / "church"; }

    // Imports the roster text; what kirv-import said is in `said`.
    int import(std::string_view csv, bool dry_run = false, bool skip_bad_rows = false) {
        return import_into(church(), csv, dry_run, skip_bad_rows);
    }
    // Returns the status of the import: the tests expect 0 when the roster was entered or a dry
    // run went through, and 1 when it was refused. The same roster.csv and said are overwritten on
    // each call, so told() answers for the latest import and must be asked before the next one.
    int import_into(const fs::path& folder, std::string_view csv, bool dry_run = false, bool skip_bad_rows = false) {
        write_file_bytes(root.path() / "roster.csv", csv);
        std::ostringstream out;
        // The roster lies outside the church folder, so a comparison of the church's files before
        // and after does not see it. The day is passed in instead of being read from the clock,
        // which keeps the results the same whenever the tests run.
        const int status = tools::import_roster({folder, root.path() / "roster.csv", dry_run, skip_bad_rows, today}, out);
        said = out.str();
        return status;
    }
    bool told(std::string_view text) const { return said.find(text) != std::string::npos; }

    // Read from the system file on each call, not remembered, so it follows an import made a
    // moment earlier.
    long persons() const { return static_cast<long>(open_system_file(church()).read_number(sysrec::person_count)); }
    // Finds the record by way of the person index, as its place in the file comes from there and
    // not from n itself. A person missing from the index throws, which ends the test with the
    // number in the message instead of reading a wrong record.
    PersonRecord person(long n) const {
        const IndexFiles index = open_index_files(church());
        const auto place = locate_person(index.mas, persons(), n);
        if (!place) throw std::logic_error("person " + std::to_string(n) + " not on file");
        return *read_person(open_person_files(church()).masfl, *place);
    }
    std::string links(long n) const { return get(person(n).page2, page2::family_links); }
    std::string household_code(long n) const { return get(person(n).page1, page1::household); }

    TempFolder root;
    std::string said;
};

// Deriving from NewChurch as well lets the tests call import, told and links directly. The
// framework makes a new object for each test, so each starts with an empty church whose first
// person will be 00001.
class Import : public ::testing::Test, public NewChurch {};

// The family links as 13 numbers: spouse, father, mother, children.
std::string links_of(long spouse, long father = 0, long mother = 0, std::initializer_list<long> children = {}) {
    // Each number takes five digits, so 13 of them fill 65 characters and unused places are zeros.
    // links_of(2, 0, 0, {3}) gives 00002, 00000, 00000, 00003 and then 45 zeros. Give at most ten
    // children: with more, the unsigned subtraction in the padding would wrap round.
    std::string out = record_number_text(spouse) + record_number_text(father) + record_number_text(mother);
    for (long c : children) out += record_number_text(c);
    return out + std::string(65 - out.size(), '0');
}

const std::string heading = "Last Name,First Name,Address,City,State,Zip,Birth Date,Sex";

}  // namespace

// The rows mix notations on purpose: three ways of writing a date, phones with and without
// brackets, codes as words or letters, and a quoted cell with a comma. Mary leaves her address
// empty and Ann her last name too; both belong to household 7.
TEST_F(Import, EntersEveryRowWithTheValuesTheFormWouldStoreAndTheIndexesSorted) {
    const std::string csv =
        "Household,Role,Last Name,First,MI,Address,Address 2,City,State,Zip,Home Phone,Birth Date,Member Since,"
        "Envelope,Status,Gender,Marital Status,Email\r\n"
        "7,Head,zimmer,john,q,100 main street,,Springfield,oh,45501,(937) 555-1234,05/12/1962,1990-06-01,12,Member,M,Married,j@x.org\r\n"
        "7,Wife,Zimmer,Mary,,,,,,,937-555-1234,3/2/64,,,Active,Female,M,\r\n"
        "7,Child,,Ann,,,,,,,,2012-07-01,,,,F,,\r\n"
        "9,,Abbott,Kay,,\"12 Oak Lane, Apt 4\",,Urbana,OH,43078-1234,,12.05.1950,,3,I,F,W,\r\n";
    ASSERT_EQ(import(csv), 0) << said;
    EXPECT_TRUE(told("Columns not known, left aside: \"Email\"")) << said;
    // A link is counted once per pair although both records store it: John with Mary, John with
    // Ann and Mary with Ann make 3. The two envelopes are 12 and 3.
    EXPECT_TRUE(told("Entered 4 persons (00001 to 00004) in 2 households, 3 family links, 2 envelopes")) << said;
    EXPECT_EQ(persons(), 4);

    const PersonRecord john = person(1);
    // Behind the five digits of the person number stand one-letter codes, among them status, place
    // in the household and marital status. The words Member, Head and Married have become A, H and
    // M.
    EXPECT_EQ(john.page1.substr(0, 9), "00001AHNM");
    EXPECT_EQ(get(john.page1, page1::last_name), left_justified("Zimmer", 30));
    EXPECT_EQ(get(john.page1, page1::first_name), left_justified("John", 12));
    EXPECT_EQ(get(john.page1, page1::middle_initial), "Q");
    EXPECT_EQ(get(john.page1, page1::address_one), left_justified("100 Main Street", 25));
    EXPECT_EQ(get(john.page1, page1::state), "OH");
    // A ZIP code is stored with nine digits: 45501 is filled up with four zeros, while 43078-1234
    // of person 4 only loses its hyphen.
    EXPECT_EQ(get(john.page1, page1::zip), "455010000");
    EXPECT_EQ(get(john.page1, page1::home_phone), "9375551234");
    EXPECT_EQ(get(john.page1, page1::birth_date), "051262");
    EXPECT_EQ(get(john.page1, page1::membership_date), "060190");
    EXPECT_EQ(get(john.page1, page1::envelope), "0012");
    EXPECT_EQ(get(john.page2, page2::address_configuration), "03");
    EXPECT_EQ(get(john.page2, page2::publish), "Y");
    EXPECT_EQ(get(john.page2, page2::sex), "M");
    // The family fields member entry keeps for the next member: the last name and address.
    const PersonRecord ann = person(3);
    // Ann's row gives neither status nor marital status: the status becomes C and the marital
    // status stays blank. The second C comes from her role.
    EXPECT_EQ(ann.page1.substr(0, 9), "00003CCN ");
    EXPECT_EQ(get(ann.page1, page1::last_name), get(john.page1, page1::last_name));
    EXPECT_EQ(get(ann.page1, page1::city), get(john.page1, page1::city));
    EXPECT_EQ(get(ann.page1, page1::zip), "455010000");
    EXPECT_EQ(get(ann.page2, page2::publish), "N");
    EXPECT_EQ(links(1), links_of(2, 0, 0, {3}));
    EXPECT_EQ(links(2), links_of(1, 0, 0, {3}));
    EXPECT_EQ(links(3), links_of(0, 1, 2));
    EXPECT_EQ(links(4), links_of(0));
    EXPECT_EQ(get(person(4).page1, page1::address_one), left_justified("12 Oak Lane, Apt 4", 25));
    EXPECT_EQ(get(person(4).page1, page1::zip), "430781234");
    // Kay's role is empty, but she is alone in household 9 and so becomes its head, the H after
    // her status I.
    EXPECT_EQ(person(4).page1.substr(5, 4), "IHNW");

    EXPECT_EQ(testing_support::consistency_faults(church()), std::vector<std::string>{});
    const auto names = read_name_index(open_index_files(church()).nam, 4);
    ASSERT_EQ(names.size(), 4u);
    // The key takes four letters of the last name and then the first and third letters of the
    // first name: Abbott, Kay gives AbboKy and Zimmer, Mary gives ZimmMr. Sorted, Kay comes first
    // although she was entered last, and Mary comes after Ann and John.
    EXPECT_EQ(names[0].key, "AbboKy ");
    EXPECT_EQ(names[3].key, "ZimmMr ");
    const std::string sys = read_file_bytes(church() / "SYSFL.DAT");
    // The counters are six characters wide each. The first three are the persons (4), the
    // envelopes (2) and the slot for the next person (5), so the third must stay one ahead of the
    // first here.
    EXPECT_EQ(sys.substr(12, 30), "     4     2     5     1     1");
}

// Without a household column, the same last name and address make one family. The first adult is
// its head, even after a child's row; an adult of the other sex and near in age becomes the
// spouse. Jon, born 30 years after Bob, counts as a child though grown, and Eve, of the same sex
// as the head, becomes O with no links.
TEST_F(Import, HouseholdsByColumnOrByNameAndAddressAndTheirRoles) {
    struct Case {
        const char* what;
        std::string csv;
        std::vector<std::pair<std::string, std::string>> persons;  // household code, family links
    } cases[] = {
        {"by last name and address: a couple, a child by age, a grown son a generation younger",
         heading + "\nLEE,BOB,1 ELM ST,ENON,OH,45323,01/02/1960,M\n"
                   "LEE,SUE,1 ELM ST,ENON,OH,45323,03/04/1962,F\n"
                   "LEE,TIM,1 ELM ST,ENON,OH,45323,05/06/2015,M\n"
                   "LEE,JON,1 ELM ST,ENON,OH,45323,05/06/1990,M\n"
                   "LEE,AMY,9 OAK ST,ENON,OH,45323,01/01/1970,F\n",
         {{"H", links_of(2, 0, 0, {3, 4})},
          {"S", links_of(1, 0, 0, {3, 4})},
          {"C", links_of(0, 1, 2)},
          {"C", links_of(0, 1, 2)},
          {"H", links_of(0)}}},
        {"the child first; a second adult of the same sex is no spouse",
         heading + "\nROY,KIM,1 ELM ST,ENON,OH,45323,01/02/2016,F\n"
                   "ROY,ANN,1 ELM ST,ENON,OH,45323,03/04/1980,F\n"
                   "ROY,EVE,1 ELM ST,ENON,OH,45323,03/04/1984,F\n",
         {{"C", links_of(0, 0, 2)}, {"H", links_of(0, 0, 0, {1})}, {"O", links_of(0)}}},
        {"a head who is a woman: her husband is the father",
         heading + "\nFOX,ANN,1 ELM ST,ENON,OH,45323,01/02/1970,F\n"
                   "FOX,BEN,1 ELM ST,ENON,OH,45323,03/04/1971,M\n"
                   "FOX,CY,1 ELM ST,ENON,OH,45323,03/04/2010,M\n",
         {{"H", links_of(2, 0, 0, {3})}, {"S", links_of(1, 0, 0, {3})}, {"C", links_of(0, 2, 1)}}},
        {"no sexes given: no spouse is guessed",
         "Last Name,First Name,Address,City,State,Zip\nKAY,AL,1 ELM ST,ENON,OH,45323\nKAY,JO,1 ELM ST,ENON,OH,45323\n",
         {{"H", links_of(0)}, {"O", links_of(0)}}},
        {"by the household column with roles: names differ, a parent of the head",
         "Family,Relationship,Last Name,First Name,Address,City,State,Zip,Sex\n"
         "A,Head,SMITH,JOE,1 ELM ST,ENON,OH,45323,M\n"
         "A,Spouse,JONES,MAE,1 ELM ST,ENON,OH,45323,F\n"
         "A,Parent,SMITH,OLD,1 ELM ST,ENON,OH,45323,F\n"
         "B,Head,SMITH,JOE,2 ELM ST,ENON,OH,45323,M\n",
         {{"H", links_of(2, 0, 3)}, {"S", links_of(1)}, {"P", links_of(0, 0, 0, {1})}, {"H", links_of(0)}}},
        {"a mailing entry at the same address is a household of its own",
         heading + ",Status\nOTT,LEO,1 ELM ST,ENON,OH,45323,01/02/1960,M,A\n"
                   "OTT,MIA,1 ELM ST,ENON,OH,45323,03/04/1962,,M\n",
         {{"H", links_of(0)}, {"H", links_of(0)}}},
    };
    for (const Case& c : cases) {
        // A new church for each case makes the persons start at 00001, so entry i of the expected
        // list is person i + 1.
        NewChurch fresh;
        ASSERT_EQ(fresh.import(c.csv), 0) << c.what << "\n" << fresh.said;
        // Stops here when the count is wrong, because person() in the loop below would throw for a
        // number that is not on file.
        ASSERT_EQ(fresh.persons(), static_cast<long>(c.persons.size())) << c.what;
        for (std::size_t i = 0; i < c.persons.size(); ++i) {
            const long n = static_cast<long>(i) + 1;
            EXPECT_EQ(fresh.household_code(n), c.persons[i].first) << c.what << ": person " << n;
            EXPECT_EQ(fresh.links(n), c.persons[i].second) << c.what << ": person " << n;
        }
        EXPECT_EQ(testing_support::consistency_faults(fresh.church()), std::vector<std::string>{}) << c.what;
    }
    // A mailing entry gets what member entry gives one.
    NewChurch mailing;
    // Index 5 is the mailing case at the end of the table; a case put in before it would shift it.
    // Mia's row leaves Sex empty and its M is the status, so the sex M and the marital status S
    // checked below are filled in by the import.
    ASSERT_EQ(mailing.import(cases[5].csv), 0);
    const PersonRecord mia = mailing.person(2);
    EXPECT_EQ(mia.page1.substr(5, 4), "MHNS");
    EXPECT_EQ(get(mia.page2, page2::address_configuration), "01");
    EXPECT_EQ(get(mia.page2, page2::sex), "M");
    EXPECT_EQ(get(mia.page2, page2::include), "3");
}

TEST_F(Import, ARefusedRowIsToldWithItsLineAndReasonAndNothingIsWritten) {
    struct Case {
        std::string row;
        const char* reason;
    } cases[] = {
        {"SMITH,JOHN,1 ELM ST,ENON,OH,4532,01/02/1960,M", "line 3: \"Zip\": \"4532\" is not a ZIP code of 5 or 9 digits"},
        {"SMITH,JOHN,1 ELM ST,ENON,OH,45323,02/30/1960,M", "line 3: \"Birth Date\": \"02/30/1960\" is no day of the calendar"},
        {"SMITH,JOHN,1 ELM ST,ENON,OH,45323,01/02/1960,X", "line 3: \"Sex\": \"X\" is none of M F"},
        {"SMITH,,1 ELM ST,ENON,OH,45323,01/02/1960,M", "line 3: \"First name\": none given; the member form needs one"},
        {"SMITH,JOHN,1 EL,ENON,OH,45323,01/02/1960,M", "line 3: \"Address\": \"1 EL\" is shorter than 5 characters"},
        {"SMITH,JOHN,1 ELM ST,ENON,OHIO,45323,01/02/1960,M", "line 3: \"State\": \"OHIO\" is not a state of two letters"},
        {"SMITH,JOHN,1 ELM ST,ENON,OH,45323,01/02/1960,M,extra", "line 3: the row has 9 cells, the heading row 8"},
    };
    for (const Case& c : cases) {
        NewChurch fresh;
        // One person is entered first, so that the comparison covers files with contents. It also
        // shows that refused runs use up no number: Bob Lee still becomes 00002 after two of them.
        ASSERT_EQ(fresh.import(heading + "\nBROWN,AL,9 OAK ST,ENON,OH,45323,01/02/1950,M\n"), 0);
        const FolderFiles before = files_of(fresh.church());
        const std::string csv = heading + "\r\nLEE,BOB,1 ELM ST,ENON,OH,45323,01/02/1960,M\r\n" + c.row + "\r\n";
        EXPECT_EQ(fresh.import(csv), 1) << c.row;
        EXPECT_TRUE(fresh.told(c.reason)) << fresh.said;
        EXPECT_TRUE(fresh.told("Nothing entered: 1 row is refused.")) << fresh.said;
        EXPECT_EQ(files_of(fresh.church()), before) << c.row;
        // Told the same in a dry run; and --skip-bad-rows enters the rest.
        EXPECT_EQ(fresh.import(csv, true), 1);
        EXPECT_TRUE(fresh.told(c.reason)) << fresh.said;
        EXPECT_EQ(fresh.import(csv, false, true), 0) << fresh.said;
        EXPECT_TRUE(fresh.told("Entered 1 person (00002 to 00002)")) << fresh.said;
        EXPECT_EQ(fresh.persons(), 2);
    }
}

TEST_F(Import, EnvelopesAndPersonNumbersAreEachOnePersonsOwn) {
    ASSERT_EQ(import("Last Name,First Name,Address,City,State,Zip,Envelope\nBROWN,AL,9 OAK ST,ENON,OH,45323,12\n"), 0);
    const std::string csv =
        "Person number,Last Name,First Name,Address,City,State,Zip,Envelope\n"
        "1,LEE,BOB,1 ELM ST,ENON,OH,45323,12\n"
        "2,LEE,SUE,1 ELM ST,ENON,OH,45323,14\n"
        "3,LEE,TIM,1 ELM ST,ENON,OH,45323,14\n"
        "2,LEE,JON,1 ELM ST,ENON,OH,45323,\n";
    EXPECT_EQ(import(csv), 1);
    EXPECT_TRUE(told("line 2: \"Envelope\": 0012 is the envelope of person 00001 already")) << said;
    EXPECT_TRUE(told("line 4: \"Envelope\": 0014 is the envelope of line 3 already")) << said;
    EXPECT_TRUE(told("line 5: \"Person number\": 2 is the person number of line 3 already")) << said;
    EXPECT_TRUE(told("3 rows are refused")) << said;
}

// A person counts as on file when name and birth date agree, whatever the capitals. Such a row
// enters nobody but still takes its place in the household: Max gets father 1 and mother 2, and
// both parents' existing records gain child 3.
TEST_F(Import, APersonOnFileIsToldAndNotEnteredAgainAndHisNewFamilyIsLinkedToHim) {
    ASSERT_EQ(import(heading + "\nLEE,BOB,1 ELM ST,ENON,OH,45323,01/02/1960,M\nLEE,SUE,1 ELM ST,ENON,OH,45323,03/04/1962,F\n"), 0);
    // The same roster again with a new baby: the parents are on file already (the names in other capitals).
    ASSERT_EQ(import(heading + "\nLee,Bob,1 ELM ST,ENON,OH,45323,01/02/1960,M\nLEE,SUE,1 ELM ST,ENON,OH,45323,03/04/1962,F\n"
                               "LEE,MAX,1 ELM ST,ENON,OH,45323,03/04/2025,M\n"),
              0)
        << said;
    EXPECT_TRUE(told("line 2: Lee, Bob born 01/02/60 is on file already as person 00001; not entered again")) << said;
    EXPECT_TRUE(told("Entered 1 person (00003 to 00003)")) << said;
    EXPECT_EQ(persons(), 3);
    EXPECT_EQ(links(3), links_of(0, 1, 2));
    EXPECT_EQ(links(1), links_of(2, 0, 0, {3}));
    EXPECT_EQ(links(2), links_of(1, 0, 0, {3}));
    EXPECT_EQ(testing_support::consistency_faults(church()), std::vector<std::string>{});
}

// M-7, M-3 and M-9 become persons 1, 2 and 3. Sue names Bob before his row has come, so links can
// be settled only once the rows have their numbers. An unknown number is told without refusing the
// row. Bob does not become Tim's father merely by being the husband of his mother: his links hold
// his wife alone.
TEST_F(Import, LinksByPersonNumberAreMadeBothWaysAsTheFileGivesThem) {
    // Numbers of another program; the wife names her husband, the child only his mother, and a
    // father who is not in the file.
    ASSERT_EQ(import("Member ID,Last Name,First Name,Address,City,State,Zip,Sex,Spouse number,Mother number,Father number\n"
                     "M-7,LEE,SUE,1 ELM ST,ENON,OH,45323,F,M-3,,\n"
                     "M-3,LEE,BOB,1 ELM ST,ENON,OH,45323,M,,,\n"
                     "M-9,LEE,TIM,1 ELM ST,ENON,OH,45323,M,,M-7,M-44\n"),
              0)
        << said;
    EXPECT_TRUE(told("line 4: \"Father number\" M-44 is no person of the file that is entered; not linked")) << said;
    EXPECT_TRUE(told("3 persons (00001 to 00003) in 1 household, 2 family links")) << said;
    EXPECT_EQ(links(1), links_of(2, 0, 0, {3}));
    EXPECT_EQ(links(2), links_of(1));
    EXPECT_EQ(links(3), links_of(0, 0, 1));
}

TEST_F(Import, ADryRunTellsWhatWouldBeEnteredAndWritesNothing) {
    const auto names = [&] {
        std::set<std::string> out;
        for (const auto& e : fs::directory_iterator(church())) out.insert(e.path().filename().string());
        // The lock file is no part of the church's data, and a run may leave it behind, so it must
        // not count as a file made by the dry run.
        out.erase(platform::lock_file_name);
        return out;
    };
    const std::set<std::string> before = names();
    ASSERT_EQ(import(heading + "\nLEE,BOB,1 ELM ST,ENON,OH,45323,01/02/1960,M\nLEE,SUE,1 ELM ST,ENON,OH,45323,03/04/1962,F\n"
                               "LEE,TIM,1 ELM ST,ENON,OH,45323,05/06/2015,M\n",
                     true),
              0);
    EXPECT_EQ(names(), before) << "not even an empty file is made";
    // The links begin in a fixed column, 34 characters after the start of the name: LEE, SUE and
    // LEE, TIM are 8 characters each, and 26 blanks make up the rest. A link is told at the later
    // of its two persons, so nothing follows Bob's name.
    const std::string gap(26, ' ');
    EXPECT_TRUE(told("Household of 00001:\n"
                     "  00001 H LEE, BOB\n"
                     "  00002 S LEE, SUE" + gap + "spouse 00001\n"
                     "  00003 C LEE, TIM" + gap + "father 00001, mother 00002\n"))
        << said;
    EXPECT_TRUE(told("Would enter 3 persons (00001 to 00003) in 1 household, 3 family links, 0 envelopes. "
                     "Nothing was written (--dry-run)."))
        << said;
}

// These refusals concern the whole file or folder, so no row can be skipped to get past them. The
// cases share the fixture's church because none of them enters anybody, which the count after the
// loop confirms.
TEST_F(Import, AFileOrFolderThatCannotTakeTheRosterIsRefusedWhole) {
    struct Case {
        const char* what;
        std::string csv;
        const char* reason;
    } cases[] = {
        {"two columns for one field", "Last Name,Surname,First,Address,City,Zip\n",
         "the columns \"Last Name\" and \"Surname\" both give the Last name; keep one of them"},
        {"no column of a field the form needs", "Last Name,First\nLEE,BOB\n",
         "the file has no column of Address 1, City, ZIP"},
        {"only headings", heading + "\n", "holds no rows of persons"},
        {"a quoted cell not closed", heading + "\n\"LEE,BOB\n", "a quoted cell is not closed"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(import(c.csv), 1) << c.what;
        EXPECT_TRUE(told(c.reason)) << c.what << ": " << said;
    }
    EXPECT_EQ(persons(), 0);

    const std::string roster = heading + "\nLEE,BOB,1 ELM ST,ENON,OH,45323,01/02/1960,M\n";
    {
        // Holds the lock as a running kirv would. The inner block releases it at its end;
        // otherwise the later imports into this church would be refused for the lock and not for
        // the reasons they are meant to show.
        const platform::FolderLock kirv_runs(church());
        EXPECT_EQ(import(roster), 1);
        EXPECT_TRUE(told("another kirv is already running on this data folder")) << said;
    }
    TempFolder empty;
    EXPECT_EQ(import_into(empty.path(), roster), 1);
    EXPECT_TRUE(told("holds no church; make one with  kirv-setup")) << said;
    EXPECT_TRUE(fs::is_empty(empty.path()));

    // A roster of 40 GiB (sparse) is not read; a link in the place of a church file refuses the folder.
    write_file_bytes(root.path() / "huge.csv", roster);
    // The size is set without writing data, so the file takes next to no room on the disk. The
    // wide type is needed because 40 shifted left by 30 does not fit an int.
    fs::resize_file(root.path() / "huge.csv", std::uintmax_t{40} << 30);
    std::ostringstream out;
    // Called directly, since import_into would write a small roster.csv of its own and never reach
    // the huge file.
    EXPECT_EQ(tools::import_roster({church(), root.path() / "huge.csv", false, false, today}, out), 1);
    EXPECT_NE(out.str().find("huge.csv: is 40 GiB, more than a roster of 16384 persons can be (256 MiB)"), std::string::npos)
        << out.str();
    fs::remove(root.path() / "huge.csv");
    // No person has been entered yet, so MASFL.DAT does not exist and the link can take its name;
    // creating it would throw if the file were there. It is removed again below so that the test
    // of the limit is not stopped by it.
    fs::create_symlink(church() / "church.dat", church() / "MASFL.DAT");
    EXPECT_EQ(import(roster), 1);
    EXPECT_TRUE(told("MASFL.DAT in this folder is a link")) << said;
    EXPECT_TRUE(told("and import again.")) << said;
    fs::remove(church() / "MASFL.DAT");

    // Persons who would pass the limit of the files: the import is refused whole.
    SystemFile sys = open_system_file(church());
    // The counters alone are raised, with no such persons in the files, so the limit must be
    // checked from them before any record is looked up. 16383 persons and the two of the roster
    // make 16385, one more than the files hold.
    sys.write_right(sysrec::person_count, "16383");
    sys.write_right(sysrec::next_person_slot, "16384");
    EXPECT_EQ(import(roster + "LEE,SUE,1 ELM ST,ENON,OH,45323,03/04/1962,F\n"), 1);
    EXPECT_TRUE(told("the church would hold 16385 persons, more than its files can")) << said;
}

// The same roster is refused and then entered, with only the area code in kirv.ini changed
// between. The refused run entered nobody, so Bob is person 1 afterwards.
TEST_F(Import, PhonesWithoutAnAreaCodeTakeTheChurchsOwn) {
    const std::string csv = heading + ",Phone\nLEE,BOB,1 ELM ST,ENON,OH,45323,01/02/1960,M,555-1234\n";
    EXPECT_EQ(import(csv), 1);
    EXPECT_TRUE(told("\"Phone\": \"555-1234\" has no area code, and kirv.ini gives none ([defaults] area_code)")) << said;
    // Loads the existing settings, changes one and writes them all back, so that the rest of
    // kirv.ini keeps its values.
    platform::Settings settings = platform::Settings::load(church() / "kirv.ini");
    settings.default_area_code = "937";
    write_file_bytes(church() / "kirv.ini", settings.to_ini());
    ASSERT_EQ(import(csv), 0) << said;
    EXPECT_EQ(get(person(1).page1, page1::home_phone), "9375551234");
}

// The first start of kirv after an import into a new installation asks for the church profile
// and keeps the persons and their counters; the next person entered follows them.
TEST(ImportBeforeTheProfile, TheFirstProfileKeepsThePersonsMovedIn) {
    // The keys are queued before anything runs: the profile and password first, then the way out.
    // The church and its persons have to be in the harness's folder before h.run(), as this first
    // start is what must find them there.
    platform::Script keys;
    kirv_scripts::type_first_profile(keys).key("Enter").type(kirv_scripts::master_password).key("Enter");
    testing_support::Harness h(std::move(keys));
    h.keys(kirv_scripts::exit_kirv());
    tools::install_church(h.folder(), "FIRST CHURCH OF SPRINGFIELD");
    TempFolder files;
    write_file_bytes(files.path() / "roster.csv", heading + "\nLEE,BOB,1 ELM ST,ENON,OH,45323,01/02/1960,M\n"
                                                            "LEE,SUE,1 ELM ST,ENON,OH,45323,03/04/1962,F\n");
    std::ostringstream said;
    ASSERT_EQ(tools::import_roster({h.folder(), files.path() / "roster.csv", false, false, today}, said), 0) << said.str();
    EXPECT_NE(said.str().find("The first start of kirv in " + h.folder().string() + " asks for the church profile."),
              std::string::npos);

    EXPECT_EQ(h.run(), 0) << h.session().closing_message;
    EXPECT_EQ(h.session().closing_message, "");
    EXPECT_EQ(kirv_scripts::record(h, 21), "KIRV  ");
    // Two persons, no envelopes and 3 as the next slot: the profile was written into the same file
    // without setting the import's counters back.
    EXPECT_EQ(h.bytes("SYSFL.DAT").substr(12, 36), "     2     0     3     1     1     1");
    // The list gives no spouse, father 1 and mother 2. The new person must become number 3, behind
    // the two imported ones, which is where the next check looks for her.
    testing_support::save_person_in(h.folder(), "LEE", "ANN", 'F', "0000", {0, 1, 2});
    EXPECT_EQ(get(read_person(open_person_files(h.folder()).masfl, *locate_person(open_index_files(h.folder()).mas, 3, 3))
                      ->page2,
                  page2::family_links),
              links_of(0, 1, 2));
    EXPECT_EQ(testing_support::consistency_faults(h.folder()), std::vector<std::string>{});
}

// Bob is on file already and gains a wife and a child, so the import both changes existing records
// and adds new ones. A cut between the two would leave links pointing one way only if recovery did
// not bring the church back to one of the two whole states.
TEST_F(Import, CutAtAnyOfItsWritesTheChurchIsAsBeforeOrAfterTheWholeImport) {
    // Two persons on file; then a family whose husband is one of them, with envelopes.
    ASSERT_EQ(import("Last Name,First Name,Address,City,State,Zip,Birth Date,Sex,Envelope\n"
                     "LEE,BOB,1 ELM ST,ENON,OH,45323,01/02/1960,M,5\n"
                     "ABBOTT,KAY,9 OAK ST,ENON,OH,45323,01/02/1950,F,\n"),
              0);
    const FolderFiles before = files_of(church());
    write_file_bytes(root.path() / "roster.csv",
                     "Last Name,First Name,Address,City,State,Zip,Birth Date,Sex,Envelope,Status\n"
                     "LEE,BOB,1 ELM ST,ENON,OH,45323,01/02/1960,M,5,A\n"
                     "LEE,SUE,1 ELM ST,ENON,OH,45323,03/04/1962,F,7,A\n"
                     "LEE,TIM,1 ELM ST,ENON,OH,45323,05/06/2015,M,,C\n"
                     "CARTER,ED,3 MILL RD,ENON,OH,45323,01/01/1940,M,2,P\n");
    const fs::path roster = root.path() / "roster.csv";
    const auto import_roster = [&](const fs::path& folder) {
        std::ostringstream out;
        tools::import_roster({folder, roster, false, false, today}, out);
    };
    const auto restart = [](const fs::path& folder) { recover_cut_action(folder); };
    // Entering another person shows that the church can still be used after recovery. Envelope
    // 0009 is in neither roster, so she cannot clash whether the import was undone or completed.
    const auto next = [](const fs::path& folder) { testing_support::save_person_in(folder, "ZANE", "ZOE", 'F', "0009"); };
    const testing_support::CutRound round = testing_support::cut_at_every_change(before, import_roster, restart, next);
    EXPECT_TRUE(round.faults.empty()) << testing_support::fault_lines(round);
    // Each cut must end as one or the other; a church left between the two states would make the
    // sum fall short.
    EXPECT_EQ(round.undone + round.completed, round.cuts);
    // Guards against a round that passes because hardly any write was seen and cut.
    EXPECT_GT(round.changes, 10);
    RecordProperty("cuts", std::to_string(round.changes) + " changes, " + std::to_string(round.cuts) + " cuts, " +
                               std::to_string(round.undone) + " undone, " + std::to_string(round.completed) + " completed");
}

// ---- The round trip -----------------------------------------------------------------------------

namespace {

// Every person of a church with everything on file, as krvlst3 writes the comma-separated file
// for spreadsheets: by person number, a row each.
std::string everything_on_file(const fs::path& sample) {
    testing_support::Harness h;
    // Works on a copy, so that the sample stays as it was written and can be compared with the
    // imported church later.
    for (const auto& entry : fs::directory_iterator(sample)) fs::copy(entry.path(), h.folder() / entry.path().filename());
    auto& b = h.block();
    b.key_enter = 13;
    b.today = today;
    b.colours = ColourTable::installed_default();
    b.mono_display = colour_segment;
    // Needs the files copied above, and must come before the request is filled in, because
    // last_person is taken from the person_count it reads.
    read_counters(open_system_file(h.folder()), b);
    auto& r = b.list_request;
    r.output_kind = output_spreadsheet_csv;
    r.output_file_name = "everything.csv";
    r.list_format = 3;
    r.list_order = {3, 0};
    r.criteria_count = 1;
    r.start_position = {1, 0};
    r.last_person = b.person_count;
    h.stub_programs({"KIRV", "krvlst"});
    h.keys(platform::Script{}.check([](const platform::Screen&) {}).type("N"));
    h.run("krvlst3");
    return read_file_bytes(h.folder() / "everything.csv");
}

}  // namespace

// The list gives the persons in the order of their numbers and the new church is empty, so each
// gets the number he had before. That is what allows the record and index files to be compared
// byte for byte.
TEST_F(Import, ASampleChurchWrittenWithEverythingOnFileComesBackTheSame) {
    const fs::path sample = root.path() / "sample";
    tools::write_sample_church(sample, 300);
    // The codes mean what they meant: the church's code tables are entered before its persons.
    write_file_bytes(church() / "MAINTFL.DAT", read_file_bytes(sample / "MAINTFL.DAT"));
    ASSERT_EQ(import(everything_on_file(sample)), 0) << said.substr(0, 2000);
    EXPECT_TRUE(told("Entered 300 persons (00001 to 00300)")) << said.substr(0, 2000);
    for (const char* name : {"MASFL.DAT", "POTFL.DAT", "MAS.NDX", "NAM.NDX", "ZIP.NDX", "ENV.NDX", "ENVNY.NDX"}) {
        const std::string want = read_file_bytes(sample / name);
        const std::string got = read_file_bytes(church() / name);
        EXPECT_EQ(got.size(), want.size()) << name;
        if (got == want) continue;
        // Finds the first place where the two differ, which says more than a dump of binary data.
        // If one file is merely the beginning of the other, this is the length of the shorter one.
        std::size_t at = 0;
        while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
        ADD_FAILURE() << name << " differs first at byte " << at;
    }
    // Only the five counters are compared, not the whole system file, as this church has had no
    // profile entered.
    EXPECT_EQ(read_file_bytes(church() / "SYSFL.DAT").substr(12, 30), read_file_bytes(sample / "SYSFL.DAT").substr(12, 30));
}

// ---- The command ------------------------------------------------------------------------------

namespace {

struct Ran {
    int status = 0;
    std::string said;
};

// Runs the kirv-import of the build with the arguments (each given to the shell in quotes).
Ran kirv_import(std::initializer_list<std::string> arguments) {
    // The output goes to a file in this folder, which is read into the result before the folder is
    // removed on return.
    TempFolder out;
    std::string command = "'" KIRV_IMPORT "'";
    // The single quotes keep blanks in a path together, but an argument that itself contains a
    // single quote would end them early.
    for (const std::string& a : arguments) command += " '" + a + "'";
    // The error output is joined after the redirection to the file, so both end up there; the
    // other way round it would go to the terminal.
    command += " >'" + (out.path() / "said").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    // std::system gives back a wait status, not the exit code. A command that did not end by
    // exiting is reported as -1, which none of the checks expects.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_file_bytes(out.path() / "said")};
}

}  // namespace

// Status 2 stands for a wrong call, apart from the 1 of a refused roster. The unknown option is
// reported although x.csv was never made.
TEST_F(Import, TheCommandTellsItsUsageListsItsColumnsAndEntersTheExampleRoster) {
    EXPECT_EQ(kirv_import({}).status, 2);
    const Ran wrong = kirv_import({church().string(), "x.csv", "--quick"});
    EXPECT_EQ(wrong.status, 2);
    EXPECT_NE(wrong.said.find("kirv-import: unknown option --quick"), std::string::npos) << wrong.said;
    const Ran columns = kirv_import({"--columns"});
    EXPECT_EQ(columns.status, 0);
    EXPECT_NE(columns.said.find("\nLast name (also Surname, Last, Family name), needed\n"), std::string::npos) << columns.said;
    // Ten child columns match the ten places for children in a record's family links.
    EXPECT_NE(columns.said.find("\nChild 10 number\n"), std::string::npos);

    // The area code is set first, so that a phone without one in the example roster would not get
    // its row refused.
    platform::Settings settings = platform::Settings::load(church() / "kirv.ini");
    settings.default_area_code = "937";
    write_file_bytes(church() / "kirv.ini", settings.to_ini());
    const Ran example = kirv_import({church().string(), KIRV_SOURCE_DIR "/docs/roster-example.csv"});
    EXPECT_EQ(example.status, 0) << example.said;
    EXPECT_NE(example.said.find("Entered 9 persons (00001 to 00009) in 4 households, 8 family links, 3 envelopes."),
              std::string::npos)
        << example.said;
    EXPECT_EQ(links(3), links_of(0, 1, 2));
    EXPECT_EQ(testing_support::consistency_faults(church()), std::vector<std::string>{});
}
