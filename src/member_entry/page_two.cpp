// Page 2 of member entry: the family by name, the family dates, the include code, the pastoral
// dates, the emergency contact, the comment and the alternate mailing address.
#include "member_entry/pages.hpp"
#include "shared/person_record.hpp"
#include "shared/screen_routines.hpp"
#include "shared/text.hpp"

namespace member_entry {

namespace p1 = shared::page1;
namespace p2 = shared::page2;
using shared::FieldResult;

namespace {

constexpr int family_count = 13;
constexpr int spouse = 1;
constexpr int first_child = 4;
constexpr int pastoral_count = 4;

enum class Stage {
    family,
    dates,
    termination,
    include,
    pastoral,
    contact_name,
    contact_address,
    contact_relation,
    contact_phone,
    comment,
    from_month,
    from_day,
    thru_month,
    thru_day,
    alternate_address,
    alternate_city,
    alternate_state,
    alternate_zip,
    done,
};

constexpr const char* termination_descriptor = "06750000010001TERMINATION CODE";
constexpr const char* include_descriptor = "077400000101.1INCLUDE CODE";
constexpr const char* contact_name_descriptor = "172800102603.1CONTACT NAME";
constexpr const char* contact_address_descriptor = "182800102501.1EMERGENCY ADDRESS";
constexpr const char* contact_relation_descriptor = "176600201101.1CONTACT RELATION";
constexpr const char* contact_phone_descriptor = "186400031010.1PHONE NUMBER";
constexpr const char* comment_descriptor = "191300206401.1COMMENT ENTRY";
constexpr const char* from_month_descriptor = "20270.200201.1GROUP DATE";
constexpr const char* from_day_descriptor = "20300000020002GROUP DATE";
constexpr const char* thru_month_descriptor = "20380.200201.1TO/FROM DATE";
constexpr const char* thru_day_descriptor = "204100000201.1TO/FROM DATE";
constexpr const char* alternate_address_descriptor = "20540010250005ADDRESS ALT";
constexpr const char* alternate_city_descriptor = "21280010150003CITY";
constexpr const char* alternate_state_descriptor = "21520010020002STATE";
constexpr const char* alternate_zip_descriptor = "216700020909.6ZIP CODE";

// The kept alternate mailing values, in the order of MemberEntryWork::alternate_kept.
enum Kept { kept_address = 0, kept_city = 1, kept_state = 2, kept_zip = 3 };

int family_row(int i) { return i + 2 + (i >= first_child ? 1 : 0); }
std::size_t family_last_width(int i) { return i == spouse ? 30 : 15; }
std::string first_name_descriptor(int i) { return descriptor_at(family_row(i), 16, "00101201.1FAMILY NAME"); }
std::string initial_descriptor(int i) { return descriptor_at(family_row(i), 29, "00100101.1FAMILY NAME"); }
std::string last_name_descriptor(int i) {
    return descriptor_at(family_row(i), 31, i == spouse ? "00103001.1FAMILY NAME" : "00101501.1FAMILY NAME");
}
std::string blank_family_entry(int i) { return std::string(13 + family_last_width(i), ' '); }

// Family dates 1 to 3: marriage, spouse termination, member termination.
std::string family_date_descriptor(int i) { return descriptor_at(i + 4, 67, "0.210604.1DATE"); }
shared::Field family_date(int i) {
    return i == 1 ? p1::marriage_date : i == 2 ? p1::spouse_termination_date : p1::member_termination_date;
}

std::string pastoral_code_descriptor(int i) { return descriptor_at(i + 10, 64, "0.700201.1PASTORAL DATE"); }
std::string pastoral_date_descriptor(int i) { return descriptor_at(i + 10, 67, "0.21060004PASTORAL DATE"); }

std::string page_two_hint(const EntryRun& run) {
    const bool potential = shared::get(run.work.page1, p1::status) == "P";
    return std::string(29, ' ') + "CTRL-P " + (potential ? "for next page " : "to save record");
}

void draw_page_two(EntryRun& run) {
    auto& s = run.s;
    const auto& c = s.block.colours;
    shared::clear_form(s, c(shared::scheme::entry, shared::role::normal), c(shared::scheme::entry, shared::role::background),
                       1, 23);
    draw_name_row(run);
    put_line(run, 2, '\xCD');
    put_line(run, 17, '\xC4');
    put_line(run, 23, '\xCD');
    const std::string u(64, '_');
    auto under = [&](std::size_t n) { return u.substr(0, n); };
    put_text(run, 3, 4, "spouse:     " + under(12) + " _ " + under(30));
    put_text(run, 4, 4, "father:     " + under(12) + " _ " + under(15));
    put_text(run, 5, 4, "mother:     " + under(12) + " _ " + under(15));
    for (int child = 1; child <= 10; ++child) {
        const std::string label = child < 10 ? "child # " + std::to_string(child) + ":  " : "child #10:  ";
        put_text(run, 6 + child, 4, label + under(12) + " _ " + under(15));
    }
    put_text(run, 5, 53, "marriage:     __/__/__");
    put_text(run, 6, 53, "spouse term.: __/__/__");
    put_text(run, 7, 53, "member term.: __/__/__ _");
    put_text(run, 8, 53, "include on directory: _");
    put_text(run, 10, 56, "PASTORAL DATES");
    put_text(run, 11, 53, "code/year: __ __/__/__");
    for (int row = 12; row <= 14; ++row) put_text(run, row, 64, "__ __/__/__");
    put_text(run, 18, 4, "EMERGENCY CONTACT: name: " + under(26) + "  relation: " + under(11));
    put_text(run, 19, 20, "address: " + under(25) + "   phone: (___) ___-____");
    put_text(run, 20, 4, "COMMENTS: " + under(64));
    put_text(run, 21, 4, "ALTERNATE MAILING: from __/__ thru __/__  address: " + under(25));
    put_text(run, 22, 23, "city: " + under(15) + "  state: __   zip code: _____-____");
    show_page_hint(run, page_two_hint(run));
}

// The values page 2 asks for, as a new person has them.
void clear_page_two_values(EntryRun& run) {
    auto& w = run.work;
    for (int i = 1; i <= family_count; ++i) w.family_names[static_cast<std::size_t>(i - 1)] = blank_family_entry(i);
    shared::set(w.page1, p1::marriage_date, "??????");
    shared::set(w.page1, p1::spouse_termination_date, "??????");
    shared::set(w.page1, p1::member_termination_date, "??????");
    shared::set(w.page2, p2::termination, "0");
    shared::set(w.page2, p2::include, "1");
    shared::set(w.page2, p2::pastoral, std::string(32, '0'));
    for (shared::Field f : {p1::emergency_name, p1::emergency_address, p1::emergency_relation, p1::alternate_address,
                            p1::alternate_city, p1::alternate_from})
        shared::set(w.page1, f, "");
    for (shared::Field f : {p2::emergency_phone, p2::comment, p2::alternate_state, p2::alternate_zip, p2::alternate_thru})
        shared::set(w.page2, f, "");
}

void clear_family_entry(EntryRun& run, int i) {
    run.work.family_names[static_cast<std::size_t>(i - 1)] = blank_family_entry(i);
    show_mask(run, first_name_descriptor(i));
    show_mask(run, initial_descriptor(i));
    show_mask(run, last_name_descriptor(i));
}

void clear_family_date(EntryRun& run, int i) {
    shared::set(run.work.page1, family_date(i), "??????");
    show_mask(run, family_date_descriptor(i));
}

void clear_termination(EntryRun& run) {
    shared::set(run.work.page2, p2::termination, "0");
    show_mask(run, termination_descriptor);
}

void clear_pastoral_entry(EntryRun& run, int i) {
    shared::set(run.work.page2, p2::pastoral_code(i), "00");
    shared::set(run.work.page2, p2::pastoral_date(i), "000000");
    show_mask(run, pastoral_code_descriptor(i));
    show_mask(run, pastoral_date_descriptor(i));
}

void clear_contact(EntryRun& run) {
    shared::set(run.work.page1, p1::emergency_address, "");
    shared::set(run.work.page1, p1::emergency_relation, "");
    shared::set(run.work.page2, p2::emergency_phone, "");
}

std::string two_digits(const std::string& typed) { return shared::zero_padded(shared::number_value(typed), 2); }

// Enters page 2 from `stage` (entry `entry` of it) until it ends; `Stage::family` at entry 1
// is the top of the page.
PageEnd enter_from(EntryRun& run, Stage stage, int entry) {
    auto& w = run.work;
    int i = entry;
    int part = 0;  // within a family entry: 0 first name, 1 initial, 2 last name; pastoral: 0 code, 1 date
    std::string first, initial, month, code;
    for (;;) {
        FieldResult r;
        std::optional<Move> move;
        // Esc on the first field gives up the person; on any other it asks the page again
        // (PageEnd::back here: the caller draws the page afresh).
        auto escape = [&] {
            return stage == Stage::family && i == spouse && part == 0 ? PageEnd::discard : PageEnd::back;
        };
        // A field stored as typed, between two others; false when it ended with Esc or Ctrl-P.
        auto plain = [&](const char* descriptor, std::string& record, shared::Field stored, Stage previous,
                         const char* previous_descriptor, Stage next) {
            r = ask(run, descriptor, "", true);
            if (r.back) {
                show_mask(run, previous_descriptor);
                stage = previous;
                return true;
            }
            if ((move = move_of(r))) return false;
            shared::set(record, stored, r.value);
            stage = next;
            return true;
        };
        switch (stage) {
            case Stage::family: {
                const std::size_t width = family_last_width(i);
                if (part == 0) {
                    r = ask(run, first_name_descriptor(i), "", true);
                    if (r.escape) return escape();
                    if (r.page) return PageEnd::done;
                    if (r.back) {
                        if (i > spouse) clear_family_entry(run, --i);
                        continue;
                    }
                    if (r.value.empty()) {
                        if (i >= first_child) {
                            stage = Stage::dates, i = 1;
                            clear_termination(run);
                        } else {
                            ++i;
                        }
                        continue;
                    }
                    first = r.value, part = 1;
                } else if (part == 1) {
                    r = ask(run, initial_descriptor(i), "", true);
                    if (r.escape) return escape();
                    if (r.page) return PageEnd::done;
                    if (r.back) {
                        show_mask(run, first_name_descriptor(i));
                        part = 0;
                        continue;
                    }
                    initial = r.value, part = 2;
                } else {
                    r = ask(run, last_name_descriptor(i), "", true);
                    if (r.escape) return escape();
                    if (r.page) return PageEnd::done;
                    if (r.back) {
                        show_mask(run, initial_descriptor(i));
                        part = 1;
                        continue;
                    }
                    std::string last = r.value;
                    if (last.empty()) {
                        last = shared::get(w.page1, p1::last_name).substr(0, 15);
                        show_value(run, last_name_descriptor(i), last);
                    }
                    w.family_names[static_cast<std::size_t>(i - 1)] = shared::left_justified(first, 12) +
                                                                      shared::left_justified(initial, 1) +
                                                                      shared::left_justified(last, width);
                    part = 0;
                    if (i == family_count) {
                        stage = Stage::dates, i = 1;
                        clear_termination(run);
                    } else {
                        ++i;
                    }
                }
                continue;
            }
            case Stage::dates:
                r = ask(run, family_date_descriptor(i), "", true);
                if (r.back) {
                    if (i > 1) clear_family_date(run, --i);
                    continue;
                }
                if ((move = move_of(r))) break;
                shared::set(w.page1, family_date(i), r.value + std::string(6 - r.value.size(), '?'));
                if (i < 3) {
                    ++i;
                } else if (shared::get(w.page1, p1::member_termination_date) != "??????") {
                    stage = Stage::termination;
                } else {
                    clear_termination(run);
                    stage = Stage::include;
                }
                continue;
            case Stage::termination:
                r = ask(run, termination_descriptor, "", false);
                if (r.back) {
                    clear_family_date(run, 3);
                    stage = Stage::dates, i = 3;
                    continue;
                }
                if ((move = move_of(r))) break;
                shared::set(w.page2, p2::termination, r.value);
                stage = Stage::include;
                continue;
            case Stage::include:
                r = ask(run, include_descriptor, "", true);
                if (r.back) {
                    for (int d = 1; d <= 3; ++d) clear_family_date(run, d);
                    clear_termination(run);
                    stage = Stage::dates, i = 1;
                    continue;
                }
                if ((move = move_of(r))) break;
                if (shared::number_value(r.value) > 3) {
                    show_mask(run, include_descriptor);
                    continue;
                }
                shared::set(w.page2, p2::include, r.value.empty() ? "1" : r.value);
                show_value(run, include_descriptor, shared::get(w.page2, p2::include));
                stage = Stage::pastoral, i = 1, part = 0;
                continue;
            case Stage::pastoral:
                if (part == 0) {
                    r = ask(run, pastoral_code_descriptor(i), "", true, code_count(run, 'E'));
                    if (r.back) {
                        if (i > 1) {
                            clear_pastoral_entry(run, --i);
                        } else {
                            show_mask(run, include_descriptor);
                            stage = Stage::include;
                        }
                        continue;
                    }
                    if ((move = move_of(r))) break;
                    if (r.help) request_help(run, "PASTORAL DATE", {2, 0}, i);
                    if (r.value.empty()) {
                        stage = Stage::contact_name;
                        continue;
                    }
                    code = two_digits(r.value);
                    show_value(run, pastoral_code_descriptor(i), code);
                    part = 1;
                } else {
                    r = ask(run, pastoral_date_descriptor(i), "", true);
                    if (r.back) {
                        show_mask(run, pastoral_code_descriptor(i));
                        part = 0;
                        continue;
                    }
                    if ((move = move_of(r))) break;
                    shared::set(w.page2, p2::pastoral_code(i), code);
                    shared::set(w.page2, p2::pastoral_date(i), r.value + std::string(6 - r.value.size(), '?'));
                    part = 0;
                    if (i == pastoral_count) stage = Stage::contact_name;
                    else ++i;
                }
                continue;
            case Stage::contact_name:
                r = ask(run, contact_name_descriptor, "", true);
                if (r.back) {
                    for (int p = 1; p <= pastoral_count; ++p) clear_pastoral_entry(run, p);
                    stage = Stage::pastoral, i = 1, part = 0;
                    continue;
                }
                if ((move = move_of(r))) break;
                shared::set(w.page1, p1::emergency_name, r.value);
                if (r.value.empty()) {
                    clear_contact(run);
                    stage = Stage::comment;
                } else {
                    stage = Stage::contact_address;
                }
                continue;
            case Stage::contact_address:
                if (plain(contact_address_descriptor, w.page1, p1::emergency_address, Stage::contact_name,
                          contact_name_descriptor, Stage::contact_relation))
                    continue;
                break;
            case Stage::contact_relation:
                if (plain(contact_relation_descriptor, w.page1, p1::emergency_relation, Stage::contact_address,
                          contact_address_descriptor, Stage::contact_phone))
                    continue;
                break;
            case Stage::contact_phone:
                if (plain(contact_phone_descriptor, w.page2, p2::emergency_phone, Stage::contact_relation,
                          contact_relation_descriptor, Stage::comment))
                    continue;
                break;
            case Stage::comment:
                r = ask(run, comment_descriptor, "", true);
                if (r.back) {
                    const bool contact = !shared::is_blank(shared::get(w.page1, p1::emergency_name));
                    show_mask(run, contact ? contact_phone_descriptor : contact_name_descriptor);
                    stage = contact ? Stage::contact_phone : Stage::contact_name;
                    continue;
                }
                if ((move = move_of(r))) break;
                shared::set(w.page2, p2::comment, r.value);
                stage = Stage::from_month;
                continue;
            case Stage::from_month:
                r = ask(run, from_month_descriptor, "", true);
                if (r.back) {
                    show_mask(run, comment_descriptor);
                    stage = Stage::comment;
                    continue;
                }
                if ((move = move_of(r))) break;
                if (r.value.empty()) {
                    shared::set(w.page1, p1::alternate_from, "");
                    return PageEnd::done;
                }
                month = two_digits(r.value);
                show_value(run, from_month_descriptor, month);
                stage = Stage::from_day;
                continue;
            case Stage::from_day:
                r = ask(run, from_day_descriptor, "", true);
                if (r.back) {
                    show_mask(run, from_month_descriptor);
                    stage = Stage::from_month;
                    continue;
                }
                if ((move = move_of(r))) break;
                shared::set(w.page1, p1::alternate_from, month + two_digits(r.value));
                stage = Stage::thru_month;
                continue;
            case Stage::thru_month:
                r = ask(run, thru_month_descriptor, "", true);
                if (r.back) {
                    show_mask(run, from_day_descriptor);
                    stage = Stage::from_day;
                    continue;
                }
                if ((move = move_of(r))) break;
                if (r.value.empty()) {
                    shared::set(w.page2, p2::alternate_thru, "");
                    return PageEnd::done;
                }
                month = two_digits(r.value);
                show_value(run, thru_month_descriptor, month);
                stage = Stage::thru_day;
                continue;
            case Stage::thru_day:
                r = ask(run, thru_day_descriptor, "", true);
                if (r.back) {
                    show_mask(run, thru_month_descriptor);
                    stage = Stage::thru_month;
                    continue;
                }
                if ((move = move_of(r))) break;
                shared::set(w.page2, p2::alternate_thru, month + two_digits(r.value));
                show_value(run, thru_day_descriptor, two_digits(r.value));
                stage = Stage::alternate_address;
                continue;
            case Stage::alternate_address:
            case Stage::alternate_city:
            case Stage::alternate_state:
            case Stage::alternate_zip: {
                struct AlternateField {
                    const char* descriptor;
                    const char* kept_minimum;
                    Kept kept;
                    bool on_page1;
                    shared::Field stored;
                };
                static constexpr AlternateField fields[] = {
                    {alternate_address_descriptor, "05.1", kept_address, true, p1::alternate_address},
                    {alternate_city_descriptor, "03.1", kept_city, true, p1::alternate_city},
                    {alternate_state_descriptor, "02.1", kept_state, false, p2::alternate_state},
                    {alternate_zip_descriptor, "05.1", kept_zip, false, p2::alternate_zip},
                };
                const int k = static_cast<int>(stage) - static_cast<int>(Stage::alternate_address);
                const AlternateField& a = fields[k];
                std::string& kept = w.alternate_kept[static_cast<std::size_t>(a.kept)];
                std::string value;
                const Move m = stage == Stage::alternate_zip
                                   ? ask_kept_zip(run, a.descriptor, kept, true, value)
                                   : ask_kept(run, a.descriptor, a.kept_minimum, kept, true, value);
                if (m == Move::again) continue;
                if (m == Move::back) {
                    if (k == 0) {
                        show_mask(run, thru_day_descriptor);
                        stage = Stage::thru_day;
                    } else {
                        show_mask(run, fields[k - 1].descriptor);
                        stage = static_cast<Stage>(static_cast<int>(stage) - 1);
                    }
                    continue;
                }
                if (m != Move::next) {
                    move = m;
                    break;
                }
                shared::set(a.on_page1 ? w.page1 : w.page2, a.stored, value);
                kept = value;
                stage = static_cast<Stage>(static_cast<int>(stage) + 1);
                continue;
            }
            case Stage::done: return PageEnd::done;
        }
        // A field ended with Esc or Ctrl-P.
        if (*move == Move::escape) return escape();
        return PageEnd::done;
    }
}

}  // namespace

PageEnd enter_page_two(EntryRun& run, int pastoral_entry) {
    run.work.page = 2;
    if (pastoral_entry > 0) {
        run.input.page_hint = page_two_hint(run);
        const PageEnd end = enter_from(run, Stage::pastoral, pastoral_entry);
        if (end != PageEnd::back) return end;
    }
    for (;;) {
        clear_page_two_values(run);
        draw_page_two(run);
        const PageEnd end = enter_from(run, Stage::family, spouse);
        if (end != PageEnd::back) return end;
    }
}

int page_two_resume(const shared::CommonBlock& block) {
    const int entry = block.attendance_type_count;
    return entry >= 1 && entry <= pastoral_count ? entry : 1;
}

}  // namespace member_entry
