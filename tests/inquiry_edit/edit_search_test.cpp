// Inquiry and edit, the search screen: by record number, by name with the offers, the messages
// for a person not on file, stepping with N and F, and leaving for the master menu.
#include <gtest/gtest.h>

#include "edit_fixture.hpp"
#include "runner/colours.hpp"

using edit_fixture::EditFixture;

namespace {

// A church of twelve persons: 1 SMITH JOHN A, 2 SMYTHE MARY, 3 SMITHERS JANE, 4 to 11 JONES, 12
// SMALL JOE.
class Church : public EditFixture {
public:
    Church() {
        add("SMITH", "JOHN", "A");
        add("SMYTHE", "MARY", "", 'F');
        add("SMITHERS", "JANE", "", 'F');
        for (int i = 0; i < 8; ++i) add("JONES", std::string(1, static_cast<char>('A' + i)));
        add("SMALL", "JOE");
    }
};

}  // namespace

TEST(EditSearch, ARecordNumberIsTypedWithEnterOrEndsAtTheFifthDigit) {
    for (const char* typed : {"12{Enter}", "00012"}) {
        Church f;
        f.type(typed).check([&](const platform::Screen& s) {
            EXPECT_EQ(s.text_at(2, 19, 5), "00012") << typed;
            EXPECT_EQ(s.text_at(24, 1, 31), "Enter code of data to edit: __ ");
            EXPECT_EQ(s.text_at(25, 11, 60), "(next Page / Next record / Former record / Delete record)   ");
            // The four capitals in the highlight colour, the rest white on black.
            const auto highlight = platform::make_attribute(
                shared::ColourTable::installed_default()(shared::scheme::entry, shared::role::highlight), 0);
            EXPECT_EQ(s.at(25, 17).attr, highlight);
            EXPECT_EQ(s.at(25, 11).attr, platform::make_attribute(15, 0));
            EXPECT_EQ(s.at(25, 18).attr, platform::make_attribute(15, 0));
        });
        f.type("{Esc}{Esc}").run_edit();
        EXPECT_EQ(f.h.session().current_program, "KIRV");  // nothing changed: no sorting
    }
}

TEST(EditSearch, ANumberAboveTheCountOrOfADeletedPersonIsNotOnFile) {
    Church f;
    f.remove(3);
    f.type("13{Enter}").check([](const platform::Screen& s) {
        EXPECT_EQ(s.text_at(24, 45, 27), "RECORD NUMBER 13NOT ON FILE");
        EXPECT_EQ(s.text_at(2, 19, 5), "_____");
    });
    f.type("003{Enter}").check([](const platform::Screen& s) {
        EXPECT_EQ(s.text_at(24, 45, 28), "RECORD NUMBER 003NOT ON FILE");
    });
    // The next key clears the message.
    f.type("{Enter}").check([](const platform::Screen& s) { EXPECT_EQ(s.text_at(24, 45, 28), std::string(28, ' ')); });
    f.type("{Esc}").run_edit();
    EXPECT_EQ(f.h.console().beeps(), 2);
}

TEST(EditSearch, ANameSearchOffersTheFittingPersonsInIndexOrder) {
    Church f;
    // SM with no first name: SMALL (12), SMITH (1), SMITHERS (3), SMYTHE (2) in NAM.NDX order.
    const std::vector<std::string> offers = {"'00012  SMALL, JOE '", "'00001  SMITH, JOHN A'", "'00003  SMITHERS, JANE '",
                                             "'00002  SMYTHE, MARY '"};
    f.type("SM{Enter}{Enter}{Enter}");
    for (const auto& offer : offers) {
        f.check([offer](const platform::Screen& s) {
            EXPECT_EQ(s.text_at(23, 1, 24), "Desired person?  [Y/N]: ");
            EXPECT_EQ(s.text_at(23, 25, static_cast<int>(offer.size())), offer);
        });
        f.type("n");
    }
    f.check([](const platform::Screen& s) {
        EXPECT_EQ(s.text_at(24, 2, 31), "DESIRED PERSON NOT ON FILE     ");
        EXPECT_EQ(s.text_at(4, 15, 30), std::string(30, '_'));
    });
    f.type("{Esc}").run_edit();
}

TEST(EditSearch, SmithWithJOffersSmithersAndADeletedPersonNever) {
    Church f;
    f.remove(1);
    f.type("SMITH{Enter}J{Enter}{Enter}").check([](const platform::Screen& s) {
        EXPECT_EQ(s.text_at(23, 25, 24), "'00003  SMITHERS, JANE '");
    });
    f.type("y").check([](const platform::Screen& s) { EXPECT_EQ(s.text_at(2, 19, 5), "00003"); });
    f.type("{Esc}{Esc}").run_edit();
}

TEST(EditSearch, NextAndFormerFollowTheOrderOfTheSearch) {
    Church f;
    // By number: N on the last person shows him again; F steps back over a deleted person.
    f.remove(11);
    f.type("12{Enter}N").check([](const platform::Screen& s) { EXPECT_EQ(s.text_at(2, 19, 5), "00012"); });
    f.type("F").check([](const platform::Screen& s) { EXPECT_EQ(s.text_at(2, 19, 5), "00010"); });
    // By name: N goes on in NAM.NDX order (SMITH, then SMITHERS).
    f.type("{Esc}SMITH{Enter}{Enter}{Enter}y").check([](const platform::Screen& s) {
        EXPECT_EQ(s.text_at(2, 19, 5), "00001");
    });
    f.type("N").check([](const platform::Screen& s) { EXPECT_EQ(s.text_at(2, 19, 5), "00003"); });
    f.type("N").check([](const platform::Screen& s) { EXPECT_EQ(s.text_at(2, 19, 5), "00002"); });
    f.type("N").check([](const platform::Screen& s) { EXPECT_EQ(s.text_at(2, 19, 5), "00002"); });
    f.type("{Esc}{Esc}").run_edit();
    EXPECT_EQ(f.h.screen().text_at(25, 26, 30), "-- RETURNING TO MASTER MENU --");
}

// Every person number is found by number, also those whose digits after the first are zeros,
// and a number of five digits. (Only these persons are on file: the numbers between are not.)
TEST(EditSearch, EveryRecordNumberIsFoundWhateverItsZeros) {
    EditFixture f;
    const long numbers[] = {1, 10, 100, 300, 9000, 10000};
    for (long n : numbers) {
        f.h.block().person_count = n - 1;
        ASSERT_EQ(f.add("PERSON", "NUMBER" + std::to_string(n)), n);
    }
    for (long n : numbers) {
        const std::string typed = std::to_string(n) + (n < 10000 ? "{Enter}" : "");
        f.type(typed).check([n](const platform::Screen& s) {
            EXPECT_EQ(s.text_at(2, 19, 5), shared::record_number_text(n)) << n;
            const std::string first = "NUMBER" + std::to_string(n);
            EXPECT_EQ(s.text_at(5, 16, static_cast<int>(first.size())), first) << n;
            EXPECT_EQ(s.text_at(24, 1, 28), "Enter code of data to edit: ") << n;
        });
        f.type("{Esc}");
    }
    f.type("{Esc}").run_edit();
    EXPECT_EQ(f.h.console().beeps(), 0);
}

// The last name's first letter starts the search and the field takes the rest: the letters
// after the first are the same name, so only the first is raised ("johnson" is not "JOhnson"),
// and the name is found whatever its capitals.
TEST(EditSearch, ANameTypedInSmallLettersShowsOneCapitalAndIsFound) {
    for (const auto& [typed, shown] : {std::pair{"jones", "Jones"}, {"JONES", "JONES"}, {"jones-smith", "Jones-Smith"}}) {
        Church f;
        f.type(typed).check([&](const platform::Screen& s) {
            EXPECT_EQ(s.text_at(4, 15, static_cast<int>(std::string_view(shown).size())), shown) << typed;
        });
        if (std::string_view(typed) == "jones-smith") {
            f.type("{Esc}{Esc}").run_edit();
            continue;
        }
        f.type("{Enter}{Enter}{Enter}").check([&](const platform::Screen& s) {
            EXPECT_EQ(s.text_at(23, 25, 18), "'00004  JONES, A '") << typed;
        });
        f.type("{Esc}{Esc}").run_edit();
    }
}
