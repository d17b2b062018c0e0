// Page 1 of member entry: the person's names, address, phones, codes and dates, and the lists
// of groups, talents and interests.
#include <array>

#include "member_entry/pages.hpp"
#include "shared/person_record.hpp"
#include "shared/screen_routines.hpp"
#include "shared/text.hpp"

namespace member_entry {

namespace p1 = shared::page1;
namespace p2 = shared::page2;
using shared::ExactDecimal;
using shared::FieldResult;

namespace {

// The fields of page 1 in input order.
namespace field {
constexpr int status = 1;
constexpr int last_name = 2;
constexpr int first_name = 3;
constexpr int middle_initial = 4;
constexpr int title = 5;
constexpr int address_one = 6;
constexpr int address_two = 7;
constexpr int city = 8;
constexpr int state = 9;
constexpr int zip = 10;
constexpr int carrier_route = 11;
constexpr int address_configuration = 12;
constexpr int sex = 13;
constexpr int marital_status = 14;
constexpr int household = 15;
constexpr int envelope = 16;  // Ctrl-P ends the page from here on
constexpr int home_phone = 17;
constexpr int publish = 18;
constexpr int maiden_name = 19;
constexpr int nickname = 20;
constexpr int shut_in = 21;
constexpr int occupation = 22;
constexpr int employer = 23;
constexpr int work_phone = 24;
constexpr int area = 25;
constexpr int school_year = 26;
constexpr int birth_date = 27;
constexpr int baptism_date = 28;
constexpr int membership_date = 29;
constexpr int membership_code = 30;
constexpr int user_date = 31;
constexpr int user_field = 32;
constexpr int groups = 33;
constexpr int talents = 34;
constexpr int interests = 35;
}  // namespace field

// The descriptors of fields 1 to 32; the lists build theirs per slot.
constexpr std::array<const char*, 32> descriptors = {
    "02161.30010001STATUS CODE",
    "03140010300002LAST NAME",
    "04150010120001FIRST NAME",
    "043800100101.1MIDDLE INITIAL",
    "051000100401.1TITLE",
    "06160020250005ADDRESS ONE",
    "071600102501.1ADDRESS TWO",
    "08090010150003CITY",
    "09100010020002STATE",
    "101300020909.6ZIP CODE",
    "111800000401.1CARRIER ROUTE",
    "122600000201.1ADDRESS CONFIGURATION",
    "13081.60010001SEX",
    "14191.50010001MARITAL STATUS",
    "15211.10010001HOUSEHOLD CODE",
    "016600000401.1ENVELOPE NUMBER",
    "025900031010.1PHONE NUMBER",
    "02781.400101.1PUBLISH CODE",
    "036200101501.1MAIDEN NAME",
    "045900101002.1NICKNAME",
    "05591.400101.1SHUT-IN CODE",
    "06720.700201.1OCCUPATION CODE",
    "075900202003.1ENTRY FOR EMPLOYER",
    "086200031010.1PHONE NUMBER",
    "09660.700201.1GEOGRAPHICAL AREA",
    "106300200201.1YEAR IN SCHOOL",
    "11630.210604.1BIRTH DATE",
    "12630.210604.1DATE",
    "13630.210604.1DATE",
    "13720.700101.1MEMBERSHIP CODE",
    "14630.210604.1DATE",
    "156300101201.1USER-DEFINED FIELD",
};

const char* descriptor_of(int f) { return descriptors[static_cast<std::size_t>(f - 1)]; }

// Where help_resume points for the fields with code lists (1 + f / 10 of the help viewer's
// hand-over, held as hundredths).
constexpr ExactDecimal resume_address_configuration{1, 10};
constexpr ExactDecimal resume_occupation{1, 20};
constexpr ExactDecimal resume_area{1, 30};
constexpr ExactDecimal resume_membership_code{1, 70};

// The help viewer's list codes (help_list_start) of the page-1 lists.
constexpr int occupation_list = 1;
constexpr int area_list = 8;
constexpr int group_list = 15;
constexpr int talent_list = 22;
constexpr int interest_list = 29;
constexpr int membership_list = 54;

const std::string status_codes = "Active / Inactive / Potential / aSsociate / Child / Mailing / Hold / Other";
const std::string household_codes = "Head / Spouse / Parent / Child / Other";

std::string& page1_of(EntryRun& run) { return run.work.page1; }
std::string& page2_of(EntryRun& run) { return run.work.page2; }

bool is_mailing_entry(const EntryRun& run) { return shared::get(run.work.page1, p1::status) == "M"; }

// The fields that are asked only sometimes.
bool is_asked(const EntryRun& run, int f) {
    if (f == field::publish) return !shared::is_blank(shared::get(run.work.page1, p1::home_phone));
    if (f == field::membership_code) return shared::get(run.work.page1, p1::membership_date) != "??????";
    return true;
}

// A field stored as typed (blank-padded by the record).
Move plain_field(EntryRun& run, int f, std::string& record, shared::Field stored) {
    const FieldResult r = ask(run, descriptor_of(f), "", f >= field::envelope);
    if (auto m = move_of(r)) return *m;
    shared::set(record, stored, r.value);
    return Move::next;
}

// A field that keeps the previous person's value.
Move kept_field(EntryRun& run, int f, shared::Field stored, std::string_view kept_minimum) {
    std::string value;
    const Move m = ask_kept(run, descriptor_of(f), kept_minimum, trimmed(run.work.page1, stored), false, value);
    if (m == Move::next) shared::set(run.work.page1, stored, value);
    return m;
}

Move zip_field(EntryRun& run) {
    std::string value;
    const Move m = ask_kept_zip(run, descriptor_of(field::zip), shared::get(run.work.page1, p1::zip), false, value);
    if (m == Move::next) shared::set(run.work.page1, p1::zip, value);
    return m;
}

// A one-letter code whose list shows on row 25 when "?" is typed.
Move letter_with_list(EntryRun& run, int f, shared::Field stored, const std::string& list, int list_col) {
    const FieldResult r = ask(run, descriptor_of(f));
    if (auto m = move_of(r)) return *m;
    if (r.help) {
        clear_row(run, 25);
        auto& screen = run.s.screen();
        if (run.s.block.is_mono()) {
            screen.write_cells(25, list_col, list, hint_colour(run, shared::role::normal));
        } else {
            screen.locate(25, list_col);
            screen.set_colour(hint_colour(run, shared::role::normal));
            shared::print_highlighted(run.s, list, shared::scheme::menu);
        }
        return Move::again;
    }
    shared::set(run.work.page1, stored, r.value);
    return Move::next;
}

// A code of a code table; "?" starts the help viewer when the table has codes.
Move code_field(EntryRun& run, int f, shared::Field stored, char table, ExactDecimal resume) {
    const int count = code_count(run, table);
    const auto d = shared::FieldDescriptor::parse(descriptor_of(f));
    const FieldResult r = ask(run, d, trimmed(run.work.page1, stored), true, count);
    if (auto m = move_of(r)) return *m;
    if (r.help) request_help(run, d.label, resume, 0);
    const std::string code = r.value.empty() ? "" : shared::zero_padded(shared::number_value(r.value), 2);
    shared::set(run.work.page1, stored, code);
    show_value(run, descriptor_of(f), code);
    return Move::next;
}

// A date, stored with "?" for the digits not typed.
Move date_field(EntryRun& run, int f, shared::Field stored) {
    const FieldResult r = ask(run, descriptor_of(f), "", true);
    if (auto m = move_of(r)) return *m;
    shared::set(run.work.page1, stored, r.value + std::string(6 - r.value.size(), '?'));
    return Move::next;
}

// A Y/N code that becomes `empty_value` (reprinted) when left empty.
Move yes_no_field(EntryRun& run, int f, std::string& record, shared::Field stored, const char* empty_value) {
    const FieldResult r = ask(run, descriptor_of(f), "", true);
    if (auto m = move_of(r)) return *m;
    const std::string value = r.value.empty() ? empty_value : r.value;
    shared::set(record, stored, value);
    show_value(run, descriptor_of(f), value);
    return Move::next;
}

// Address configuration 1 to 28: one digit gets a "0" in front, "00" or nothing becomes "03";
// "?" clears the field and shows the list of configurations.
Move address_configuration_field(EntryRun& run) {
    const char* d = descriptor_of(field::address_configuration);
    const FieldResult r = ask(run, d);
    if (auto m = move_of(r)) return *m;
    if (r.help) {
        show_mask(run, d);
        shared::set(run.work.page2, p2::address_configuration, "");
        request_help(run, "ADDRESS CONFIGURATION", resume_address_configuration, 0);
    }
    const auto n = shared::number_value(r.value);
    if (n > 28) {
        show_mask(run, d);
        return Move::again;
    }
    const std::string value = n == 0 ? "03" : shared::zero_padded(n, 2);
    shared::set(run.work.page2, p2::address_configuration, value);
    show_value(run, d, value);
    return Move::next;
}

Move envelope_field(EntryRun& run) {
    const FieldResult r = ask(run, descriptor_of(field::envelope), "", true);
    if (auto m = move_of(r)) return *m;
    const std::string envelope = shared::zero_padded(shared::number_value(r.value), 4);
    shared::set(run.work.page1, p1::envelope, envelope);
    show_value(run, descriptor_of(field::envelope), envelope);
    return Move::next;
}

// A phone left empty takes away what depends on it: the publish code stays "N".
Move home_phone_field(EntryRun& run) {
    const Move m = plain_field(run, field::home_phone, page1_of(run), p1::home_phone);
    if (m == Move::next && shared::is_blank(shared::get(run.work.page1, p1::home_phone))) {
        shared::set(run.work.page2, p2::publish, "N");
        show_mask(run, descriptor_of(field::publish));
    }
    return m;
}

// Without a membership date there is no membership code.
Move membership_date_field(EntryRun& run) {
    const Move m = date_field(run, field::membership_date, p1::membership_date);
    if (m == Move::next && !is_asked(run, field::membership_code)) {
        shared::set(run.work.page2, p2::membership, "0");
        show_mask(run, descriptor_of(field::membership_code));
    }
    return m;
}

// The membership code: one digit of table K, which counts as one code while it is empty.
Move membership_code_field(EntryRun& run) {
    const int count = std::max(1, code_count(run, 'K'));
    const FieldResult r = ask(run, descriptor_of(field::membership_code), "", true, count);
    if (auto m = move_of(r)) return *m;
    if (r.help) request_help(run, "MEMBERSHIP CODE", resume_membership_code, 0);
    shared::set(run.work.page2, p2::membership, r.value.empty() ? "0" : r.value);
    return Move::next;
}

// ---- the lists of groups, talents and interests ----

struct ListKind {
    char table;
    const char* label;
    int first_col;
    int resume_hundredths;  // help_resume of slot i: 1 + (hundredths + i) / 100
};
constexpr ListKind group_kind{'G', "GROUP CODE/DATE", 1, 40};
constexpr ListKind talent_kind{'C', "TALENT CODE", 46, 50};
constexpr ListKind interest_kind{'D', "INTEREST CODE", 66, 60};

const ListKind& list_kind(int f) {
    return f == field::groups ? group_kind : f == field::talents ? talent_kind : interest_kind;
}

int slot_row(int i) { return 19 + (i - 1) / 4; }
int slot_col(const ListKind& k, int i) { return k.first_col + (k.table == 'G' ? 10 : 4) * ((i - 1) % 4); }

std::string code_descriptor(const ListKind& k, int i) {
    return descriptor_at(slot_row(i), slot_col(k, i), std::string("0.700201.1") + k.label);
}
std::string month_descriptor(int i) {
    return descriptor_at(slot_row(i), slot_col(group_kind, i) + 3, "0.20020001GROUP CODE/DATE");
}
std::string year_descriptor(int i) {
    return descriptor_at(slot_row(i), slot_col(group_kind, i) + 6, "0000020002GROUP CODE/DATE");
}

shared::Field code_field_of(const ListKind& k, int i) {
    return k.table == 'G' ? p2::group_code(i) : k.table == 'C' ? p1::talent(i) : p2::interest(i);
}
std::string& record_of(EntryRun& run, const ListKind& k) { return k.table == 'C' ? run.work.page1 : run.work.page2; }

// Empties slot i and shows its masks again.
void clear_slot(EntryRun& run, const ListKind& k, int i) {
    shared::set(record_of(run, k), code_field_of(k, i), "00");
    show_mask(run, code_descriptor(k, i));
    if (k.table == 'G') {
        shared::set(run.work.page2, p2::group_since(i), "0000");
        show_mask(run, month_descriptor(i));
        show_mask(run, year_descriptor(i));
    }
}

// The slot a list is entered at when Backspace comes back into it: where it ended.
int slot_where_list_ended(const EntryRun& run, const ListKind& k) {
    const std::string& record = k.table == 'C' ? run.work.page1 : run.work.page2;
    for (int i = 1; i <= 12; ++i)
        if (shared::number_value(shared::get(record, code_field_of(k, i))) == 0) return i;
    return 12;
}

enum class SlotEnd { filled, empty, back, escape, page };

SlotEnd slot_end_of(Move m) {
    return m == Move::escape ? SlotEnd::escape : m == Move::back ? SlotEnd::back : SlotEnd::page;
}

// One slot: the code, and for a group the month and year since which the person belongs to it.
SlotEnd enter_slot(EntryRun& run, const ListKind& k, int i) {
    int part = 0;  // 0 code, 1 month, 2 year
    std::string code, month;
    for (;;) {
        if (part == 0) {
            const FieldResult r = ask(run, code_descriptor(k, i), "", true, code_count(run, k.table));
            if (auto m = move_of(r)) return slot_end_of(*m);
            if (r.help) request_help(run, k.label, {1, k.resume_hundredths + i}, i);
            if (r.value.empty()) return SlotEnd::empty;
            code = shared::zero_padded(shared::number_value(r.value), 2);
            show_value(run, code_descriptor(k, i), code);
            if (k.table != 'G') break;
            part = 1;
        } else if (part == 1) {
            const FieldResult r = ask(run, month_descriptor(i), "", true);
            if (r.back) {
                show_mask(run, code_descriptor(k, i));
                part = 0;
                continue;
            }
            if (auto m = move_of(r)) return slot_end_of(*m);
            month = shared::zero_padded(shared::number_value(r.value), 2);
            show_value(run, month_descriptor(i), month);
            part = 2;
        } else {
            // "00" is a year (2000) here, not an empty value.
            shared::FieldOptions year_options;
            year_options.allow_page = true;
            year_options.zero_allowed = true;
            const FieldResult r =
                shared::input_field(run.s, run.input, shared::FieldDescriptor::parse(year_descriptor(i)), "", year_options);
            if (r.back) {
                show_mask(run, month_descriptor(i));
                part = 1;
                continue;
            }
            if (auto m = move_of(r)) return slot_end_of(*m);
            shared::set(run.work.page2, p2::group_since(i), month + r.value);
            break;
        }
    }
    shared::set(record_of(run, k), code_field_of(k, i), code);
    return SlotEnd::filled;
}

// A list of twelve slots from slot `first`: Enter on an empty code ends it, Backspace in the
// first slot goes back to the field before the list.
Move enter_list(EntryRun& run, int f, int first) {
    const ListKind& k = list_kind(f);
    for (int i = first; i <= 12;) {
        switch (enter_slot(run, k, i)) {
            case SlotEnd::empty: return Move::next;
            case SlotEnd::filled: ++i; break;
            case SlotEnd::escape: return Move::escape;
            case SlotEnd::page: return Move::end_page;
            case SlotEnd::back:
                if (i == 1) return Move::back;
                --i;
                clear_slot(run, k, i);
                break;
        }
    }
    return Move::next;
}

// Asks field f of page 1 (a list from `slot`).
Move enter_field(EntryRun& run, int f, int slot) {
    auto& page1 = page1_of(run);
    auto& page2 = page2_of(run);
    switch (f) {
        case field::status: return letter_with_list(run, f, p1::status, status_codes, 5);
        case field::last_name: return kept_field(run, f, p1::last_name, "02.1");
        case field::first_name: return plain_field(run, f, page1, p1::first_name);
        case field::middle_initial: return plain_field(run, f, page1, p1::middle_initial);
        case field::title: return plain_field(run, f, page1, p1::title);
        case field::address_one: return kept_field(run, f, p1::address_one, "05.1");
        case field::address_two: return plain_field(run, f, page1, p1::address_two);
        case field::city: return kept_field(run, f, p1::city, "03.1");
        case field::state: return kept_field(run, f, p1::state, "02.1");
        case field::zip: return zip_field(run);
        case field::carrier_route: return plain_field(run, f, page2, p2::carrier_route);
        case field::address_configuration: return address_configuration_field(run);
        case field::sex: return plain_field(run, f, page2, p2::sex);
        case field::marital_status: return plain_field(run, f, page1, p1::marital_status);
        case field::household: return letter_with_list(run, f, p1::household, household_codes, 17);
        case field::envelope: return envelope_field(run);
        case field::home_phone: return home_phone_field(run);
        case field::publish: return yes_no_field(run, f, page2, p2::publish, "Y");
        case field::maiden_name: return plain_field(run, f, page2, p2::maiden_name);
        case field::nickname: return plain_field(run, f, page2, p2::nickname);
        case field::shut_in: return yes_no_field(run, f, page1, p1::shut_in, "N");
        case field::occupation: return code_field(run, f, p1::occupation, 'A', resume_occupation);
        case field::employer: return plain_field(run, f, page1, p1::employer);
        case field::work_phone: return plain_field(run, f, page2, p2::work_phone);
        case field::area: return code_field(run, f, p1::area, 'B', resume_area);
        case field::school_year: return plain_field(run, f, page1, p1::school_year);
        case field::birth_date: return date_field(run, f, p1::birth_date);
        case field::baptism_date: return date_field(run, f, p1::baptism_date);
        case field::membership_date: return membership_date_field(run);
        case field::membership_code: return membership_code_field(run);
        case field::user_date: return date_field(run, f, p1::user_date);
        case field::user_field: return plain_field(run, f, page2, p2::user_field);
        default: return enter_list(run, f, slot);
    }
}

// Going back into field f: its empty mask again (a list at the slot where it ended).
int go_back_into(EntryRun& run, int f) {
    if (f < field::groups) {
        show_mask(run, descriptor_of(f));
        return 1;
    }
    const ListKind& k = list_kind(f);
    const int slot = slot_where_list_ended(run, k);
    clear_slot(run, k, slot);
    return slot;
}

}  // namespace

void start_new_person(EntryRun& run) {
    auto& w = run.work;
    const std::string previous = w.page1.empty() ? std::string(shared::person_record_length, ' ') : w.page1;
    shared::PersonRecord fresh = shared::new_person_record();
    for (const shared::Field kept : {p1::last_name, p1::address_one, p1::city, p1::state, p1::zip})
        shared::set(fresh.page1, kept, shared::get(previous, kept));
    // The first person of a run is offered the installation's state.
    if (shared::is_blank(shared::get(fresh.page1, p1::state)))
        shared::set(fresh.page1, p1::state, run.s.settings.default_state);
    w.page1 = std::move(fresh.page1);
    w.page2 = std::move(fresh.page2);
    w.potential.clear();
    for (std::string& name : w.family_names) name.clear();
    w.page = 1;
}

void draw_page_one(EntryRun& run) {
    auto& s = run.s;
    const auto& c = s.block.colours;
    shared::clear_form(s, c(shared::scheme::entry, 6), c(shared::scheme::entry, shared::role::background), 1, 22);
    put_line(run, 1, '\xCD');
    put_line(run, 17, '\xC4');
    put_line(run, 22, '\xCD');
    const std::string u(30, '_');
    auto under = [&](std::size_t n) { return u.substr(0, n); };
    put_text(run, 2, 1, "   RECORD NUMBER: _____");
    put_text(run, 3, 1, "   status code: _");
    put_text(run, 4, 1, "   last name: " + under(30));
    put_text(run, 5, 1, "   first name: " + under(12));
    put_text(run, 5, 35, "MI: _");
    put_text(run, 6, 1, "   title: ____");
    put_text(run, 7, 1, "   address one: " + under(25));
    put_text(run, 8, 1, "   address two: " + under(25));
    put_text(run, 9, 1, "   city: " + under(15));
    put_text(run, 10, 1, "   state: __");
    put_text(run, 11, 1, "   zip code: _____-____");
    put_text(run, 12, 1, "   carrier route: ____");
    put_text(run, 13, 1, "   address configuration: __");
    put_text(run, 14, 1, "   sex: _");
    put_text(run, 15, 1, "   marital status: _");
    put_text(run, 16, 1, "   relation to head: _");
    put_text(run, 2, 50, "envelope number: ____");
    put_text(run, 3, 50, "home ph: (___) ___-____ pub: _");
    put_text(run, 4, 50, "maiden name: " + under(15));
    put_text(run, 5, 50, "nickname: " + under(10));
    put_text(run, 6, 50, "shut-in?: _");
    put_text(run, 7, 50, "occupation/profession: __");
    put_text(run, 8, 50, "employer: " + under(20));
    put_text(run, 9, 50, "work phone: (___) ___-____");
    put_text(run, 10, 50, "geographic area: __");
    put_text(run, 11, 50, "school grade: __");
    put_text(run, 12, 50, "birth:");
    put_text(run, 13, 50, "baptism:");
    put_text(run, 14, 50, "membership:   __/__/__ _");
    put_text(run, 15, 50, run.user_date_label + ":");
    put_text(run, 16, 50, run.user_field_label + ":");
    for (int row = 12; row <= 15; ++row) put_text(run, row, 64, "__/__/__");
    put_text(run, 16, 64, under(12));
    put_text(run, 18, 17, "groups");
    put_text(run, 18, 50, "talents");
    put_text(run, 18, 69, "interests");
    for (int row = 19; row <= 21; ++row) {
        put_text(run, row, 1, "__ __/__  __ __/__  __ __/__  __ __/__");
        put_text(run, row, 46, "__  __  __  __");
        put_text(run, row, 66, "__  __  __  __");
    }
    s.screen().write_cells(2, 19, shared::record_number_text(s.block.person_count + 1), highlight_colour(run));
    // Page 1 has no Ctrl-P hint: after a message row 25 stays blank.
    shared::show_hint_line(s, std::string(13, ' ') + "^ enter personal data or [ESC] to return to master menu ^");
    run.input.page_hint.clear();
}

PageEnd enter_page_one(EntryRun& run, PageOnePosition from) {
    run.work.page = 1;
    int f = from.field;
    int slot = from.slot;
    while (f <= field::interests) {
        if (f > field::carrier_route && is_mailing_entry(run)) return PageEnd::done;
        const Move m = enter_field(run, f, slot);
        slot = 1;
        switch (m) {
            case Move::next:
                do ++f;
                while (f <= field::interests && !is_asked(run, f));
                break;
            case Move::back:
                if (f == field::status) break;
                do --f;
                while (!is_asked(run, f));
                slot = go_back_into(run, f);
                break;
            case Move::again: break;
            case Move::end_page: return PageEnd::done;
            case Move::escape: return f == field::status ? PageEnd::leave : PageEnd::discard;
        }
    }
    return PageEnd::done;
}

PageOnePosition page_one_resume(const shared::CommonBlock& block) {
    // The slot comes back from the help viewer; a value out of range starts the list again.
    int slot = block.attendance_type_count;
    if (slot < 1 || slot > 12) slot = 1;
    switch (block.help_list_start) {
        case occupation_list: return {field::occupation, 1};
        case area_list: return {field::area, 1};
        case group_list: return {field::groups, slot};
        case talent_list: return {field::talents, slot};
        case interest_list: return {field::interests, slot};
        case membership_list: return {field::membership_code, 1};
        default: return {field::address_configuration, 1};
    }
}

}  // namespace member_entry
