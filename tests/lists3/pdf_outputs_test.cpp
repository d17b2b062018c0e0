// krvlst3's PDF files: a printed list and the person detail whose every page reads as the same
// page of the list file (pdftotext); labels on real sheets, where for each sheet stock every word
// lies inside the cell of its label (the stock's true geometry, read back with pdftotext -bbox),
// beginning at the first position asked, going on to a second sheet, with an alignment page before
// the labels when asked, and a long address line shrunk into its cell rather than cut.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "data/person_record.hpp"
#include "lists/label_sheets.hpp"
#include "lists2/lists2_fixture.hpp"
#include "report/pdf_report.hpp"
#include "support/pdf_reading.hpp"

using namespace shared;
using lists2_fixture::ListsFixture;
using platform::Script;
using testing_support::TestPerson;

namespace {

Script answer() {
    return Script{}
        .check([](const platform::Screen& s) { EXPECT_EQ(s.text_at(25, 1, 19), "More lists/labels? "); })
        .type("N");
}

// The last name of the n-th person (from 0), a word of its own on the label.
std::string name_of(int n) { return std::string{'Q', static_cast<char>('A' + n / 26), static_cast<char>('A' + n % 26)}; }

// The cell holding a point, as (sheet position, found).
int position_at(const LabelSheetStock& stock, double x, double y) {
    for (int p = 1; p <= stock.per_sheet(); ++p) {
        const LabelCell c = label_cell(stock, p);
        if (x >= c.x && x <= c.x + c.width && y >= c.y && y <= c.y + c.height) return p;
    }
    return 0;
}

// The church of the printed lists: 60 persons, some with a second address line, a comment, groups
// of their own letters (CP437), phones published or not.
void sixty_persons(ListsFixture& f) {
    for (int i = 0; i < 60; ++i) {
        TestPerson p("PERSON", "NUMBER" + std::to_string(i + 1));
        p.p1(page1::home_phone, "9375550000").p2(page2::publish, i % 2 ? "Y" : "N");
        if (i % 7 == 0) p.p1(page1::address_two, "APT \x9A" "4").p2(page2::comment, "CHOIR, CAF\x90 HELPER");
        if (i % 5 == 0) p.p1(page1::birth_date, "0101" + std::to_string(50 + i)).p2(page2::nickname, "N\xA5O");
        f.add(p);
    }
}

}  // namespace

TEST(PdfLists, EveryPageOfThePdfReadsAsThatPageOfTheListFile) {
    // A printed list over three pages, and the person detail of format 3 with a page per person.
    const struct {
        const char* what;
        int format;
        int start_hundredths;
    } cases[] = {{"printed list", 2, 0}, {"person detail", 3, 50}};
    for (const auto& c : cases) {
        std::string pages_text;
        for (const ExactDecimal kind : {output_report_file, output_report_pdf}) {
            ListsFixture f;
            sixty_persons(f);
            auto& r = f.request();
            r.output_kind = kind;
            r.list_format = c.format;
            r.output_file_name = kind == output_report_pdf ? "LIST.PDF" : "LIST.TXT";
            r.list_order = {3, 0};
            r.start_position = {1, c.start_hundredths};
            r.show_age = r.show_birth_date = 1;
            f.run(answer(), "krvlst3");
            if (kind == output_report_file) {
                pages_text = f.h.bytes("LIST.TXT");
                continue;
            }
            const auto pdf = f.h.folder() / "LIST.PDF";
            const auto expected = testing_support::report_pages(pages_text);
            ASSERT_EQ(testing_support::pdf_info(pdf).pages, static_cast<int>(expected.size())) << c.what;
            const auto grid = pdf_report_grid(platform::Paper::letter);
            for (std::size_t k = 0; k < expected.size(); ++k)
                EXPECT_EQ(testing_support::pdf_page_text(pdf, static_cast<int>(k) + 1, grid.column_width, grid.left),
                          expected[k])
                    << c.what << ", page " << k + 1;
        }
    }
}

TEST(LabelSheets, EveryWordOfALabelLiesInsideItsCellFromTheFirstPositionOn) {
    const struct {
        char stock;
        int first;
        bool alignment;
    } cases[] = {{'A', 1, false}, {'B', 5, false}, {'C', 10, true}, {'D', 3, false}, {'E', 8, true}};
    ASSERT_EQ(label_sheet_stocks().size(), std::size(cases));
    for (const auto& c : cases) {
        const LabelSheetStock& stock = *label_sheet_stock(c.stock);
        ListsFixture f;
        // The first sheet from the first position, and two labels on the next.
        const int count = stock.per_sheet() - c.first + 3;
        for (int n = 0; n < count; ++n) {
            TestPerson p(name_of(n), "AL");
            p.p2(page2::address_configuration, "01");
            if (n == 1) p.p1(page1::address_one, "12345 NORTHWESTERN BLVD W").p1(page1::city, "NORTH SPRINGFIELD");
            f.add(p);
        }
        auto& r = f.request();
        r.output_kind = output_label_pdf;
        r.output_file_name = "LABELS.PDF";
        r.list_order = {3, 0};
        r.label_sheet = c.stock;
        r.first_label = c.first;
        r.alignment_page = c.alignment ? 1 : 0;
        f.run(answer(), "krvlst3");
        const auto pdf = f.h.folder() / "LABELS.PDF";
        const auto info = testing_support::pdf_info(pdf);
        const PageSize paper = page_size(stock.paper);
        EXPECT_EQ(info.pages, 2 + (c.alignment ? 1 : 0)) << c.stock;
        EXPECT_NEAR(info.width, paper.width, 0.5) << c.stock;
        EXPECT_NEAR(info.height, paper.height, 0.5) << c.stock;

        const int first_label_page = c.alignment ? 2 : 1;
        std::map<std::pair<int, int>, std::set<std::string>> words_in;  // (page, position) -> words
        for (const auto& w : testing_support::pdf_words(pdf)) {
            if (w.page < first_label_page) {
                // The alignment page says what it is above the first row.
                EXPECT_LT(w.y_max, stock.top_margin) << c.stock << " " << w.text;
                continue;
            }
            const int p = position_at(stock, (w.x_min + w.x_max) / 2, (w.y_min + w.y_max) / 2);
            ASSERT_NE(p, 0) << c.stock << ": " << w.text << " lies in no cell";
            const LabelCell cell = label_cell(stock, p);
            EXPECT_GE(w.x_min, cell.x) << c.stock << " " << w.text;
            EXPECT_LE(w.x_max, cell.x + cell.width) << c.stock << " " << w.text;
            EXPECT_GE(w.y_min, cell.y) << c.stock << " " << w.text;
            EXPECT_LE(w.y_max, cell.y + cell.height) << c.stock << " " << w.text;
            words_in[{w.page, p}].insert(w.text);
        }
        for (int n = 0; n < count; ++n) {
            const int at = c.first + n - 1;  // from 0, over both sheets
            const std::pair<int, int> cell{first_label_page + at / stock.per_sheet(), at % stock.per_sheet() + 1};
            const auto& words = words_in[cell];
            EXPECT_TRUE(words.count(name_of(n))) << c.stock << " label " << n;
            EXPECT_TRUE(words.count(n == 1 ? "NORTHWESTERN" : "MAIN")) << c.stock << " label " << n;
        }
        // The cells before the first position are left empty, and nothing else was written.
        for (int p = 1; p < c.first; ++p) EXPECT_FALSE(words_in.count({first_label_page, p})) << c.stock << " " << p;
        EXPECT_EQ(words_in.size(), static_cast<std::size_t>(count)) << c.stock;
    }
}

TEST(LabelSheets, ALineTooLongForItsLabelIsShrunkAndThinLabelsKeepTheirLines) {
    // Six lines on a label of 1 inch and a line of 30 capitals on a label of 2-1/2 inches: all
    // within the cell, nothing cut, each line below the one before.
    auto pdf = PdfDocument::in_memory();
    pdf.begin_page(page_size(platform::Paper::a4));
    const LabelSheetStock& stock = *label_sheet_stock('E');
    const LabelCell cell = label_cell(stock, 1);
    const std::vector<std::string> lines = {"TO THE PARENTS OF:", "MR & MRS BARTHOLOMEW FITZGERALDS", "", "APT 4",
                                            "SPRINGFIELD OH 45501", "             45501-1234"};
    const auto set = set_label_lines(pdf, lines, cell);
    ASSERT_EQ(set.size(), 5u);
    double previous = 0;
    for (const auto& line : set) {
        const PdfFont font{Typeface::sans, false, line.size};
        EXPECT_GE(line.x, cell.x);
        EXPECT_LE(line.x + pdf.width_of(line.text, font), cell.x + cell.width);
        EXPECT_GE(line.baseline - pdf.ascent(font), cell.y);
        EXPECT_LE(line.baseline + pdf.descent(font), cell.y + cell.height);
        EXPECT_GT(line.baseline, previous);
        previous = line.baseline;
    }
    EXPECT_LT(set[1].size, set[0].size);  // the long name line is the one shrunk
    EXPECT_EQ(set[2].text, "APT 4");       // the empty line keeps its place
    EXPECT_GT(set[2].baseline - set[1].baseline, 1.5 * (set[1].baseline - set[0].baseline));
    pdf.finish();
}
