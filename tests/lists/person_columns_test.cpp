// The columns of a person in a spreadsheet: the headings found, and each cell stored as the member
// form would store what was typed, or refused with the reason.
#include "lists/person_columns.hpp"

#include <gtest/gtest.h>

#include <set>

#include "records/text.hpp"

using namespace shared;

namespace {

// Throws on a heading that has no column, so a misspelt test case fails with its heading named
// instead of following a null pointer.
const PersonColumn& column(std::string_view heading) {
    const PersonColumn* c = column_of_heading(heading);
    if (!c) throw std::logic_error("no column " + std::string(heading));
    return *c;
}

// Tables A (3 occupations), C (2 talents) and G (1 group); K empty.
CellContext some_codes() {
    // Counts and descriptions go by table letter, A at 0, C at 2, G at 6 and K at 10. The two are
    // set apart from each other, so a description added below needs its count raised here.
    CellContext c;
    c.table_counts = {3, 0, 2, 0, 0, 0, 1, 0, 0, 0, 0};
    c.descriptions[0] = {"Teacher", "Nurse", "Farm worker"};
    c.descriptions[2] = {"Singing", "Piano"};
    c.descriptions[6] = {"CHOIR"};
    // Put before phone numbers typed with only seven digits: 555-1234 becomes 9375551234.
    c.area_code = "937";
    return c;
}

// A row with a stored text expects exactly that value, and a row with nullptr expects a refusal.
// Give a refused row its why: an empty text is found in any reason, even in the empty one of an
// accepted cell.
struct CellCase {
    const char* heading;
    const char* cell;
    const char* stored;   // nullptr: refused
    const char* why = "";  // part of the reason of a refusal
};

// Runs each cell through stored_value under one context, by default the tables of some_codes; pass
// another to test what depends on the church's settings.
void expect_cells(const std::vector<CellCase>& cases, const CellContext& context = some_codes()) {
    for (const CellCase& c : cases) {
        const StoredCell s = stored_value(column(c.heading), c.cell, context);
        if (c.stored) {
            EXPECT_EQ(s.refusal, "") << c.heading << " " << c.cell;
            EXPECT_EQ(s.value, c.stored) << c.heading << " " << c.cell;
        } else {
            // Only part of the reason is compared, so its wording can change around that part. A
            // cell accepted by mistake has an empty reason, which lacks the why, and fails here
            // too.
            EXPECT_NE(s.refusal.find(c.why), std::string::npos) << c.heading << " " << c.cell << ": " << s.refusal;
        }
    }
}

}  // namespace

// Checks the search by heading first, then the column table itself: that its headings are unique
// and that its fields cover both pages of the person record.
TEST(PersonColumns, HeadingsOfSpreadsheetsAndOtherProgramsFindTheirField) {
    struct Case {
        const char* heading;
        const char* column;
    } cases[] = {
        {"Last Name", "Last name"},       {"SURNAME", "Last name"},         {"last_name", "Last name"},
        {"First", "First name"},          {"Given name", "First name"},     {"MI", "Middle initial"},
        {"Address", "Address 1"},         {"Street", "Address 1"},          {"Address 2", "Address 2"},
        {"City", "City"},                 {"State", "State"},               {"Zip", "ZIP"},
        {"Postal code", "ZIP"},           {"Home Phone", "Home phone"},     {"Birth Date", "Birth date"},
        {"Birthday", "Birth date"},       {"Member Since", "Member since"}, {"Baptism", "Baptism"},
        {"Anniversary", "Anniversary"},   {"Envelope", "Envelope"},         {"Envelope #", "Envelope"},
        {"Status", "Status"},             {"Sex", "Sex"},                   {"Gender", "Sex"},
        {"Marital Status", "Marital status"}, {"Family", "Household number"}, {"Household", "Household number"},
        {"Role", "Household code"},       {"Relationship", "Household code"}, {"Shut-in", "Shut-in"},
        {"Family name", "Last name"},     {"Child 10 number", "Child 10 number"},
    };
    for (const Case& c : cases) {
        const PersonColumn* found = column_of_heading(c.heading);
        // ASSERT and not EXPECT, because the next line reads through the pointer.
        ASSERT_NE(found, nullptr) << c.heading;
        EXPECT_EQ(found->name, c.column) << c.heading;
    }
    EXPECT_EQ(column_of_heading("Email"), nullptr);
    EXPECT_EQ(column_of_heading(""), nullptr);
    // The church's own labels of the two user-defined fields head them too.
    EXPECT_EQ(column_of_heading("Confirmation", "CONFIRMATION", "BIRTHPLACE")->name, "User-defined date");
    // Capitals do not matter in the church's labels either, and what is found is the column's own
    // name, not the label.
    EXPECT_EQ(column_of_heading("birthplace", "CONFIRMATION", "BIRTHPLACE")->name, "User-defined field");

    // No heading names two columns, and every field of the person record has its column.
    std::set<std::string> keys;
    // Names and other names go into one set, compared by heading_key, so a heading shared by two
    // columns fails, and so does one repeated within a column.
    for (const PersonColumn& c : person_columns()) {
        EXPECT_TRUE(keys.insert(heading_key(c.name)).second) << c.name;
        for (const std::string& other : c.other_names) EXPECT_TRUE(keys.insert(heading_key(other)).second) << other;
    }
    // A map of each page, one character a byte: each column turns the bytes of its field from - to
    // +, and whatever stays - has no column. Overlapping fields do not show, since a byte marked
    // twice is still +.
    std::string page1_covered(person_record_length, '-'), page2_covered(person_record_length, '-');
    for (const PersonColumn& c : person_columns()) {
        // A column whose record is neither page has no map and is left out.
        std::string* covered = c.record == CellRecord::page1 ? &page1_covered : c.record == CellRecord::page2 ? &page2_covered : nullptr;
        if (covered) covered->replace(c.field.offset, c.field.width, c.field.width, '+');
    }
    // Marked by hand, so the record number of page 2 passes without a column of its own.
    page2_covered.replace(page2::record_number.offset, page2::record_number.width, page2::record_number.width, '+');
    // 344 covered bytes and one open byte make up the 345 of the record. A column given to that
    // last byte would need this expectation changed.
    EXPECT_EQ(page1_covered, std::string(344, '+') + "-") << "only the reserved byte has no column";
    EXPECT_EQ(page2_covered, std::string(345, '+'));
}

TEST(PersonColumns, DatesInEachFormAreStoredAsMMDDYY) {
    expect_cells({
        {"Birth date", "05/12/1962", "051262"},
        {"Birth date", "5/7/62", "050762"},
        {"Birth date", "1962-05-12", "051262"},
        {"Birth date", "12.05.1962", "051262"},
        {"Birth date", "05/12/1962 00:00:00", "051262"},
        {"Birth date", "1962-05-12T00:00", "051262"},
        {"Birth date", "05/12", "0512??"},          // no year, as four digits typed
        {"Birth date", "?\?/05/62", "?\?0562"},     // a month not given, as the form takes "?"
        {"Birth date", "05/?\?/62", nullptr, "no day of the calendar"},  // the day must be given
        {"Birth date", "02/29/2024", "022924"},
        {"Birth date", "13/05/1962", nullptr, "no day of the calendar"},
        {"Birth date", "02/30/1962", nullptr, "no day of the calendar"},
        {"Birth date", "00/10/1962", nullptr, "no day of the calendar"},
        {"Birth date", "May 5, 1962", nullptr, "is not a date"},
        {"Birth date", "22782", nullptr, "is not a date"},
        {"Birth date", "?\?/05", nullptr, "needs its month, or its year"},
        {"Potential since", "05/12", nullptr, "needs its year"},
    });
}

// Digits are counted once the punctuation is gone: ten are stored as they are, eleven with a
// leading 1 lose it, and seven get the area code of the context. Six are refused, and so is an
// extension such as x12.
TEST(PersonColumns, PhonesInAnyPunctuationWithOrWithoutTheAreaCode) {
    expect_cells({
        {"Home phone", "(937) 555-1234", "9375551234"},
        {"Home phone", "937-555-1234", "9375551234"},
        {"Home phone", "937.555.1234", "9375551234"},
        {"Home phone", "9375551234", "9375551234"},
        {"Home phone", "+1 937 555 1234", "9375551234"},
        {"Home phone", "555-1234", "9375551234"},  // the church's own area code
        {"Work phone", "555 1234", "9375551234"},
        {"Home phone", "555-123", nullptr, "7 or 10 digits"},
        {"Home phone", "937-555-1234 x12", nullptr, "is not a phone number"},
    });
    // The same 555-1234 that was accepted above is refused once the area code is blank, and the
    // reason must name the setting to fill in.
    CellContext no_area_code = some_codes();
    no_area_code.area_code.clear();
    expect_cells({{"Home phone", "555-1234", nullptr, "[defaults] area_code"}}, no_area_code);
}

// The column decides how a text is read: 03/24 is month and year for Group 1 since, while 12/01 is
// month and day for Alternate from. Codes are stored as their place in the table counted from one,
// so farm worker, third in table A, gives 03, and 4 is past its count of 3. A year in school of
// one digit gets a blank before it, where envelope 12 gets zeros, 0012.
TEST(PersonColumns, OtherCellsAsTheFormTakesThem) {
    // Capitals are only added, so SMITH stays as typed. The two UTF-8 bytes of an accented e
    // become the single byte 82 hex, its place in code page 437; a letter with no place there is
    // refused and quoted in the reason.
    expect_cells({
        // Names get the capitals the form gives what is typed; blanks as single blanks.
        {"Last name", "smith", "Smith"},
        {"Last name", "SMITH", "SMITH"},
        {"First name", "mary  ann ", "Mary Ann"},
        {"Last name", "o'neil", "O'Neil"},
        {"Last name", "nguyen-park", "Nguyen-Park"},
        {"Employer", "acme-works", "Acme-works"},  // not a name: a capital after a blank only
        {"Last name", "S", nullptr, "shorter than 2"},
        {"Address 1", "1 Elm", "1 Elm"},
        {"Address 1", "1 Elm Street, Apartment 12 B", nullptr, "longer than 25"},
        {"Last name", "Jos\xC3\xA9", "Jos\x82"},
        {"Last name", "\xC5\x81ukasz", nullptr, "\"\xC5\x81\" is not one the forms take"},
        {"Last name", "Smith!", nullptr, "\"!\" is not one"},
        {"Middle initial", "anne", "A"},
        {"State", "oh", "OH"},
        {"State", "Ohio", nullptr, "two letters"},
        {"ZIP", "45501", "455010000"},
        {"ZIP", "45501-1234", "455011234"},
        {"ZIP", "455011234", "455011234"},
        {"ZIP", "4550", nullptr, "5 or 9 digits"},
        {"ZIP", "K1A 0B1", nullptr, "5 or 9 digits"},
        // Letters and their words.
        {"Status", "a", "A"},
        {"Status", "Member", "A"},
        {"Status", "Associate", "S"},
        {"Status", "Visitor", nullptr, "none of A I P S C M H O"},
        {"Household code", "Head of household", "H"},
        {"Household code", "Wife", "S"},
        {"Household code", "Child", "C"},
        {"Sex", "female", "F"},
        {"Marital status", "Widow", "W"},
        {"Shut-in", "yes", "Y"},
        {"Shut-in", "maybe", nullptr, "neither Y nor N"},
        // Codes by number or by description, within the table.
        {"Occupation", "2", "02"},
        {"Occupation", "farm worker", "03"},
        {"Occupation", "4", nullptr, "not in code table A (3 codes)"},
        {"Occupation", "Pastor", nullptr, "not in code table A"},
        {"Talent 2", "Piano", "02"},
        {"Group 1", "Choir", "01"},
        {"Membership code", "1", "1"},  // table K counts as one code while empty
        {"Membership code", "2", nullptr, "not in code table K"},
        {"Group 1 since", "03/24", "0324"},
        {"Group 1 since", "3/2024", "0324"},
        {"Alternate from", "12/01", "1201"},
        {"Alternate from", "13/01", nullptr, "month and day"},
        // Numbers.
        {"Envelope", "12", "0012"},
        {"Envelope", "0", "0000"},
        {"Envelope", "10000", nullptr, "1 to 9999"},
        {"Carrier route", "c012", "C012"},
        {"Carrier route", "C 12", nullptr, "carrier route"},
        {"Year in school", "3", " 3"},
        {"Year in school", "k", "K"},
        {"Year in school", "12", "12"},
        {"Address configuration", "7", "07"},
        {"Address configuration", "0", "03"},
        {"Address configuration", "29", nullptr, "1 to 28"},
        {"Include on directory", "2", "2"},
        {"Include on directory", "5", nullptr, "1 to 3"},
        {"Person number", "00012", "12"},
        {"Spouse number", "M-0012", "M-0012"},
    });
    // A cell of blanks is reported as empty, apart from any stored value, so a caller can tell
    // nothing typed from a zero.
    const StoredCell none = stored_value(column("Envelope"), "  ", some_codes());
    EXPECT_TRUE(none.empty);
    // Zero is no code, so for an occupation it counts as an empty cell; for an envelope the same 0
    // is stored as 0000.
    EXPECT_TRUE(stored_value(column("Occupation"), "0", some_codes()).empty);
}

// Goes the other way, from stored field to cell, and then back through stored_value, so that a
// spreadsheet written from the records can be read in again without changing them.
TEST(PersonColumns, EveryStoredFieldIsWrittenAsACellThatReadsBackTheSame) {
    const CellContext context = some_codes();
    struct Case {
        const char* heading;
        const char* stored;
        const char* cell;
    } cases[] = {
        {"Birth date", "051262", "05/12/62"},     {"Birth date", "0512??", "05/12/??"},
        {"Birth date", "??????", ""},             {"Home phone", "9375551234", "937-555-1234"},
        {"Home phone", "          ", ""},         {"ZIP", "455010000", "45501"},
        {"ZIP", "455011234", "45501-1234"},       {"Occupation", "03", "3"},
        {"Talent 1", "00", ""},                   {"Envelope", "0012", "12"},
        {"Envelope", "    ", ""},                 {"Year in school", " 3", "3"},
        {"Last name", "SMITH                         ", "SMITH"},
        {"Group 1 since", "0324", "03/24"},       {"Group 1 since", "0000", ""},
        {"Alternate thru", "0331", "03/31"},      {"Spouse number", "00012", "12"},
        {"Spouse number", "00000", ""},           {"Address configuration", "03", "03"},
    };
    for (const Case& c : cases) {
        const PersonColumn& col = column(c.heading);
        EXPECT_EQ(cell_text(col, c.stored), c.cell) << c.heading << " " << c.stored;
        // Reads back what cell_text really made, not the expected cell, so the round trip is
        // tested even where the text differs.
        const StoredCell back = stored_value(col, cell_text(col, c.stored), context);
        // An empty cell carries no value to compare with the blanks, zeros or question marks it
        // came from.
        if (back.empty) continue;
        // Links come back as plain numbers without leading zeros, so a stored 00012 is expected as
        // 12; other kinds must return the stored text itself.
        const std::string expected = col.kind == CellKind::link ? digits_text(number_value(c.stored)) : std::string(c.stored);
        // Both sides are brought to the width of the field, as a value read back may lack the
        // trailing blanks of the record: SMITH must equal SMITH filled with blanks.
        EXPECT_EQ(left_justified(back.value, col.field.width), left_justified(expected, col.field.width)) << c.heading;
    }
}
