/*
 * Checks the attendance files that belong to one file code. Tests either write raw 253-byte
 * records and read them back as dates, or store dates and look at the raw record. A full main
 * record leads through its link to an overflow record, and the number of the next free one is
 * passed by reference to store_dates but loaded and saved by separate calls on the system file.
 */
#include "data/attendance_files.hpp"

#include <gtest/gtest.h>

#include "records/text.hpp"
#include "support/harness.hpp"

using namespace shared;
using testing_support::TempFolder;

namespace {
// Slot i starts at byte 4 * i, so 62 slots fill bytes 0 to 247 and the link takes the last five. A
// slot must be exactly four characters or the bytes behind it shift, and a link over five would
// make the padding length wrap around.
std::string record_with(const std::vector<std::string>& slots, std::string_view link) {
    std::string record(253, ' ');
    for (std::size_t i = 0; i < slots.size(); ++i) record.replace(4 * i, 4, slots[i]);
    record.replace(248, 5, std::string(link) + std::string(5 - link.size(), ' '));
    return record;
}
}  // namespace

TEST(AttendanceFiles, FileNamesCarryTheFileCode) {
    EXPECT_EQ(attendance_main_file_name("wor"), "ATTwor1.DAT");
    EXPECT_EQ(attendance_overflow_file_name("wor"), "ATTworO.DAT");
    EXPECT_EQ(attendance_spool_file_name("wor"), "ATTwor.SPL");
    EXPECT_EQ(attendance_file_code("attendance-1   awor"), "wor");
}

TEST(AttendanceFiles, ValidPrefixEndsAtTheFirstSlotThatIsNoDate) {
    struct Case {
        const char* slot;
        bool date;
    } cases[] = {{"0101", true}, {"1231", true}, {"1345", false}, {"0001", false}, {"0100", false},
                 {"0132", false}, {"    ", false}, {"12a1", false}, {"\0\0\0\0", false}};
    // The length 4 is passed because the last slot starts with a zero byte, where a plain C string
    // would end.
    for (const auto& c : cases) EXPECT_EQ(is_attendance_date(std::string_view(c.slot, 4)), c.date) << c.slot;

    // The bad fifth slot also costs the good 0201 behind it: four dates keep 16 bytes, and the
    // other 237 turn blank in the caller's string.
    std::string record = record_with({"0104", "0111", "0118", "0125", "1345", "0201"}, "    7");
    const auto dates = valid_prefix(record);
    EXPECT_EQ(dates, (std::vector<std::string>{"0104", "0111", "0118", "0125"}));
    EXPECT_EQ(record.substr(16, 237), std::string(237, ' '));  // slots 5 to 62 and the link cleared
}

TEST(AttendanceFiles, AFullMainRecordContinuesInItsOverflowRecord) {
    TempFolder dir;
    AttendanceFiles files = open_attendance_files(dir.path(), "", "wor");
    std::vector<std::string> full;
    for (int i = 0; i < 62; ++i) full.push_back("01" + zero_padded(1 + i % 28, 2));
    files.main.write(3, record_with(full, " 7"));
    files.overflow.write(7, record_with({"0301", "0308"}, "0"));
    auto dates = read_dates(files, 3);
    ASSERT_EQ(dates.size(), 64u);
    EXPECT_EQ(dates[62], "0301");
    // A main record that is not full does not continue, whatever its link says.
    files.main.write(4, record_with({"0104"}, "    7"));
    EXPECT_EQ(read_dates(files, 4).size(), 1u);
    EXPECT_TRUE(read_dates(files, 99).empty());  // never written
}

TEST(AttendanceFiles, StoringDatesGivesOutOneOverflowRecord) {
    TempFolder dir;
    AttendanceFiles files = open_attendance_files(dir.path(), "", "com");
    std::vector<std::string> dates;
    for (int m = 1; m <= 12; ++m)
        for (int d = 1; d <= 10; ++d) dates.push_back(zero_padded(m, 2) + zero_padded(d, 2));  // 120 dates
    // Of the 120 dates 62 fit the main record and 58 go to overflow record 5, so the counter moves
    // on by one.
    long next = 5;
    EXPECT_EQ(store_dates(files, 2, dates, next), 120u);
    EXPECT_EQ(next, 6);
    EXPECT_EQ(files.main.read(2).substr(248), "    5");
    EXPECT_EQ(read_dates(files, 2), dates);
    // Fewer dates later: the record keeps its overflow record, emptied.
    dates.resize(62);
    // With 62 dates the main record is still full and its link is followed, so 58 old dates would
    // come back if the overflow record were not emptied.
    EXPECT_EQ(store_dates(files, 2, dates, next), 62u);
    EXPECT_EQ(next, 6);
    EXPECT_EQ(read_dates(files, 2), dates);
}

TEST(AttendanceFiles, TheNextFreeOverflowRecordIsKeptInTheSystemFile) {
    TempFolder dir;
    SystemFile sys = open_system_file(dir.path());
    // Number k has its counter in record 10 + k; blank or non-numeric text there reads as 1.
    EXPECT_EQ(next_free_overflow(sys, 1), 1);  // record 11 blank
    save_next_free_overflow(sys, 2, 14);
    EXPECT_EQ(sys.read_record(12), "    14");
    EXPECT_EQ(next_free_overflow(sys, 2), 14);
    sys.write_left(13, "abc");
    EXPECT_EQ(next_free_overflow(sys, 3), 1);
}
