/*
 * Checks fixed-length record files on a real temporary folder, comparing what the objects read
 * with the raw bytes on disk. The tests go from offsets and padding to how files are found, made
 * and refused, then to the system file built on such records. The last ones use the write seam,
 * which counts changes and can cut a chosen one. What is armed there outlives the call that armed
 * it, so a test that arms a failure resets the seam before it goes on.
 */
#include "records/record_file.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

#include "platform/run_error.hpp"
#include "records/file_replace.hpp"
#include "data/system_file.hpp"
#include "records/write_seam.hpp"
#include "support/cut_points.hpp"
#include "support/harness.hpp"

using namespace shared;
using testing_support::read_file_bytes;
using testing_support::TempFolder;

TEST(RecordFile, RecordsLieAtTheirOffsetsAndReadZeroPastTheEnd) {
    TempFolder dir;
    RecordFile f(dir.path() / "T.DAT", 4);
    // Record numbers start at 1, so record 3 of length 4 begins at offset 8. The two records
    // before it come into being as zero bytes, while the short text is filled up to its length
    // with blanks.
    f.write(3, "AB");
    EXPECT_EQ(read_file_bytes(dir.path() / "T.DAT"), std::string(8, '\0') + "AB  ");
    EXPECT_EQ(f.read(3), "AB  ");
    EXPECT_EQ(f.read(1), std::string(4, '\0'));  // a hole
    EXPECT_EQ(f.read(9), std::string(4, '\0'));  // past the end
    EXPECT_EQ(f.record_count(), 3);
    f.write_block(1, "11112222");
    EXPECT_EQ(f.read_block(1, 3), "11112222AB  ");
}

// Opening alone creates the file. The mask 0777 leaves the permission bits and drops the file type
// that st_mode also carries.
TEST(RecordFile, NewFilesAreTheOwnersOnly) {
    TempFolder dir;
    RecordFile f(dir.path() / "T.DAT", 4);
    struct stat st {};
    ASSERT_EQ(::stat((dir.path() / "T.DAT").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(RecordFile, NamesResolveWithoutRegardToCase) {
    TempFolder dir;
    testing_support::write_file_bytes(dir.path() / "masfl.dat", "XY");
    RecordFile f = open_record_file(dir.path(), "MASFL.DAT", 2);
    EXPECT_EQ(f.read(1), "XY");
    // A name found in no spelling is made in capitals, whatever case the caller used.
    RecordFile g = open_record_file(dir.path(), "new.dat", 2);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "NEW.DAT"));
}

TEST(RecordFile, AFolderThatCannotHoldTheFileIsARunTimeError) {
    TempFolder dir;
    try {
        RecordFile f(dir.path() / "missing" / "T.DAT", 4);
        FAIL();
    } catch (const platform::RunError& e) {
        EXPECT_EQ(e.number(), 53);
    }
}

// A plain open with creation follows a link and would make or change a file elsewhere. Here the
// link itself is refused, with the same error number and text for the three ways of opening tried.
TEST(RecordFile, NoFileIsOpenedOrMadeThroughASymbolicLink) {
    TempFolder dir;
    std::filesystem::create_directory(dir.path() / "elsewhere");
    const auto link = dir.path() / "MASFL.DAT", target = dir.path() / "elsewhere" / "gone.dat";
    std::filesystem::create_symlink(target, link);
    // Runs one way of opening and expects the refusal. ADD_FAILURE records a failure without
    // leaving the test, so the remaining ways are still tried.
    const auto refused = [&](const char* what, const std::function<void()>& open) {
        try {
            open();
            ADD_FAILURE() << what << ": opened through a link";
        } catch (const platform::RunError& e) {
            EXPECT_EQ(e.number(), platform::error_number::path_file_access) << what;
            EXPECT_EQ(e.location(), "open MASFL.DAT: a link, not a file") << what;
        }
    };
    // Dangling: nothing is made at its end.
    refused("dangling", [&] { RecordFile f(link, 4); });
    EXPECT_FALSE(std::filesystem::exists(target));
    // To a file that is there (outside the folder or in it): neither written nor read.
    testing_support::write_file_bytes(target, "ABCD");
    refused("to a file", [&] { RecordFile(link, 4).write(1, "WXYZ"); });
    refused("for reading", [&] { (void)RecordFile::for_reading(link, 4); });
    refused("read whole", [&] { (void)shared::read_whole_file(link, 100); });
    EXPECT_EQ(testing_support::read_file_bytes(target), "ABCD");
}

// The bound is inclusive: the text is 10 bytes long, so a bound of 10 returns it whole and a bound
// of 9 throws instead of returning a shortened text.
TEST(RecordFile, AFileReadWholeIsBoundedAndNamedWhenLonger) {
    TempFolder dir;
    testing_support::write_file_bytes(dir.path() / "LISTREQ.DAT", "request=A\n");
    EXPECT_EQ(shared::read_whole_file(dir.path() / "LISTREQ.DAT", 10), "request=A\n");
    try {
        (void)shared::read_whole_file(dir.path() / "LISTREQ.DAT", 9);
        ADD_FAILURE() << "read past its bound";
    } catch (const platform::RunError& e) {
        EXPECT_EQ(e.number(), platform::error_number::input_past_end);
        EXPECT_EQ(e.location(), "read LISTREQ.DAT: 10 bytes, more than 9 bytes");
    }
    EXPECT_EQ(platform::size_in_words(40LL << 30), "40 GiB");
    EXPECT_EQ(platform::size_in_words(256LL << 20), "256 MiB");
}

TEST(RecordFile, AFileOpenedForReadingIsNeverWritten) {
    TempFolder dir;
    testing_support::write_file_bytes(dir.path() / "LCOLOR.DAT", "ABCD");
    RecordFile f = open_record_file_for_reading(dir.path(), "lcolor.dat", 2);
    EXPECT_EQ(f.read(2), "CD");
    EXPECT_THROW(f.write(1, "XY"), platform::RunError);
    EXPECT_EQ(read_file_bytes(dir.path() / "LCOLOR.DAT"), "ABCD");
    // Opening for reading does not create a missing file, unlike open_record_file.
    EXPECT_THROW(open_record_file_for_reading(dir.path(), "none.dat", 2), platform::RunError);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "NONE.DAT"));
}

// Records here are 6 bytes, so record n begins at (n - 1) * 6: record 5 at 24, record 10 at 54,
// record 21 at 120. Longer text is cut to the record, as SECRETPASS is to SECRET.
TEST(SystemFile, RecordsAreWrittenLeftAndRightJustified) {
    TempFolder dir;
    SystemFile sys = open_system_file(dir.path());
    sys.write_right(5, "1");
    sys.write_left(21, "KIRV");
    sys.write_right(10, "1990");
    sys.write_left(15, "SECRETPASS");
    std::string bytes = read_file_bytes(dir.path() / "SYSFL.DAT");
    EXPECT_EQ(bytes.substr(24, 6), "     1");
    EXPECT_EQ(bytes.substr(120, 6), "KIRV  ");
    EXPECT_EQ(bytes.substr(54, 6), "  1990");
    EXPECT_EQ(bytes.substr(84, 6), "SECRET");
    EXPECT_EQ(sys.read_number(10), 1990);
    EXPECT_EQ(sys.read_record(10).substr(2), "1990");
    // Record 3 lies before the first one written, so it is a run of zero bytes, which reads as the
    // number 0.
    EXPECT_EQ(sys.read_number(3), 0);  // never written
    // A label spans two records: its 11 characters fill record 34 and five bytes of record 35, and
    // a blank fills the last. read_label joins the two and drops that blank.
    sys.write_label(34, "BIRTH PLACE");
    EXPECT_EQ(sys.read_record(34) + sys.read_record(35), "BIRTH PLACE ");
    EXPECT_EQ(sys.read_label(34), "BIRTH PLACE");
}

namespace {
// Four changes: two writes, a cut to length and a rename over the file.
void four_changes(const std::filesystem::path& folder) {
    RecordFile f(folder / "T.DAT", 2);
    f.write(1, "AA");
    f.write(2, "BB");
    f.truncate(1);
    RecordFile fresh(folder / "T.NEW", 2);
    fresh.write_block(1, "CCDD");
    replace_file(folder / "T.NEW", folder / "T.DAT");
}
}  // namespace

TEST(WriteSeam, CountsEveryChangeAndCutsTheKthWithAFullDiskOrAKill) {
    TempFolder dir;
    // Five are counted because the write into T.NEW counts as well as the two writes, the
    // truncation and the rename. Creating the two files is not counted.
    EXPECT_EQ(testing_support::changes_made_by([&] { four_changes(dir.path()); }), 5);
    EXPECT_EQ(read_file_bytes(dir.path() / "T.DAT"), "CCDD");

    // What the file holds when the k-th change is cut (k = 6: nothing is cut).
    const std::string after_cut[] = {"", "AA", "AABB", "AA", "AA", "CCDD"};
    for (long k = 1; k <= 6; ++k) {
        for (auto how : {write_seam::Cut::fail, write_seam::Cut::kill}) {
            // A fresh folder for each run, so that no file left by an earlier cut can pass for the
            // result of this one.
            TempFolder d;
            bool cut = false;
            // A failing change throws in this process and can be caught here. A kill ends the
            // process that makes the change, so killed_at_change runs the work and reports whether
            // it was cut.
            if (how == write_seam::Cut::fail) {
                write_seam::arm(k, how);
                try {
                    four_changes(d.path());
                } catch (const platform::RunError& e) {
                    EXPECT_EQ(e.number(), 61);
                    cut = true;
                }
                // Also needed when k is 6 and nothing was cut: the seam would otherwise stay armed
                // for the changes of the next run.
                write_seam::reset();
            } else {
                cut = testing_support::killed_at_change(k, [&] { four_changes(d.path()); });
            }
            EXPECT_EQ(cut, k <= 5) << k;
            EXPECT_EQ(read_file_bytes(d.path() / "T.DAT"), after_cut[k - 1]) << k;
        }
    }
}

// Only change 1 is armed, yet the second write fails too: the failure lasts until reset. Code that
// tries to repair files after a failed write therefore meets the same full disk.
TEST(WriteSeam, AFailedChangeFailsEveryLaterOneAsAFullDiskDoes) {
    TempFolder dir;
    RecordFile f(dir.path() / "T.DAT", 2);
    write_seam::arm(1, write_seam::Cut::fail);
    EXPECT_THROW(f.write(1, "AA"), platform::RunError);
    EXPECT_THROW(f.write(1, "AA"), platform::RunError);
    write_seam::reset();
    f.write(1, "AA");
    EXPECT_EQ(f.read(1), "AA");
}
