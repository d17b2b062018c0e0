// The visitation editor run headless: the search, the visit screen for a member and for a
// shut-in, the edit prompt's rules, the field edits with their checks, the round trip through
// the help viewer, and the bytes of MVIS.DAT and SVIS.DAT afterwards.
#include <gtest/gtest.h>

#include "member_entry/entry_fixture.hpp"
#include "data/index_files.hpp"
#include "data/person_files.hpp"
#include "data/system_file.hpp"
#include "data/visit_files.hpp"

namespace {

using entry_fixture::keys;

// Each test starts with its own folder, stores persons and visits through the shared file
// functions, runs the whole program on a script of keys and then reads the raw records back.
// Checks placed in the script run at that point among the keys and see the screen as it stands
// there.
class VisitEditor : public ::testing::Test {
protected:
    entry_fixture::EntryFixture f;

    VisitEditor() {
        // H: member natures, I: shut-in natures, J: personnel, F: kinds of shut-in.
        f.write_codes({{'F', 4}, {'H', 4}, {'I', 3}, {'J', 5}});
    }

    // A person saved as member entry saves him; returns his person number.
    long add_person(std::string_view last, std::string_view first, bool shut_in) {
        // The files are local to the call, so they are closed again before the program under test
        // opens them.
        auto persons = shared::open_person_files(f.h.folder());
        auto visits = shared::open_visit_files(f.h.folder());
        auto index = shared::open_index_files(f.h.folder());
        auto sys = shared::open_system_file(f.h.folder());
        // Fetches the counters into the harness block before saving; place_of later takes
        // person_count from the same block.
        shared::read_counters(sys, f.h.block());
        shared::NewPerson p;
        p.record = shared::new_person_record();
        shared::set(p.record.page1, shared::page1::status, "A");
        shared::set(p.record.page1, shared::page1::last_name, last);
        shared::set(p.record.page1, shared::page1::first_name, first);
        // All persons get the initial Q, which is why the expected names end in " Q".
        shared::set(p.record.page1, shared::page1::middle_initial, "Q");
        shared::set(p.record.page1, shared::page1::shut_in, shut_in ? "Y" : "N");
        return shared::save_new_person(persons, visits, index, sys, f.h.block(), std::move(p)).person;
    }

    // Opens the index anew on each call, so it sees persons added since the last one. The person
    // must exist, as the result is dereferenced unchecked.
    shared::PersonPlace place_of(long person) {
        auto index = shared::open_index_files(f.h.folder());
        return *shared::locate_person(index.mas, f.h.block().person_count, person);
    }

    // Stores visits for a person as the file would hold them.
    void give_visits(long person, std::string member, std::string kind = "  ", std::string shut_in = "") {
        // A visit takes 8 characters: nature, visitor and the date as month, day and year, so
        // "12012086" is nature 1, visitor 2, 01/20/86. A list holds 12 visits, 96 characters, and
        // the rest is filled with zeros, which stand for empty visits.
        auto files = shared::open_visit_files(f.h.folder());
        shared::PersonVisits v;
        member.resize(96, '0');
        v.member_visits = member;
        // Has to be worked out before the resize below, after which shut_in is never empty and a
        // plain member would pass for a shut-in.
        v.shut_in = !shut_in.empty() || kind != "  ";
        v.kind = kind;
        shut_in.resize(96, '0');
        v.shut_in_visits = shut_in;
        shared::write_visits(files, place_of(person), v);
    }

    std::string member_visits(long person) {
        // The record has 101 bytes: 5 for the person's number, cut off here, and 96 for the twelve
        // visits.
        return f.record("MVIS.DAT", 101, shared::member_visit_record(place_of(person).page1_record)).substr(5);
    }
    // The whole record of 103 bytes: 5 for the number, 2 for the kind and 96 for the visits.
    std::string svis(long person) { return f.record("SVIS.DAT", 103, place_of(person).shut_in_record); }

    // Runs krvved with the keys; the visits are written when the search is left with Esc.
    void run(std::string_view text) { run(keys(text)); }
    void run(const platform::Script& script) {
        f.h.keys(script);
        f.h.run("krvved");
        // Keys left over mean that the program ended or took a different path before the script
        // was through; the dump shows where.
        EXPECT_TRUE(f.h.console().script_done()) << "keys were left over; the screen was:\n" << screen().dump();
    }

    const platform::Screen& screen() const { return f.h.screen(); }
};

// By number: the person, his visits, then Esc at the edit prompt and at the search question.
std::string by_number(long n) { return "N" + std::to_string(n) + "{Enter}"; }

TEST_F(VisitEditor, AMemberIsShownInOneCentredListAndCodesAboveTwelveAreIgnored) {
    const long p = add_person("SMITH", "JOHN", false);
    // The two literals join into one string; they are written apart to show one visit each.
    give_visits(p, "12012086" "23030387");
    auto script = keys(by_number(p));
    script.check([](const platform::Screen& s) {
        EXPECT_EQ(s.text_at(1, 2, 22), "RECORD NUMBER: 00001  ");
        EXPECT_EQ(s.text_at(1, 30, 20), "NAME: SMITH, JOHN Q ");
        EXPECT_EQ(s.text_at(3, 40, 6), "MEMBER");
        EXPECT_EQ(s.text_at(4, 40, 6), "======");
        EXPECT_EQ(s.text_at(6, 33, 22), "NATURE PERSON     DATE");
        EXPECT_EQ(s.text_at(8, 20, 37), " 1 Visit # 1:  1      2      01/20/86");
        EXPECT_EQ(s.text_at(9, 20, 37), " 2 Visit # 2:  2      3      03/03/87");
        EXPECT_EQ(s.text_at(10, 20, 37), " 3 Visit # 3:  _      _      __/__/__");
        EXPECT_EQ(s.text_at(3, 60, 14), std::string(14, ' ')) << "no shut-in column for a member";
        EXPECT_EQ(s.text_at(23, 8, 33), "Enter code of data to be edited: ");
        const auto& c = shared::ColourTable::installed_default();
        EXPECT_EQ(s.at(8, 35).attr, c.on(shared::scheme::entry, shared::role::data, shared::role::background))
            << "values in the input colour";
        EXPECT_EQ(s.at(8, 21).attr, c.on(shared::scheme::entry, shared::role::normal, shared::role::background));
    });
    // 1 then 3 makes 13, which a member has not: ignored; Enter then takes visit 1.
    script.type("13");
    // The refused 3 leaves the 1 standing in the field, so the Enter that follows still has a
    // valid code.
    script.check([](const platform::Screen& s) { EXPECT_EQ(s.text_at(23, 41, 2), "1_"); });
    script.key("Enter");
    script.check([](const platform::Screen& s) { EXPECT_EQ(s.text_at(23, 33, 9), "EDIT DATA"); });
    // Nature 3, visitor 4 and the date 12/25/86; the first Esc leaves the edit prompt and the
    // second the search.
    script.type("3").type("4").type("122586").key("Esc").key("Esc");
    run(script);
    // Visit 1 is replaced and visit 2 keeps its bytes.
    EXPECT_EQ(member_visits(p).substr(0, 16), "34122586" "23030387");
}

TEST_F(VisitEditor, OnlyTheVisitAfterTheLastOneFilledIsOpen) {
    const long p = add_person("SMITH", "JOHN", false);
    give_visits(p, "11010101" "11020202" "11030303");
    // 5 is ignored (visit 4 is empty), Backspace restarts, 4 is taken.
    run(by_number(p) + "5{Enter}{Backspace}4{Enter}2" "1" "040404" "{Esc}{Esc}");
    // The fourth group is the new visit and the fifth is still zeros, so nothing was stored under
    // the refused code 5.
    EXPECT_EQ(member_visits(p).substr(0, 40), "11010101" "11020202" "11030303" "21040404" "00000000");
}

TEST_F(VisitEditor, ANewNatureClearsTheVisitAndEscAtTheVisitorLeavesItEmpty) {
    const long p = add_person("SMITH", "JOHN", false);
    give_visits(p, "12012086" "23030387");
    auto script = keys(by_number(p) + "2{Enter}4");
    // Seen right after the nature is typed: the old visitor 3 and the old date are gone before new
    // ones are entered.
    script.check([](const platform::Screen& s) {
        EXPECT_EQ(s.text_at(9, 20, 37), " 2 Visit # 2:  4      _      __/__/__");
    });
    script.key("Esc").key("Esc");
    run(script);
    // The cleared visit is stored as zeros, without the nature 4 that was typed, and visit 1 is
    // untouched.
    EXPECT_EQ(member_visits(p).substr(0, 24), "12012086" "00000000" "00000000");
}

// An emptied visit with visits after it would hide them (the list ends at the first empty
// visit): they move up, on the screen at once and in the file.
TEST_F(VisitEditor, AVisitEmptiedInTheMiddleLetsTheLaterVisitsMoveUp) {
    const long p = add_person("SMITH", "JOHN", false);
    give_visits(p, "11010101" "12020202" "13030303");
    auto script = keys(by_number(p) + "2{Enter}0");
    script.check([](const platform::Screen& s) {
        EXPECT_EQ(s.text_at(9, 20, 37), " 2 Visit # 2:  1      3      03/03/03");
        EXPECT_EQ(s.text_at(10, 20, 37), " 3 Visit # 3:  _      _      __/__/__");
    });
    // A new nature on visit 1 and Esc at its visitor: visit 1 is given up, the other moves up.
    script.type("1").key("Enter").type("2").key("Esc").key("Esc");
    run(script);
    EXPECT_EQ(member_visits(p).substr(0, 24), "13030303" "00000000" "00000000");
}

TEST_F(VisitEditor, AnEmptiedShutInVisitLetsTheLaterOnesMoveUp) {
    const long p = add_person("SMITH", "ANNA", true);
    give_visits(p, "11010190", "01", "22020290" "23030390");
    run(by_number(p) + "14{Esc}{Esc}");  // nothing typed: unchanged
    EXPECT_EQ(svis(p).substr(7, 24), "22020290" "23030390" "00000000");
    run(by_number(p) + "140" "{Esc}{Esc}");
    EXPECT_EQ(svis(p).substr(7, 24), "23030390" "00000000" "00000000");
}

TEST_F(VisitEditor, NaturesAreCheckedAgainstTheirTable) {
    const long p = add_person("SMITH", "JOHN", false);
    // Table H has 4 natures: 5 is refused with the message, 4 is taken.
    auto script = keys(by_number(p) + "1{Enter}5");
    script.check([](const platform::Screen& s) {
        EXPECT_NE(s.row_text(25).find("INVALID VISIT NATURE CODE- PLEASE RE-ENTER"), std::string::npos);
    });
    script.type("4").type("6").key("Esc").key("Esc");  // visitor 6 refused (J has 5), then Esc
    run(script);
    // Nature 4 was accepted, but Esc came before a valid visitor, so the visit is stored as empty.
    EXPECT_EQ(member_visits(p).substr(0, 8), "00000000");
}

TEST_F(VisitEditor, WithAnEmptyTableEveryNatureIsRefused) {
    f.write_codes({{'J', 5}});  // H is empty now
    const long p = add_person("SMITH", "JOHN", false);
    // Nature 1 is the lowest code and was valid with the fixture's tables, so the refusal must
    // come from the empty table.
    auto script = keys(by_number(p) + "1{Enter}1");
    script.check([](const platform::Screen& s) {
        EXPECT_NE(s.row_text(25).find("INVALID VISIT NATURE CODE"), std::string::npos);
    });
    script.key("Esc").key("Esc");
    run(script);
    EXPECT_EQ(f.h.console().beeps() > 0, true);
}

TEST_F(VisitEditor, AShutInHasTwoListsAndHisKindIsStoredWithALeadingZero) {
    // Takes number 1, so that Anna is person 2 and the number in her record can be told from a
    // default of 1.
    add_person("JONES", "MARY", false);
    const long p = add_person("SMITH", "ANNA", true);
    give_visits(p, "11010190", "01", "22020290");
    auto script = keys(by_number(p));
    script.check([](const platform::Screen& s) {
        EXPECT_EQ(s.text_at(3, 21, 6), "MEMBER");
        // Code 13 is the kind of shut-in. Codes 1 to 12 are the member visits and the shut-in
        // visits begin at 14, so shut-in visit 2 is code 15.
        EXPECT_EQ(s.text_at(3, 60, 14), "13 SHUT-IN: 01");
        EXPECT_EQ(s.text_at(4, 63, 7), "=======");
        EXPECT_EQ(s.text_at(8, 1, 37), " 1 Visit # 1:  1      1      01/01/90");
        EXPECT_EQ(s.text_at(8, 43, 37), "14 Visit # 1:  2      2      02/02/90");
    });
    // Kind 3; then shut-in visit 2 (code 15) with nature 3 of table I.
    script.type("13").type("3").key("Enter").type("15").type("3").type("4").type("121590").key("Esc").key("Esc");
    run(script);
    const std::string record = svis(p);
    // The number is the person's, 00002, and not the position of the record in the file.
    EXPECT_EQ(record.substr(0, 5), "00002");
    EXPECT_EQ(record.substr(5, 2), "03");
    // Visit 1 stays as given and visit 2 is nature 3, visitor 4, 12/15/90.
    EXPECT_EQ(record.substr(7, 16), "22020290" "34121590");
}

TEST_F(VisitEditor, TheMemberVisitsOfAShutInTakeTheShutInNatures) {
    const long p = add_person("SMITH", "ANNA", true);
    // Table I has 3 natures: 4 (a member nature of table H) is refused.
    auto script = keys(by_number(p) + "1{Enter}4");
    script.check([](const platform::Screen& s) {
        EXPECT_NE(s.row_text(25).find("INVALID VISIT NATURE CODE"), std::string::npos);
    });
    // After the refusal the cursor still waits for a nature, so the 3 goes there without choosing
    // visit 1 again.
    script.type("3").type("1").type("010290").key("Esc").key("Esc");
    run(script);
    // The visit went to the member record even though its nature was checked against the shut-in
    // table.
    EXPECT_EQ(member_visits(p).substr(0, 8), "31010290");
}

TEST_F(VisitEditor, HelpInTheVisitorOfVisitFiveReturnsThere) {
    const long p = add_person("SMITH", "JOHN", false);
    // Four visits are filled so that the fifth is the first open one and can be chosen.
    give_visits(p, "11010101" "11020202" "11030303" "11040404");
    // The 2 is the nature; the question mark is typed in the visitor field and opens the help for
    // the personnel codes.
    auto script = keys(by_number(p) + "5{Enter}2?");
    script.check([](const platform::Screen& s) {
        EXPECT_NE(s.dump().find("CHURCH PERSONNEL"), std::string::npos) << s.dump();
    });
    script.key("Esc");
    // Back in krvved at the visitor of visit 5: the nature is not asked again.
    script.check([](const platform::Screen& s) {
        // Visit 1 stands in row 8, so visit 5 is in row 12; column 42 is the empty visitor field.
        EXPECT_EQ(s.cursor_row(), 12);
        EXPECT_EQ(s.cursor_col(), 42);
        EXPECT_EQ(s.text_at(12, 20, 37), " 5 Visit # 5:  2      _      __/__/__");
    });
    script.type("3").type("050505").key("Esc").key("Esc");
    run(script);
    // Visit 5 begins at (5 - 1) * 8 = 32. Its nature 2 was typed before the help and the rest
    // after it, so both parts have survived the round trip.
    EXPECT_EQ(member_visits(p).substr(32, 8), "23050505");
    // The mark of a return from help must be used up, or a later start could be taken for such a
    // return.
    EXPECT_EQ(f.h.block().help_returned, 0);
}

TEST_F(VisitEditor, SearchByNameOffersTheCandidatesAndTellsWhenNoneIsLeft) {
    // Two persons share the last name, so the first search has two candidates to refuse.
    add_person("SMITH", "JOHN", false);
    const long anna = add_person("SMITH", "ANNA", false);
    give_visits(anna, "12012086");
    auto script = keys("A");
    script.type("SMITH").key("Enter").key("Enter").key("Enter");
    script.check([](const platform::Screen& s) {
        // The text stops after four digits of the number, so the check holds whichever of the two
        // is offered first.
        EXPECT_NE(s.row_text(23).find("Desired person? [Y/N]: \"0000"), std::string::npos) << s.row_text(23);
    });
    // One N for each candidate; after the second the message appears and the search question
    // returns.
    script.type("N").type("N");
    script.check([](const platform::Screen& s) {
        EXPECT_EQ(s.text_at(24, 27, 26), "DESIRED PERSON NOT ON FILE");
        EXPECT_EQ(s.text_at(23, 3, 26), "Search by Number or nAme? ");
    });
    // With the first name given as well, Anna is offered at once, and Y leads to her visits.
    script.type("A").type("SMITH").key("Enter").type("ANNA").key("Enter").key("Enter");
    script.check([](const platform::Screen& s) {
        EXPECT_NE(s.row_text(23).find("\"00002  SMITH, ANNA Q\""), std::string::npos) << s.row_text(23);
    });
    script.type("Y");
    script.check([](const platform::Screen& s) { EXPECT_EQ(s.text_at(8, 20, 37), " 1 Visit # 1:  1      2      01/20/86"); });
    script.key("Esc").key("Esc");
    run(script);
}

// The name fields raise only the first letters ("smith" arrives as "Smith"): the search
// finds the names whatever their capitals.
TEST_F(VisitEditor, SearchByNameFindsTheNameWhateverItsCapitals) {
    add_person("SMITH", "JOHN", false);
    const long anna = add_person("Smith", "Anna", false);
    give_visits(anna, "12012086");
    auto script = keys("A");
    script.type("smith").key("Enter").type("john").key("Enter").key("Enter");
    script.check([](const platform::Screen& s) {
        EXPECT_NE(s.row_text(23).find("\"00001  SMITH, JOHN Q\""), std::string::npos) << s.row_text(23);
    });
    script.type("N").type("A").type("SMITH").key("Enter").type("ANNA").key("Enter").key("Enter");
    script.check([](const platform::Screen& s) {
        EXPECT_NE(s.row_text(23).find("\"00002  Smith, Anna Q\""), std::string::npos) << s.row_text(23);
    });
    script.type("Y").key("Esc").key("Esc");
    run(script);
}

TEST_F(VisitEditor, ANumberNotOnFileIsTold) {
    add_person("SMITH", "JOHN", false);
    // Only person 1 is on file, so 7 is a well-formed number past the end.
    auto script = keys("N7{Enter}");
    script.check([](const platform::Screen& s) {
        EXPECT_EQ(s.text_at(21, 24, 27), "RECORD NUMBER 7 NOT ON FILE");
        EXPECT_EQ(s.text_at(23, 3, 26), "Search by Number or nAme? ");
    });
    // A single Esc is enough here, because no visit screen was opened and the search question is
    // still active.
    script.key("Esc");
    run(script);
    // Leaving the search hands control back to the master menu, with the notice in the bottom row
    // in plain grey on black.
    EXPECT_EQ(f.h.session().current_program, "KIRV");
    EXPECT_EQ(screen().text_at(25, 26, 30), "-- RETURNING TO MASTER MENU --");
    EXPECT_EQ(screen().at(25, 26).attr, platform::make_attribute(7, 0));
}

// The five digits at the start of a visit record say whose visits they are. When they do not match
// the person, the editor shows empty visits with a warning, and saving must leave the stored
// record alone.
TEST_F(VisitEditor, AVisitRecordOfAnotherPersonIsShownEmptyAndNotWrittenOver) {
    const long p = add_person("SMITH", "JOHN", false);
    // A shifted file: the record of this person's slot holds person 00009's visits.
    auto files = shared::open_visit_files(f.h.folder());
    std::string foreign = shared::new_member_visit_record("00009");
    shared::set(foreign, shared::mvis::visits, std::string("12012086") + std::string(88, '0'));
    files.mvis.write(shared::member_visit_record(place_of(p).page1_record), foreign);
    auto script = keys(by_number(p));
    script.check([](const platform::Screen& s) {
        EXPECT_EQ(s.text_at(8, 20, 37), " 1 Visit # 1:  _      _      __/__/__");
        EXPECT_NE(s.row_text(25).find("VISIT FILE DAMAGED"), std::string::npos);
    });
    // Enters a complete, valid visit, so the missing write cannot be put down to an unfinished
    // entry.
    script.type("1").key("Enter").type("2").type("2").type("020202").key("Esc").key("Esc");
    run(script);
    // Compares the whole record, the foreign number included, with the bytes put there before the
    // run.
    EXPECT_EQ(f.record("MVIS.DAT", 101, shared::member_visit_record(place_of(p).page1_record)), foreign);
}

TEST_F(VisitEditor, AVisitFileThatCannotBeOpenedEndsWithTheErrorScreen) {
    add_person("SMITH", "JOHN", false);
    std::filesystem::remove(f.h.file("MVIS.DAT"));
    // A folder under the file's name makes opening it for writing fail whatever rights the test
    // runs with, which changed permission bits would not do for root.
    std::filesystem::create_directory(f.h.folder() / "MVIS.DAT");
    // The script has no keys before the check, so the error screen must appear at the start,
    // before any search.
    auto script = keys("");
    script.check([](const platform::Screen& s) {
        EXPECT_NE(s.dump().find("ERROR NUMBER"), std::string::npos) << s.dump();
        EXPECT_NE(s.dump().find("PRESS [SPACE] TO CONTINUE"), std::string::npos) << s.dump();
    });
    script.type(" ");
    run(script);
    // After the space the program returns to the master menu as on a normal exit.
    EXPECT_EQ(f.h.session().current_program, "KIRV");
}

}  // namespace
