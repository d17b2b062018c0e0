// krvlst3 run headless: printed lists and list files against golden files (page breaks, a page
// per person, a page per grade, the count line), the comma-separated list file byte for byte,
// ZIP runs and the carrier-route presort, and labels from the program (couples, rows, the
// alignment rows before a printer run, the label file).
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "lists2/lists2_fixture.hpp"
#include "platform/printer.hpp"
#include "lists/label_stocks.hpp"
#include "data/code_tables.hpp"
#include "data/person_record.hpp"
#include "data/visit_files.hpp"
#include "lists/scan_orders.hpp"
#include "records/text.hpp"

using namespace shared;
using lists2_fixture::expect_golden;
using lists2_fixture::ListsFixture;
using platform::Screen;
using platform::Script;
using testing_support::TestPerson;

namespace {

// The answer to "More lists/labels?": keys typed during a report are read by its [F1] check.
Script answer(const char* key = "N") {
    // The check runs before the key is typed, so a run that stops at some other question fails
    // here and not later in the file comparison. N ends the run in KIRV, while Y goes back to
    // krvlst, as the printer label test shows.
    return Script{}
        .check([](const Screen& s) { EXPECT_EQ(s.text_at(25, 1, 19), "More lists/labels? "); })
        .type(key);
}

// Fixes the file name that file_of reads back and leaves list_order to the caller, who must set it
// before the run. Format 2 is the default; the visit and page-per-person tests pass 1 and 3.
void to_file(ListsFixture& f, ExactDecimal kind, int format = 2) {
    auto& r = f.request();
    r.output_kind = kind;
    r.list_format = format;
    r.output_file_name = "LIST.TXT";
}

std::string file_of(ListsFixture& f) { return f.h.bytes("LIST.TXT"); }

// The search resumes one character after a hit, so overlapping matches count too: "aa" is found
// twice in "aaa". For the form feeds and line ends counted here that makes no difference.
std::size_t count_of(const std::string& text, std::string_view what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The text of page k (from 1) of a printed report.
std::string page_of(const std::string& text, int k) {
    // Page 1 begins at 0, and each further page just past the next form feed. The report must
    // really have k pages: a failed find gives npos, npos + 1 wraps to 0, and the text of page 1
    // would come back instead.
    std::size_t begin = 0;
    for (int i = 1; i < k; ++i) begin = text.find('\f', begin) + 1;
    const std::size_t end = text.find('\f', begin);
    return text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

// ---- The comma-separated list file --------------------------------------------------------

TEST(CsvList, EachFieldFollowedByACommaQuotedOnlyWhenItMustBe) {
    ListsFixture f;
    // The ZIP code has its last four digits filled in, yet the list file is expected to show 45501
    // alone, unlike a label, which adds them after a dash.
    f.add(TestPerson("ADAMS", "ANN").p1(page1::middle_initial, "B").p1(page1::address_two, "APT 4")
              .p1(page1::home_phone, "9375551234").p2(page2::nickname, "NANCY").p1(page1::zip, "455011234"));
    f.add(TestPerson("BAKER", "BOB"));  // no middle initial, no phone
    // Two reasons for quoting: a comma inside the address, and quotation marks inside the
    // nickname. The marks are doubled and the field is wrapped in another pair, so "RED" comes out
    // with three marks at either end.
    f.add(TestPerson("COLE", "CAL").p1(page1::address_one, "12 ELM, REAR").p2(page2::nickname, "\"RED\""));
    // The alternate address holds from 1201 to 0228, a span that runs over the end of the year.
    // The lists here are dated 12/22/26, which lies inside it, so NAPLES replaces the home address
    // and the street gets an asterisk in front.
    f.add(TestPerson("DOE", "DAN").p1(page1::alternate_address, "PO BOX 9").p1(page1::alternate_city, "NAPLES")
              .p1(page1::alternate_from, "1201").p2(page2::alternate_state, "FL")
              .p2(page2::alternate_zip, "341020000").p2(page2::alternate_thru, "0228"));
    to_file(f, output_csv_file);
    f.request().list_order = {3, 0};
    f.run(answer(), "krvlst3");
    // A field without a value still keeps its comma, so the columns stay aligned, and the last
    // field has one too. A blank phone number is not left empty but keeps its slash and dash
    // between blanks.
    EXPECT_EQ(file_of(f),
              "ADAMS,ANN,B,1 MAIN ST,APT 4,SPRINGFIELD,OH,45501,NANCY,937/555-1234,\r\n"
              "BAKER,BOB,,1 MAIN ST,,SPRINGFIELD,OH,45501,,   /   -    ,\r\n"
              "COLE,CAL,,\"12 ELM, REAR\",,SPRINGFIELD,OH,45501,\"\"\"RED\"\"\",   /   -    ,\r\n"
              "DOE,DAN,,*PO BOX 9,,NAPLES,FL,34102,,   /   -    ,\r\n" +
                  std::string(79, '-') + "\r\nCount = 4 of 4 \f\r\n");
    EXPECT_EQ(f.h.session().current_program, "KIRV");
}

TEST(CsvList, ZipRunsByNameAndTheCarrierRoutePresort) {
    // Three persons share a ZIP code; the run is re-sorted by last and first name (order 1) or by
    // carrier route, blank routes read as 0000 (order 5.91). The other code stays where it is.
    struct Case {
        ExactDecimal order;
        const char* expected;
    } cases[] = {{{1, 0}, "ADAMS BAKER CARR DOE "}, {order_carrier_route, "ADAMS DOE CARR BAKER "}};
    // ADAMS leads in both cases because 10001 sorts before 45501, although that person was added
    // last. Within 45501 the routes 7, 0012 and 0030 must give DOE, CARR, BAKER; compared as plain
    // left-aligned text, "7" would come after "0030" and put DOE last.
    for (const Case& c : cases) {
        ListsFixture f;
        f.add(TestPerson("DOE", "X").p2(page2::carrier_route, "7"));
        f.add(TestPerson("CARR", "X").p2(page2::carrier_route, "0012"));
        f.add(TestPerson("BAKER", "X").p2(page2::carrier_route, "0030"));
        f.add(TestPerson("ADAMS", "X").p1(page1::zip, "100010000"));
        to_file(f, output_csv_file);
        f.request().list_order = c.order;
        f.run(answer(), "krvlst3");
        std::string names;
        const std::string text = file_of(f);
        // Takes the last name, up to the first comma, from one line after another. The rule of
        // dashes before the count line is what ends the loop, so the file must contain it.
        for (std::size_t at = 0; text.compare(at, 3, "---") != 0; at = text.find('\n', at) + 1)
            names += text.substr(at, text.find(',', at) - at) + " ";
        EXPECT_EQ(names, c.expected);
    }
}

TEST(Runs, SortedAtOnceInTheOrderInsertionGives) {
    // Equal keys (within the width) keep their visiting order, as insertion from the end leaves them.
    const std::vector<RunEntry> visited = {{"SMITH JOHN 1", 1}, {"ADAMS", 2},         {"SMITH JOHN 3", 3},
                                           {"SMITHERS", 4},     {"SMITH ADAM", 5},    {"ADAMS", 6},
                                           {"SMITH JOHN 7", 7}, {"SMITH JOHNNY", 8}};
    // At width 10 the keys of persons 1, 3, 7 and 8 all shrink to SMITH JOHN and tie, so just
    // their visiting order can separate them. With npos the whole key counts and the two ADAMS
    // entries, 2 and 6, remain as the tie.
    for (std::size_t width : {std::size_t{10}, std::string::npos}) {
        std::vector<RunEntry> inserted, sorted = visited;
        for (const RunEntry& e : visited) insert_into_run(inserted, e, width);
        sort_run(sorted, width);
        // Person numbers are compared and not keys, because two entries with the same key that
        // changed places would look alike by key.
        std::vector<long> a, b;
        for (const auto& e : inserted) a.push_back(e.person);
        for (const auto& e : sorted) b.push_back(e.person);
        EXPECT_EQ(a, b) << width;
    }
}

TEST(LabelStocks, PrintColumnsAndLinesFollowFromTheGeometry) {
    // The print columns at 10 characters and the row lines at 6 lines to the inch, and every stock
    // fits its sheet.
    struct Expected {
        char key;
        // column_3 is 0 for stocks with fewer than three labels in a row. column_2 is given even
        // for one across, since it also limits how long a line of a label may be before a name or
        // ZIP code moves to another line.
        int across, column_2, column_3, extra_lines;
    } expected[] = {{'1', 3, 28, 56, 2}, {'2', 3, 28, 55, 2}, {'3', 2, 42, 0, 2}, {'4', 1, 37, 0, 2}, {'5', 1, 42, 0, 5}};
    const auto& stocks = label_stocks();
    // The one stock beyond the expected table is the free one, which must come last; the loop
    // below stops before it and so checks no geometry for it.
    ASSERT_EQ(stocks.size(), std::size(expected) + 1);
    EXPECT_TRUE(stocks.back().free);
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const LabelStock& st = stocks[i];
        const Expected& e = expected[i];
        EXPECT_EQ(st.key, e.key);
        EXPECT_EQ(std::tuple(st.across, st.column_2, st.column_3, st.extra_lines),
                  std::tuple(e.across, e.column_2, e.column_3, e.extra_lines))
            << st.words;
        // Gaps lie between labels and not outside them: three across take three widths and two
        // gaps. The lengthwise check below counts its gaps in the same way.
        EXPECT_LE(st.across * st.label_width + (st.across - 1) * st.gap_across, st.sheet_width) << st.words;
        // A stock without a sheet length has no bottom edge to overrun, so the rows are checked
        // just for stocks that give one.
        if (st.sheet_length > 0) {
            const int rows = st.labels_per_sheet / st.across;
            EXPECT_LE(rows * st.label_height + (rows - 1) * st.gap_down, st.sheet_length) << st.words;
        }
    }
}

// ---- Printed lists ------------------------------------------------------------------------

TEST(PrintedList, SixtyPersonsOverTwoPages) {
    ListsFixture f;
    // The index starts at 0, so NUMBER1 gets N, NUMBER2 gets Y and so on; both values of the
    // publish field thus appear on each page of the golden file.
    for (int i = 0; i < 60; ++i)
        f.add(TestPerson("PERSON", "NUMBER" + std::to_string(i + 1)).p1(page1::home_phone, "9375550000")
                  .p2(page2::publish, i % 2 ? "Y" : "N"));
    to_file(f, output_report_file);
    auto& r = f.request();
    r.list_order = {3, 0};
    r.members_only = members_only_mark;
    add_criterion(r, {6, 0}, "A", "are active");
    f.run(answer(), "krvlst3");
    const std::string text = file_of(f);
    expect_golden(text, "list_two_pages.txt");
    // 24 entries a page: form feeds before pages 2 and 3, and after the count line.
    EXPECT_EQ(count_of(text, "\f"), 3u);
    // The heading's second line starts after the first line end. Its 81 characters are 9 for the
    // date with its leading blank, 20 blanks, 23 for the title, 20 blanks and 9 for the page
    // number with its blank and line end.
    const std::string second = page_of(text, 2);
    EXPECT_EQ(second.substr(second.find("\r\n") + 2, 81), " 12/22/26" + std::string(20, ' ') + "List all members which:" +
                                                             std::string(20, ' ') + "Page 2 \r\n");
    // With 24 entries on page 1, person 25 opens page 2, and the column headings have to be
    // repeated there.
    EXPECT_NE(second.find("00025 PERSON, NUMBER25"), std::string::npos);
    EXPECT_NE(second.find("Number         Name" + std::string(30, ' ') + "Address           Phone number"),
              std::string::npos);
    EXPECT_NE(text.find("Count = 60 of 60 \f\r\n"), std::string::npos);
}

// Format 1 entries whose only extra lines are visits: each visit on a line of its own under the
// name, no empty line after them, and the page rule counts every line printed.
TEST(PrintedList, VisitLinesOfFormatOneAreCountedOnThePage) {
    ListsFixture f;
    {
        // The braces close the code and visit files again before krvlst3 runs and opens the folder
        // itself.
        auto codes = open_code_file(f.h.folder());
        codes.write_table('H', {short_slot(1, "HOSPITAL")});
        auto visits = open_visit_files(f.h.folder());
        // Visit n carries the number of person n, who is the nth one added below. The last six
        // digits of 10031526 are the date, printed as 03/15/26, and the name HOSPITAL comes from
        // the table written above.
        for (long n = 1; n <= 40; ++n) visits.mvis.write(n, record_number_text(n) + "10031526" + std::string(88, '0'));
    }
    for (int i = 0; i < 40; ++i) f.add(TestPerson("PERSON", "NUMBER" + std::to_string(i + 1)));
    to_file(f, output_report_file, 1);
    f.request().list_order = {3, 0};
    add_criterion(f.request(), {22, 0}, "V0101??1231??", "have been visited from 01/01/?? thru 12/31/??");
    f.run(answer(), "krvlst3");
    const std::string text = file_of(f);
    const auto first = text.find("00001 PERSON, NUMBER1");
    ASSERT_NE(first, std::string::npos) << text;
    const std::string entry = "00001 PERSON, NUMBER1 \r\n      03/15/26: HOSPITAL\r\n00002 ";
    EXPECT_EQ(text.substr(first, entry.size()), entry) << text;
    // Forty entries of two lines make 80 lines, more than the 58 a page may hold, so there must be
    // a second page. A rule that counted entries and forgot their visit lines would overfill the
    // first one.
    for (int page = 1; page <= 2; ++page)
        EXPECT_LE(count_of(page_of(text, page), "\r\n"), 58u) << "page " << page << "\n" << page_of(text, page);
}

TEST(PrintedList, FormatThreeWithAPagePerPerson) {
    ListsFixture f;
    // The three persons go from well filled to nearly empty, so the golden file covers entries
    // both with and without the optional fields.
    f.add(TestPerson("ADAMS", "ANN").p1(page1::title, "MRS").p1(page1::birth_date, "010190")
              .p2(page2::nickname, "NAN").p2(page2::comment, "LIKES TO SING"));
    f.add(TestPerson("BAKER", "BOB").p1(page1::middle_initial, "Q").p1(page1::envelope, "0042"));
    f.add(TestPerson("COLE", "CAL"));
    to_file(f, output_report_file, 3);
    auto& r = f.request();
    r.list_order = {3, 0};
    r.start_position = {1, 50};
    r.show_age = r.show_envelope = 1;
    f.run(answer(), "krvlst3");
    const std::string text = file_of(f);
    expect_golden(text, "list_page_per_person.txt");
    // The first page is the first person's, without a form feed before it.
    EXPECT_TRUE(text.starts_with(std::string(26, ' ') + "FIRST CHURCH OF SPRINGFIELD\r\n"));
    for (int k = 1; k <= 3; ++k)
        EXPECT_NE(page_of(text, k).find("Page " + std::to_string(k) + " \r\n"), std::string::npos) << k;
    EXPECT_NE(page_of(text, 2).find("00002 BAKER, BOB Q ()"), std::string::npos);
}

TEST(PrintedList, ANewPageAtEachGradeInSchoolYearOrder) {
    ListsFixture f;
    // The grades are added out of order on purpose. Sorted by school year they become 01, 02, 03,
    // 03, so the first and third persons must meet on the last page.
    for (const char* grade : {"03", "01", "03", "02"}) f.add(TestPerson("CHILD", grade).p1(page1::school_year, grade));
    auto& r = f.request();
    r.output_kind = output_printer;
    r.list_format = 1;
    r.list_order = {5, 20};
    r.show_school_year = 2;
    f.run(answer(), "krvlst3");
    const std::string text = f.h.bytes("LPT1.PRN");
    expect_golden(text, "list_per_grade.txt");
    // Pages of grade 01, 02 and 03 (two persons), then the count line's form feed.
    EXPECT_EQ(count_of(text, "\f"), 3u);
    // On the printer the page number is followed directly by the line end, while the list files in
    // the tests above have a blank in between.
    EXPECT_NE(page_of(text, 1).find("Page 1\r\n"), std::string::npos);
    EXPECT_EQ(count_of(page_of(text, 3), "Year in school: 03"), 2u);
}

// ---- Labels -------------------------------------------------------------------------------

TestPerson married(const char* first, const char* title, const char* sex, long spouse, const char* household) {
    // The spouse link is the other person's record number padded to five digits. Records are
    // numbered in the order they are added, so the spouse argument must agree with the order of
    // the add calls: husband first means he links to 2 and his wife to 1.
    TestPerson p("SMITH", first);
    p.p1(page1::title, title).p2(page2::sex, sex).p1(page1::marital_status, "M").p1(page1::household, household);
    p.p2(page2::family_link(relation::spouse), zero_padded(spouse, 5));
    return p;
}

// The whole part of labels_across is the number of labels in a row; its fraction, 0 here, picks
// the option line. Tests that want the comma-separated file or an option line change the request
// after this call, since it would overwrite their settings.
void labels_to_file(ListsFixture& f, int across, int column_2 = 28, int column_3 = 55) {
    auto& r = f.request();
    r.output_kind = output_label_file;
    r.output_file_name = "LIST.TXT";
    r.labels_across = {across, 0};
    r.label_column_2 = column_2;
    r.label_column_3 = column_3;
    r.list_order = {3, 0};
    f.h.block().label_extra_lines = 2;
}

TEST(Labels, ThreeAcrossWithSevenPersonsAndACoupleOnOneLabel) {
    // John (head, configuration 7) and Mary (spouse, 12) are both selected: John's label serves the
    // couple. Jack is labelled by his nickname (21); the long city sends the ZIP to a line of its own.
    ListsFixture f;
    f.add(married("JOHN", "MR", "M", 2, "H").p2(page2::address_configuration, "07"));                    // 1
    f.add(married("MARY", "MRS", "F", 1, "S").p2(page2::address_configuration, "12"));                   // 2
    f.add(TestPerson("JONES", "JOHN").p2(page2::nickname, "JACK").p1(page1::title, "MR")
              .p2(page2::address_configuration, "21"));                                                    // 3
    // NORTH SPRINGFIELD OH 45501-9999 is 31 characters long and the second label starts at column
    // 28, so city and ZIP code cannot share a line.
    f.add(TestPerson("KING", "KAY").p1(page1::city, "NORTH SPRINGFIELD").p1(page1::zip, "455019999")
              .p2(page2::address_configuration, "03"));                                                    // 4
    for (const char* name : {"LEE", "MOORE", "NASH", "OWEN"})
        f.add(TestPerson(name, "AL").p2(page2::address_configuration, "04"));                             // 5-8
    labels_to_file(f, 3);
    f.run(answer(), "krvlst3");
    const std::string text = file_of(f);
    expect_golden(text, "labels_three_across.txt");
    // Mary's record is skipped because John's label already covers the couple, which leaves 7
    // labels for 8 persons and rows of 3, 3 and 1.
    EXPECT_EQ(text.find("MARY"), std::string::npos);
    EXPECT_NE(text.find("MR & MRS JOHN SMITH"), std::string::npos);
    EXPECT_NE(text.find("Count = 7 of 8 "), std::string::npos);
}

TEST(Labels, WhichOfACoupleKeepsTheLabel) {
    // Husband 1 (head) and wife 2; the wife's label is dropped only when her husband will be
    // labelled himself.
    struct Case {
        const char* what;
        const char* husband;
        const char* wife_household;
        const char* husband_status;
        int members_only;
        long start;
        int individual;
        const char* labelled;  // first names on the labels, in order
    } cases[] = {
        {"both selected", "JOHN", "S", "A", 0, 1, 0, "JOHN "},
        {"both heads: John sorts first", "JOHN", "H", "A", 0, 1, 0, "JOHN "},
        {"both heads: Mary sorts first", "ZACK", "H", "A", 0, 1, 0, "MARY "},
        {"the husband filtered out", "JOHN", "S", "P", members_only_mark, 1, 0, "MARY "},
        {"the husband before the range", "JOHN", "S", "A", 0, 2, 0, "MARY "},
        {"one label each", "JOHN", "S", "A", 0, 1, 2, "JOHN MARY "},
    };
    for (const Case& c : cases) {
        ListsFixture f;
        // The husband is always record 1 and his wife record 2. His first name decides who sorts
        // first: JOHN comes before MARY, ZACK after her. Configuration 04 gives both a label
        // ending in & FAMILY, which the last check below relies on.
        f.add(married(c.husband, "MR", "M", 2, "H").p1(page1::status, c.husband_status).p2(page2::address_configuration, "04"));
        f.add(married("MARY", "MRS", "F", 1, c.wife_household).p2(page2::address_configuration, "04"));
        labels_to_file(f, 1, 37);
        auto& r = f.request();
        r.members_only = c.members_only;
        // Starting at 2 passes over John, who sorts first, so he gets no label and Mary must keep
        // hers although she is not the head.
        r.start_position = {static_cast<int>(c.start), 0};
        r.individual_labels = c.individual;
        r.output_kind = output_label_file_csv;
        f.run(answer(), "krvlst3");
        const std::string text = file_of(f);
        std::string labelled;
        // Looks for the title and first name together. The names are collected in the order of
        // this array and not in the order of the file, so the result tells who was labelled, not
        // who came first.
        for (const char* first : {"JOHN", "MARY"})
            if (text.find(std::string("MRS ") + first) != std::string::npos ||
                text.find(std::string("MR ") + first) != std::string::npos)
                labelled += std::string(first) + " ";
        EXPECT_EQ(labelled, c.labelled) << c.what;
        // The two sides must agree: & FAMILY is missing exactly when individual labels are asked
        // for, and present in the other cases.
        EXPECT_EQ(text.find("& FAMILY") == std::string::npos, c.individual == 2) << c.what;
    }
}

TEST(Labels, AHouseholdCriterionKeepsEveryLabel) {
    ListsFixture f;
    f.add(married("JOHN", "MR", "M", 2, "H"));
    f.add(married("MARY", "MRS", "F", 1, "H"));
    labels_to_file(f, 1, 37);
    f.request().output_kind = output_label_file_csv;
    // Both spouses are heads of household, which without this criterion would leave one label for
    // the couple, as the table in the previous test shows. Selecting by household has to switch
    // that merging off.
    add_criterion(f.request(), {3, 0}, "H", "are heads of household");
    f.run(answer(), "krvlst3");
    EXPECT_EQ(file_of(f), "MR JOHN SMITH,1 MAIN ST,SPRINGFIELD OH 45501,\r\n"
                          "MRS MARY SMITH,1 MAIN ST,SPRINGFIELD OH 45501,\r\n" +
                              std::string(79, '-') + "\r\nCount = 2 of 2 \f\r\n");
}

TEST(Labels, TheCommaSeparatedLabelFileHoldsEveryLabelWhateverTheRow) {
    ListsFixture f;
    for (const char* name : {"ADAMS", "BAKER", "COLE"})
        f.add(TestPerson(name, "AL").p1(page1::address_two, "SUITE 1, BACK"));
    // Three across is set to show that it has no effect on this kind of file, where the labels
    // still take one line apiece.
    labels_to_file(f, 3);
    f.request().output_kind = output_label_file_csv;
    f.run(answer(), "krvlst3");
    EXPECT_EQ(file_of(f), "AL ADAMS,1 MAIN ST,\"SUITE 1, BACK\",SPRINGFIELD OH 45501,\r\n"
                          "AL BAKER,1 MAIN ST,\"SUITE 1, BACK\",SPRINGFIELD OH 45501,\r\n"
                          "AL COLE,1 MAIN ST,\"SUITE 1, BACK\",SPRINGFIELD OH 45501,\r\n" +
                              std::string(79, '-') + "\r\nCount = 3 of 3 \f\r\n");
}

TEST(Labels, OptionFourForAChild) {
    ListsFixture f;
    f.add(TestPerson("SMITH", "TIM").p1(page1::household, "C").p2(page2::address_configuration, "03"));
    labels_to_file(f, 1, 37);
    // The fraction 40 selects option 4, the line for the parents. It has to follow labels_to_file,
    // which resets labels_across to a fraction of 0.
    f.request().labels_across = {1, 40};
    f.run(answer(), "krvlst3");
    EXPECT_TRUE(file_of(f).starts_with("TO THE PARENTS OF:\r\nTIM SMITH\r\n1 MAIN ST\r\nSPRINGFIELD OH 45501\r\n"))
        << file_of(f);
}

TEST(Labels, ThePrinterRunAlignsFirstAndEscapePrintsNothing) {
    const auto church = [](ListsFixture& f) {
        f.add(TestPerson("ADAMS", "AL"));
        auto& r = f.request();
        r.output_kind = output_labels_to_printer;
        r.labels_across = {2, 0};
        r.label_column_2 = 42;
        r.list_order = {3, 0};
        // A row takes these 2 extra lines plus 4, six in all, which is the height that both the
        // dummy rows and the real label are checked against.
        f.h.block().label_extra_lines = 2;
    };
    {
        ListsFixture f;
        church(f);
        const auto prompt = [](const Screen& s) {
            EXPECT_EQ(s.text_at(25, 2, 50), " [ENTER] to align labels or [S] to start printing ");
        };
        // The x is ignored and prints nothing. Each Enter prints two dummy rows and asks again, so
        // two of them give the four rows expected below. A small s then starts the labels just as
        // a capital one does.
        f.run(Script{}.check(prompt).type("x").key("Enter").check(prompt).key("Enter").type("s").check([](const Screen& s) {
            EXPECT_EQ(s.text_at(25, 1, 19), "More lists/labels? ");
        }).type("Y"), "krvlst3");
        const std::string text = f.h.bytes("LPT1.PRN");
        // Four dummy rows of two, each row six lines; 42 columns are too narrow to join lines 1 and 2.
        const std::string dummy_row =
            "FIRST_NAME LAST_NAME                     FIRST_NAME LAST_NAME\r\n"
            " NAME CONTINUATION LINE                   NAME CONTINUATION LINE\r\n"
            "ADDRESS.................                 ADDRESS.................\r\n"
            "CITY, STATE ZIP_CODE                     CITY, STATE ZIP_CODE\r\n"
            "...ZIP....                               ...ZIP....\r\n\r\n";
        EXPECT_EQ(text.substr(0, 4 * dummy_row.size()), dummy_row + dummy_row + dummy_row + dummy_row);
        // Three lines of text and three empty ones fill the six-line row, so the next row would
        // start at the top of its label. The second label of the row stays empty, as there is one
        // person.
        EXPECT_EQ(text.substr(4 * dummy_row.size()), "AL ADAMS\r\n1 MAIN ST\r\nSPRINGFIELD OH 45501\r\n\r\n\r\n\r\n");
        EXPECT_EQ(f.h.session().current_program, "krvlst");
        EXPECT_EQ(f.request().restart_mark, (ExactDecimal{0, 0}));
    }
    {
        ListsFixture f;
        church(f);
        // Escape at the alignment question skips the labels but still leads to the closing
        // question, and the printer file must stay empty.
        f.run(Script{}.key("Esc").check([](const Screen& s) {
            EXPECT_EQ(s.text_at(25, 1, 19), "More lists/labels? ");
        }).type("N"), "krvlst3");
        EXPECT_EQ(f.h.bytes("LPT1.PRN"), "");
    }
}

TEST(Abort, APrintedListSaysSoOnThePaperAndPrinterLabelsDoNot) {
    struct Case {
        ExactDecimal kind;
        const char* start;  // the key that starts the report
        bool abort_text;
    } cases[] = {{output_printer, "", true}, {output_labels_to_printer, "S", false}};
    for (const Case& c : cases) {
        ListsFixture f;
        for (const char* name : {"ADAMS", "BAKER", "COLE"}) f.add(TestPerson(name, "AL"));
        auto& r = f.request();
        r.output_kind = c.kind;
        r.list_format = 1;
        r.list_order = {3, 0};
        r.labels_across = {1, 0};
        r.label_column_2 = 37;
        Script keys;
        // Printer labels wait at the alignment question, so S must be typed before F1 can reach
        // the running report; the printed list starts without a key.
        if (*c.start) keys.type(c.start);
        f.run(keys.key("F1").check([](const Screen& s) { EXPECT_EQ(s.text_at(25, 2, 16), "Abort printing? "); }).type("Y"),
              "krvlst3");
        // After an abort the run goes straight to KIRV without asking for more lists, and the
        // restart mark is back at zero.
        EXPECT_EQ(f.h.session().current_program, "KIRV");
        EXPECT_EQ(f.request().restart_mark, (ExactDecimal{0, 0}));
        const std::string printed = f.h.bytes("LPT1.PRN");
        // Compares two truths: the abort notice must be on the printed list and must be absent
        // from the labels, where it would land on label stock.
        EXPECT_EQ(printed.find("** REPORT ABORTED **") != std::string::npos, c.abort_text) << printed;
        EXPECT_EQ(printed.find("COLE"), std::string::npos) << printed;
    }
}

TEST(Abort, AListFileKeepsTheLinesWrittenBeforeIt) {
    ListsFixture f;
    for (const char* name : {"ADAMS", "BAKER", "COLE"}) f.add(TestPerson(name, "AL"));
    to_file(f, output_csv_file);
    f.request().list_order = {3, 0};
    f.run(Script{}.key("F1").check([](const Screen&) {}).type("Y"), "krvlst3");
    EXPECT_EQ(f.h.session().current_program, "KIRV");
    // F1 takes effect after the first person, so one complete line remains, with neither the rule
    // nor the count line after it.
    EXPECT_EQ(file_of(f), "ADAMS,AL,,1 MAIN ST,,SPRINGFIELD,OH,45501,,   /   -    ,\r\n");
}

TEST(Labels, AlignmentLabelsGoToAPrintCommandAtOnce) {
    ListsFixture f;
    f.add(TestPerson("ADAMS", "AL"));
    auto& r = f.request();
    r.output_kind = output_labels_to_printer;
    r.labels_across = {1, 0};
    r.label_column_2 = 37;
    r.list_order = {3, 0};
    f.h.block().label_extra_lines = 2;
    // This test starts the program in a session of its own instead of through f.run, because it
    // needs a printer with a command, so it writes the indexes itself.
    f.church.write_indexes(f.h.block());
    const auto folder = f.h.folder();
    // Stands in for a printer: each call appends its input to the file jobs and then a line =JOB=,
    // which shows where one print job ends and the next begins.
    testing_support::write_file_bytes(folder / "print.sh", "cat >> \"$1/jobs\"; echo '=JOB=' >> \"$1/jobs\"\n");
    platform::Settings settings;
    settings.printer_command = "sh \"" + (folder / "print.sh").string() + "\" \"" + folder.string() + "\"";
    platform::Printer printer(folder, settings);
    // After one Enter the dummy labels are a job of their own while the question waits again.
    f.h.keys(Script{}
                 .key("Enter")
                 .check([&](const Screen&) {
                     // Position 0 means the dummy labels had already reached the command while the
                     // question was still on the screen. Held back until the end of the run, they
                     // would be no help in aligning the stock.
                     EXPECT_EQ(testing_support::read_file_bytes(folder / "jobs").find("FIRST_NAME LAST_NAME"), 0u);
                 })
                 .type("S")
                 .check([](const Screen&) {})
                 .type("N"));
    shared::Session session(f.h.block(), f.h.console(), settings, folder, printer, f.h.session().programs);
    shared::run_programs(session, "krvlst3");
    const std::string jobs = testing_support::read_file_bytes(folder / "jobs");
    // The mark =JOB= has two equal signs and the labels have none, so 4 signs are two jobs: the
    // dummy labels and the real one.
    EXPECT_EQ(std::count(jobs.begin(), jobs.end(), '='), 4) << jobs;  // two jobs
    EXPECT_NE(jobs.find("=JOB=\nAL ADAMS\r\n"), std::string::npos) << jobs;
}

TEST(Labels, OnTheScreenSideBySideWithTheRuleAfterThem) {
    ListsFixture f;
    f.add(TestPerson("ADAMS", "AL"));
    f.add(TestPerson("BAKER", "BO"));
    auto& r = f.request();
    r.output_kind = output_labels_on_screen;
    r.labels_across = {2, 0};
    r.label_column_2 = 30;
    r.list_order = {3, 0};
    f.run(Script{}
              .check([](const Screen& s) {
                  // Six lines and two empty ones a row, scrolled up to row 24.
                  EXPECT_EQ(s.text_at(16, 1, 37), "AL ADAMS                     BO BAKER");
                  EXPECT_EQ(s.text_at(18, 1, 49), "SPRINGFIELD OH 45501         SPRINGFIELD OH 45501");
                  EXPECT_EQ(s.row_text(24).substr(0, 79), std::string(79, '-'));
                  EXPECT_EQ(platform::foreground_of(s.at(24, 1).attr), 4);
              })
              .type("N"),
          "krvlst3");
}

}  // namespace
