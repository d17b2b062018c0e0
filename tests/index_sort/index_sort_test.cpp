/*
 * Checks the sort of the name, ZIP and envelope indexes on a church of eight persons laid out in a
 * temporary folder. A test usually puts index files out of order, sets the changed flags in the
 * common block, calls sort_indexes and compares the bytes of the files. The flags say which
 * indexes are due and the counts in the block how many records belong to them, so files and block
 * have to be kept in step. Other tests cut the sort at its writes, or run SORT as a program to see
 * its error line, the flags it leaves and the program it starts next.
 */
#include "index_sort/index_sort.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "platform/headless.hpp"
#include "platform/printer.hpp"
#include "platform/settings.hpp"
#include "data/index_files.hpp"
#include "data/person_files.hpp"
#include "records/journal.hpp"
#include "records/write_seam.hpp"
#include "support/cut_points.hpp"
#include "support/file_checks.hpp"
#include "support/harness.hpp"

using namespace shared;
using testing_support::read_file_bytes;
using testing_support::TempFolder;
using testing_support::write_file_bytes;

namespace {

// A small church: equal name keys, equal ZIP codes, envelopes entered out of order, one
// deleted person.
class Sorting : public ::testing::Test {
protected:
    // Persons get the numbers 1 to 8 in the order of the table, and the expected lists below are
    // written in those numbers. Persons 3 and 8 have a blank envelope, so the envelope indexes
    // hold six entries and the other two indexes eight. Changing the table means working out those
    // lists and counts again.
    Sorting() {
        block.key_enter = 13;
        block.counter_5 = block.counter_6 = block.counter_7 = block.counter_8 = 1;
        struct P {
            const char* last;
            const char* first;
            const char* zip;
            const char* envelope;
        } people[] = {
            {"WILSON", "ANN", "455050000", "0040"}, {"SMITH", "JAMES", "455010000", "0012"},
            {"BAKER", "TOM", "430781234", "    "},  {"SMITH", "JAMES", "455010000", "0003"},
            {"ADAMS", "EVE", "455010001", "0025"},  {"SMITH", "JACK", "         ", "0007"},
            {"LI", "AL", "453870000", "0001"},      {"SMITH", "JAMES", "455010000", "    "},
        };
        {
            // The inner block ends the file objects before a test reads or rewrites the same files
            // as plain bytes.
            PersonFiles persons = open_person_files(dir.path());
            VisitFiles visits = open_visit_files(dir.path());
            IndexFiles index = open_index_files(dir.path());
            SystemFile sys = open_system_file(dir.path());
            for (const auto& p : people) {
                NewPerson np;
                np.record = new_person_record();
                set(np.record.page1, page1::status, "A");
                set(np.record.page1, page1::last_name, p.last);
                set(np.record.page1, page1::first_name, p.first);
                set(np.record.page1, page1::middle_initial, "A");
                set(np.record.page1, page1::zip, p.zip);
                set(np.record.page1, page1::envelope, p.envelope);
                save_new_person(persons, visits, index, sys, block, std::move(np));
            }
            // Person 5 takes his envelope away and is deleted.
            change_envelope(index, block, 5, 25, 0);
            // Only marked: person 5 keeps his name and ZIP entries, and the tests expect him in
            // both sorted indexes.
            mark_person_deleted(index.mas, 5);
        }
    }

    std::string bytes(const char* name) const { return read_file_bytes(dir.path() / name); }
    // Puts the first count records of the file out of order without changing what is in them:
    // neighbours change places, then the whole is turned by three. Records 1 2 3 4 5 6 7 8 become
    // 2 1 4 3 6 5 8 7 and then 3 6 5 8 7 2 1 4. The file must hold at least count records and
    // count must be 3 or more; bytes behind them stay.
    void scramble(const char* name, std::size_t length, long count) {
        std::string b = bytes(name);
        for (long i = 0; i + 1 < count; i += 2)
            std::swap_ranges(b.begin() + static_cast<long>(length) * i, b.begin() + static_cast<long>(length) * (i + 1),
                             b.begin() + static_cast<long>(length) * (i + 1));
        std::rotate(b.begin(), b.begin() + static_cast<long>(length) * 3, b.begin() + static_cast<long>(length) * count);
        write_file_bytes(dir.path() / name, b);
    }
    // A sort clears the flags it has served, so this has to be called again before every sort that
    // is to cover the three indexes.
    void flag_all() { block.name_index_changed = block.zip_index_changed = block.envelope_index_changed = 1; }
    // Opens the file anew at each call, so it sees what the last sort wrote, and reads no further
    // than the person count even if the file is longer.
    std::vector<NameEntry> names() {
        return read_name_index(open_record_file(dir.path(), "NAM.NDX", 9), block.person_count);
    }

    TempFolder dir;
    // The saves in the constructor get this block, and the tests rely on the person and envelope
    // counts it then holds.
    CommonBlock block;
};

}  // namespace

TEST_F(Sorting, AScrambledIndexComesOutInOrder) {
    flag_all();
    // The first sort gives the reference bytes. The second, after the scramble, must reach the
    // same bytes, so the result cannot depend on the order in which the entries were found.
    index_sort::sort_indexes(dir.path(), block);
    const std::string sorted_names = bytes("NAM.NDX");
    const std::string sorted_zips = bytes("ZIP.NDX");
    const std::string sorted_envelopes = bytes("ENV.NDX");
    const std::string sorted_next_year = bytes("ENVNY.NDX");

    scramble("NAM.NDX", 9, 8);
    scramble("ZIP.NDX", 8, 8);
    flag_all();
    index_sort::sort_indexes(dir.path(), block);
    EXPECT_EQ(bytes("NAM.NDX"), sorted_names);
    EXPECT_EQ(bytes("ZIP.NDX"), sorted_zips);
    EXPECT_EQ(block.name_index_changed + block.zip_index_changed + block.envelope_index_changed, 0);

    // Names ascending, equal keys in person-number order, the deleted person kept.
    std::vector<std::pair<std::string, long>> got;
    for (const auto& e : names()) got.emplace_back(e.key, e.person);
    // A key is four letters of the last name, the first and third letters of the first name and
    // the middle initial, with blanks for what is lacking. JACK SMITH gives SMIT, J, C, A and
    // comes before the three JAMES with SMIT, J, M, A; AL LI gives LI, two blanks, A, a blank and
    // A.
    const std::vector<std::pair<std::string, long>> want = {
        {"ADAMEEA", 5}, {"BAKETMA", 3}, {"LI  A A", 7}, {"SMITJCA", 6},
        {"SMITJMA", 2}, {"SMITJMA", 4}, {"SMITJMA", 8}, {"WILSANA", 1},
    };
    EXPECT_EQ(got, want);

    // ZIP codes ascending with their extensions; a blank ZIP first.
    std::vector<long> zip_persons;
    for (const auto& z : read_zip_index(open_record_file(dir.path(), "ZIP.NDX", 8), 8)) zip_persons.push_back(z.person);
    // Persons 2, 4 and 8 share 45501 with extension 0000 and stand in person order; person 5 has
    // extension 0001 and follows them, which a sort by the first five digits alone would not
    // ensure.
    EXPECT_EQ(zip_persons, (std::vector<long>{6, 3, 7, 2, 4, 8, 5, 1}));

    // Envelopes ascending, ENVNY.NDX entry for entry beside ENV.NDX, the taken-away one last.
    const RecordFile env = open_record_file(dir.path(), "ENV.NDX", 49);
    const RecordFile envny = open_record_file(dir.path(), "ENVNY.NDX", 49);
    std::vector<long> numbers;
    for (long k = 1; k <= block.envelope_count; ++k) {
        // The same k is read from both files, because an entry is paired with its partner by its
        // place: sorting only one of them would break the pairs.
        const auto e = read_envelope_entry(env.read(k));
        const auto ny = read_next_year_envelope_entry(envny.read(k));
        numbers.push_back(e.number);
        EXPECT_EQ(ny.person, e.person) << k;
        EXPECT_EQ(ny.number, e.number) << k;
    }
    // Person 5 had envelope 25 and it was changed to 0; his entry stays and reads as 10000, which
    // puts it behind 40.
    EXPECT_EQ(numbers, (std::vector<long>{1, 3, 7, 12, 40, 10000}));
    EXPECT_EQ(sorted_envelopes, bytes("ENV.NDX"));
    EXPECT_EQ(sorted_next_year, bytes("ENVNY.NDX"));
}

TEST_F(Sorting, AnIndexThatDriftedIsRepaired) {
    flag_all();
    index_sort::sort_indexes(dir.path(), block);
    const std::string intact = bytes("NAM.NDX");
    // A save cut short between the counters and the insertion: the last entry is missing and
    // an entry stands twice.
    std::string drifted = intact.substr(0, 9 * 7);
    // Seven records remain: the first six, then a copy of the first. The entries of persons 8 and
    // 1 are gone from the file, so reordering what is left could not bring back the intact bytes;
    // the sort has to make them anew from other data.
    drifted.replace(9 * 6, 9, intact.substr(0, 9));
    write_file_bytes(dir.path() / "NAM.NDX", drifted);
    block.name_index_changed = 1;
    index_sort::sort_indexes(dir.path(), block);
    EXPECT_EQ(bytes("NAM.NDX"), intact);
}

TEST_F(Sorting, ANameIndexOutOfOrderIsSortedWhateverSortRunsFor) {
    flag_all();
    index_sort::sort_indexes(dir.path(), block);
    const std::string sorted_names = bytes("NAM.NDX");
    // A rename was saved in place, then kirv was stopped before it sorted: the flag is gone.
    scramble("NAM.NDX", 9, 8);
    // With this flag at 0 the name index is sorted only because the sort looks at its order too. A
    // ZIP index is not treated so: the next test leaves a scrambled one alone while its flag is 0.
    block.name_index_changed = 0;
    block.zip_index_changed = 1;  // the next member entry added a person
    index_sort::sort_indexes(dir.path(), block);
    EXPECT_EQ(bytes("NAM.NDX"), sorted_names);
}

TEST_F(Sorting, OnlyTheFlaggedIndexesAreReplacedAndRecordsBeyondTheCountsStay) {
    scramble("ZIP.NDX", 8, 8);
    const std::string zips = bytes("ZIP.NDX");
    const std::string beyond(49, 'X');
    // The envelope count is 6, so this is a seventh record, from byte 294 on. It must survive the
    // sort even though the file itself is replaced.
    write_file_bytes(dir.path() / "ENV.NDX", bytes("ENV.NDX") + beyond);
    block.name_index_changed = 0;
    block.zip_index_changed = 0;
    block.envelope_index_changed = 1;
    index_sort::sort_indexes(dir.path(), block);
    EXPECT_EQ(bytes("ZIP.NDX"), zips);
    EXPECT_EQ(bytes("ENV.NDX").substr(49 * 6), beyond);
}

TEST_F(Sorting, AFileFarLongerThanItsCountIsSortedWithinTheCount) {
    scramble("NAM.NDX", 9, 8);
    flag_all();
    {
        // A sparse 40 GiB tail: nothing past the count is read or written.
        RecordFile nam = open_record_file(dir.path(), "NAM.NDX", 9);
        // The record number is 40 GiB divided by 9, about 4.77 billion. Writing there leaves a
        // hole in between, so the test needs little disk space, but a sort that took the size of
        // the file for its count would run through the whole hole.
        nam.write(40L * 1024 * 1024 * 1024 / 9, "TAIL");
    }
    index_sort::sort_indexes(dir.path(), block);
    EXPECT_EQ(names().front().key, "ADAMEEA");
    // The record is 9 bytes long and TAIL fills only four of them, hence the substr.
    EXPECT_EQ(open_record_file(dir.path(), "NAM.NDX", 9).read(40L * 1024 * 1024 * 1024 / 9).substr(0, 4), "TAIL");
}

TEST_F(Sorting, IndexesAlreadyInOrderAreNotWrittenAgain) {
    scramble("ZIP.NDX", 8, 8);
    const auto sort = [&] {
        // The flags are set inside the lambda because the first sort clears them; without that the
        // second would have nothing to do and prove nothing.
        flag_all();
        index_sort::sort_indexes(dir.path(), block);
    };
    // The scrambled ZIP index makes the first sort write, which shows that the counter does count;
    // the 0 of the second sort then has a meaning.
    EXPECT_GT(testing_support::changes_made_by(sort), 0);
    const auto sorted = testing_support::files_of(dir.path());
    EXPECT_EQ(testing_support::changes_made_by(sort), 0);  // no journal, no write, nothing to sync
    EXPECT_EQ(testing_support::files_of(dir.path()), sorted);
    // The flag is cleared even when the index was found in order and nothing was written.
    EXPECT_EQ(block.zip_index_changed, 0);
}

TEST_F(Sorting, ASortCutAtAnyWriteIsUndoneWhole) {
    // NAM.NDX stays in order (the check asks for that of every state); ZIP.NDX and the
    // envelopes are out of order.
    scramble("ZIP.NDX", 8, 8);
    const auto before = testing_support::files_of(dir.path());
    // Works on a copy of the block, since the sort is repeated for many cuts: each starts with the
    // flags set and the counts unchanged, whatever the sort before it did.
    const auto sort = [&](const std::filesystem::path& folder) {
        CommonBlock b = block;
        b.name_index_changed = b.zip_index_changed = b.envelope_index_changed = 1;
        index_sort::sort_indexes(folder, b);
    };
    // What is done after a cut, in this order: first the journal settles the open action, then the
    // envelope pair is brought to one state, both old or both new.
    const auto restart = [](const std::filesystem::path& folder) {
        recover_cut_action(folder);
        shared::finish_envelope_replacement(folder, "");
    };
    const auto sorted_again = [&](const std::filesystem::path& folder) {
        sort(folder);
        EXPECT_TRUE(testing_support::consistency_faults(folder).empty());
    };
    const auto round = testing_support::cut_at_every_change(before, sort, restart, sorted_again);
    EXPECT_TRUE(round.faults.empty()) << testing_support::fault_lines(round);
    // A lower bound, so that the test cannot pass because the sort found nothing to write and was
    // never cut.
    EXPECT_GE(round.changes, 6);
    // Every cut must end as undone or as completed; one that left a mixture would be missing from
    // the sum.
    EXPECT_EQ(round.undone + round.completed, round.cuts);
    RecordProperty("SORT", std::to_string(round.changes) + " changes, " + std::to_string(round.cuts) + " cuts, " +
                               std::to_string(round.undone) + " undone, " + std::to_string(round.completed) + " completed");
}

// The copies that are left tell how far the replacement got, because ENV.SRT is renamed before
// ENVNY.SRT. If only ENVNY.SRT is there, ENV.NDX is already new and the partner must follow; if
// both are there, nothing was renamed and both are dropped. The flags are 0, so this is done even
// when no index is due.
TEST_F(Sorting, AnEnvelopePairLeftHalfReplacedIsFinished) {
    const std::string env = bytes("ENV.NDX");
    const std::string envny = bytes("ENVNY.NDX");
    // Cut short after ENV.NDX was renamed: its partner waits under the copy's name.
    write_file_bytes(dir.path() / "ENVNY.SRT", "sorted partner");
    block.name_index_changed = block.zip_index_changed = block.envelope_index_changed = 0;
    index_sort::sort_indexes(dir.path(), block);
    EXPECT_EQ(bytes("ENVNY.NDX"), "sorted partner");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "ENVNY.SRT"));

    // Cut short before the first rename: the old pair stays and the copies go.
    write_file_bytes(dir.path() / "ENVNY.NDX", envny);
    // The contents are useless on purpose: with both copies present neither may reach an index.
    write_file_bytes(dir.path() / "ENV.SRT", "half");
    write_file_bytes(dir.path() / "ENVNY.SRT", "half");
    index_sort::sort_indexes(dir.path(), block);
    EXPECT_EQ(bytes("ENV.NDX"), env);
    EXPECT_EQ(bytes("ENVNY.NDX"), envny);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "ENV.SRT"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "ENVNY.SRT"));
}

namespace {
std::string next_program_saw;
// Stands in for the program after SORT and notes what it finds in the block: the return program
// followed by the name flag. krvedi0 thus means started for krvedi with the name index sorted,
// KIRV1 that the flag is still set.
void next_program(Session& s) {
    next_program_saw = s.block.return_program + std::to_string(s.block.name_index_changed);
}

// A SORT that fails on a full disk shows its line when it happens, not only on the terminal
// after the run; Enter goes on.
platform::Script sort_failure_told() {
    return platform::Script{}
        .check([](const platform::Screen& s) {
            EXPECT_EQ(s.text_at(24, 2, 28), "SORT: error 61 in line write");
            EXPECT_NE(s.row_text(24).find("; the indexes keep their old order"), std::string::npos);
            EXPECT_EQ(s.text_at(25, 2, 19), "[ENTER] to continue");
        })
        .key("Enter");
}
}  // namespace

// An empty return program must lead to KIRV, a named one to that program. The sorts here succeed
// and should ask for no key: the script is the one for a failure, and its check would fail on a
// screen without the error line.
TEST_F(Sorting, TheProgramEndsByStartingTheReturnProgram) {
    static const std::array table = {ProgramEntry{"SORT", index_sort::run_sort}, ProgramEntry{"KIRV", next_program},
                                     ProgramEntry{"krvedi", next_program}};
    platform::Settings settings;
    platform::HeadlessConsole console(sort_failure_told());
    platform::Printer printer(dir.path(), settings);
    Session session(block, console, settings, dir.path(), printer, table);
    scramble("NAM.NDX", 9, 8);
    block.name_index_changed = 1;
    block.return_program = "";
    EXPECT_EQ(run_programs(session, "SORT"), 0);
    EXPECT_EQ(next_program_saw, "0");  // KIRV, after the sort
    EXPECT_EQ(names().front().key, "ADAMEEA");

    block.return_program = "krvedi";
    EXPECT_EQ(run_programs(session, "SORT"), 0);
    EXPECT_EQ(next_program_saw, "krvedi0");
    // Row 1 must still be blank: a sort that goes well writes nothing there.
    EXPECT_TRUE(console.screen().text_at(1, 1, 80).find_first_not_of(' ') == std::string::npos);
}

TEST_F(Sorting, AnErrorLeavesTheIndexesAndTheFlagsForTheNextSort) {
    static const std::array table = {ProgramEntry{"SORT", index_sort::run_sort}, ProgramEntry{"KIRV", next_program}};
    platform::Settings settings;
    platform::HeadlessConsole console(sort_failure_told());
    platform::Printer printer(dir.path(), settings);
    Session session(block, console, settings, dir.path(), printer, table);
    scramble("NAM.NDX", 9, 8);
    scramble("ZIP.NDX", 8, 8);
    // This local hides the member function names() for the rest of the test, so the file is
    // compared as bytes and not as entries.
    const std::string names = bytes("NAM.NDX");
    const std::string zips = bytes("ZIP.NDX");
    block.name_index_changed = block.zip_index_changed = 1;
    block.return_program = "KIRV";
    // The disk fills as the journal is written: nothing of the sort reaches the files.
    write_seam::arm(1, write_seam::Cut::fail);
    EXPECT_EQ(run_programs(session, "SORT"), 0);
    // Ends the simulated failure before the folder is examined, so that the recovery below works
    // with ordinary writes.
    write_seam::reset();
    EXPECT_EQ(next_program_saw, "KIRV1");
    // False means that there was no cut action to recover: the failed sort left none behind.
    EXPECT_FALSE(recover_cut_action(dir.path()));
    EXPECT_EQ(bytes("NAM.NDX"), names);
    EXPECT_EQ(bytes("ZIP.NDX"), zips);
    // The flag has to survive the failure, or the next SORT would not know that the ZIP index is
    // still due.
    EXPECT_EQ(block.zip_index_changed, 1);
    EXPECT_NE(session.closing_message.find("SORT: error"), std::string::npos);
    // The script holds the check of the error line and one Enter; being used up shows that the
    // program did stop there and wait.
    EXPECT_TRUE(console.script_done());
}

// The harness block is left as it comes, without the key_enter of 13 that the Sorting fixture
// sets. SORT must then return 0 and create no file, neither an index nor a journal.
TEST(SortProgram, EndsSilentlyOnAnEmptyBlock) {
    testing_support::Harness h;
    EXPECT_EQ(h.run("SORT"), 0);
    EXPECT_TRUE(std::filesystem::is_empty(h.folder()));
}
