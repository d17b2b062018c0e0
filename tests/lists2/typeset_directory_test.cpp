// The typeset directory: krvlst2 writes the church member directory as a PDF holding every
// household of the text directory with the same words, each household whole in one column of
// one page (word positions from pdftotext -bbox), the church's name and the date on the first
// page, page numbers at the foot, the names in bold; for phones at the right and at the left.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "data/person_record.hpp"
#include "lists2_fixture.hpp"
#include "records/text.hpp"
#include "support/pdf_reading.hpp"

using namespace shared;
using lists2_fixture::ListsFixture;
using platform::Script;
using testing_support::PdfWord;
using testing_support::TestPerson;

namespace {

Script after_the_report() { return Script{}.check([](const platform::Screen&) {}).type("N"); }

std::string two_letters(int i) { return {static_cast<char>('A' + i / 26 % 26), static_cast<char>('A' + i % 26)}; }

// Sixty households: couples with children at home (one 18, who has an entry of his own), single
// persons, work phones, a second address line, the alternate address, towns other than the
// church's, a name too long for its line, persons of include code 2 (*) and 3 (not listed).
void write_church(ListsFixture& f) {
    long next = 1;
    for (int h = 0; h < 60; ++h) {
        const std::string last = "FAM" + two_letters(h);
        if (h % 3 == 0) {
            const long husband = next, wife = next + 1;
            const int children = h % 4;
            TestPerson a(last, "HUSB" + two_letters(h)), b(last, "WIFE" + two_letters(h));
            for (TestPerson* p : {&a, &b}) p->p1(page1::household, "H").p1(page1::marital_status, "M");
            b.p1(page1::household, "S").p2(page2::sex, "F");
            a.p2(page2::family_link(1), zero_padded(wife, 5)).p2(page2::work_phone, "9375550" + zero_padded(h, 3));
            b.p2(page2::family_link(1), zero_padded(husband, 5)).p2(page2::work_phone, h % 2 ? "9375551" + zero_padded(h, 3) : "");
            a.p1(page1::home_phone, "93755520" + zero_padded(h % 100, 2)).p2(page2::publish, "Y");
            for (int c = 0; c < children; ++c) a.p2(page2::family_link(4 + c), zero_padded(next + 2 + c, 5));
            if (h % 9 == 0) a.p1(page1::address_two, "APT " + std::to_string(h));
            f.add(a);
            f.add(b);
            next += 2;
            for (int c = 0; c < children; ++c) {
                TestPerson child(c == 2 ? "OTHER" + two_letters(h) : last, "KID" + two_letters(h * 3 + c));
                child.p1(page1::household, "C").p1(page1::marital_status, "S")
                    .p1(page1::birth_date, c == 1 && h % 8 == 1 ? "010108" : "01011" + std::to_string(c))
                    .p2(page2::family_link(2), zero_padded(husband, 5));
                if (c == 0 && h % 6 == 0) child.p2(page2::include, "2");
                f.add(child);
                ++next;
            }
        } else {
            TestPerson p(h % 10 == 1 ? "BARTHOLOMEW-FITZGERALD" + two_letters(h) : last, "SOLO" + two_letters(h));
            if (h % 5 == 2) p.p1(page1::city, "DAYTON").p1(page1::zip, "454020000");
            if (h % 7 == 4)
                p.p1(page1::alternate_address, "PO BOX " + std::to_string(h)).p1(page1::alternate_city, "NAPLES")
                    .p1(page1::alternate_from, "1201").p2(page2::alternate_state, "FL").p2(page2::alternate_zip, "341020000")
                    .p2(page2::alternate_thru, "0228");
            if (h % 11 == 5) p.p2(page2::include, h % 2 ? "2" : "3");
            f.add(p);
            ++next;
        }
    }
}

std::vector<std::string> words_of(std::string_view line) {
    std::vector<std::string> out;
    std::istringstream in{std::string(line)};
    for (std::string w; in >> w;) {
        // The text directory runs "wh" and "ws" on after the phone, and joins two work phones
        // at the left by " - ": the typeset one sets the letters as words of their own.
        if (w == "-") continue;
        if (w.size() > 2 && (w.ends_with("wh") || w.ends_with("ws")) && std::isdigit(static_cast<unsigned char>(w[w.size() - 3]))) {
            out.push_back(w.substr(0, w.size() - 2));
            out.push_back(w.substr(w.size() - 2));
            continue;
        }
        out.push_back(w);
    }
    return out;
}

// The households of the text directory, each as its words in order: the entries between the
// empty lines, the page headings and the closing rule left out.
std::vector<std::vector<std::string>> households_of(const std::string& text) {
    std::vector<std::vector<std::string>> households(1);
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const bool heading = line.find("CHURCH MEMBER DIRECTORY") != std::string::npos ||
                             line.find("FIRST CHURCH OF SPRINGFIELD - ") != std::string::npos ||
                             line == std::string(80, '-') || line == std::string(80, '=');
        if (heading) continue;
        if (line.find_first_not_of(' ') == std::string::npos) {
            if (!households.back().empty()) households.emplace_back();
            continue;
        }
        for (auto& w : words_of(line)) households.back().push_back(w);
    }
    if (households.back().empty()) households.pop_back();
    return households;
}

std::multiset<std::string> as_set(const std::vector<std::string>& words) { return {words.begin(), words.end()}; }

}  // namespace

TEST(TypesetDirectory, EveryHouseholdOfTheTextDirectoryWholeInOneColumn) {
    for (const char* settings : {"  13 Y", "  12LY"}) {
        std::string text;
        for (const ExactDecimal kind : {output_report_file, output_report_pdf}) {
            ListsFixture f;
            write_church(f);
            kirv_scripts::set_record(f.h, 31, settings);
            auto& r = f.request();
            r.show_directory = 1;
            r.output_kind = kind;
            r.output_file_name = kind == output_report_pdf ? "DIRECTORY.PDF" : "DIRECTORY.TXT";
            f.run(after_the_report());
            EXPECT_EQ(f.h.session().current_program, "KIRV");
            if (kind == output_report_file) {
                text = f.h.bytes("DIRECTORY.TXT");
                continue;
            }
            const auto pdf = f.h.folder() / "DIRECTORY.PDF";
            const auto info = testing_support::pdf_info(pdf);
            ASSERT_GE(info.pages, 3) << settings;
            EXPECT_NEAR(info.width, 612, 0.5);
            const auto households = households_of(text);
            ASSERT_GT(households.size(), 50u);

            // The page numbers at the foot, the title at the top of the first page.
            std::vector<PdfWord> body, title;
            std::map<int, std::string> foot;
            for (const PdfWord& w : testing_support::pdf_words(pdf)) {
                if (w.y_min > info.height - 0.7 * 72) foot[w.page] += w.text + " ";
                else if (w.page == 1) title.push_back(w);
                else body.push_back(w);
            }
            for (int k = 1; k <= info.pages; ++k) EXPECT_EQ(foot[k], "Page " + std::to_string(k) + " ") << settings;
            std::sort(title.begin(), title.end(), [](const PdfWord& a, const PdfWord& b) { return a.y_min < b.y_min; });
            const std::vector<std::string> heading = {"FIRST", "CHURCH", "OF", "SPRINGFIELD", "SPRINGFIELD", "OH", "45501",
                                                      "CHURCH", "MEMBER", "DIRECTORY", "12/22/26"};
            ASSERT_GT(title.size(), heading.size());
            std::vector<std::string> first_words;
            for (std::size_t i = 0; i < heading.size(); ++i) first_words.push_back(title[i].text);
            EXPECT_EQ(as_set(first_words), as_set(heading)) << settings;
            body.insert(body.end(), title.begin() + static_cast<std::ptrdiff_t>(heading.size()), title.end());

            // In reading order (page, column, top to bottom), each household's words come whole,
            // in one column, in the order of the text directory.
            const double middle = info.width / 2;
            std::sort(body.begin(), body.end(), [&](const PdfWord& a, const PdfWord& b) {
                return std::tuple(a.page, a.x_min > middle, a.y_min, a.x_min) <
                       std::tuple(b.page, b.x_min > middle, b.y_min, b.x_min);
            });
            std::size_t at = 0;
            for (std::size_t k = 0; k < households.size(); ++k) {
                const auto& expected = households[k];
                ASSERT_LE(at + expected.size(), body.size()) << settings << ": household " << expected.front();
                std::vector<std::string> found;
                std::set<std::pair<int, bool>> columns;
                for (std::size_t i = at; i < at + expected.size(); ++i) {
                    found.push_back(body[i].text);
                    columns.insert({body[i].page, body[i].x_min > middle});
                    EXPECT_LE(body[i].x_max, body[i].x_min > middle ? info.width - 0.6 * 72 + 0.5 : middle) << body[i].text;
                }
                EXPECT_EQ(as_set(found), as_set(expected)) << settings << ": household " << k << " " << expected.front();
                EXPECT_EQ(columns.size(), 1u) << settings << ": household " << expected.front() << " split";
                at += expected.size();
            }
            EXPECT_EQ(at, body.size()) << settings;
            // The names stand in the bold face.
            EXPECT_NE(testing_support::run_program({"pdffonts", pdf.string()}).output.find("DejaVuSans-Bold"),
                      std::string::npos);
        }
    }
}
