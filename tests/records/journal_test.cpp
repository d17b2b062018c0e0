#include "records/journal.hpp"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "platform/run_error.hpp"
#include "records/checksum.hpp"
#include "records/text.hpp"
#include "records/write_seam.hpp"
#include "support/harness.hpp"

using namespace shared;
using testing_support::read_file_bytes;
using testing_support::TempFolder;
using testing_support::write_file_bytes;
namespace fs = std::filesystem;

namespace {

std::string random_bytes(std::mt19937& rng, std::size_t n) {
    std::string s(n, '\0');
    for (auto& c : s) c = static_cast<char>('a' + rng() % 4);  // few letters: many writes repeat bytes on file
    return s;
}

// One action of random writes, cuts and reads on A.DAT, each checked against `model` (what the
// file must read as) while it runs; the file on the disk must not change before the commit.
void random_action(const fs::path& folder, std::mt19937& rng, std::string& model) {
    RecordFile a(folder / "A.DAT", 1);
    const std::string on_disk = read_file_bytes(folder / "A.DAT");
    JournaledAction action(folder, "SORT");
    action.extends(a);
    for (int i = 0; i < 30; ++i) {
        const auto at = static_cast<std::size_t>(rng() % 400);
        const auto n = static_cast<std::size_t>(rng() % 60);
        switch (rng() % 5) {
            case 0:
            case 1: {
                // Sometimes the bytes already there, which the record leaves out.
                std::string bytes = rng() % 3 == 0 && at + n <= model.size() ? model.substr(at, n) : random_bytes(rng, n);
                if (!bytes.empty()) bytes[bytes.size() / 2] = static_cast<char>('a' + rng() % 4);
                a.write_block(static_cast<std::int64_t>(at) + 1, bytes);
                if (n > 0 && model.size() < at + n) model.resize(at + n, '\0');
                if (n > 0) model.replace(at, n, bytes);
                break;
            }
            case 2:
                a.truncate(static_cast<std::int64_t>(at));
                model.resize(at, '\0');
                break;
            default: {
                std::string want = at < model.size() ? model.substr(at, n) : std::string();
                want.resize(n, '\0');
                ASSERT_EQ(a.read_block(static_cast<std::int64_t>(at) + 1, static_cast<std::int64_t>(n)), want) << i;
                // Another object of the same file sees the same.
                ASSERT_EQ(RecordFile(folder / "A.DAT", 1).read_block(static_cast<std::int64_t>(at) + 1, static_cast<std::int64_t>(n)), want);
            }
        }
        ASSERT_EQ(a.size(), static_cast<std::int64_t>(model.size())) << i;
    }
    ASSERT_EQ(read_file_bytes(folder / "A.DAT"), on_disk);
    action.commit();
}

// A number as the journal holds it: little-endian, `width` bytes.
std::string le(std::uint64_t v, int width) {
    std::string s;
    for (int i = 0; i < width; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

// Commits an action that writes `bytes` over record 1 of A.DAT.
void write_a(const fs::path& folder, std::string_view bytes) {
    RecordFile a(folder / "A.DAT", 4);
    JournaledAction action(folder, "Saving a new person");
    action.overwrites(a, 1, 1);
    a.write(1, bytes);
    action.commit();
}

}  // namespace

// Writes held by three actions in turn read back as written within each, reach the file at the
// commit, and are made again the same from the log over the file as it was before all three
// (the power went before any of their writes reached the disk), twice over.
TEST(Journal, HeldWritesReadAsWrittenAndTheLogMakesThemAgainTheSame) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        TempFolder dir;
        std::mt19937 rng(seed);
        std::string model = random_bytes(rng, rng() % 300);
        write_file_bytes(dir.path() / "A.DAT", model);
        const std::string before = model;
        for (int k = 0; k < 3; ++k) {
            random_action(dir.path(), rng, model);
            if (HasFatalFailure()) return;
            ASSERT_EQ(read_file_bytes(dir.path() / "A.DAT"), model);
        }
        const std::string log = read_file_bytes(dir.path() / journal_file_name);
        for (const std::string* start : {&before, static_cast<const std::string*>(&model)}) {
            write_file_bytes(dir.path() / "A.DAT", *start);
            write_file_bytes(dir.path() / journal_file_name, log);
            EXPECT_EQ(recover_cut_action(dir.path()), std::nullopt);
            EXPECT_EQ(read_file_bytes(dir.path() / "A.DAT"), model);
            EXPECT_FALSE(journal_holds_actions(dir.path()));
        }
    }
}

// Entries moved up one place by an insertion (as a name goes into NAM.NDX) are taken from where
// earlier records of the log wrote them instead of being held again: the records after the
// first are short. Made again after a power cut that left any bytes at all where the records
// wrote, the file is the same: the moves read only what the records before them wrote again.
TEST(Journal, EntriesMovedUpAreTakenFromWhereTheRecordsBeforeWroteThem) {
    TempFolder dir;
    std::mt19937 rng(7);
    std::string model;
    for (int i = 0; i < 200; ++i) model += random_bytes(rng, 9);
    write_file_bytes(dir.path() / "N.NDX", model);
    const std::string before = model;
    std::vector<std::size_t> record_ends;
    std::size_t lowest = model.size();
    for (int k = 0; k < 6; ++k) {
        const std::int64_t count = static_cast<std::int64_t>(model.size() / 9);
        const std::int64_t at = 1 + static_cast<std::int64_t>(rng() % 60) + (k == 0 ? 40 : 0);
        const std::string entry = random_bytes(rng, 9);
        {
            RecordFile n(dir.path() / "N.NDX", 9);
            JournaledAction action(dir.path(), "Saving a new person");
            action.extends(n);
            n.write_block(at, entry + n.read_block(at, count - at + 1));
            action.commit();
        }
        model.insert(static_cast<std::size_t>(at - 1) * 9, entry);
        lowest = std::min(lowest, static_cast<std::size_t>(at - 1) * 9);
        ASSERT_EQ(read_file_bytes(dir.path() / "N.NDX"), model) << k;
        const std::string log = read_file_bytes(dir.path() / journal_file_name);
        std::size_t end = 4096;
        while (log.substr(end, 4) == "KREC") end += static_cast<unsigned char>(log[end + 4]) + 256 * static_cast<unsigned char>(log[end + 5]);
        record_ends.push_back(end);
    }
    EXPECT_GT(record_ends[0] - 4096, 1000u);  // the first holds the entries it moved
    for (std::size_t k = 1; k < record_ends.size(); ++k)
        EXPECT_LT(record_ends[k] - record_ends[k - 1], 200u + 9 * 60) << k;  // the rest at most the entries before the first

    const std::string log = read_file_bytes(dir.path() / journal_file_name);
    std::string torn = before;
    torn.resize(model.size(), '\0');
    for (std::size_t i = lowest; i < torn.size(); ++i) torn[i] = static_cast<char>(rng());
    for (const std::string* start : {&before, static_cast<const std::string*>(&torn)}) {
        write_file_bytes(dir.path() / "N.NDX", *start);
        write_file_bytes(dir.path() / journal_file_name, log);
        recover_cut_action(dir.path());
        EXPECT_EQ(read_file_bytes(dir.path() / "N.NDX"), model);
    }
}

// The layout docs/files.md describes; a save syncs once (twice when it makes the log).
TEST(Journal, ACommitIsOneRecordInTheLogAndOneSync) {
    TempFolder dir;
    write_file_bytes(dir.path() / "A.DAT", "aaaabbbb");
    write_seam::reset();
    write_a(dir.path(), "AAAA");
    EXPECT_EQ(write_seam::syncs_counted(), 2);  // the log made: the log and the folder
    write_seam::reset();
    write_a(dir.path(), "XXAA");
    EXPECT_EQ(write_seam::syncs_counted(), 1);
    // The log, its place and the record, then the file itself.
    EXPECT_EQ(write_seam::counted(), 3);
    EXPECT_EQ(read_file_bytes(dir.path() / "A.DAT"), "XXAAbbbb");

    const std::string log = read_file_bytes(dir.path() / journal_file_name);
    ASSERT_EQ(log.size(), 64u * 1024);
    EXPECT_EQ(log.substr(0, 8), "KIRVLOG1");
    const std::string generation = log.substr(8, 8);
    EXPECT_EQ(log.substr(16, 8), le(checksum64("KIRVLOG1" + generation), 8));
    // The second record: only the bytes that changed ("XX" at offset 0).
    const std::size_t first_length = log[4096 + 4];
    const std::string second = log.substr(4096 + first_length);
    EXPECT_EQ(second.substr(0, 4), "KREC");
    EXPECT_EQ(second.substr(8, 16), generation + le(4096 + first_length, 8));  // its place in the log
    EXPECT_EQ(second.substr(24, 32), left_justified("Saving a new person", 32));
    EXPECT_EQ(second.substr(56, 6), std::string("\x01\0\x01\0\0\0", 6));  // one file, one change
    EXPECT_EQ(second.substr(62, 6), std::string("\x05" "A.DAT"));
    EXPECT_EQ(second.substr(68, 21), std::string("\0\0W\0\0\0\0\0\0\0\0\x02\0\0\0\0\0\0\0XX", 21));
    const std::size_t length = static_cast<unsigned char>(second[4]);
    ASSERT_EQ(length, 62u + 6 + 21 + 8);
    EXPECT_EQ(second.substr(length - 8, 8), le(checksum64(second.substr(0, length - 8)), 8));
    // The place: past the second record, two actions.
    EXPECT_EQ(log.substr(512, 24), generation + le(4096 + first_length + length, 8) + le(2, 8));
}

// An action that is not committed, or that writes the bytes the files hold already, leaves the
// files and the folder as they were: no log is made, nothing is written or synced.
TEST(Journal, AnActionNotCommittedOrChangingNothingWritesNothing) {
    TempFolder dir;
    write_file_bytes(dir.path() / "A.DAT", "aaaabbbb");
    write_seam::reset();
    {
        RecordFile a(dir.path() / "A.DAT", 4);
        JournaledAction action(dir.path(), "SORT");
        action.overwrites(a, 1, 2);
        a.write_block(1, "AAAABBBBCCCC");
        EXPECT_EQ(a.read(3), "CCCC");
    }
    EXPECT_EQ(read_file_bytes(dir.path() / "A.DAT"), "aaaabbbb");
    {
        RecordFile a(dir.path() / "A.DAT", 4);
        JournaledAction action(dir.path(), "Saving a code table");
        action.overwrites(a, 1, 2);
        a.write_block(1, "aaaabbbb");
        a.truncate(2);
        action.commit();
    }
    EXPECT_EQ(write_seam::counted(), 0);
    EXPECT_EQ(write_seam::syncs_counted(), 0);
    EXPECT_FALSE(fs::exists(dir.path() / journal_file_name));

    // One action at a time: one begun inside another would be made before the outer one.
    JournaledAction outer(dir.path(), "SORT");
    EXPECT_THROW(JournaledAction(dir.path(), "inner"), std::logic_error);
}

// A record cut short while written (its save never came back) is ignored at the start: the
// files are those of the records before it. A record whose writes were cut short (the place
// says they were not all made) is made whole, and the user is told it was completed.
TEST(Journal, AStartIgnoresARecordCutShortAndCompletesOneWhoseWritesWereCut) {
    TempFolder dir;
    write_file_bytes(dir.path() / "A.DAT", "aaaabbbb");
    write_a(dir.path(), "AAAA");
    const std::string one = read_file_bytes(dir.path() / journal_file_name);
    write_a(dir.path(), "XXXX");
    const std::string two = read_file_bytes(dir.path() / journal_file_name);
    const std::size_t first_end = 4096 + static_cast<unsigned char>(one[4096 + 4]);
    const std::size_t second_length = static_cast<unsigned char>(two[first_end + 4]);

    for (std::size_t kept : {std::size_t{0}, std::size_t{10}, second_length / 2, second_length - 1}) {
        std::string torn = one.substr(0, first_end) + two.substr(first_end, kept);
        torn.resize(one.size(), '\0');
        write_file_bytes(dir.path() / journal_file_name, torn);
        write_file_bytes(dir.path() / "A.DAT", "aaaabbbb");  // the power took the file's writes
        EXPECT_EQ(recover_cut_action(dir.path()), std::nullopt) << kept;
        EXPECT_EQ(read_file_bytes(dir.path() / "A.DAT"), "AAAAbbbb") << kept;
    }

    // Both records whole, the place still before the second: its writes were cut short.
    std::string cut = two;
    cut.replace(512, 32, one.substr(512, 32));
    write_file_bytes(dir.path() / journal_file_name, cut);
    write_file_bytes(dir.path() / "A.DAT", "AAAAbbbb");
    const auto finished = recover_cut_action(dir.path());
    ASSERT_TRUE(finished);
    EXPECT_EQ(cut_action_line(*finished), "Saving a new person: cut short when kirv last ran, and completed.");
    EXPECT_EQ(read_file_bytes(dir.path() / "A.DAT"), "XXXXbbbb");
    EXPECT_FALSE(journal_holds_actions(dir.path()));

    // A damaged byte in a record ends the log there.
    std::string damaged = two;
    damaged[first_end + 70] ^= 1;
    write_file_bytes(dir.path() / journal_file_name, damaged);
    write_file_bytes(dir.path() / "A.DAT", "aaaabbbb");
    recover_cut_action(dir.path());
    EXPECT_EQ(read_file_bytes(dir.path() / "A.DAT"), "AAAAbbbb");
}

// The action that brings the log to its most actions checkpoints: its files are synced and the
// log empty again (a new generation, so that the old records past its start are never made again).
TEST(Journal, TheActionThatFillsTheLogCheckpointsIt) {
    TempFolder dir;
    write_file_bytes(dir.path() / "A.DAT", "aaaabbbb");
    write_seam::leave_out_syncs(true);  // the syncs of the actions before it only cost time here
    for (int i = 1; i < checkpoint_actions; ++i) write_a(dir.path(), zero_padded(i % 10000, 4));
    write_seam::leave_out_syncs(false);
    EXPECT_TRUE(journal_holds_actions(dir.path()));
    const std::string generation = read_file_bytes(dir.path() / journal_file_name).substr(8, 8);
    write_seam::reset();
    write_a(dir.path(), "LAST");
    EXPECT_EQ(write_seam::syncs_counted(), 4);  // the log; A.DAT and the folder; the log emptied
    EXPECT_FALSE(journal_holds_actions(dir.path()));
    EXPECT_NE(read_file_bytes(dir.path() / journal_file_name).substr(8, 8), generation);
    EXPECT_EQ(checkpoint(dir.path()), std::nullopt);
    write_file_bytes(dir.path() / "A.DAT", "aaaabbbb");
    recover_cut_action(dir.path());
    EXPECT_EQ(read_file_bytes(dir.path() / "A.DAT"), "aaaabbbb");
}

// A damaged log never writes outside the data folder nor to the log itself.
TEST(Journal, ARecordNamingAFileOutsideTheFolderIsNone) {
    TempFolder dir;
    write_file_bytes(dir.path() / "A.DAT", "aaaabbbb");
    write_a(dir.path(), "AAAA");
    const std::string log = read_file_bytes(dir.path() / journal_file_name);
    for (const std::string name : {"../AA", "KIRV.JNL", "A/DAT"}) {
        std::string damaged = log;
        damaged.replace(4096 + 63, 5, name.substr(0, 5) + std::string(5 - std::min<std::size_t>(5, name.size()), 'X'));
        const std::size_t length = static_cast<unsigned char>(damaged[4096 + 4]);
        damaged.replace(4096 + length - 8, 8, le(checksum64(std::string_view(damaged).substr(4096, length - 8)), 8));
        write_file_bytes(dir.path() / journal_file_name, damaged);
        write_file_bytes(dir.path() / "A.DAT", "aaaabbbb");
        EXPECT_EQ(recover_cut_action(dir.path()), std::nullopt) << name;
        EXPECT_EQ(read_file_bytes(dir.path() / "A.DAT"), "aaaabbbb") << name;
    }
    EXPECT_FALSE(fs::exists(dir.path().parent_path() / "AAXXX"));
}

TEST(Checksum, IsXxh64WithSeedZero) {
    EXPECT_EQ(checksum64(""), 0xEF46DB3751D8E999ull);
    EXPECT_EQ(checksum64("abc"), 0x44BC2CF5AD770999ull);
    EXPECT_EQ(checksum64("Nobody inspects the spammish repetition"), 0xFBCEA83C8A378BF1ull);
}

// A full disk once the record is in the log, as a file grows: what was made in the files is put
// back, the record is taken out of the log, and the save reports the full disk. When even that
// cannot be written, the record stays and the next action makes it whole before it begins.
TEST(Journal, AFullDiskWhileTheFilesAreWrittenPutsThemBackOrLeavesTheRecordForTheNextAction) {
    TempFolder dir;
    const std::string a(70'000, 'a');
    write_file_bytes(dir.path() / "A.DAT", a);
    write_a(dir.path(), "AAAA");  // the log is there: its next record lies within the limit below
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{70'100, 70'100};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        int status = 1;
        try {
            RecordFile f(dir.path() / "A.DAT", 4);
            JournaledAction action(dir.path(), "Saving a new person");
            action.extends(f);
            f.write(1, "BBBB");
            f.write(17'526, "CCCC");  // bytes 70,100 to 70,103: past the limit
            action.commit();
        } catch (const platform::RunError& e) {
            status = e.number() == platform::error_number::disk_full ? 0 : 2;
        }
        ::_exit(status);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save did not report the full disk";
    EXPECT_EQ(read_file_bytes(dir.path() / "A.DAT"), "AAAA" + a.substr(4));
    write_file_bytes(dir.path() / "A.DAT", a);  // a power cut then: the record is no longer made
    EXPECT_EQ(recover_cut_action(dir.path()), std::nullopt);
    EXPECT_EQ(read_file_bytes(dir.path() / "A.DAT"), "AAAA" + a.substr(4));

    // The disk full from the first write of the files on: nothing can be put back.
    write_seam::arm(2, write_seam::Cut::fail);
    EXPECT_THROW(write_a(dir.path(), "DDDD"), platform::RunError);
    write_seam::reset();
    EXPECT_EQ(read_file_bytes(dir.path() / "A.DAT").substr(0, 4), "AAAA");
    {
        RecordFile f(dir.path() / "A.DAT", 4);
        JournaledAction next(dir.path(), "SORT");
        EXPECT_EQ(f.read(1), "DDDD");
    }
}
