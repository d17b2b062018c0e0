// Inquiry and edit, deleting a person: the question, the envelope taken away, the MAS.NDX mark,
// and the refusal when contributions were entered on the envelope.
#include <gtest/gtest.h>

#include "edit_fixture.hpp"
#include "records/record_layout.hpp"

using edit_fixture::EditFixture;

namespace {

// Drives krvedi through deleting a person and through a start that fails, then compares the
// screen, the files and the next program. The fixture saves two persons with envelopes and marks
// the second one's envelope as having contributions. The type and check calls only queue keys and
// screen checks, and nothing runs until run_edit, so file bytes read before that call are the
// state before the edit.
struct TwoWithEnvelopes : EditFixture {
    TwoWithEnvelopes() {
        for (auto [last, envelope] : {std::pair{"SMITH", "0123"}, std::pair{"JONES", "0124"}}) {
            auto p = testing_support::PersonStore::person(last, "JOHN");
            shared::set(p.record.page1, shared::page1::envelope, envelope);
            add(std::move(p));
        }
        // Contributions were entered on JONES's envelope.
        auto index = shared::open_index_files(h.folder());
        // JONES was saved second, so entry 2 is his; SMITH's entry 1 stays unmarked and can be
        // deleted.
        std::string marked = index.env.read(2);
        shared::set_int16(marked, 4, 3);
        index.env.write(2, marked);
    }
};

}  // namespace

TEST(EditDelete, AnsweredYesTheEnvelopeIsTakenAwayAndThePersonIsGoneFromTheSearch) {
    TwoWithEnvelopes f;
    const std::string masfl = f.h.bytes("MASFL.DAT");
    f.type("1{Enter}N").check([](const platform::Screen& s) { EXPECT_EQ(s.text_at(2, 19, 5), "00002"); });
    f.type("F").check([](const platform::Screen& s) { EXPECT_EQ(s.text_at(2, 19, 5), "00001"); });
    // N moved to person 2 and F back to person 1, so the question must name 00001. The lowercase d
    // works like D.
    f.type("d").check([](const platform::Screen& s) {
        EXPECT_EQ(s.text_at(24, 1, 30), "Delete record #00001? [Y/N]: _");
    });
    // A key other than Y or N leaves the question standing.
    f.type("x").check([](const platform::Screen& s) { EXPECT_EQ(s.text_at(24, 1, 15), "Delete record #"); });
    f.type("y").check([](const platform::Screen& s) {
        EXPECT_EQ(s.text_at(24, 13, 53), "Record #00001 has been deleted... [ENTER] to continue");
    });
    f.type("{Enter}1{Enter}").check([](const platform::Screen& s) {
        EXPECT_EQ(s.text_at(24, 45, 26), "RECORD NUMBER 1NOT ON FILE");
    });
    f.type("SMITH{Enter}{Enter}{Enter}").check([](const platform::Screen& s) {
        EXPECT_EQ(s.text_at(24, 2, 26), "DESIRED PERSON NOT ON FILE");
    });
    // The deletion ended at the search, so one Esc leaves the program.
    f.type("{Esc}").run_edit();
    const std::string env = f.h.bytes("ENV.NDX");
    EXPECT_EQ(shared::get_int16(env, 0), 10000);
    EXPECT_EQ(shared::get_int16(f.h.bytes("ENVNY.NDX"), 0), 10000);
    // JONES's entry starts 49 bytes in and keeps its envelope 0124.
    EXPECT_EQ(shared::get_int16(env, 49), 124);
    EXPECT_EQ(shared::get_int16(f.h.bytes("MAS.NDX"), 0), 0);
    // The literal is split so that the digit 1 does not join the octal escape before it, and the
    // length 7 keeps the zero bytes, which would otherwise end the string.
    EXPECT_EQ(f.h.bytes("MAS.NDX").substr(2, 7), std::string("\x01\0\0\0\0\0" "1", 7));
    EXPECT_EQ(f.h.bytes("MASFL.DAT"), masfl);  // the records stay
    // A changed envelope index leads to SORT; the refused deletion below changes no index and
    // returns to KIRV.
    EXPECT_EQ(f.h.session().current_program, "SORT");
}

TEST(EditDelete, ContributionsEnteredKeepThePersonAndNoKeepsHimToo) {
    TwoWithEnvelopes f;
    const std::string before = f.h.bytes("ENV.NDX") + f.h.bytes("ENVNY.NDX") + f.h.bytes("MAS.NDX");
    f.type("2{Enter}Dn").check([](const platform::Screen& s) {
        EXPECT_EQ(s.text_at(24, 1, 28), "Enter code of data to edit: ");
    });
    // Ctrl-D at the code prompt asks the same question as D.
    f.type("{Ctrl-D}Y").check([](const platform::Screen& s) {
        EXPECT_EQ(s.text_at(24, 1, 78),
                  "Envelope number: Contributions entered (cannot delete) ... [ENTER] to continue");
    });
    f.type("{Enter}").check([](const platform::Screen& s) {
        EXPECT_EQ(s.text_at(2, 19, 5), "00002");
        EXPECT_EQ(s.text_at(24, 1, 28), "Enter code of data to edit: ");
    });
    // The first Esc leaves the person still shown, the second the program.
    f.type("{Esc}{Esc}").run_edit();
    EXPECT_EQ(f.h.bytes("ENV.NDX") + f.h.bytes("ENVNY.NDX") + f.h.bytes("MAS.NDX"), before);
    EXPECT_EQ(f.h.session().current_program, "KIRV");
}

TEST(EditErrors, ARunTimeErrorIsReportedAndTheSpaceBarLeavesForTheMasterMenu) {
    TwoWithEnvelopes f;
    // POTFL.DAT cannot be opened: a folder stands in its place.
    std::filesystem::remove(f.h.folder() / "POTFL.DAT");
    // The file has to be removed first, since a directory cannot be created under a name already
    // taken by a file.
    std::filesystem::create_directory(f.h.folder() / "POTFL.DAT");
    // No keys are queued, so the check sees the error screen before any input.
    f.type("").check([](const platform::Screen& s) {
        EXPECT_EQ(s.text_at(1, 1, 13), "*NOTE: ERROR ");
        EXPECT_EQ(s.text_at(2, 1, 36), "       PRESS [SPACE BAR] TO CONTINUE");
    });
    // The x is passed over, and the space bar then leaves.
    f.type("x ").run_edit();
    EXPECT_EQ(f.h.screen().text_at(25, 26, 30), "-- RETURNING TO MASTER MENU --");
    EXPECT_EQ(f.h.session().current_program, "KIRV");
}
