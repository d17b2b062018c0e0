/*
 * Checks the code tables of MAINTFL.DAT, a file of 255-byte records in which a table is chosen by
 * its letter. Slot texts are built by free functions and handed to CodeFile, which places them by
 * table and number and reads them back. Tables and their counts are written by separate calls. The
 * raw bytes are compared too, since the position of a slot is part of the file format.
 */
#include "data/code_tables.hpp"

#include <gtest/gtest.h>

#include "platform/run_error.hpp"
#include "support/harness.hpp"

using namespace shared;
using testing_support::read_file_bytes;
using testing_support::TempFolder;
using testing_support::write_file_bytes;

TEST(CodeTables, SlotsLieWhereTheTablesPutThem) {
    // Long slots take 17 bytes, 15 to a record, so A 99 has 98 slots before it: six full records
    // and 8 * 17 = 136 bytes into the seventh. A long table of 99 therefore takes seven records.
    // Table G lies between B and C, not in letter order. K has slots of 21 bytes, which puts its
    // ninth at 8 * 21 = 168.
    struct Case {
        char letter;
        int n;
        int record;
        std::size_t offset;
    } cases[] = {
        {'A', 1, 1, 0},    {'A', 15, 1, 238}, {'A', 16, 2, 0}, {'A', 99, 7, 136}, {'B', 1, 8, 0},
        {'G', 1, 15, 0},   {'C', 1, 22, 0},   {'F', 99, 49, 136}, {'H', 1, 50, 0}, {'J', 1, 51, 0},
        {'I', 1, 52, 0},   {'K', 9, 53, 168},
    };
    for (const auto& c : cases) {
        const SlotPlace p = slot_place(*code_table_info(c.letter), c.n);
        EXPECT_EQ(p.record, c.record) << c.letter << c.n;
        EXPECT_EQ(p.offset, c.offset) << c.letter << c.n;
    }
    // An unknown letter answers null, so the result needs a test before it is dereferenced; a
    // lower-case letter finds its table.
    EXPECT_EQ(code_table_info('x'), nullptr);
    EXPECT_EQ(code_table_info('g')->list_title, "GROUPS");
}

TEST(CodeTables, SlotTexts) {
    // A long slot is a two-character number and 15 of text. A group slot gives the last two of
    // those 15 to the term, with ** for 0, and a short slot is one digit and 20 of text.
    EXPECT_EQ(long_slot(7, "Teacher"), " 7Teacher        ");
    EXPECT_EQ(long_slot(12, "Engineer"), "12Engineer       ");
    EXPECT_EQ(group_slot(12, "CHOIR", 3), "12CHOIR        03");
    EXPECT_EQ(group_slot(2, "YOUTH", 0), " 2YOUTH        **");
    EXPECT_EQ(short_slot(9, "Phone call"), "9Phone call          ");
    EXPECT_EQ(group_term("12CHOIR        03"), 3);
    EXPECT_EQ(group_term(" 2YOUTH        **"), 0);
    EXPECT_EQ(group_term(" 2YOUTH          "), 0);
    // Each count takes two characters in letter order, so H, the eighth, is read at offset 14.
    // Text that is too short or not numeric counts as 0.
    EXPECT_EQ(counts_text({7, 12, 0, 0, 0, 0, 0, 9, 0, 0, 0}), " 712 0 0 0 0 0 9 0 0 0");
    EXPECT_EQ(table_count(" 712 0 0 0 0 0 9 0 0 0", 'B'), 12);
    EXPECT_EQ(table_count(" 712 0 0 0 0 0 9 0 0 0", 'H'), 9);
    EXPECT_EQ(table_count("", 'K'), 0);
    EXPECT_EQ(table_count("xx", 'A'), 0);
}

TEST(CodeTables, ANewFileIsInitialisedOnce) {
    TempFolder dir;
    CodeFile codes = open_code_file(dir.path());
    EXPECT_TRUE(codes.initialise_if_new());
    const std::string bytes = read_file_bytes(dir.path() / "MAINTFL.DAT");
    // 54 blank records are followed by one that starts with the tag. The tag is what makes the
    // second call answer false, as the tables are still blank then.
    ASSERT_EQ(bytes.size(), 55u * 255);
    EXPECT_EQ(bytes.substr(0, 54 * 255), std::string(54 * 255, ' '));
    EXPECT_EQ(bytes.substr(54 * 255), "KIRV" + std::string(251, ' '));
    EXPECT_FALSE(codes.initialise_if_new());
    EXPECT_EQ(codes.read_counts(), std::string(22, ' '));
}

TEST(CodeTables, AFileWithBlankTablesButNoTagIsNew) {
    TempFolder dir;
    // Blank tables hold nothing to lose, so the wrong text where the tag belongs does not stop the
    // initialising.
    write_file_bytes(dir.path() / "MAINTFL.DAT", std::string(54 * 255, ' ') + "JUNK");
    CodeFile codes = open_code_file(dir.path());
    EXPECT_TRUE(codes.initialise_if_new());
    EXPECT_TRUE(codes.is_tagged());
}

TEST(CodeTables, AnUntaggedFileWithContentIsAnErrorAndStays) {
    TempFolder dir;
    const std::string old_layout = " 1Teacher        " + std::string(238, ' ');  // version 4 tag in record 54
    write_file_bytes(dir.path() / "MAINTFL.DAT", old_layout);
    CodeFile codes = open_code_file(dir.path());
    try {
        codes.initialise_if_new();
        FAIL() << "no error";
    } catch (const platform::RunError& e) {
        EXPECT_EQ(e.number(), untagged_code_file_error);
    }
    // The refusal must come before the first write: the one-record file is neither tagged nor
    // extended.
    EXPECT_EQ(read_file_bytes(dir.path() / "MAINTFL.DAT"), old_layout);
}

TEST(CodeTables, TablesAreWrittenAndReadBack) {
    TempFolder dir;
    CodeFile codes = open_code_file(dir.path());
    codes.initialise_if_new();
    std::vector<std::string> occupations;
    // Sixteen jobs are one more than a record holds: the 15th ends the first record at offset 238
    // and the 16th opens the next at 255.
    for (int n = 1; n <= 16; ++n) occupations.push_back(long_slot(n, "Job " + std::to_string(n)));
    codes.write_table('A', occupations);
    codes.write_table('G', {group_slot(1, "USHERS", 6), group_slot(2, "CHOIR", 0)});
    codes.write_table('K', {short_slot(1, "Baptism"), short_slot(2, "Transfer")});
    codes.write_counts(counts_text({16, 0, 0, 0, 0, 0, 2, 0, 0, 0, 2}));

    const std::string bytes = read_file_bytes(dir.path() / "MAINTFL.DAT");
    EXPECT_EQ(bytes.substr(238, 17), "15Job 15         ");
    EXPECT_EQ(bytes.substr(255, 17), "16Job 16         ");
    EXPECT_EQ(bytes.substr(52 * 255, 42), "1Baptism             2Transfer            ");
    EXPECT_EQ(bytes.substr(53 * 255, 24), "16 0 0 0 0 0 2 0 0 0 2  ");

    const CodeTable a = codes.read_table('A');
    EXPECT_EQ(a.count, 16);
    // The first empty slot is counted from 1, and slots has the full 99 entries however few are in
    // use.
    EXPECT_EQ(a.first_empty, 17);
    ASSERT_EQ(a.slots.size(), 99u);
    EXPECT_EQ(a.slots[6], " 7Job 7          ");
    EXPECT_EQ(codes.read_table('K').count, 2);
    EXPECT_EQ(codes.description('A', 7), "Job 7");
    EXPECT_EQ(codes.description('G', 1), "USHERS");
    EXPECT_EQ(codes.description('K', 2), "Transfer");
    // An empty slot, a number past the table's nine and number 0 each give empty text instead of
    // an error.
    EXPECT_EQ(codes.description('K', 3), "");
    EXPECT_EQ(codes.description('K', 10), "");
    EXPECT_EQ(codes.description('A', 0), "");
    EXPECT_EQ(table_count(codes.read_counts(), 'A'), 16);
}

TEST(CodeTables, AFullTableHasNoEmptySlot) {
    TempFolder dir;
    CodeFile codes = open_code_file(dir.path());
    std::vector<std::string> slots;
    for (int n = 1; n <= 9; ++n) slots.push_back(short_slot(n, "Kind " + std::to_string(n)));
    codes.write_table('H', slots);
    // No counts were written here, so the 9 comes from the slots themselves. A full table reports
    // a first empty slot one past its end, which must not be written to.
    const CodeTable h = codes.read_table('H');
    EXPECT_EQ(h.count, 9);
    EXPECT_EQ(h.first_empty, 10);
    // Nine slots of 21 bytes use 189 of the record, and the other 66 stay blank.
    EXPECT_EQ(read_file_bytes(dir.path() / "MAINTFL.DAT").substr(49 * 255 + 189), std::string(66, ' '));
}
