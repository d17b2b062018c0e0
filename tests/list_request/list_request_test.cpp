#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <tuple>

#include "data/church_files.hpp"
#include "data/code_tables.hpp"
#include "list_request/request_words.hpp"
#include "list_request/saved_requests.hpp"
#include "main/kirv_scripts.hpp"
#include "member_entry/entry_fixture.hpp"
#include "platform/headless.hpp"
#include "programs.hpp"
#include "runner/colours.hpp"
#include "lists/selection.hpp"
#include "support/harness.hpp"
#include "support/limited_child.hpp"
#include "support/list_church.hpp"
#include "records/text.hpp"

using namespace list_request;
using entry_fixture::keys;
using platform::Screen;
using platform::Script;
using shared::ExactDecimal;

namespace {

// krvlst as the master menu starts it, with krvlst2, krvlst3 and KIRV standing in.
struct RequestFixture {
    testing_support::Harness h;
    RequestFixture() {
        kirv_scripts::install(h.folder());
        auto& b = h.block();
        b.key_enter = 13;
        b.today = "122226";
        // The dialogue offers this count as the last person, which is why the tests accept it with
        // Enter and expect 345.
        b.person_count = 345;
        b.attendance_type_count = 2;
        // Each entry has its name padded to fifteen columns and four more characters behind it.
        // The third place is empty and lies beyond the count of 2.
        b.attendance_types = {"worship        wwor", "communion      ccom", ""};
        b.colours = shared::ColourTable::installed_default();
        b.mono_display = shared::colour_segment;
        h.stub_programs({"KIRV", "krvlst2", "krvlst3"});
    }
    shared::ListRequest& r() { return h.block().list_request; }
    void run(const Script& script) {
        h.keys(script);
        h.run("krvlst");
    }
};

TEST(ListRequest, ANewRequestStepByStepWithAGroupCriterionRunsInKrvlst2) {
    RequestFixture f;
    f.run(keys("12" "2" "M{Enter}{Enter}")  // screen list, name order, format 2, members, start, last
              .check([](const Screen& s) {
                  EXPECT_EQ(s.text_at(3, 17, 11), "Screen list");
                  EXPECT_EQ(s.text_at(5, 17, 4), "Name");
                  EXPECT_EQ(s.text_at(7, 17, 63), "Members only, from position 1 to the last person on file       ");
              })
              .type("C1")
              .type("17")
              .key("Enter")
              .type("05")
              .key("Enter")
              .key("Enter")  // the upper bound the same
              .check([](const Screen& s) {
                  EXPECT_EQ(s.text_at(10, 17, 23), "List all members which:");
                  EXPECT_EQ(s.text_at(11, 17, 18), "1) are in group 05");
              })
              .key("Enter"));
    EXPECT_EQ(f.h.session().current_program, "krvlst2");
    const auto& r = f.r();
    EXPECT_EQ(r.output_kind, shared::output_screen);
    EXPECT_EQ(r.show_directory, 0);
    EXPECT_EQ(r.list_order, (ExactDecimal{2, 0}));
    EXPECT_EQ(r.list_format, 2);
    EXPECT_EQ(r.members_only, shared::members_only_mark);
    ASSERT_EQ(r.criteria_count, 2);
    EXPECT_EQ(r.criterion_code[2], (ExactDecimal{17, 0}));
    EXPECT_EQ(r.criterion_arg[2], "0505");
    EXPECT_EQ(r.criterion_text[2], "are in group 05");
    EXPECT_EQ(r.start_position, (ExactDecimal{1, 0}));
    EXPECT_EQ(r.last_person, 345);
    EXPECT_EQ(r.restart_mark, (ExactDecimal{1, 0}));
}

// Criteria 6 (status) and 7 (marital status) take every letter the person record's field holds,
// each in its own words.
TEST(ListRequest, TheCodedCriteriaTakeEveryLetterOfTheirField) {
    struct Case {
        const char* criterion;
        char letter;
        const char* text;
    } cases[] = {
        {"6", 'A', "are active members"},     {"6", 'I', "are inactive members"},  {"6", 'P', "are potential members"},
        {"6", 'S', "are associate members"},  {"6", 'C', "are child members"},     {"6", 'M', "are on the mailing list"},
        {"6", 'H', "are on hold"},            {"6", 'O', "are of other status"},   {"7", 'S', "are single"},
        {"7", 'M', "are married"},            {"7", 'D', "are divorced"},          {"7", 'W', "are widowed"},
        {"7", 'P', "have marital status P"},  {"7", 'U', "have marital status U"},
    };
    for (const Case& c : cases) {
        RequestFixture f;
        f.run(keys("12" "1" "A{Enter}{Enter}" "C1").type(c.criterion).key("Enter").type(std::string(1, c.letter)).key("Enter"));
        ASSERT_EQ(f.r().criteria_count, 2) << c.criterion << c.letter;
        EXPECT_EQ(f.r().criterion_arg[2], std::string(1, c.letter)) << c.criterion;
        EXPECT_EQ(f.r().criterion_text[2], c.text) << c.criterion << c.letter;
    }
}

// The criteria are written in the office's words: the code table's description beside a code, the
// church profile's name of the user-defined date; "?" at a code shows the table's list, as in the
// forms (refused while the table is empty).
TEST(ListRequest, CriteriaInTheOfficesOwnWords) {
    RequestFixture f;
    {
        auto codes = shared::open_code_file(f.h.folder());
        codes.write_table('G', {shared::group_slot(1, "CHOIR", 0), shared::group_slot(2, "YOUTH", 12)});
        codes.write_table('A', {shared::long_slot(1, "TEACHER")});
    }
    f.run(keys("12" "1" "A{Enter}{Enter}" "C1" "17{Enter}" "?")
              .check([](const Screen& s) {
                  EXPECT_NE(s.dump().find("GROUPS"), std::string::npos) << s.dump();
                  EXPECT_NE(s.dump().find(" 1 CHOIR"), std::string::npos) << s.dump();
              })
              .append(keys("{Esc}"))
              .check([](const Screen& s) { EXPECT_EQ(s.dump().find(" 1 CHOIR"), std::string::npos) << s.dump(); })
              .append(keys("01{Enter}{Enter}"))
              .check([](const Screen& s) { EXPECT_EQ(s.text_at(11, 17, 25), "1) are in group 01 CHOIR "); })
              .append(keys("CA" "12{Enter}" "01{Enter}" "02{Enter}" "CA" "14{Enter}" "?"))
              .check([](const Screen& s) {
                  EXPECT_NE(s.row_text(25).find("INVALID FROM"), std::string::npos) << s.row_text(25);
              })
              .append(keys("{Esc}" "R"))
              .check([](const Screen& s) { EXPECT_NE(s.dump().find("By BAPTISM DAY date"), std::string::npos) << s.dump(); })
              .append(keys("{Esc}" "CA" "20{Enter}"))
              .check([](const Screen& s) { EXPECT_NE(s.dump().find("BAPTISM DAY date"), std::string::npos) << s.dump(); })
              .append(keys("C" "0101??{Enter}" "1231??{Enter}" "{Enter}")));
    EXPECT_EQ(f.h.session().current_program, "krvlst2");
    ASSERT_EQ(f.r().criteria_count, 4);
    EXPECT_EQ(f.r().criterion_text[2], "are in group 01 CHOIR");
    EXPECT_EQ(f.r().criterion_text[3], "have occupation 01 TEACHER to 02");
    EXPECT_EQ(f.r().criterion_text[4], "have a BAPTISM DAY date from 01/01/?? thru 12/31/??");
}

TEST(ListRequest, RefusedKeysAndTheChurchsOwnFilesAreRefused) {
    RequestFixture f;
    f.run(Script{}
              .type("Z")
              .check([](const Screen& s) {
                  // The refusal leaves the same question open, so the 4 that follows is taken as
                  // the answer to it.
                  EXPECT_NE(s.row_text(25).find("INVALID OUTPUT - PLEASE RE-ENTER"), std::string::npos);
              })
              .type("4")  // the directory to a file
              .type("masfl.dat")
              .key("Enter")
              .check([](const Screen& s) {
                  // After the refusal the typed name is still in the field. The nine Backspaces
                  // below remove the nine characters of masfl.dat before the new name is typed.
                  EXPECT_NE(s.row_text(25).find("That is one of the church's own files"), std::string::npos);
              })
              .key("Enter")
              .keys({"Backspace", "Backspace", "Backspace", "Backspace", "Backspace", "Backspace", "Backspace",
                     "Backspace", "Backspace"})
              .type("dir.txt")
              .key("Enter")
              .type("2A")  // name order, all persons; start and last as offered
              .keys({"Enter", "Enter"})
              .key("Enter"));
    EXPECT_EQ(f.h.session().current_program, "krvlst2");
    EXPECT_EQ(f.r().output_kind, shared::output_report_file);
    // Choosing 4 sets two fields at once, the output kind and the directory flag. A directory has
    // no format question, so the A for all persons follows the order directly.
    EXPECT_EQ(f.r().show_directory, 1);
    EXPECT_EQ(f.r().output_file_name, "dir.txt");
}

TEST(ListRequest, TheArrowsMoveThroughTheChoicesWithTheHelpOfEach) {
    RequestFixture f;
    // The bar starts on the first choice, so two Downs reach the third, and Enter takes it as
    // typing its key would.
    f.run(Script{}
              .keys({"Down", "Down"})
              .check([](const Screen& s) { EXPECT_EQ(s.text_at(24, 3, 32), "one entry per household, printed"); })
              .key("Enter")
              .check([](const Screen& s) { EXPECT_EQ(s.text_at(3, 17, 31), "Church directory to the printer"); })
              .key("Esc")    // the order: the guide ends, the request stays as it is
              .key("Enter"));
    EXPECT_EQ(f.h.session().current_program, "krvlst2");
    EXPECT_EQ(f.r().output_kind, shared::output_printer);
    EXPECT_EQ(f.r().show_directory, 1);
}

TEST(ListRequest, LabelsInACommaSeparatedFileAreOneAcrossAndRunInKrvlst3) {
    RequestFixture f;
    f.run(keys("Blabels.csv{Enter}" "1" "A{Enter}{Enter}" "1" "2" "Y").key("Enter"));
    EXPECT_EQ(f.h.session().current_program, "krvlst3");
    const auto& r = f.r();
    EXPECT_EQ(r.output_kind, shared::output_label_file_csv);
    // The whole part is the number of labels across, here 1; a request for three across, as in the
    // saved request further down, has 3.
    EXPECT_EQ(r.labels_across, (ExactDecimal{1, 20}));
    EXPECT_EQ(r.label_column_2, 28);
    EXPECT_EQ(r.individual_labels, 2);
    // This value lives in the block, not in the request. A SavedRequest therefore carries its own
    // copy, or it would be lost when a request is saved.
    EXPECT_EQ(f.h.block().label_extra_lines, 2);
}

// Labels as a PDF: the file name takes ".pdf", the sheet stock, the first label free on a sheet
// already partly used (one past the sheet is told and asked again) and the alignment page; the
// request shows them and krvlst3 gets them.
TEST(ListRequest, LabelsAsAPdfFileOnASheetFromAGivenLabel) {
    RequestFixture f;
    f.run(keys("C")
              .check([](const Screen& s) {
                  EXPECT_EQ(s.text_at(17, 3, 10), "Which file");
                  EXPECT_EQ(s.text_at(18, 3, 33), "D  Church directory as a PDF file");
              })
              .append(keys("Llabels{Enter}"))
              .check([](const Screen& s) { EXPECT_EQ(s.text_at(4, 17, 11), "labels.pdf "); })
              .append(keys("2" "A{Enter}{Enter}" "B" "21{Enter}"))
              .check([](const Screen& s) { EXPECT_NE(s.row_text(25).find("The first label: 1 to 20."), std::string::npos); })
              .append(keys("{Enter}{Backspace}{Backspace}5{Enter}" "Y" "0" "N"))
              .check([](const Screen& s) {
                  EXPECT_EQ(s.text_at(8, 17, 61), "Sheet of 20: 4 x 1 in, Letter, from label 5, alignment page  ");
              })
              .key("Enter"));
    EXPECT_EQ(f.h.session().current_program, "krvlst3");
    const auto& r = f.r();
    EXPECT_EQ(r.output_kind, shared::output_label_pdf);
    EXPECT_EQ(r.output_file_name, "labels.pdf");
    EXPECT_EQ(std::tuple(r.label_sheet, r.first_label, r.alignment_page), std::tuple('B', 5, 1));
    EXPECT_EQ(r.labels_across.whole, 2);
}

TEST(ListRequest, AFileNameTakesTheEndingOfItsKindAndIsRefusedAsEveryListFile) {
    struct Case {
        const char* output;
        const char* typed;
        const char* kept;
        ExactDecimal kind;
        const char* program;
    } cases[] = {
        {"CD", "directory", "directory.pdf", shared::output_report_pdf, "krvlst2"},
        {"CD", "Directory.PDF", "Directory.PDF", shared::output_report_pdf, "krvlst2"},
        {"CD", "dir.txt", "dir.txt.pdf", shared::output_report_pdf, "krvlst2"},
        {"CX", "persons", "persons.xlsx", shared::output_xlsx, "krvlst3"},
        {"CS", "persons", "persons.csv", shared::output_spreadsheet_csv, "krvlst3"},
    };
    for (const Case& c : cases) {
        RequestFixture f;
        Script s = keys(c.output).type(c.typed).key("Enter").append(keys("2"));
        if (std::string_view(c.program) == "krvlst3") s.type("1");  // the format
        f.run(s.append(keys("A{Enter}{Enter}")).key("Enter"));
        EXPECT_EQ(f.h.session().current_program, c.program) << c.typed;
        EXPECT_EQ(f.r().output_kind, c.kind) << c.typed;
        EXPECT_EQ(f.r().output_file_name, c.kept);
    }
    RequestFixture f;
    f.run(keys("CPnowhere/list{Enter}")
              .check([](const Screen& s) { EXPECT_NE(s.row_text(25).find("There is no folder"), std::string::npos); })
              .key("Esc")
              .key("Esc")
              .key("Esc"));
    EXPECT_EQ(f.h.session().current_program, "KIRV");
}

TEST(ListRequest, PrintedListsAskForTheirPageBreaks) {
    RequestFixture f;
    f.run(keys("5" "2" "3" "A{Enter}{Enter}" "X" "Y" "G" "H" "0").key("Enter"));
    EXPECT_EQ(f.h.session().current_program, "krvlst3");
    EXPECT_EQ(f.r().output_kind, shared::output_printer);
    EXPECT_EQ(f.r().show_school_year, 2);
    // The whole part is still the offered start position 1. The part behind it is 50 here, while
    // the screen list in the first test, which has no page breaks, leaves it at 0.
    EXPECT_EQ(f.r().start_position, (ExactDecimal{1, 50}));
}

TEST(ListRequest, ARequestSavedUnderANameIsCalledUpAgain) {
    RequestFixture f;
    // C adds a criterion, number 06 with the answer A. The S in front of CHOIR is the menu key for
    // saving and not part of the name. Esc at the end leaves without running a list, so KIRV is
    // next.
    f.run(keys("12" "1" "A{Enter}{Enter}" "C1" "06{Enter}" "A" "SCHOIR PHONE LIST{Enter}").key("Enter").key("Esc"));
    EXPECT_EQ(f.h.session().current_program, "KIRV");
    const auto saved = read_saved_requests(f.h.folder());
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].name, "CHOIR PHONE LIST");
    EXPECT_EQ(saved[0].request.criterion_text[2], "are active members");

    // Next month: a new request, then the saved one loaded over it.
    RequestFixture g;
    save_request(g.h.folder(), "", saved[0]);
    // The new request asks for format 2 and L1 then loads the saved one. Format 1 and the
    // criterion can only come from the saved request, which shows that loading replaces the
    // answers already given.
    g.run(keys("12" "2" "A{Enter}{Enter}" "L1").key("Enter"));
    EXPECT_EQ(g.r().list_format, 1);
    ASSERT_EQ(g.r().criteria_count, 2);
    EXPECT_EQ(g.r().criterion_arg[2], "A");
}

// krvlst with the real list programs behind it, on a church of three; KIRV stands in.
struct RoundTrip {
    testing_support::Harness h;
    testing_support::ListChurch church{h.folder()};
    RoundTrip() {
        kirv_scripts::install(h.folder());
        auto& b = h.block();
        b.key_enter = 13;
        b.key_escape = 27;
        b.today = "122226";
        b.colours = shared::ColourTable::installed_default();
        b.mono_display = shared::colour_segment;
        b.label_extra_lines = 80;  // as every start of KIRV sets it
        for (const char* last : {"ADAMS", "BAKER", "COLE"}) church.add(testing_support::TestPerson(last, "ANN"));
        church.write_indexes(b);
        h.stub_programs({"KIRV"});
    }
};

// The keys of a new request for each output: name order, format 1, all persons, the first label
// stock (sheet) without an option line; printer labels start without alignment rows.
struct OutputCase {
    std::string_view key;  // the output's keys: the PDF files and spreadsheets are asked after "C"
    const char* words;
    bool file;
    bool labels;
};
constexpr OutputCase every_output[] = {
    {"1", "Screen list", false, false},
    {"2", "Church directory on the screen", false, false},
    {"3", "Church directory to the printer", false, false},
    {"4", "Church directory to a file", true, false},
    {"5", "Printed list", false, false},
    {"6", "List file in report layout", true, false},
    {"7", "Comma-separated file", true, false},
    {"8", "Mailing labels on the screen", false, true},
    {"9", "Mailing labels to the printer", false, true},
    {"A", "Mailing labels to a file", true, true},
    {"B", "Comma-separated label file", true, true},
    {"CD", "Church directory as a PDF file", true, false},
    {"CP", "Printed list as a PDF file", true, false},
    {"CL", "Mailing labels as a PDF file", true, true},
    {"CX", "Spreadsheet file (.xlsx)", true, false},
    {"CS", "Comma-separated file for spreadsheets", true, false},
};

Script new_request_for(const OutputCase& c) {
    Script s = keys(std::string(c.key));
    if (c.file) s.append(keys("out.txt{Enter}"));
    s.type("2");
    if (!c.labels && std::string_view(c.words).find("directory") == std::string_view::npos) s.type("1");
    s.append(keys("A{Enter}{Enter}"));
    if (c.labels) s.append(keys(c.key == "CL" ? "A{Enter}N0N" : "10N"));
    return s;
}

// Runs the request shown (Enter) and answers the closing question of the list program.
Script run_and_answer(const OutputCase& c, const char* answer) {
    Script s = keys("{Enter}");
    if (c.key == "9") s.type("S");  // no alignment rows
    return s.check([](const Screen& sc) { EXPECT_EQ(sc.text_at(25, 1, 10), "More lists"); }).type(answer);
}

TEST(ListRequest, MoreListsBringsTheRequestBackAsItWasRunForEveryOutput) {
    for (const OutputCase& c : every_output) {
        RoundTrip f;
        f.h.keys(new_request_for(c)
                     .append(run_and_answer(c, "Y"))
                     .check([&](const Screen& s) { EXPECT_EQ(s.text_at(3, 17, 40), shared::left_justified(c.words, 40)) << c.key; })
                     .append(run_and_answer(c, "N")));
        f.h.run("krvlst");
        EXPECT_EQ(f.h.session().current_program, "KIRV") << c.key;
        EXPECT_EQ(output_words(f.h.block().list_request), c.words) << "the second run, " << c.key;
    }
}

// The label stock of a request shown again after the master menu is the stock that runs: KIRV
// sets the block's label lines at every start.
TEST(ListRequest, LabelsRunAgainAfterTheMasterMenuKeepTheirStock) {
    RoundTrip f;
    const OutputCase& labels = every_output[9];
    f.h.keys(new_request_for(labels).append(run_and_answer(labels, "N")));
    f.h.run("krvlst");
    const std::string first = f.h.bytes("out.txt");
    f.h.block().label_extra_lines = 80;
    f.h.keys(run_and_answer(labels, "N"));
    f.h.run("krvlst");
    EXPECT_EQ(f.h.bytes("out.txt"), first);
    EXPECT_EQ(f.h.block().label_extra_lines, 2);
}

// A range left to the last person on file is saved so, and means the last person on file when
// the saved request runs, however many persons have come since.
TEST(ListRequest, ASavedRequestWithTheDefaultRangeGrowsWithTheChurch) {
    RequestFixture f;
    f.h.block().person_count = 6;
    f.run(keys("4memdir.txt{Enter}" "3" "A{Enter}{Enter}")
              .check([](const Screen& s) {
                  EXPECT_EQ(s.text_at(7, 17, 56), "All persons, from position 1 to the last person on file ");
              })
              .append(keys("SMEMBER DIRECTORY{Enter}{Enter}{Esc}")));
    EXPECT_NE(f.h.bytes("LISTREQ.DAT").find("last_person=0\n"), std::string::npos) << f.h.bytes("LISTREQ.DAT");

    RequestFixture g;
    save_request(g.h.folder(), "", read_saved_requests(f.h.folder())[0]);
    g.h.block().person_count = 7;  // a seventh person entered since
    g.run(keys("1" "2" "1" "A{Enter}{Enter}" "L1{Enter}"));
    EXPECT_EQ(g.h.session().current_program, "krvlst2");
    EXPECT_EQ(g.r().show_directory, 1);
    EXPECT_EQ(g.r().list_order, (ExactDecimal{3, 0}));
    EXPECT_EQ(g.r().last_person, 7);
}

// A value offered in a field (the file name, the start position) is replaced by the first key
// typed; Backspace takes a character off it instead, Enter keeps it.
TEST(ListRequest, AnOfferedValueIsReplacedByTheTyping) {
    RequestFixture f;
    auto& asked = f.h.block().list_request_work.request;
    asked.output_kind = shared::output_report_file;
    asked.output_file_name = "~/directory-jan.txt";
    asked.list_order = {2, 0};
    asked.list_format = 1;
    asked.criteria_count = 1;
    asked.start_position = {1, 0};
    f.run(keys("O6" "feb.txt{Enter}")
              .check([](const Screen& s) { EXPECT_EQ(s.text_at(4, 17, 8), "feb.txt "); })
              .append(keys("O6{Backspace}{Backspace}{Backspace}csv{Enter}" "P" "A" "10{Enter}" "{Enter}" "{Enter}")));
    EXPECT_EQ(f.r().output_file_name, "feb.csv");
    EXPECT_EQ(f.r().start_position.whole, 10);
}

// "~/" is the home folder; a folder that is not there and a name that is a folder are refused at
// the prompt, the message naming the path.
TEST(ListRequest, TheFileNameIsAPathOfTheHomeOrTheChurchFolder) {
    RoundTrip f;
    testing_support::TempFolder home;
    ::setenv("HOME", home.path().c_str(), 1);
    std::filesystem::create_directory(f.h.folder() / "floppy");
    const std::string floppy = (f.h.folder() / "floppy").string();
    f.h.keys(keys("7" "nosuch/list.csv{Enter}")
                 .check([&](const Screen& s) {
                     EXPECT_NE(s.row_text(25).find("There is no folder " + (f.h.folder() / "nosuch").string()), std::string::npos)
                         << s.row_text(25);
                 })
                 .append(keys("{Enter}" "floppy{Enter}"))
                 .check([&](const Screen& s) {
                     EXPECT_NE(s.row_text(25).find(floppy + " is a folder"), std::string::npos) << s.row_text(25);
                 })
                 .append(keys("{Enter}" "~/list.csv{Enter}" "21A{Enter}{Enter}" "{Enter}{wait}N")));
    f.h.run("krvlst");
    EXPECT_EQ(f.h.session().current_program, "KIRV");
    EXPECT_EQ(f.h.block().list_request.output_file_name, "~/list.csv");
    EXPECT_TRUE(testing_support::read_file_bytes(home.path() / "list.csv").starts_with("ADAMS,ANN,"));
}

// A value of the free label layout that cannot be used is told, and asked again.
TEST(ListRequest, AWrongValueOfTheFreeLabelLayoutIsToldAndAskedAgain) {
    RequestFixture f;
    f.run(keys("8" "2" "A{Enter}{Enter}" "F" "5{Enter}")
              .check([](const Screen& s) { EXPECT_NE(s.row_text(25).find("1, 2 or 3"), std::string::npos) << s.row_text(25); })
              .append(keys("{Enter}" "3{Enter}" "30{Enter}" "20{Enter}"))
              .check([](const Screen& s) {
                  EXPECT_NE(s.row_text(25).find("right of the second"), std::string::npos) << s.row_text(25);
              })
              .append(keys("{Enter}" "60{Enter}" "2{Enter}" "0" "N" "{Enter}")));
    EXPECT_EQ(f.h.session().current_program, "krvlst3");
    EXPECT_EQ(f.r().labels_across, (ExactDecimal{3, 0}));
    EXPECT_EQ(f.r().label_column_2, 30);
    EXPECT_EQ(f.r().label_column_3, 60);
    EXPECT_EQ(f.h.block().label_extra_lines, 2);
}

// Printed lists and labels are also offered by carrier route (order 5, key 9); screen lists not.
TEST(ListRequest, TheCarrierRouteKeyOfOrderFive) {
    RequestFixture f;
    f.run(keys("5" "F" "1" "A{Enter}{Enter}" "{Enter}"));
    EXPECT_EQ(f.h.session().current_program, "krvlst3");
    EXPECT_EQ(f.r().list_order, (ExactDecimal{5, 90}));
    RequestFixture g;
    g.run(keys("1" "F").check([](const Screen& s) {
        EXPECT_NE(s.row_text(25).find("INVALID ORDER"), std::string::npos) << s.row_text(25);
    }).append(keys("{Esc}{Esc}")));
}

// A list cannot start after its last person: told at the prompt, and the start asked again.
TEST(ListRequest, AStartAfterTheLastPersonIsRefused) {
    RequestFixture f;
    f.run(keys("1" "3" "1" "A" "400{Enter}{Enter}")
              .check([](const Screen& s) {
                  EXPECT_NE(s.row_text(25).find("after the last person, 345"), std::string::npos) << s.row_text(25);
              })
              .append(keys("{Enter}" "40{Enter}" "30{Enter}"))
              .check([](const Screen& s) {
                  EXPECT_NE(s.row_text(25).find("after the last person, 30"), std::string::npos) << s.row_text(25);
              })
              .append(keys("{Enter}" "20{Enter}{Enter}" "{Enter}")));
    EXPECT_EQ(f.h.session().current_program, "krvlst2");
    EXPECT_EQ(f.r().start_position.whole, 20);
    EXPECT_EQ(f.r().last_person, 30);
}

TEST(SavedRequests, TheTextHoldsEveryFieldOfTheRequest) {
    SavedRequest s;
    s.name = "CHRISTMAS CARDS";
    s.label_extra_lines = 2;
    auto& r = s.request;
    r.list_order = shared::order_carrier_route;
    r.output_kind = shared::output_labels_to_printer;
    r.members_only = 9;
    r.start_position = {10, 0};
    r.last_person = 400;
    r.output_file_name = "cards.txt";
    r.show_age = r.show_school_year = 1;
    r.labels_across = {3, 10};
    r.label_column_2 = 28;
    r.label_column_3 = 55;
    r.individual_labels = 2;
    r.label_sheet = 'E';
    r.first_label = 8;
    r.alignment_page = 1;
    r.criteria_count = 1;
    shared::add_criterion(r, {6, 0}, "A", "are active members");
    shared::add_criterion(r, {20, 30}, "M0101??1231??", "have a marriage date from 01/01/?? thru 12/31/??");
    const auto back = parse_saved_requests(saved_requests_text({s, s}));
    ASSERT_EQ(back.size(), 2u);
    const auto& b = back[1].request;
    EXPECT_EQ(back[1].name, "CHRISTMAS CARDS");
    EXPECT_EQ(back[1].label_extra_lines, 2);
    EXPECT_EQ(b.list_order, r.list_order);
    EXPECT_EQ(b.output_kind, r.output_kind);
    EXPECT_EQ(b.members_only, 9);
    EXPECT_EQ(b.start_position, r.start_position);
    EXPECT_EQ(b.last_person, 400);
    EXPECT_EQ(b.output_file_name, "cards.txt");
    EXPECT_EQ(b.show_age + b.show_school_year, 2);
    EXPECT_EQ(b.labels_across, r.labels_across);
    EXPECT_EQ(b.label_column_3, 55);
    EXPECT_EQ(b.individual_labels, 2);
    EXPECT_EQ(std::tuple(b.label_sheet, b.first_label, b.alignment_page), std::tuple('E', 8, 1));
    ASSERT_EQ(b.criteria_count, 3);
    EXPECT_EQ(b.criterion_code[3], (ExactDecimal{20, 30}));
    EXPECT_EQ(b.criterion_arg[3], "M0101??1231??");
    EXPECT_EQ(b.criterion_text[3], r.criterion_text[3]);
}

// Fills the answers by position to keep the table below short. A blank letter, the code '0' and
// the kind 0 stand for questions that the criterion does not ask.
ArgumentAnswers answers(char letter, std::string low, std::string high, std::string from = "", std::string thru = "",
                        char code = '0', int kind = 0) {
    ArgumentAnswers a;
    a.letter = letter, a.low = std::move(low), a.high = std::move(high), a.from = std::move(from), a.thru = std::move(thru);
    a.code = code, a.attendance_kind = kind;
    return a;
}

TEST(CriterionWords, ArgumentsAndTextsAsTheListsReadThem) {
    struct Case {
        int number;
        ArgumentAnswers a;
        const char* argument;
        const char* text;
    } cases[] = {
        {18, answers(' ', "0", "17"), "0017", "are aged 00 to 17"},
        {19, answers(' ', "N", "K"), "N K ", "are in school year N to K"},
        {20, answers('M', "", "", "010190", "123190"), "M010190123190", "have a marriage date from 01/01/90 thru 12/31/90"},
        {20, answers('R', "", "", "0101??", "1231??", '2'), "R0101??1231??2",
         "have a membership date from 01/01/?? thru 12/31/?? with code 2"},
        {23, answers(' ', "", "", "0101", "0331", '0', 1), "10101  0331  ", "have attended worship from 01/01 thru 03/31"},
        {6, answers('P', "", ""), "P", "are potential members"},
        {10, answers(' ', "00", "00"), "0000", "are shut-ins"},
        {2, answers(' ', "", ""), "", "have a child under 18"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(criterion_argument(c.number, c.a), c.argument) << c.number;
        OfficeWords words;
        words.attendance_names = {"worship        ", "communion      "};
        EXPECT_EQ(criterion_text(c.number, c.a, words), c.text) << c.number;
    }
}

TEST(FileNames, TheChurchsOwnFilesAreRefusedInAnyCase) {
    for (const char* name : {"masfl.dat", "MAS.NDX", "../data/Sysfl.Dat", "attwor1.dat", "ATTWOR.SPL", "lcolor.DAT", "krvlst2",
                             "", "LISTREQ.DAT", "names.ndx", "kirv.jnl", "lpt1.prn", "./LPT1.PRN", "SORT", "kirv"})
        EXPECT_TRUE(file_name_refusal(name, "LPT1.PRN", suite_programs())) << name;
    EXPECT_TRUE(file_name_refusal("office.prn", "OFFICE.PRN"));  // the printer file of kirv.ini
    for (const char* name : {"DIRECTORY.TXT", "labels.csv", "/tmp/christmas.txt", "masfl.txt"})
        EXPECT_FALSE(file_name_refusal(name)) << name;
}

// Every name the suite writes in the church's folder or on its archive disks, the copies a whole
// file is written under before it is renamed over the old one among them: a list file of such a
// name is taken for the suite's own (ENVNY.SRT for a SORT cut short, renamed over ENVNY.NDX).
TEST(FileNames, EveryFileOfTheSuiteAndEveryCopyOfOneIsRefusedInAnyCaseAndFolder) {
    const char* names[] = {
        // the data, the installation and what a run keeps beside them
        "SYSFL.DAT", "MASFL.DAT", "POTFL.DAT", "MAS.NDX", "NAM.NDX", "ZIP.NDX", "ENV.NDX", "ENVNY.NDX", "MAINTFL.DAT",
        "MVIS.DAT", "SVIS.DAT", "attdefn.dat", "ATTWOR1.DAT", "ATTa1bO.DAT", "ATTCHR.SPL", "KIRV1.VER", "ATTEND.VER",
        "ACCOUNT.VER", "ACCOUNTS.DAT", "TRANSDAT.DAT", "MEMCON.DAT", "DEPSLIP.SPL", "LISTREQ.DAT", "church.dat",
        "lcolor.dat", "lscreen.dat", "kirv.ini", "KIRV.JNL", "KIRV.LCK", "LPT1.PRN",
        // SORT's sorted copies
        "NAM.SRT", "ZIP.SRT", "ENV.SRT", "ENVNY.SRT",
        // the conversion's new versions
        "masfl.new", "MAINTFL.NEW", "ENV.NEW", "ENVNY.NEW", "ACCOUNTS.NEW", "MEMCON.NEW", "DEPSLIP.NEW", "attdefn.new",
        // a saved request's copy, the retrieval's staging and swap list
        "LISTREQ.DAT.new", "RETRIEVE.NEW", "RETRIEVE.OLD", "SWAP.LST", "SWAP.TMP",
        // the archive disks
        "KIRV7.VER", "ATTEND3.VER", "ATTENDO.VER", "MEMPRG.VER", "SETSTAMP.DAT", "ATTCOM.DAT", "ATTCHRO.DAT"};
    const auto spellings = [](std::string n) {
        std::string lower = n, upper = n, mixed = n;
        for (std::size_t i = 0; i < n.size(); ++i) {
            lower[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(n[i])));
            upper[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(n[i])));
            mixed[i] = i % 2 ? lower[i] : upper[i];
        }
        return std::vector<std::string>{n, lower, upper, mixed};
    };
    for (const char* name : names)
        for (const std::string& spelled : spellings(name))
            for (const char* folder : {"", "./", "../church/", "/home/office/church/", "~/", "floppy/A/MEMBERSHIP/"})
                EXPECT_TRUE(file_name_refusal(folder + spelled)) << folder << spelled;
    // And every row of the table of the church's files, its "*" standing for a file code or a disk.
    for (const shared::ChurchFile& f : shared::church_files()) {
        std::string name(f.name);
        if (const auto star = name.find('*'); star != std::string::npos) name.replace(star, 1, "S1b");
        EXPECT_TRUE(file_name_refusal(name)) << name;
    }
}

TEST(RangeDates, MonthsAndDaysInRangeOrUnknown) {
    for (const char* d : {"010190", "0101??", "??????", "123199", "0229??"}) EXPECT_TRUE(is_range_date(d)) << d;
    // In order: month 13, day 32, a month only half unknown, five characters instead of six, and
    // letters for the month.
    for (const char* d : {"130190", "0132??", "0?0190", "01019", "AB0190"}) EXPECT_FALSE(is_range_date(d)) << d;
}

}  // namespace

// The explanation above the hints is whole: none runs past the edge of the screen.
TEST(ListRequest, EveryExplanationOnTheHelpRowEndsOnTheScreen) {
    RequestFixture f;
    // The explanations end with a full stop, so one cut off at the edge of the screen would end in
    // some other character.
    const auto whole = [](const Screen& s) {
        std::string row = s.row_text(24);
        // On a blank row find_last_not_of gives npos, and npos + 1 is 0, so the whole row is
        // erased and the ASSERT reports it before back() is called on an empty string.
        row.erase(row.find_last_not_of(" ") + 1);
        ASSERT_FALSE(row.empty());
        EXPECT_EQ(row.back(), '.') << row;
    };
    f.run(keys("12" "1" "A").check(whole)  // start and last person
              .type("{Enter}{Enter}").check(whole)  // the menu
              .type("S").check(whole)  // the name of a saved request
              .key("Esc")
              .type("O8").check(whole)  // mailing labels on the screen: the label stock
              .key("Esc")
              .key("Esc"));
}

// A LISTREQ.DAT of 40 GiB (sparse), in 4 GiB of address space: L tells its numbered error naming
// the file, and the request being made goes on.
TEST(ListRequest, ASavedRequestsFileOf40GiBIsToldNotRead) {
    RequestFixture f;
    testing_support::write_sparse_file(f.h.folder() / "LISTREQ.DAT", "request=A\n", std::uintmax_t{40} << 30);
    const std::string found = testing_support::in_limited_child(testing_support::four_gib, [&] {
        std::string wrong = "L was never answered";
        f.run(keys("{Esc}L")
                  .check([&](const Screen& s) {
                      const std::string told = "Saved requests: error 62 in line read LISTREQ.DAT: 40 GiB, more than 4 MiB";
                      wrong = s.row_text(25).find(told) == std::string::npos ? "row 25: " + s.row_text(25) : "";
                  })
                  .append(keys("{Enter}{Esc}")));
        if (wrong.empty() && f.h.session().current_program != "KIRV") wrong = "the program did not go on to the master menu";
        return wrong;
    });
    EXPECT_EQ(found, "");
}
