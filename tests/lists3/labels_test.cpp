// Mailing labels: the name lines of the address configurations, the option line, the ZIP code on
// the city line or on a line of its own, rows of one to three labels on a printer and the
// comma-separated label file, compared with the text the printer would get.
#include "lists3/labels.hpp"

#include <gtest/gtest.h>

#include "support/harness.hpp"

using lists3::Label;
using lists3::LabelName;
using lists3::LabelOutput;
using lists3::LabelPerson;
using lists3::LabelSettings;

namespace {

LabelName john(int configuration = 3) { return {configuration, "MR", "JOHN", "JACK", "SMITH", 'M'}; }
LabelName mary(int configuration = 3) { return {configuration, "MRS", "MARY", "MOLLY", "SMITH", 'F'}; }

LabelPerson person(LabelName name) {
    LabelPerson p;
    p.name = std::move(name);
    p.address_one = "100 MAIN STREET";
    p.city = "SPRINGFIELD";
    p.state = "OH";
    p.zip = "455010000";
    p.home_phone = "9375550123";
    p.envelope = "0012";
    p.carrier_route = "0012";
    return p;
}

LabelPerson husband(int configuration) {
    LabelPerson p = person(john(configuration));
    p.spouse_linked = true;
    p.spouse = mary();
    return p;
}

LabelSettings settings(int column_2 = 35, int option = 0) {
    LabelSettings s;
    s.column_2 = column_2;
    s.option = option;
    return s;
}

// The printer text of the labels of the persons, each label row ended as a printer row.
std::string printed(const std::vector<LabelPerson>& persons, LabelSettings s) {
    testing_support::Harness h;
    auto out = shared::open_report_channel(h.session(), std::make_unique<shared::MemorySink>(), {});
    lists3::LabelSheet sheet(out, s);
    for (const auto& p : persons) sheet.add(p);
    sheet.finish();
    return static_cast<shared::MemorySink&>(out.sink()).text();
}

}  // namespace

TEST(LabelNames, EachAddressConfigurationMakesItsNameLines) {
    struct Case {
        int configuration;
        const char* line_one;
        const char* line_two;
    };
    const Case cases[] = {
        {1, "JOHN SMITH", ""},
        {2, "MR SMITH", ""},
        {3, "MR JOHN SMITH", ""},
        {4, "MR JOHN SMITH & FAMILY", ""},
        {5, "MR MARY SMITH", ""},
        {7, "MR & MRS JOHN SMITH", ""},
        {8, "MR & MRS JOHN SMITH & FAMILY", ""},
        {9, "MR JOHN &", "MARY SMITH"},
        {10, "MR JOHN & MRS", "MARY SMITH"},
        {11, "JOHN &", "MARY SMITH"},
        {12, "MARY & JOHN SMITH", ""},
        {13, "MARY SMITH &", "JOHN SMITH"},
        {14, "MR JOHN SMITH", "MRS MARY SMITH"},
        {21, "MR & MRS JACK SMITH", ""},  // 7 with the nickname
    };
    for (const Case& c : cases) {
        const Label label = lists3::build_label(husband(c.configuration), settings());
        EXPECT_EQ(label[0], c.line_one) << "configuration " << c.configuration;
        EXPECT_EQ(label[1], c.line_two) << "configuration " << c.configuration;
    }
}

TEST(LabelNames, CouplesWithoutASpouseOnFile) {
    // No spouse link at all: the missing spouse gets the other title; a link to nobody on file
    // gives the single form.
    LabelPerson alone = person(mary(7));
    EXPECT_EQ(lists3::build_label(alone, settings())[0], "MR & MRS MARY SMITH");
    alone.spouse_linked = true;
    EXPECT_EQ(lists3::build_label(alone, settings())[0], "MRS MARY SMITH");
    LabelPerson single = person(john(11));
    EXPECT_EQ(lists3::build_label(single, settings())[0], "MR JOHN SMITH");
}

TEST(LabelNames, IndividualLabelsUseTheSingleFormWithoutFamily) {
    LabelSettings s = settings();
    s.individual = true;
    EXPECT_EQ(lists3::build_label(husband(8), s)[0], "MR JOHN SMITH");
    EXPECT_EQ(lists3::build_label(husband(4), s)[0], "MR JOHN SMITH");
    EXPECT_EQ(lists3::build_label(husband(5), s)[0], "MR MARY SMITH") << "5 keeps its form";
}

TEST(LabelNames, ANameTooLongForTheLabelPutsTheLastNameOnLineTwo) {
    LabelPerson p = person({3, "REV", "CHRISTOPHER", "", "WORTHINGTON", 'M'});
    const Label label = lists3::build_label(p, settings(30));
    EXPECT_EQ(label[0], "REV CHRISTOPHER");
    EXPECT_EQ(label[1], "WORTHINGTON");
    // & FAMILY that does not fit after it never takes the last name's place.
    p.name.configuration = 4;
    const Label family = lists3::build_label(p, settings(22));
    EXPECT_EQ(family[1], "WORTHINGTON");
}

TEST(LabelLines, TheZipCodeStandsOnTheCityLineWhenItFits) {
    Label label = lists3::build_label(husband(3), settings());
    EXPECT_EQ(label[4], "SPRINGFIELD OH 45501");
    LabelPerson nine = husband(3);
    nine.zip = "455011234";
    EXPECT_EQ(lists3::build_label(nine, settings())[4], "SPRINGFIELD OH 45501-1234");
    // A long city line: the ZIP code on its own line, 13 blanks in, the option text lost.
    LabelPerson far = husband(3);
    far.city = "NORTH SPRINGFLD";
    far.zip = "455011234";
    label = lists3::build_label(far, settings(28, 1));
    EXPECT_EQ(label[4], "NORTH SPRINGFLD OH");
    EXPECT_EQ(label[5], "             45501-1234");
    far.zip = "455010000";  // five digits fit
    EXPECT_EQ(lists3::build_label(far, settings(28, 1))[4], "NORTH SPRINGFLD OH 45501");
}

// A ZIP code whose last four digits were never given (blank, as an imported roster may leave
// them) is shown by its five digits, as the lists show it, without a dash and blanks after it.
TEST(LabelLines, AZipCodeWithoutItsLastFourDigitsShowsFiveDigits) {
    LabelPerson p = husband(3);
    p.zip = "45501    ";
    EXPECT_EQ(lists3::build_label(p, settings())[4], "SPRINGFIELD OH 45501");
}

TEST(LabelLines, OptionLines) {
    struct Case {
        int option;
        const char* text;
    };
    const Case cases[] = {{1, "937/555-0123"}, {2, "Env. #0012"}, {4, "TO THE PARENTS OF:"},
                          {5, "******* CAR-RT SORT ** CR0012"}};
    for (const Case& c : cases) EXPECT_EQ(lists3::build_label(husband(3), settings(35, c.option))[5], c.text);
    LabelPerson p = husband(3);
    p.next_year_envelope = 210;
    EXPECT_EQ(lists3::build_label(p, settings(35, 3))[5], "Env. # 210");
    p.home_phone = "0005550123";
    EXPECT_EQ(lists3::build_label(p, settings(35, 1))[5], "") << "no area code, no phone";
}

TEST(LabelSheets, AChildLabelForTheParentsOnThePrinter) {
    LabelPerson child = person({3, "", "ANN", "", "SMITH", 'F'});
    const std::string expected =
        "TO THE PARENTS OF:\r\n"
        "ANN SMITH\r\n"
        "100 MAIN STREET\r\n"
        "SPRINGFIELD OH 45501\r\n";
    EXPECT_EQ(printed({child}, settings(35, 4)), expected);
}

TEST(LabelSheets, ThreeAcrossWithSevenPersonsFillTwoRowsAndOneLabel) {
    LabelSettings s = settings(28);
    s.across = 3;
    s.column_3 = 55;
    std::vector<LabelPerson> seven;
    for (int i = 0; i < 7; ++i) {
        LabelPerson p = person({1, "", "P" + std::to_string(i + 1), "", "DOE", 'M'});
        seven.push_back(p);
    }
    const std::string row = "P1 DOE" + std::string(21, ' ') + "P2 DOE" + std::string(21, ' ') + "P3 DOE\r\n";
    const std::string text = printed(seven, s);
    EXPECT_EQ(text.substr(0, row.size()), row);
    // Every row takes extra lines + 4 printed lines: 3 rows, 12 line ends.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 12);
    EXPECT_NE(text.find("P7 DOE\r\n100 MAIN STREET\r\nSPRINGFIELD OH 45501\r\n\r\n"), std::string::npos) << text;
}

TEST(LabelSheets, TheAlignmentRowsHoldTheDummyLabels) {
    testing_support::Harness h;
    auto out = shared::open_report_channel(h.session(), std::make_unique<shared::MemorySink>(), {});
    LabelSettings s = settings(50);
    lists3::LabelSheet sheet(out, s);
    sheet.print_alignment_rows();
    const std::string one =
        "FIRST_NAME LAST_NAME NAME CONTINUATION LINE\r\n"
        "ADDRESS.................\r\n"
        "CITY, STATE ZIP_CODE\r\n"
        "...ZIP....\r\n";
    EXPECT_EQ(static_cast<shared::MemorySink&>(out.sink()).text(), one + one);
}

TEST(LabelSheets, TheCommaSeparatedFileKeepsTheCityAndZipLinesOfANarrowStock) {
    LabelSettings s = settings(28, 1);  // 3 across continuous, the home phone on the label
    s.output = LabelOutput::csv_file;
    LabelPerson flat = person(john());
    flat.address_two = "APT 4";
    LabelPerson far = person(mary());
    far.city = "YELLOW SPRINGS";
    far.zip = "453875199";  // too long for the city line: on a line of its own
    EXPECT_EQ(printed({flat, far}, s),
              "937/555-0123,MR JOHN SMITH,100 MAIN STREET,APT 4,SPRINGFIELD OH 45501,\r\n"
              "MRS MARY SMITH,100 MAIN STREET,YELLOW SPRINGS OH,45387-5199,\r\n");
}

TEST(LabelSheets, TheCommaSeparatedFileHasOneLabelALine) {
    LabelSettings s = settings(35);
    s.output = LabelOutput::csv_file;
    s.across = 3;  // still one label a line
    LabelPerson quoted = person({3, "", "JOHN \"JR\"", "", "SMITH, III", 'M'});
    const std::string text = printed({husband(7), quoted}, s);
    EXPECT_EQ(text,
              "MR & MRS JOHN SMITH,100 MAIN STREET,SPRINGFIELD OH 45501,\r\n"
              "\"JOHN \"\"JR\"\" SMITH, III\",100 MAIN STREET,SPRINGFIELD OH 45501,\r\n");
}
