/*
 * Types keys into single entry fields and compares the text returned, the number of beeps and what
 * the field shows afterwards. Each case goes through type_into, which builds a fresh harness, so
 * beeps and screen contents never carry over from one case to the next. A refused key costs one
 * beep and leaves the text as it was, which is why the counts tell how many keys were turned away.
 */
#include "main/field_entry.hpp"

#include <gtest/gtest.h>

#include "support/harness.hpp"

using main_program::EntryField;
using main_program::enter_field;
using platform::Script;
using testing_support::Harness;

namespace {

struct Typed {
    main_program::EntryResult result;
    int beeps;
    std::string shown;
};

Typed type_into(const EntryField& field, Script script, std::string before = "") {
    Harness h(std::move(script));
    // Puts earlier contents under the field, so that a test can see whether the entry wipes them
    // or leaves them standing.
    if (!before.empty()) h.session().screen().write_cells(field.row, field.col, before, 7);
    auto result = enter_field(h.session(), field);
    return {result, h.console().beeps(), h.screen().text_at(field.row, field.col, field.maximum)};
}

const EntryField password{.row = 22, .col = 18, .maximum = 6, .minimum = 3, .text = true, .masked = true};
const EntryField two_digits{.row = 5, .col = 10, .maximum = 2, .minimum = 0, .text = false};

}  // namespace

TEST(EnterField, PasswordField) {
    auto t = type_into(password, Script{}.type("ab").key("Enter").type("c").key("Enter"), "______");
    EXPECT_EQ(t.result.text, "abc");
    EXPECT_EQ(t.beeps, 1);  // Enter after two characters
    EXPECT_EQ(t.shown, "   ___");  // masked

    // An empty Enter is accepted here although the minimum is 3; the minimum binds once something
    // is typed.
    EXPECT_EQ(type_into(password, Script{}.key("Enter")).result.text, "");
    t = type_into(password, Script{}.type("ab").keys({"Backspace", "Backspace", "Enter"}), "______");
    EXPECT_EQ(t.result.text, "");
    EXPECT_EQ(t.shown, "______");
    EXPECT_EQ(type_into(password, Script{}.type("SECRET")).result.text, "SECRET");  // no Enter needed
    EXPECT_TRUE(type_into(password, Script{}.type("a").key("Esc")).result.escape);
}

TEST(EnterField, DigitsField) {
    // The second 0 would complete the value 00 and is refused, the first one stays, and 5 then
    // makes 05.
    auto t = type_into(two_digits, Script{}.type("00").type("5"));
    EXPECT_EQ(t.result.text, "05");
    EXPECT_EQ(t.beeps, 1);  // the complete value may not be 0
    // A letter and an arrow key cost one beep each; the second digit ends the entry without Enter.
    t = type_into(two_digits, Script{}.type("a").key("Up").type("42"));
    EXPECT_EQ(t.result.text, "42");
    EXPECT_EQ(t.beeps, 2);
}

TEST(EnterField, TextFieldRefusals) {
    const EntryField name{.row = 3, .col = 1, .maximum = 10, .minimum = 0, .text = true};
    // a double blank, "!", a code above "z", and Ctrl-A are refused
    auto t = type_into(name, Script{}.type("A  B!").bytes("\x7e").key("Ctrl-A").key("Enter"));
    EXPECT_EQ(t.result.text, "A B");
    EXPECT_EQ(t.beeps, 4);
    // Letters beyond ASCII are taken (typed in UTF-8, kept in CP437); symbols there are not.
    t = type_into(name, Script{}.type("Montr\x82" "al\x9c").key("Enter"));  // £ refused
    EXPECT_EQ(t.result.text, "Montr\x82" "al");
    EXPECT_EQ(t.beeps, 1);
}

TEST(EnterField, WipedFieldAndFifteenCharacterFields) {
    const EntryField wiped{.row = 4, .col = 1, .maximum = 8, .minimum = 0, .text = true, .wipe = true};
    auto t = type_into(wiped, Script{}.type("X").key("Enter"), "OLDVALUE");
    EXPECT_EQ(t.shown, "X_______");
    const EntryField fifteen{.row = 4, .col = 1, .maximum = 15, .minimum = 5, .text = true};
    EXPECT_TRUE(type_into(fifteen, Script{}.key("Delete")).result.deleted);
    const EntryField wiped_required{.row = 4, .col = 1, .maximum = 4, .minimum = 4, .text = false, .wipe = true};
    // Unlike the password field, this one refuses an empty Enter. Of the four zeros three are
    // taken, the fourth would make 0000, and the 1 completes 0001.
    t = type_into(wiped_required, Script{}.key("Enter").type("0000").type("1"));
    EXPECT_EQ(t.result.text, "0001");
    EXPECT_EQ(t.beeps, 2);  // empty Enter with a minimum, and the fourth zero
}
