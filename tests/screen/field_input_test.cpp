#include "screen/field_input.hpp"

#include <gtest/gtest.h>

#include "support/harness.hpp"

using platform::Script;
using shared::FieldDescriptor;
using shared::FieldOptions;
using shared::FieldResult;
using testing_support::Harness;

namespace {

// Keys written as text with named keys in braces: "12{Backspace}3{Enter}".
Script script_of(std::string_view keys) { return testing_support::key_script(keys); }

// A session of a data-entry program on a colour display, and the field input's run state.
struct FieldFixture {
    Harness h;
    shared::FieldInputState state;

    FieldFixture() {
        auto& b = h.block();
        b.key_enter = 13;
        b.colours = shared::ColourTable::installed_default();
        b.month_days = shared::full_month_days;
        b.mono_display = shared::colour_segment;
    }
    FieldResult read(std::string_view descriptor, std::string_view keys, std::string_view old_value = "",
                     FieldOptions options = {}) {
        h.keys(script_of(keys));
        return shared::input_field(h.session(), state, FieldDescriptor::parse(descriptor), old_value, options);
    }
    const platform::Screen& screen() const { return h.screen(); }
    std::string row25() const { return screen().row_text(25); }
    int beeps() { return h.console().beeps(); }
    int colour(int scheme, int role) { return h.block().colours(scheme, role); }
};

TEST(FieldDescriptor, ParsesEveryPart) {
    const FieldDescriptor zip = FieldDescriptor::parse("101300020909.6ZIP CODE");
    EXPECT_EQ(zip.row, 11);
    EXPECT_EQ(zip.col, 14);
    EXPECT_EQ(zip.char_class, 0);
    EXPECT_EQ(zip.list, 0);
    EXPECT_EQ(zip.layout, shared::FieldLayout::zip);
    EXPECT_EQ(zip.length, 9);
    EXPECT_EQ(zip.minimum, 9);
    EXPECT_EQ(zip.also_at, 6);
    EXPECT_EQ(zip.label, "ZIP CODE");

    const FieldDescriptor status = FieldDescriptor::parse("02161.30010001STATUS CODE");
    EXPECT_EQ(status.char_class, 1);
    EXPECT_EQ(status.list, 3);
    EXPECT_EQ(status.minimum, 1);
    EXPECT_EQ(status.also_at, 0);
    EXPECT_FALSE(status.may_be_empty());

    const FieldDescriptor kept = FieldDescriptor::parse("03140010300002LAST NAME").with_minimum("02.1");
    EXPECT_EQ(kept.minimum, 2);
    EXPECT_EQ(kept.also_at, 1);
    EXPECT_TRUE(kept.may_be_empty());
    EXPECT_EQ(kept.label, "LAST NAME");

    EXPECT_THROW(FieldDescriptor::parse("0314001030000"), std::invalid_argument);
    EXPECT_THROW(FieldDescriptor::parse("03X40010300002LAST NAME"), std::invalid_argument);
    EXPECT_THROW(FieldDescriptor::parse("03140010000002NO LENGTH"), std::invalid_argument);
}

// One field read from start to end: the keys, what comes back and how many keys were refused.
struct KeyCase {
    const char* what;
    const char* descriptor;
    const char* keys;
    const char* value;
    char flag = ' ';  // h help, e escape, b back, p page
    int refused = 0;
    int table_count = 0;
    bool allow_page = false;
};

class FieldKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(FieldKeys, EndAsTheRulesSay) {
    const KeyCase& c = GetParam();
    FieldFixture f;
    FieldOptions options;
    options.table_count = c.table_count;
    options.allow_page = c.allow_page;
    const FieldResult r = f.read(c.descriptor, c.keys, "", options);
    EXPECT_EQ(r.value, c.value);
    EXPECT_EQ(r.help, c.flag == 'h');
    EXPECT_EQ(r.escape, c.flag == 'e');
    EXPECT_EQ(r.back, c.flag == 'b');
    EXPECT_EQ(r.page, c.flag == 'p');
    EXPECT_EQ(f.beeps(), c.refused);
    EXPECT_TRUE(f.h.console().script_done());
}

constexpr const char* zip_code = "101300020909.6ZIP CODE";
constexpr const char* status_code = "02161.30010001STATUS CODE";
constexpr const char* birth_date = "11630.210604.1BIRTH DATE";
constexpr const char* last_name = "03140010300002LAST NAME";
constexpr const char* envelope = "016600000401.1ENVELOPE NUMBER";
constexpr const char* occupation = "06720.700201.1OCCUPATION CODE";

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, FieldKeys,
    testing::Values(
        KeyCase{"zip_five_digits", zip_code, "12345{Enter}", "12345"},
        KeyCase{"zip_six_digits_refused", zip_code, "123456{Enter}{Backspace}{Enter}", "12345", ' ', 1},
        KeyCase{"zip_ninth_digit_ends", zip_code, "123456789", "123456789"},
        KeyCase{"status_raised", status_code, "a", "A"},
        KeyCase{"status_help", status_code, "?", "", 'h'},
        KeyCase{"status_empty_refused", status_code, "{Enter}xi", "I", ' ', 2},
        KeyCase{"birth_month_13", birth_date, "13225{Enter}", "1225", ' ', 1},
        KeyCase{"birth_30_february", birth_date, "0230{Backspace}29{Enter}", "0229", ' ', 1},
        KeyCase{"birth_unknown_month_and_day_need_a_year", birth_date, "??05{Enter}26", "??0526", ' ', 1},
        KeyCase{"birth_month_and_day", birth_date, "1225{Enter}", "1225"},
        KeyCase{"birth_empty", birth_date, "{Enter}", ""},
        KeyCase{"class1_first_position", last_name, "! o'neil{Enter}", "O'Neil", ' ', 2},
        // In a person's name a hyphen or an apostrophe begins a part with its own capital, as a
        // blank does; other texts raise only the first letter and those after blanks.
        KeyCase{"name_after_hyphen", last_name, "nguyen-park{Enter}", "Nguyen-Park"},
        KeyCase{"first_name_after_hyphen", "04150010120001FIRST NAME", "mary-ann{Enter}", "Mary-Ann"},
        KeyCase{"family_name_after_apostrophe", "03300010150002FAMILY NAME", "o'brien{Enter}", "O'Brien"},
        KeyCase{"maiden_name_after_apostrophe", "036200101501.1MAIDEN NAME", "d'arcy{Enter}", "D'Arcy"},
        KeyCase{"contact_name_after_hyphen", "172800102603.1CONTACT NAME", "ann lee-ray{Enter}", "Ann Lee-Ray"},
        KeyCase{"comment_keeps_its_apostrophe", "191300206401.1COMMENT ENTRY", "don't call{Enter}", "Don't Call"},
        KeyCase{"address_keeps_its_hyphen", "06160020250005ADDRESS ONE", "12 north-west rd{Enter}", "12 North-west Rd"},
        // A state is two capitals.
        KeyCase{"state_in_capitals", "09100010020002STATE", "il", "IL"},
        KeyCase{"alternate_state_in_capitals", "215200100202.1STATE", "fl", "FL"},
        KeyCase{"class1_no_double_blank", last_name, "van  der{Enter}", "Van Der", ' ', 1},
        // After Backspace the next letter is not raised, and a blank still may not follow a blank.
        KeyCase{"class1_after_backspace", last_name, "a x{Backspace} y{Enter}", "A y", ' ', 1},
        // Letters beyond ASCII are letters (typed in UTF-8, kept as CP437 bytes: é 130, É 144):
        // é is raised to É as a is to A; ê has no capital in the code page and stays.
        KeyCase{"class1_accented_letters", last_name, "ren\x82" "e \x82mile{Enter}", "Ren\x82" "e \x90mile"},
        KeyCase{"class1_accent_without_capital", last_name, "\x88ve{Enter}", "\x88ve"},
        KeyCase{"class1_symbols_beyond_ascii_refused", last_name, "a\x9c\xb0" "b{Enter}", "Ab", ' ', 2},  // £ ░
        KeyCase{"class1_ctrl_p_not_allowed", last_name, "{Ctrl-P}ab{Enter}", "Ab", ' ', 1},
        KeyCase{"class1_ctrl_p_allowed", last_name, "ab{Ctrl-P}", "Ab", 'p', 0, 0, true},
        KeyCase{"class1_escape", last_name, "ab{Esc}", "Ab", 'e'},
        KeyCase{"class1_back", last_name, "{Backspace}", "", 'b'},
        KeyCase{"envelope_0000_refused", envelope, "00001", "0001", ' ', 1},
        KeyCase{"envelope_empty", envelope, "{Enter}", ""},
        KeyCase{"occupation_empty_table", occupation, "?{Enter}", "", ' ', 1},
        KeyCase{"occupation_help", occupation, "?", "", 'h', 0, 12},
        KeyCase{"occupation_above_count", occupation, "132", "12", ' ', 1, 12},
        KeyCase{"sex_question_mark_refused", "13081.60010001SEX", "?m", "M", ' ', 1},
        KeyCase{"household_help", "15211.10010001HOUSEHOLD CODE", "?", "", 'h'},
        KeyCase{"address_configuration_help", "122600000201.1ADDRESS CONFIGURATION", "?", "", 'h'},
        KeyCase{"group_code_help", "18160.700201.1GROUP CODE/DATE", "?", "", 'h', 0, 3},
        KeyCase{"group_month_no_help", "18190.20020001GROUP CODE/DATE", "?1{Enter}", "1", ' ', 1, 3},
        KeyCase{"visit_nature_help", "05100.700101.1VISIT NATURE CODE", "?", "", 'h', 0, 4}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.what); });

TEST(FieldInput, HelpRestoresTheOldValue) {
    FieldFixture f;
    FieldOptions options;
    options.table_count = 5;
    const FieldResult r = f.read(occupation, "3?", "04", options);
    EXPECT_TRUE(r.help);
    EXPECT_EQ(r.value, "04");
    EXPECT_EQ(f.screen().text_at(7, 73, 2), "04");
}

TEST(FieldInput, DefaultAreaCodeIsOfferedInTheNextPhone) {
    FieldFixture f;
    const char* phone = "025900031010.1PHONE NUMBER";
    EXPECT_EQ(f.read(phone, "6145551234").value, "6145551234");
    EXPECT_EQ(f.state.default_area_code, "614");
    EXPECT_EQ(f.screen().text_at(3, 60, 13), "614) 555-1234");

    // The next phone starts with the area code filled in and the cursor on the exchange.
    f.h.keys(Script{}.check([](const platform::Screen& s) {
        EXPECT_EQ(s.text_at(9, 63, 13), "614) ___-____");
        EXPECT_EQ(s.cursor_col(), 68);
    }));
    EXPECT_EQ(f.read("086200031010.1PHONE NUMBER", "4441212{Enter}").value, "6144441212");

    // ENTER with only the area code leaves the phone empty.
    const FieldResult empty = f.read("186400031010.1PHONE NUMBER", "{Enter}");
    EXPECT_EQ(empty.value, "");
    EXPECT_EQ(f.screen().text_at(19, 65, 3), "___");

    // Retyping the area code makes the new one the default.
    EXPECT_EQ(f.read(phone, "{Backspace}3{Enter}").value, "");
    EXPECT_EQ(f.state.default_area_code, "613");
    EXPECT_EQ(f.beeps(), 0);
}

// Over an offered area code the seven digits of the number and Enter, or the whole ten-digit
// number as most people type it: the field waits after the seventh digit, and an eighth makes
// the digits typed the whole number.
TEST(FieldInput, AWholeNumberTypedOverTheOfferedAreaCodeIsThatNumber) {
    const char* phone = "086200031010.1PHONE NUMBER";
    struct Case {
        const char* keys;
        const char* value;
        const char* shown;
        const char* area_code;
    } cases[] = {
        {"5551234{Enter}", "2175551234", "217) 555-1234", "217"},
        {"2175551234", "2175551234", "217) 555-1234", "217"},
        {"3125551234", "3125551234", "312) 555-1234", "312"},
        {"21755519{Backspace}234", "2175551234", "217) 555-1234", "217"},
        {"{Backspace}{Backspace}{Backspace}3125551234", "3125551234", "312) 555-1234", "312"},
    };
    for (const Case& c : cases) {
        FieldFixture f;
        f.state.default_area_code = "217";
        const FieldResult r = f.read(phone, c.keys);
        EXPECT_EQ(r.value, c.value) << c.keys;
        EXPECT_EQ(f.screen().text_at(9, 63, 13), c.shown) << c.keys;
        EXPECT_EQ(f.state.default_area_code, c.area_code) << c.keys;
        EXPECT_EQ(f.beeps(), 0) << c.keys;
        EXPECT_TRUE(f.h.console().script_done()) << c.keys;
    }
    // After the seventh digit the field stays open, the cursor after the last digit.
    FieldFixture f;
    f.state.default_area_code = "217";
    f.h.keys(script_of("5551234"));
    f.h.keys(Script{}.check([](const platform::Screen& s) {
        EXPECT_EQ(s.text_at(9, 63, 13), "217) 555-1234");
        EXPECT_EQ(s.cursor_col(), 76);
    }));
    EXPECT_EQ(f.read(phone, "{Enter}").value, "2175551234");
}

TEST(FieldInput, PhonesOfTheEditFormHaveNoAreaCodeRules) {
    FieldFixture f;
    f.state.default_area_code = "614";
    const char* home = "025900031010.1HOME PHONE NUMBER";
    // No prefill: the first key goes to the first digit; ENTER after three digits is refused.
    EXPECT_EQ(f.read(home, "212{Enter}5551234").value, "2125551234");
    EXPECT_EQ(f.beeps(), 1);
    EXPECT_EQ(f.state.default_area_code, "614");
}

// The cursor after each key: separators are skipped forward and backward.
TEST(FieldInput, CursorSkipsSeparators) {
    struct Step {
        const char* descriptor;
        const char* keys;
        int offset;  // cursor column minus the field's column after the keys
    };
    const Step steps[] = {
        {birth_date, "12", 3},   {birth_date, "12{Backspace}", 1}, {birth_date, "1225", 6},
        {birth_date, "1225{Backspace}", 4}, {zip_code, "12345", 6}, {zip_code, "12345{Backspace}", 4},
        {"025900031010.1HOME PHONE NUMBER", "212", 5}, {"025900031010.1HOME PHONE NUMBER", "212{Backspace}", 2},
        {"025900031010.1HOME PHONE NUMBER", "212555", 9}, {"025900031010.1HOME PHONE NUMBER", "212555{Backspace}", 7},
    };
    for (const Step& step : steps) {
        FieldFixture f;
        const FieldDescriptor d = FieldDescriptor::parse(step.descriptor);
        f.h.keys(script_of(step.keys));
        f.h.keys(Script{}.check([&](const platform::Screen& s) {
            EXPECT_EQ(s.cursor_row(), d.row) << step.keys;
            EXPECT_EQ(s.cursor_col(), d.col + step.offset) << step.keys;
            if (std::string_view(step.keys).ends_with("{Backspace}")) {
                EXPECT_EQ(s.at(d.row, d.col + step.offset).ch, '_') << step.keys;
            }
        }));
        f.h.keys(Script{}.key("Esc"));
        shared::input_field(f.h.session(), f.state, d, "");
    }
}

TEST(FieldInput, InvalidEntryMessageAndItsClearing) {
    FieldFixture f;
    f.state.page_hint = std::string(29, ' ') + "CTRL-P to save record";
    const char* sex = "13081.60010001SEX";
    const std::string text = "** INVALID SEX- PLEASE RE-ENTER **";
    const int start = (80 - 28) / 2;
    f.h.keys(Script{}.type("x").check([&](const platform::Screen& s) {
        EXPECT_EQ(s.text_at(25, start, static_cast<int>(text.size())), text);
        EXPECT_EQ(s.at(25, start - 1).ch, ' ');
        const auto message = platform::make_attribute(f.colour(5, 4), 0);
        EXPECT_EQ(s.at(25, start).attr, message | 0x80);      // "** " blinks
        EXPECT_EQ(s.at(25, start + 3).attr, message);         // the text is steady
        EXPECT_EQ(s.at(25, start + 33).attr, message | 0x80);  // " **" blinks
        EXPECT_EQ(s.cursor_row(), 14);
        EXPECT_EQ(s.cursor_col(), 9);
    }));
    // Without Ctrl-P the next key only clears the row.
    EXPECT_EQ(f.read(sex, "f").value, "F");
    EXPECT_EQ(f.beeps(), 1);
    EXPECT_EQ(f.row25(), std::string(80, ' '));
    EXPECT_FALSE(f.state.message_shown);

    // Where Ctrl-P is allowed the page's hint comes back, "CTRL-P" in the highlight colour.
    FieldOptions page;
    page.allow_page = true;
    EXPECT_EQ(f.read(sex, "xm", "", page).value, "M");
    EXPECT_EQ(f.screen().text_at(25, 30, 21), "CTRL-P to save record");
    EXPECT_EQ(platform::foreground_of(f.screen().at(25, 30).attr), f.colour(1, 3));
    EXPECT_EQ(platform::foreground_of(f.screen().at(25, 38).attr), f.colour(1, 1));

    // A label with a dash is shown whole.
    f.h.keys(Script{}.type("x").check([](const platform::Screen& s) {
        EXPECT_EQ(s.text_at(25, (80 - 37) / 2 + 3, 37), "INVALID SHUT-IN CODE- PLEASE RE-ENTER");
    }));
    EXPECT_EQ(f.read("05591.40010001SHUT-IN CODE", "y").value, "Y");
}

TEST(FieldInput, TypedValuesInTheInputColour) {
    FieldFixture f;
    f.read(last_name, "ab{Enter}");
    EXPECT_EQ(f.screen().text_at(4, 15, 3), "Ab_");
    EXPECT_EQ(f.screen().at(4, 15).attr, platform::make_attribute(f.colour(5, 5), f.colour(5, 2)));
    // A value shown in the field gives way to the first typed character.
    f.h.session().screen().write_cells(4, 15, "SMITHERSON", 7);
    f.read(last_name, "jo{Enter}", "SMITHERSON");
    EXPECT_EQ(f.screen().text_at(4, 15, 11), "Jo_________");
}

TEST(FieldInput, DisplayOnlyLayouts) {
    struct Shown {
        const char* descriptor;
        const char* value;
        const char* expected;  // the screen from the field's column
    };
    const Shown cases[] = {
        {"036200101501.1MAIDEN NAME", "JONES          ", "JONES__________"},
        {birth_date, "122590", "12_25_90"},
        {birth_date, "1225??", "12_25_??"},
        {"025900031010.1PHONE NUMBER", "6145551234", "614__555_1234"},
        {zip_code, "453010000", "45301_____"},
        {zip_code, "453012233", "45301_2233"},
        {envelope, "0000", "____"},
        {birth_date, "??????", "________"},
        {"036200101501.1MAIDEN NAME", "               ", "_______________"},
        {occupation, "", "__"},
    };
    for (const Shown& c : cases) {
        FieldFixture f;
        const FieldDescriptor d = FieldDescriptor::parse(c.descriptor);
        const int width = static_cast<int>(std::string_view(c.expected).size());
        f.h.session().screen().write_cells(d.row, d.col, std::string(static_cast<std::size_t>(width), '_'), 7);
        shared::show_field(f.h.session(), d, c.value);
        EXPECT_EQ(f.screen().text_at(d.row, d.col, width), c.expected) << c.descriptor << " " << c.value;
    }
}

TEST(FieldInput, MasksOfEachLayout) {
    FieldFixture f;
    auto mask = [&](const char* descriptor, int width) {
        const FieldDescriptor d = FieldDescriptor::parse(descriptor);
        shared::show_field_mask(f.h.session(), d);
        return f.screen().text_at(d.row, d.col, width);
    };
    EXPECT_EQ(mask(birth_date, 8), "__/__/__");
    EXPECT_EQ(mask(zip_code, 10), "_____-____");
    EXPECT_EQ(mask("025900031010.1PHONE NUMBER", 13), "___) ___-____");
    EXPECT_EQ(mask(envelope, 4), "____");
}

// The edit form of inquiry/edit.
struct EditFixture : FieldFixture {
    FieldOptions edit;
    EditFixture() {
        edit.edit_form = true;
        state.page_hint = std::string(13, ' ') + "[TAB] for cursor movement / [DELETE] to delete field";
    }
};

TEST(FieldEditForm, EnterOrTabWithNothingTypedKeepsTheValue) {
    EditFixture f;
    const FieldResult enter = f.read(last_name, "{Enter}", "SMITH", f.edit);
    EXPECT_EQ(enter.value, "SMITH");
    EXPECT_FALSE(enter.tab);
    const FieldResult tab = f.read(last_name, "{Tab}", "SMITH", f.edit);
    EXPECT_EQ(tab.value, "SMITH");
    EXPECT_TRUE(tab.tab);
    // With something typed TAB ends the field as ENTER does, with the same checks.
    const FieldResult typed = f.read(last_name, "j{Tab}o{Tab}", "SMITH", f.edit);
    EXPECT_EQ(typed.value, "Jo");
    EXPECT_TRUE(typed.tab);
    EXPECT_EQ(f.beeps(), 1);
    // A prefilled area code is not typing: ENTER keeps the stored phone.
    f.state.default_area_code = "614";
    EXPECT_EQ(f.read("186400031010.1PHONE NUMBER", "{Enter}", "2125551234", f.edit).value, "2125551234");
    EXPECT_EQ(f.screen().text_at(19, 65, 13), "212) 555-1234");
}

TEST(FieldEditForm, DeleteEmptiesAFieldThatMayBeEmpty) {
    EditFixture f;
    const FieldResult number = f.read(envelope, "{Delete}", "0042", f.edit);
    EXPECT_EQ(number.value, "0000");
    EXPECT_TRUE(number.emptied);
    EXPECT_TRUE(number.tab);
    EXPECT_EQ(f.screen().text_at(2, 67, 4), "____");
    const FieldResult text = f.read("036200101501.1MAIDEN NAME", "{Ctrl-D}", "JONES", f.edit);
    EXPECT_EQ(text.value, std::string(15, ' '));
    EXPECT_EQ(f.screen().text_at(4, 63, 15), std::string(15, '_'));
    // A required field refuses Delete; so does a field with something typed.
    EXPECT_EQ(f.read(last_name, "{Delete}{Enter}", "SMITH", f.edit).value, "SMITH");
    EXPECT_EQ(f.read(envelope, "1{Delete}{Enter}", "0042", f.edit).value, "1");
    EXPECT_EQ(f.beeps(), 2);
}

TEST(FieldEditForm, FullFieldWaitsForEnterTabOrEsc) {
    EditFixture f;
    const char* home = "025900031010.1HOME PHONE NUMBER";
    f.h.keys(Script{}.type("6145551234").check([](const platform::Screen& s) {
        EXPECT_EQ(s.text_at(25, 28, 23), "[ENTER], [TAB] or [ESC]");
    }));
    const FieldResult tab = f.read(home, "x{Tab}", "2125550000", f.edit);
    EXPECT_EQ(tab.value, "6145551234");
    EXPECT_TRUE(tab.tab);
    EXPECT_EQ(f.beeps(), 1);  // "x" is not one of the three keys
    EXPECT_EQ(f.row25(), f.state.page_hint + std::string(80 - f.state.page_hint.size(), ' '));
    EXPECT_EQ(platform::foreground_of(f.screen().at(25, 14).attr), f.colour(1, 3));

    // Esc there restores the phone from before the edit.
    const FieldResult esc = f.read(home, "6145551234{Esc}", "2125550000", f.edit);
    EXPECT_TRUE(esc.escape);
    EXPECT_EQ(esc.value, "2125550000");
    EXPECT_EQ(f.screen().text_at(3, 60, 13), "212) 555-0000");
}

TEST(FieldEditForm, EscRestoresTheValueFromBeforeTheEdit) {
    EditFixture f;
    const FieldResult r = f.read(last_name, "jon{Esc}", "SMITH", f.edit);
    EXPECT_TRUE(r.escape);
    EXPECT_EQ(r.value, "SMITH");
    EXPECT_EQ(f.screen().text_at(4, 15, 6), "SMITH_");
}

}  // namespace
