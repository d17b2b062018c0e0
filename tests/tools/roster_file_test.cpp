// Reading a roster as spreadsheets save one: RFC 4180 quoting, line ends, encodings and the
// separator.
#include "roster_file.hpp"

#include <gtest/gtest.h>

using tools::read_roster;
using tools::Roster;
using tools::RosterUnreadable;

namespace {

using Cells = std::vector<std::string>;

}  // namespace

// Each case gives the bytes of a file and the roster expected from them. Encoding and separator
// default to UTF-8 and a comma, so only the cases that differ name them. Cells are expected in
// UTF-8 whatever the file used: the Windows-1252 byte C9 comes out as C3 89.
TEST(RosterFile, QuotingLineEndsEncodingsAndSeparators) {
    struct Case {
        const char* what;
        std::string bytes;
        Cells headings;
        std::vector<Cells> rows;
        std::vector<long> lines;
        std::string encoding = "UTF-8";
        char separator = ',';
    } cases[] = {
        {"plain, LF", "Last,First\nSMITH,JOHN\n", {"Last", "First"}, {{"SMITH", "JOHN"}}, {2}},
        {"CRLF, no line end at the end", "Last,First\r\nSMITH,JOHN\r\nDOE,JANE", {"Last", "First"},
         {{"SMITH", "JOHN"}, {"DOE", "JANE"}}, {2, 3}},
        {"quoted cells with commas and doubled quotes", "Last,Nickname\n\"Brown, Jr.\",\"\"\"Bud\"\"\"\n",
         {"Last", "Nickname"}, {{"Brown, Jr.", "\"Bud\""}}, {2}},
        {"a quoted cell over two lines", "Last,Comment\n\"A\",\"line one\r\nline two\"\nB,x\n", {"Last", "Comment"},
         {{"A", "line one\r\nline two"}, {"B", "x"}}, {2, 4}},
        {"rows of empty cells left out, short rows", "Last,First\n,\n\nSMITH\n", {"Last", "First"}, {{"SMITH"}}, {4}},
        {"byte-order mark", "\xEF\xBB\xBFLast,First\nJOS\xC3\x89,A\n", {"Last", "First"}, {{"JOS\xC3\x89", "A"}}, {2}},
        {"Windows-1252 when not UTF-8", "Last,First\nJOS\xC9,\x93" "A\x94\n", {"Last", "First"},
         {{"JOS\xC3\x89", "\xE2\x80\x9C" "A\xE2\x80\x9D"}}, {2}, "Windows-1252"},
        {"semicolons when the heading row has no comma", "Last;First;City\nSMITH;JOHN;\"A;B\"\n",
         {"Last", "First", "City"}, {{"SMITH", "JOHN", "A;B"}}, {2}, "UTF-8", ';'},
        {"commas win over semicolons in the headings", "Last,Notes\nSMITH,a;b\n", {"Last", "Notes"}, {{"SMITH", "a;b"}}, {2}},
    };
    for (const Case& c : cases) {
        const Roster r = read_roster(c.bytes);
        EXPECT_EQ(r.headings, c.headings) << c.what;
        // Stops the test on a mismatch, since the loop below indexes the rows read by the expected
        // count.
        ASSERT_EQ(r.rows.size(), c.rows.size()) << c.what;
        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            EXPECT_EQ(r.rows[i].cells, c.rows[i]) << c.what;
            EXPECT_EQ(r.rows[i].line, c.lines[i]) << c.what;
        }
        EXPECT_EQ(r.encoding, c.encoding) << c.what;
        EXPECT_EQ(r.separator, c.separator) << c.what;
    }
}

TEST(RosterFile, AFileThatIsNoRosterIsToldWhy) {
    // The UTF-16 bytes are given with their length, 6, because a plain literal would end at its
    // first zero byte. The last case shows that blank lines before the text are not skipped in
    // search of headings.
    struct Case {
        std::string bytes;
        const char* why;
    } cases[] = {
        {"Last,First\nSMITH,\"JOHN\n", "line 2: a quoted cell is not closed"},
        {std::string("\xFF\xFEL\0a\0", 6), "UTF-16"},
        {"", "no heading row"},
        {"\n\nSMITH,JOHN\n", "no heading row"},
    };
    for (const Case& c : cases) {
        try {
            read_roster(c.bytes);
            // Reached only if the read did not throw; an exception of another type leaves the loop
            // and fails the test.
            ADD_FAILURE() << "read: " << c.why;
        } catch (const RosterUnreadable& e) {
            // Looks for the reason anywhere in the message, so the wording around it may change.
            EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << e.what();
        }
    }
}
