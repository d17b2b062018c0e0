/*
 * Describes the forms for a person's records as lists of rows and draws their frames: two person
 * pages and one for a potential member. Layout functions add the rows, and person_page joins them
 * to the strings of a MemberEntryWork and to a parallel set of blank records. A row names its
 * record by index, so the order in which person_page lists the records must agree with the index
 * constants. Rules and conditions attached to rows read values stored by earlier rows, which makes
 * the order of the adds significant. The last functions find the row to resume at after the help
 * viewer.
 */
#include "screen/person_form.hpp"

#include "runner/colours.hpp"
#include "screen/field_rules.hpp"
#include "screen/help_handover.hpp"
#include "data/person_record.hpp"
#include "screen/screen_routines.hpp"
#include "records/text.hpp"

namespace shared {

namespace p1 = page1;
namespace p2 = page2;
namespace pot = potential;

namespace {

// Returns a reference into page.rows. A later add may move the rows, so finish setting up a row
// before adding the next one.
FormRow& add(FormLayout& page, std::string_view descriptor, std::string label, int record, Field stored,
             RowKind kind, int edit_code, std::string edit_label = {}) {
    // In the descriptors written out in full, the first four digits are row and column counted
    // from 0, while descriptor_at takes screen positions counted from 1. "0216" for the status
    // code is thus row 3, column 17, directly after its 16-character label.
    return add_row(page.rows, descriptor, std::move(label), record, stored, kind, edit_code, std::move(edit_label));
}

// Sets the minimum and leaves kept_record and kept_field at their defaults; kept_alternate is the
// variant that points them at a separate string.
FormRow& kept_in_itself(FormRow& row, std::string minimum) {
    row.kept_minimum = std::move(minimum);
    return row;
}

// Table ' ' together with help set marks the address configuration; page_one_help_row relies on
// that pair to find its fallback row.
FormRow& with_help(FormRow& row, char table, ExactDecimal resume) {
    row.table = table;
    row.help = true;
    row.help_resume = resume;
    return row;
}

// start is true for the first field of a slot and false for the fields that follow it in the same
// slot. Rows that never pass through here belong to no list, which page_one_help_row recognises by
// group 0.
FormRow& slot_of(FormRow& row, int group, int slot, bool start) {
    row.group = group;
    row.slot = slot;
    row.slot_start = start;
    return row;
}

// The part of a record field from `from` (0-based) on, `width` long.
constexpr Field part(Field f, std::size_t from, std::size_t width) { return {f.offset + from, width}; }

// A person page over the person's records, and the same as a new person has them.
FormPage person_page(FormRun& run, MemberEntryWork& work, long record_number, std::string_view program,
                     FormLayout layout) {
    // The page holds pointers to the strings in work, not copies, so work must outlive the page
    // and stay where it is.
    FormPage page{run,
                  program,
                  {&work.page1, &work.page2, &work.potential},
                  {},
                  std::move(layout.rows),
                  std::move(layout.groups),
                  std::move(layout.texts),
                  layout.code_limit};
    PersonRecord fresh = new_person_record();
    // fresh must have the same order and length as records, because period_month_rule uses one
    // row's record index for both.
    page.fresh = {fresh.page1, fresh.page2, new_potential_record(record_number)};
    // The family entries follow the three main records, so entry i has index first_family_name + i
    // - 1, as page_two_family computes it.
    for (int i = 1; i <= page2::link_count; ++i) {
        page.records.push_back(&work.family_names[static_cast<std::size_t>(i - 1)]);
        page.fresh.push_back(family_entry::blank(i));
    }
    // These strings come last and are reached through first_alternate_kept + k. Their fresh
    // counterparts are empty strings.
    for (std::string& kept : work.alternate_kept) {
        page.records.push_back(&kept);
        page.fresh.emplace_back();
    }
    return page;
}

// ---- Page 1 -------------------------------------------------------------------------------------

const std::string status_codes = "Active / Inactive / Potential / aSsociate / Child / Mailing / Hold / Other";
const std::string household_codes = "Head / Spouse / Parent / Child / Other";

// Asked before the publish code, so the home phone row has to stand ahead of that row.
bool has_home_phone(const FormPage& page, const FormRow&) {
    return !is_blank(get(*page.records[page1_record], p1::home_phone));
}
// Six question marks stand for no date in the record; any other content counts as a date.
bool has_membership_date(const FormPage& page, const FormRow&) {
    return get(*page.records[page1_record], p1::membership_date) != "??????";
}

// A mailing entry ("M") ends page 1 after its carrier route.
RowStep carrier_route_rule(FormPage& page, const FormRow& row, std::string& value) {
    // Status is read from the stored page 1 record, so it must have been entered before this row
    // is reached.
    if (get(*page.records[page1_record], p1::status) != "M") return RowStep::next;
    set(page.record_of(row), row.stored, value);
    // The value has already been written into the record above, because the page ends here; on the
    // other path it is left in value with RowStep::next.
    return RowStep::end_page;
}

// A code whose rule (screen/field_rules.hpp) gives the value stored, reprinted, or refuses it:
// the field is cleared and asked again.
template <std::optional<std::string> (*stored_value)(std::string_view)>
RowStep reprinted_or_asked_again(FormPage& page, const FormRow& row, std::string& value) {
    // The rule is a template argument, so each use becomes an ordinary function that fits a
    // RowRule without carrying any state.
    const auto stored = stored_value(value);
    if (!stored) {
        show_mask(page.run, row.field);
        return RowStep::again;
    }
    // Both the caller's value and the screen get the normalised form, so a configuration typed as
    // "3" is stored and shown as "03".
    value = *stored;
    show_value(page.run, row.field, value);
    return RowStep::next;
}

// Address configuration 1 to 28: one digit gets a "0" in front, "00" or nothing becomes "03".
constexpr RowRule address_configuration_rule = reprinted_or_asked_again<address_configuration_value>;

// The membership code: one digit of table K; none is "0".
RowStep membership_code_rule(FormPage&, const FormRow&, std::string& value) {
    // Applies when a membership date exists but no code was typed; without a date the row is not
    // asked at all.
    if (value.empty()) value = "0";
    return RowStep::next;
}

void page_one_names_and_address(FormLayout& page) {
    // Two labels of equal width are given, one plain and one with the edit code in front, so the
    // field starts in the same column on both screens.
    FormRow& status = add(page, "02161.30010001STATUS CODE", "   status code: ", page1_record, p1::status,
                          RowKind::letters, 1, " 1 status code: ");
    status.list = status_codes, status.list_col = 5;
    kept_in_itself(add(page, "03140010300002LAST NAME", "   last name: ", page1_record, p1::last_name, RowKind::kept, 2,
                       " 2 last name: "),
                   "02.1");
    add(page, "04150010120001FIRST NAME", "   first name: ", page1_record, p1::first_name, RowKind::plain, 3,
        " 3 first name: ");
    add(page, "043800100101.1MIDDLE INITIAL", "MI: ", page1_record, p1::middle_initial, RowKind::plain, 4, "4 MI: ");
    add(page, "051000100401.1TITLE", "   title: ", page1_record, p1::title, RowKind::plain, 5, " 5 title: ");
    kept_in_itself(add(page, "06160020250005ADDRESS ONE", "   address one: ", page1_record, p1::address_one,
                       RowKind::kept, 6, " 6 address one: "),
                   "05.1");
    add(page, "071600102501.1ADDRESS TWO", "   address two: ", page1_record, p1::address_two, RowKind::plain, 7,
        " 7 address two: ");
    kept_in_itself(add(page, "08090010150003CITY", "   city: ", page1_record, p1::city, RowKind::kept, 8, " 8 city: "),
                   "03.1");
    kept_in_itself(add(page, "09100010020002STATE", "   state: ", page1_record, p1::state, RowKind::kept, 9, " 9 state: "),
                   "02.1");
    kept_in_itself(add(page, "101300020909.6ZIP CODE", "   zip code: ", page1_record, p1::zip, RowKind::kept_zip, 10,
                       "10 zip code: "),
                   "05.1");
    add(page, "111800000401.1CARRIER ROUTE", "   carrier route: ", page2_record, p2::carrier_route, RowKind::plain, 11,
        "11 carrier route: ")
        .rule = carrier_route_rule;
    FormRow& configuration =
        with_help(add(page, "122600000201.1ADDRESS CONFIGURATION", "   address configuration: ", page2_record,
                      p2::address_configuration, RowKind::plain, 12, "12 address configuration: "),
                  ' ', help_resume::address_configuration);
    // The rule turns one digit or no input into two digits. edit_field is a second descriptor for
    // the same position.
    configuration.rule = address_configuration_rule;
    configuration.edit_field = FieldDescriptor::parse("12260000020001ADDRESS CONFIGURATION");
    add(page, "13081.60010001SEX", "   sex: ", page2_record, p2::sex, RowKind::plain, 13, "13 sex: ");
    add(page, "14191.50010001MARITAL STATUS", "   marital status: ", page1_record, p1::marital_status, RowKind::plain,
        14, "14 marital status: ");
    FormRow& household = add(page, "15211.10010001HOUSEHOLD CODE", "   relation to head: ", page1_record, p1::household,
                             RowKind::letters, 15, "15 relation to head: ");
    household.list = household_codes, household.list_col = 17;
    // Covers the rows added so far, which are the fifteen of this function because it is called
    // first on an empty layout. Adding other rows before this call would take the setting away
    // from the wrong ones, and rows added later keep their default.
    for (FormRow& row : page.rows) row.allow_page = false;
}

void page_one_phones_and_names(FormLayout& page) {
    add(page, "016600000401.1ENVELOPE NUMBER", "envelope number: ", page1_record, p1::envelope, RowKind::number, 16,
        "16 envelope number: ");
    add(page, "025900031010.1PHONE NUMBER", "home ph: (", page1_record, p1::home_phone, RowKind::plain, 17,
        "17 home ph: (")
        .edit_field = FieldDescriptor::parse("025900031010.1HOME PHONE NUMBER");
    // Shares code 17 with the home phone and has no edit label of its own. It is skipped when the
    // phone is blank, and an empty answer counts as "Y".
    FormRow& publish = add(page, "02781.400101.1PUBLISH CODE", " pub: ", page2_record, p2::publish, RowKind::yes_no, 17);
    publish.empty_value = "Y", publish.asked = has_home_phone;
    add(page, "036200101501.1MAIDEN NAME", "maiden name: ", page2_record, p2::maiden_name, RowKind::plain, 18,
        "18 maiden name: ");
    add(page, "045900101002.1NICKNAME", "nickname: ", page2_record, p2::nickname, RowKind::plain, 19, "19 nickname: ");
    FormRow& shut_in = add(page, "05591.400101.1SHUT-IN CODE", "shut-in?: ", page1_record, p1::shut_in,
                           RowKind::yes_no, 20, "20 shut-in?: ");
    // An empty answer counts as "N", the opposite of the publish code's default.
    shut_in.empty_value = "N", shut_in.edit_field = FieldDescriptor::parse("05591.40010001SHUT-IN CODE");
    with_help(add(page, "06720.700201.1OCCUPATION CODE", "occupation/profession: ", page1_record, p1::occupation,
                  RowKind::code, 21, "21 occupation/profession: "),
              'A', help_resume::occupation);
}

// The user-defined labels are the church's: inquiry/edit writes them with its frame, and its
// screen text holds only their codes.
void page_one_codes_and_dates(FormLayout& page, const UserLabels& labels) {
    add(page, "075900202003.1ENTRY FOR EMPLOYER", "employer: ", page1_record, p1::employer, RowKind::plain, 22,
        "22 employer: ");
    add(page, "086200031010.1PHONE NUMBER", "work phone: (", page2_record, p2::work_phone, RowKind::plain, 23,
        "23 work phone: (")
        .edit_field = FieldDescriptor::parse("086200031010.1WORK PHONE NUMBER");
    with_help(add(page, "09660.700201.1GEOGRAPHICAL AREA", "geographic area: ", page1_record, p1::area, RowKind::code,
                  24, "24 geographic area: "),
              'B', help_resume::area);
    add(page, "106300200201.1YEAR IN SCHOOL", "school grade: ", page1_record, p1::school_year, RowKind::plain, 25,
        "25 school grade: ");
    // The label column is set because the text is too short to reach the field: "birth:" from
    // column 50 ends in column 55, while the field begins in column 64. The padded edit label is
    // 17 characters long and so begins in column 47.
    add(page, "11630.210604.1BIRTH DATE", "birth:", page1_record, p1::birth_date, RowKind::date, 26,
        "26 birth:        ")
        .label_col = 50;
    add(page, "12630.210604.1DATE", "baptism:", page1_record, p1::baptism_date, RowKind::date, 27, "27 baptism:      ")
        .label_col = 50;
    add(page, "13630.210604.1DATE", "membership:   ", page1_record, p1::membership_date, RowKind::date, 28,
        "28 membership:   ")
        .label_col = 50;
    FormRow& membership =
        with_help(add(page, "13720.700101.1MEMBERSHIP CODE", " ", page2_record, p2::membership, RowKind::plain, 28),
                  'K', help_resume::membership_code);
    // The condition looks at the membership date stored by the row just before, and both rows
    // share code 28.
    membership.least_count = 1, membership.asked = has_membership_date, membership.rule = membership_code_rule;
    FormRow& user_date =
        add(page, "14630.210604.1DATE", labels.date + ":", page1_record, p1::user_date, RowKind::date, 29, "29");
    // The number "29" goes in column 47, which leaves a space before the church's own label in
    // column 50.
    user_date.label_col = 50, user_date.edit_label_col = 47;
    FormRow& user_field = add(page, "156300101201.1USER-DEFINED FIELD", labels.field + ":", page2_record,
                              p2::user_field, RowKind::plain, 30, "30");
    user_field.label_col = 50, user_field.edit_label_col = 47;
    user_field.edit_field = FieldDescriptor::parse("156300101201.1USER DEFINED FIELD");
}

// The lists of groups (code, month and year since), talents and interests: twelve slots each,
// four to a row from row 19, under their headings on row 18.
struct PageOneList {
    // Number of the list within the page, used both in its rows and in page.groups.
    int group;
    char table;
    const char* label;
    int first_col;
    // Columns from one slot to the next. A group slot fills 8 of its 10 columns: code in 1 and 2,
    // month in 4 and 5, year in 7 and 8. A talent or interest is a two-column code and a gap of
    // two.
    int step;
    int record;
    // A function rather than a field, because the place in the record depends on the slot number,
    // 1 to 12.
    Field (*code_of)(int);
    int resume_slots;  // help_resume of slot i: help_resume::slot(resume_slots, i)
    int edit_code;
    const char* heading;
    // The edit screen starts the heading three columns further left, room for a two-digit code and
    // a space: "31 groups" from column 14 puts the word in column 17, as on the entry screen.
    int heading_col;
};

// Gives p1::talent the shape code_of needs; the other two lists name their record functions
// directly.
Field talent_code(int i) { return p1::talent(i); }

constexpr PageOneList group_list{1, 'G', "GROUP CODE/DATE", 1, 10, page2_record, p2::group_code,
                                 help_resume::group_slots, 31, "groups", 17};
constexpr PageOneList talent_list{2, 'C', "TALENT CODE", 46, 4, page1_record, talent_code,
                                  help_resume::talent_slots, 32, "talents", 50};
constexpr PageOneList interest_list{3, 'D', "INTEREST CODE", 66, 4, page2_record, p2::interest,
                                    help_resume::interest_slots, 33, "interests", 69};

// Adds the heading and twelve slots of one list. The rows go in slot by slot, and a group slot is
// three rows: code, month and year.
void page_one_list(FormLayout& page, const PageOneList& k) {
    // On inquiry/edit's screen the heading carries the list's code in front of it.
    page.texts.push_back({18, k.heading_col, k.heading, std::to_string(k.edit_code) + " " + k.heading, k.heading_col - 3});
    for (int i = 1; i <= 12; ++i) {
        // Slot 7 of the groups: 6 / 4 is 1, so row 20, and 6 % 4 is 2, so column 1 + 10 * 2 = 21.
        const int row = 19 + (i - 1) / 4;
        const int col = k.first_col + k.step * ((i - 1) % 4);
        // The gap is the label of the code field and separates it from the slot to its left; the
        // first slot of a row has nothing to its left.
        const std::string gap = (i - 1) % 4 == 0 ? "" : "  ";
        FormRow& code = add(page, descriptor_at(row, col, std::string("0.700201.1") + k.label), gap, k.record,
                            k.code_of(i), RowKind::code, k.edit_code);
        // The resume code carries the slot: group slot 3 gives page 1 and hundredths 40 + 3, that
        // is 1.43. Only the code field gets help, so the search in page_one_help_row skips month
        // and year.
        slot_of(with_help(code, k.table, help_resume::slot(k.resume_slots, i)), k.group, i, true);
        if (k.table != 'G') continue;
        // Four characters, month then year, split over two rows of two characters each.
        const Field since = p2::group_since(i);
        slot_of(add(page, descriptor_at(row, col + 3, "0.20020001GROUP CODE/DATE"), " ", page2_record, part(since, 0, 2),
                    RowKind::number, k.edit_code),
                k.group, i, false);
        FormRow& year = add(page, descriptor_at(row, col + 6, "0000020002GROUP CODE/DATE"), "/", page2_record,
                            part(since, 2, 2), RowKind::plain, k.edit_code);
        // The year may be 00, unlike the month in front of it.
        slot_of(year, k.group, i, false).zero_allowed = true;
    }
    page.groups.push_back({k.group, GroupBack::ended_slot, 1});
}

// ---- Page 2 -------------------------------------------------------------------------------------

namespace group2 {
// These numbers may repeat those of the page 1 lists, since each layout has its own rows and
// groups.
constexpr int family = 1;
constexpr int dates = 2;
constexpr int pastoral = 3;
}  // namespace group2

// Leaves one screen row free between the parents and the children: the mother, entry 3, is on row
// 5 and the first child, entry 4, on row 7.
int family_row(int i) { return i + 2 + (i >= relation::first_child ? 1 : 0); }

// All labels are 12 characters wide, so they fill columns 4 to 15 and the first name begins in
// column 16. The number is set in two places, as in "child # 1:" and "child #10:".
std::string family_label(int i) {
    if (i == relation::spouse) return "spouse:     ";
    if (i == relation::father) return "father:     ";
    if (i == relation::mother) return "mother:     ";
    const int child = i - relation::first_child + 1;
    return child < 10 ? "child # " + std::to_string(child) + ":  " : "child #10:  ";
}

// The same on inquiry/edit's screen, with the entry's code (" 4 child 1:     ").
std::string family_edit_label(int i) {
    const std::string code = right_justified(std::to_string(i), 2) + " ";
    // Three characters of code plus the 12 of the plain label make 15, and child labels are padded
    // to the same width below. The first name therefore stays in column 16.
    if (i < relation::first_child) return code + family_label(i);
    std::string label = code + "child " + std::to_string(i - relation::first_child + 1) + ":";
    label.resize(15, ' ');
    return label;
}

// A last name left empty is the person's own (its first 15 characters), reprinted.
RowStep family_last_name_rule(FormPage& page, const FormRow& row, std::string& value) {
    if (!value.empty()) return RowStep::next;
    // Reads the name stored on page 1, so that page must have been filled in first. The cut
    // applies to the spouse as well, although that row has a wider last name field.
    value = get(*page.records[page1_record], p1::last_name).substr(0, family_entry::last_width);
    show_value(page.run, row.field, value);
    return RowStep::next;
}

void page_two_family(FormLayout& page) {
    for (int i = 1; i <= page2::link_count; ++i) {
        const int row = family_row(i);
        // Every family entry is a record of its own, so the same field offsets serve all of them
        // and only the index changes.
        const int record = first_family_name + i - 1;
        const bool spouse = i == relation::spouse;
        slot_of(add(page, descriptor_at(row, 16, "00101201.1FAMILY NAME"), family_label(i), record,
                    family_entry::first_name, RowKind::plain, i, family_edit_label(i)),
                group2::family, i, true);
        slot_of(add(page, descriptor_at(row, 29, "00100101.1FAMILY NAME"), " ", record, family_entry::initial,
                    RowKind::plain, i),
                group2::family, i, false);
        // The spouse's last name has a longer field than the others, in the descriptor and in the
        // record; family_entry::last_name(i) makes the same distinction.
        FormRow& last = add(page, descriptor_at(row, 31, spouse ? "00103001.1FAMILY NAME" : "00101501.1FAMILY NAME"), " ",
                            record, family_entry::last_name(i), RowKind::plain, i);
        slot_of(last, group2::family, i, false).rule = family_last_name_rule;
        // Must choose between the two widths in the same way as the entry descriptor above.
        last.edit_field = FieldDescriptor::parse(descriptor_at(row, 31, spouse ? "0010300002FAMILY NAME" : "0010150002FAMILY NAME"));
    }
    page.groups.push_back({group2::family, GroupBack::first_slot, relation::first_child});
}

// Tested after the termination date has been stored; six question marks again mean that there is
// none.
bool has_termination_date(const FormPage& page, const FormRow&) {
    return get(*page.records[page1_record], p1::member_termination_date) != "??????";
}

// The include code 1 to 3; none is 1.
constexpr RowRule include_rule = reprinted_or_asked_again<include_code_value>;

void page_two_dates(FormLayout& page) {
    const Field dates[] = {p1::marriage_date, p1::spouse_termination_date, p1::member_termination_date};
    const std::string labels[] = {"marriage:     ", "spouse term.: ", "member term.: "};
    for (int i = 1; i <= 3; ++i) {
        // The family entries use codes 1 to 13, so the three dates take 14, 15 and 16 on screen
        // rows 5 to 7.
        const int code = 13 + i;
        FormRow& date = add(page, descriptor_at(i + 4, 67, "0.210604.1DATE"), labels[i - 1], page1_record, dates[i - 1],
                            RowKind::date, code, std::to_string(code) + " " + labels[i - 1]);
        // back_stays is set for the marriage date alone, the first slot of the group.
        slot_of(date, group2::dates, i, true).back_stays = i == 1;
    }
    // Belongs to the third date: same slot, same code 16 and same screen row. Its digits "0675"
    // are row 7, column 76, one blank after the date. It is asked when that date is present.
    FormRow& termination =
        add(page, "06750000010001TERMINATION CODE", " ", page2_record, p2::termination, RowKind::plain, 16);
    slot_of(termination, group2::dates, 3, false).asked = has_termination_date;
    termination.allow_page = false;
    page.groups.push_back({group2::dates, GroupBack::first_slot, 0});
    FormRow& include = add(page, "077400000101.1INCLUDE CODE", "include on directory: ", page2_record, p2::include,
                           RowKind::plain, 17, "17 include on directory: ");
    include.rule = include_rule;
    include.edit_field = FieldDescriptor::parse("07740000010001INCLUDE CODE");
}

void page_two_pastoral(FormLayout& page) {
    page.texts.push_back({10, 56, "PASTORAL DATES"});
    for (int i = 1; i <= page2::pastoral_count; ++i) {
        // Entries 1 to 4 get codes 18 to 21; pastoral_row uses the same sum to find them again, so
        // the two must change together.
        const std::string edit_code = std::to_string(17 + i);
        FormRow& code = add(page, descriptor_at(i + 10, 64, "0.700201.1PASTORAL DATE"), i == 1 ? "code/year: " : "",
                            page2_record, p2::pastoral_code(i), RowKind::code, 17 + i,
                            i == 1 ? edit_code + " code/year: " : edit_code);
        // Set for all entries, since the labels differ in length: "18 code/year: " fills columns
        // 50 to 63 up to the field, while the later entries show just their number in column 50.
        code.edit_label_col = 50;
        // The resume code is the same for all entries, so it cannot tell them apart; the entry
        // number has to travel separately and comes in through pastoral_row.
        slot_of(with_help(code, 'E', help_resume::pastoral_date), group2::pastoral, i, true);
        slot_of(add(page, descriptor_at(i + 10, 67, "0.21060004PASTORAL DATE"), " ", page2_record, p2::pastoral_date(i),
                    RowKind::date, 17 + i),
                group2::pastoral, i, false);
    }
    page.groups.push_back({group2::pastoral, GroupBack::first_slot, 1});
}

// Guards address, relation and phone, so the contact's name must be stored before those rows are
// reached.
bool has_contact(const FormPage& page, const FormRow&) {
    return !is_blank(get(*page.records[page1_record], p1::emergency_name));
}

void page_two_contact(FormLayout& page) {
    add(page, "172800102603.1CONTACT NAME", "EMERGENCY CONTACT: name: ", page1_record, p1::emergency_name,
        RowKind::plain, 22, "22 EMERGENCY CONTACT: name: ");
    // Stands before the relation in the row list, although the relation is on the screen row
    // above, next to the name. All parts of the contact share code 22.
    add(page, "182800102501.1EMERGENCY ADDRESS", "address: ", page1_record, p1::emergency_address, RowKind::plain, 22)
        .asked = has_contact;
    add(page, "176600201101.1CONTACT RELATION", "  relation: ", page1_record, p1::emergency_relation, RowKind::plain, 22)
        .asked = has_contact;
    add(page, "186400031010.1PHONE NUMBER", "   phone: (", page2_record, p2::emergency_phone, RowKind::plain, 22).asked =
        has_contact;
    add(page, "191300206401.1COMMENT ENTRY", "COMMENTS: ", page2_record, p2::comment, RowKind::plain, 23,
        "23 COMMENTS: ");
}

// An alternate mailing date (month and day) without a month is none, and ends the page there:
// the alternate mailing from that date on is empty, as entry leaves what it has not asked. A
// month emptied by Delete in the edit form ("00") is no month either.
RowStep period_month_rule(FormPage& page, const FormRow& row, std::string& value) {
    // Compares the number, not the text, so an empty month and "00" are treated alike.
    if (number_value(value) != 0) return RowStep::next;
    // The row's index comes from its address, so row must be an element of page.rows and not a
    // copy. The loop runs on while the edit code stays the same, which requires the rows of code
    // 24 to be adjacent. An empty "from" month resets all eight rows; an empty "thru" month resets
    // six and keeps the "from" date.
    for (std::size_t i = static_cast<std::size_t>(&row - page.rows.data());
         i < page.rows.size() && page.rows[i].edit_code == row.edit_code; ++i) {
        const FormRow& later = page.rows[i];
        set(page.record_of(later), later.stored, get(page.fresh[static_cast<std::size_t>(later.record)], later.stored));
        // The screen is cleared along with the record, so no text typed earlier remains visible
        // for a value that is gone.
        show_mask(page.run, later.field);
    }
    // The blank value has already been stored by the loop, this row included.
    return RowStep::end_page;
}
RowStep two_digits_rule(FormPage&, const FormRow&, std::string& value) {
    // "5" becomes "05", and an empty day becomes "00", so the two characters in the record are
    // always filled.
    value = zero_padded(number_value(value), 2);
    return RowStep::next;
}

// k selects one of the separate strings that person_page appended, 0 for address, 1 for city, 2
// for state and 3 for zip code. The kept value lies at the start of that string and is as wide as
// the stored field, whatever the field's offset in its own record.
FormRow& kept_alternate(FormRow& row, int k, std::string minimum) {
    row.kept_minimum = std::move(minimum);
    row.kept_record = first_alternate_kept + k;
    row.kept_field = {0, row.stored.width};
    return row;
}

void page_two_alternate(FormLayout& page) {
    const int code = 24;
    // Month and day are separate rows over one four-character field. The "from" date and the
    // "thru" date lie in different records.
    add(page, "20270.200201.1GROUP DATE", "ALTERNATE MAILING: from ", page1_record, part(p1::alternate_from, 0, 2),
        RowKind::number, code, "24 ALTERNATE MAILING: from ")
        .rule = period_month_rule;
    add(page, "20300000020002GROUP DATE", "/", page1_record, part(p1::alternate_from, 2, 2), RowKind::plain, code).rule =
        two_digits_rule;
    add(page, "20380.200201.1TO/FROM DATE", " thru ", page2_record, part(p2::alternate_thru, 0, 2), RowKind::number, code)
        .rule = period_month_rule;
    add(page, "204100000201.1TO/FROM DATE", "/", page2_record, part(p2::alternate_thru, 2, 2), RowKind::number, code);
    kept_alternate(add(page, "20540010250005ADDRESS ALT", "  address: ", page1_record, p1::alternate_address, RowKind::kept, code), 0, "05.1");
    kept_alternate(add(page, "21280010150003CITY", "city: ", page1_record, p1::alternate_city, RowKind::kept, code), 1, "03.1");
    kept_alternate(add(page, "21520010020002STATE", "  state: ", page2_record, p2::alternate_state, RowKind::kept, code), 2, "02.1");
    kept_alternate(add(page, "216700020909.6ZIP CODE", "   zip code: ", page2_record, p2::alternate_zip, RowKind::kept_zip, code), 3, "05.1");
    // In the same order as the eight adds above; they are matched by position alone.
    const char* edit[] = {"20270.200201.1FROM DATE", "203000000201.1FROM DATE", "20380.200201.1TO DATE",
                          "204100000201.1TO DATE",   "205400102505.1ADDRESS ALT", "212800101503.1CITY",
                          "215200100202.1STATE",     "216700020909.6ALT ZIP"};
    // Reaches back over the last eight rows of the page. A row added to this block needs its own
    // entry in the array, and the count 8 must change in both places.
    for (std::size_t n = 0; n < 8; ++n) page.rows[page.rows.size() - 8 + n].edit_field = FieldDescriptor::parse(edit[n]);
}

}  // namespace

// The order of the calls is the order of the rows. page_one_names_and_address has to come first
// because it changes all rows present at its end.
FormLayout person_page_one_layout(const UserLabels& labels) {
    FormLayout page;
    // Both texts put the five underscores in column 19: 1 + 18 on the entry screen and 4 + 15 on
    // the edit screen. draw_page_one_frame writes the number there.
    page.texts.push_back({2, 1, "   RECORD NUMBER: _____", "RECORD NUMBER: _____", 4});
    page_one_names_and_address(page);
    page_one_phones_and_names(page);
    page_one_codes_and_dates(page, labels);
    for (const PageOneList* k : {&group_list, &talent_list, &interest_list}) page_one_list(page, *k);
    page.code_limit = 41;
    return page;
}

FormLayout person_page_two_layout() {
    FormLayout page;
    page_two_family(page);
    page_two_dates(page);
    page_two_pastoral(page);
    page_two_contact(page);
    page_two_alternate(page);
    // The highest edit code on the page, that of the alternate mailing.
    page.code_limit = 24;
    return page;
}

FormLayout potential_member_layout() {
    FormLayout page;
    const int p = potential_record;
    page.texts.push_back({6, 5, "PRESENT MEMBERSHIP"});
    add(page, "071900202504.1CHURCH NAME", "  Church name: ", p, pot::church_name, RowKind::plain, 1, "1 Church name: ");
    add(page, "081900101503.1CITY", "  City: ", p, pot::church_city, RowKind::plain, 2, "2 City: ");
    add(page, "091900100202.1STATE", "  State: ", p, pot::church_state, RowKind::plain, 3, "3 State: ");
    add(page, "11360.210606.1DATE", "  Date became potential member: ", p, pot::became_potential, RowKind::date, 4,
        "4 Date became potential member: ");
    add(page, "123500202503.1CHURCH ENTRY", "  Spouse's church orientation: ", p, pot::spouse_orientation,
        RowKind::plain, 5, "5 Spouse's church orientation: ");
    add(page, "142700205001.1COMMENT ENTRY", "  Additional comments: ", p, pot::comment_line_1, RowKind::plain, 6,
        "6 Additional comments: ");
    // Second line of the same comment: no label, and the same code 6, so the code covers both
    // lines.
    add(page, "152700205001.1COMMENT ENTRY", "", p, pot::comment_line_2, RowKind::plain, 6);
    // One digit at the prompt.
    page.code_limit = 6;
    return page;
}

// The number after the current count goes into the blank potential record alone; the layout does
// not use it.
FormPage person_page_one(FormRun& run, MemberEntryWork& work, const UserLabels& labels, std::string_view program) {
    return person_page(run, work, run.s.block.person_count + 1, program, person_page_one_layout(labels));
}

FormPage person_page_two(FormRun& run, MemberEntryWork& work, std::string_view program) {
    return person_page(run, work, run.s.block.person_count + 1, program, person_page_two_layout());
}

// Takes the record number from the caller instead of deriving it from the person count.
FormPage potential_member_page(FormRun& run, MemberEntryWork& work, long record_number, std::string_view program) {
    return person_page(run, work, record_number, program, potential_member_layout());
}

// ---- Frames -----------------------------------------------------------------------------------

void draw_page_one_frame(FormPage& page, long record_number) {
    FormRun& run = page.run;
    const auto& c = run.s.block.colours;
    // Clears first, since everything after it draws into these rows.
    clear_form(run.s, c(scheme::entry, 6), c(scheme::entry, role::background), 1, 22);
    put_line(run, 1, '\xCD');
    put_line(run, 17, '\xC4');
    put_line(run, 22, '\xCD');
    draw_rows(page);
    // Comes after draw_rows, which puts the underscores of the record number text in the same
    // place and would otherwise cover the number.
    run.s.screen().write_cells(2, 19, record_number_text(record_number), highlight_colour(run));
}

// The values follow their labels without a gap: 2 + 15 is column 17 and 30 + 6 is column 36.
void draw_name_row(FormRun& run, std::string_view page1_record, long record_number) {
    put_text(run, 1, 2, "RECORD NUMBER: ");
    run.s.screen().write_cells(1, 17, record_number_text(record_number), input_colour(run));
    put_text(run, 1, 30, "NAME: ");
    run.s.screen().write_cells(1, 36, person_name_shown(page1_record), input_colour(run));
}

namespace {
// Rows 1 to `bottom` cleared, the name row and the line under it.
void start_named_page(FormRun& run, const MemberEntryWork& work, long record_number, int bottom) {
    const auto& c = run.s.block.colours;
    clear_form(run.s, c(scheme::entry, role::normal), c(scheme::entry, role::background), 1, bottom);
    draw_name_row(run, work.page1, record_number);
    put_line(run, 2, '\xCD');
}
}  // namespace

void draw_page_two_frame(FormPage& page, const MemberEntryWork& work, long record_number) {
    FormRun& run = page.run;
    // Clears down to row 23, one row more than the potential member form, because the closing line
    // of this page is there.
    start_named_page(run, work, record_number, 23);
    put_line(run, 17, '\xC4');
    put_line(run, 23, '\xCD');
    draw_rows(page);
}

void draw_potential_frame(FormPage& page, const MemberEntryWork& work, long record_number) {
    FormRun& run = page.run;
    start_named_page(run, work, record_number, 22);
    draw_rows(page);
    auto& screen = run.s.screen();
    // A double-line box on rows 20 to 22, drawn with code page 437 characters: corner, 77 dashes
    // and corner make 79 columns. The right side on row 21 is therefore in column 79, and the
    // inside of that row is left empty.
    screen.write_cells(20, 1, "\xC9" + std::string(77, '\xCD') + "\xBB", line_colour(run));
    screen.write_cells(21, 1, "\xBA", line_colour(run));
    screen.write_cells(21, 79, "\xBA", line_colour(run));
    screen.write_cells(22, 1, "\xC8" + std::string(77, '\xCD') + "\xBC", line_colour(run));
}

// ---- Resuming after the help viewer -------------------------------------------------------------

std::size_t page_one_help_row(const FormPage& page, const CommonBlock& block) {
    // Any list but those of page 1 resumes at the address configuration (table ' ').
    const char table = help_list_of_code(block.help_list_start).table;
    // The slot comes back from the help viewer; a value out of range starts the list again.
    int slot = block.attendance_type_count;
    if (slot < 1 || slot > 12) slot = 1;
    // Stays 0, the first row, if the page has no address configuration row.
    std::size_t configuration = 0;
    for (std::size_t i = 0; i < page.rows.size(); ++i) {
        const FormRow& row = page.rows[i];
        if (!row.help) continue;
        if (row.table == ' ') configuration = i;
        // A field outside any list matches on its table alone; within a list the slot must match
        // too.
        if (row.table == table && (row.group == 0 || row.slot == slot)) return i;
    }
    return configuration;
}

// entry must be 1 to 4, which gives codes 18 to 21; 0 or 5 would lead to the neighbouring fields
// with codes 17 and 22. If no row has the code, the page starts at its first row.
std::size_t pastoral_row(const FormPage& page, int entry) {
    return row_of_code(page, 17 + entry).value_or(0);
}

}  // namespace shared
