/*
 * Checks fixed-length record files against the bytes they leave on disk, and what reads return for
 * written, skipped and absent records. It also covers file creation, name lookup and the error for
 * a missing folder, then the system file, whose six-byte records hold justified text and numbers.
 */
#include "shared/record_file.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/run_error.hpp"
#include "shared/system_file.hpp"
#include "support/harness.hpp"

using namespace shared;
using testing_support::read_file_bytes;
using testing_support::TempFolder;

TEST(RecordFile, RecordsLieAtTheirOffsetsAndReadZeroPastTheEnd) {
    TempFolder dir;
    RecordFile f(dir.path() / "T.DAT", 4);
    f.write(3, "AB");
    // Records count from 1, so record 3 of length 4 starts at byte (3 - 1) * 4 = 8; the short
    // value is padded with spaces.
    EXPECT_EQ(read_file_bytes(dir.path() / "T.DAT"), std::string(8, '\0') + "AB  ");
    EXPECT_EQ(f.read(3), "AB  ");
    EXPECT_EQ(f.read(1), std::string(4, '\0'));  // a hole
    EXPECT_EQ(f.read(9), std::string(4, '\0'));  // past the end
    // Reading record 9 has not lengthened the file.
    EXPECT_EQ(f.record_count(), 3);
    f.write_block(1, "11112222");
    EXPECT_EQ(f.read_block(1, 3), "11112222AB  ");
}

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
    RecordFile g = open_record_file(dir.path(), "new.dat", 2);
    // A name that matches no file is created in upper case.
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

TEST(SystemFile, RecordsAreWrittenLeftAndRightJustified) {
    TempFolder dir;
    SystemFile sys = open_system_file(dir.path());
    sys.write_right(5, "1");
    sys.write_left(21, "KIRV");
    sys.write_right(10, "1990");
    // Ten characters do not fit a six-byte record; the first six are kept and record 16 is not
    // touched.
    sys.write_left(15, "SECRETPASS");
    std::string bytes = read_file_bytes(dir.path() / "SYSFL.DAT");
    EXPECT_EQ(bytes.substr(24, 6), "     1");
    EXPECT_EQ(bytes.substr(120, 6), "KIRV  ");
    EXPECT_EQ(bytes.substr(54, 6), "  1990");
    EXPECT_EQ(bytes.substr(84, 6), "SECRET");
    EXPECT_EQ(sys.read_number(10), 1990);
    EXPECT_EQ(sys.read_record(10).substr(2), "1990");
    EXPECT_EQ(sys.read_number(3), 0);  // never written
    // Eleven characters fill record 34 and run on into 35, padded to twelve; read_label drops the
    // padding.
    sys.write_label(34, "BIRTH PLACE");
    EXPECT_EQ(sys.read_record(34) + sys.read_record(35), "BIRTH PLACE ");
    EXPECT_EQ(sys.read_label(34), "BIRTH PLACE");
}
