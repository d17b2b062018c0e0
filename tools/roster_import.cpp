#include "roster_import.hpp"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <tuple>

#include "data/church_file.hpp"
#include "data/church_profile.hpp"
#include "data/own_files.hpp"
#include "data/person_files.hpp"
#include "data/start_checks.hpp"
#include "data/system_file.hpp"
#include "lists/person_columns.hpp"
#include "lists/list_texts.hpp"
#include "lists/selection.hpp"
#include "platform/cp437.hpp"
#include "platform/folder_lock.hpp"
#include "platform/run_error.hpp"
#include "platform/settings.hpp"
#include "records/format_limits.hpp"
#include "records/journal.hpp"
#include "records/staged_set.hpp"
#include "records/text.hpp"
#include "roster_file.hpp"
#include "screen/field_rules.hpp"

namespace tools {

namespace {

namespace fs = std::filesystem;
using namespace shared;

constexpr const char* action_name = "Moving in a roster";
// A person born this many years after the head of his household is taken for the head's child.
constexpr int generation_years = 15;
constexpr int adult_age = 18;

// ---- The church ---------------------------------------------------------------------------------

// What the folder gives the import: its counters, code tables, settings and the persons on file
// that a row may stand for again.
struct Church {
    CommonBlock block;
    CellContext context;
    std::string default_state;
    std::string user_date_label;
    std::string user_field_label;
    std::map<std::string, long> persons;   // name and birth date -> person on file
    std::map<long, long> envelopes;        // envelope number -> person on file
};

// A person as a row is matched to one on file: the names without regard to case, and the birth date.
std::string identity_of(const PersonRecord& p) {
    return upper_case(get(p.page1, page1::last_name)) + "|" + upper_case(get(p.page1, page1::first_name)) + "|" +
           upper_case(get(p.page1, page1::middle_initial)) + "|" + get(p.page1, page1::birth_date);
}

// Why the folder cannot take a roster; nothing when it can.
std::optional<std::string> folder_refusal(const fs::path& folder) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        return "there is no folder " + folder.string() + "; make one with  kirv-setup " + folder.string() + " \"CHURCH NAME\"";
    if (!file_has_content(folder, church_file_name))
        return "the folder " + folder.string() + " holds no church; make one with  kirv-setup " + folder.string() +
               " \"CHURCH NAME\"  first";
    if (const auto in_the_way = church_file_in_the_way(folder, "", "import again"))
        return in_the_way->substr(in_the_way->find(": ") + 2);
    if (journal_holds_actions(folder) || fs::exists(folder / swap_list_name, ec))
        return "a save was cut short when kirv last ran in " + folder.string() +
               "; start kirv there once (it finishes or undoes that save), then import again";
    if (file_has_content(folder, system_file_name)) {
        const SystemFile sys = open_system_file(folder);
        const std::string version = trim_field(blanks_for_zeros(sys.read_record(sysrec::data_version)));
        if (has_installation_tag(sys) && version != "5.0")
            return "the church's files are of an older version (" + version +
                   "); start kirv once to convert them, then import again";
    }
    // The checks of every start of kirv, once there are counters or persons to check.
    if (!file_has_content(folder, system_file_name) && !file_has_content(folder, master_index_name)) return std::nullopt;
    for (auto fault : {counter_fault(folder, ""), master_index_fault(folder, ""), person_file_fault(folder, "", "")})
        if (fault) return fault->substr(fault->find(": ") + 2);
    return std::nullopt;
}

// Read without making a file: a dry run, or a refused import, leaves the folder as it was.
Church read_church(const fs::path& folder) {
    Church c;
    const platform::Settings settings = platform::Settings::load(folder / platform::settings_file_name);
    if (file_has_content(folder, system_file_name)) {
        const SystemFile sys = open_system_file(folder);
        read_counters(sys, c.block);
        if (has_installation_tag(sys)) {
            c.user_date_label = sys.read_label(sysrec::user_date_label);
            c.user_field_label = sys.read_label(sysrec::user_field_label);
        }
    }
    // A folder whose first profile is still to come counts as the profile will start it.
    for (long* counter : {&c.block.counter_5, &c.block.counter_6, &c.block.counter_7, &c.block.counter_8})
        if (*counter <= 0) *counter = 1;
    c.context = read_cell_context(folder, settings.default_area_code);
    c.default_state = state_for_empty_state(settings.default_state, folder);
    if (c.block.person_count > 0 && file_has_content(folder, master_index_name) && file_has_content(folder, person_file_name)) {
        const RecordFile mas = open_record_file_for_reading(folder, master_index_name, master_entry_length);
        const RecordFile masfl = open_record_file_for_reading(folder, person_file_name, person_record_length);
        for_each_person(mas, masfl, c.block.person_count,
                        [&](const PersonPlace& place, const PersonRecord& p) { c.persons.emplace(identity_of(p), place.person); });
    }
    if (c.block.envelope_count > 0 && file_has_content(folder, envelope_index_name)) {
        const RecordFile env = open_record_file_for_reading(folder, envelope_index_name, envelope_entry_length);
        for (const EnvelopeEntry& e : read_envelope_index(env, c.block.envelope_count))
            if (e.number > 0 && e.number <= highest_envelope) c.envelopes.emplace(e.number, e.person);
    }
    return c;
}

// ---- The columns ----------------------------------------------------------------------------

struct ColumnMap {
    std::vector<const PersonColumn*> of_cell;  // by cell index; nullptr for a column left aside
    std::vector<std::string> unknown;          // headings of the columns left aside
    bool links = false;                        // links by person number are there
    std::string refusal;                       // why the file cannot be read as a roster
};

ColumnMap map_columns(const std::vector<std::string>& headings, const Church& church) {
    ColumnMap map;
    std::map<const PersonColumn*, std::string> seen;
    for (const std::string& heading : headings) {
        const PersonColumn* c = column_of_heading(heading, church.user_date_label, church.user_field_label);
        map.of_cell.push_back(c);
        if (!c) {
            if (heading.find_first_not_of(' ') != std::string::npos) map.unknown.push_back(heading);
            continue;
        }
        if (const auto twice = seen.find(c); twice != seen.end()) {
            map.refusal = "the columns \"" + twice->second + "\" and \"" + heading + "\" both give the " + c->name +
                          "; keep one of them";
            return map;
        }
        seen.emplace(c, heading);
        map.links = map.links || c->kind == CellKind::link;
    }
    std::string missing;
    for (const PersonColumn& c : person_columns())
        if (c.required && c.kind != CellKind::state && !seen.count(&c)) missing += (missing.empty() ? "" : ", ") + c.name;
    if (!missing.empty()) map.refusal = "the file has no column of " + missing + " (kirv-import --columns lists the headings)";
    return map;
}

// ---- Rows -------------------------------------------------------------------------------------

struct Row {
    long line = 0;
    NewPerson person;
    std::string household;                 // the key of his household
    std::string number;                    // the file's person number, empty when none
    std::array<std::string, page2::link_count> links;  // the relatives' person numbers in the file
    std::vector<bool> given;               // by column of person_columns(): the cell held something
    std::vector<std::string> refusals;
    long on_file = 0;      // the person on file this row stands for again
    long entered_as = 0;   // the person number he is entered under
};

std::size_t index_of(const PersonColumn& c) { return static_cast<std::size_t>(&c - person_columns().data()); }

// The column of a field of the person record.
std::size_t column_of(Field field, CellRecord record) {
    static const std::map<std::tuple<CellRecord, std::size_t, std::size_t>, std::size_t> columns = [] {
        std::map<std::tuple<CellRecord, std::size_t, std::size_t>, std::size_t> m;
        for (const PersonColumn& c : person_columns()) m.emplace(std::tuple{c.record, c.field.offset, c.field.width}, index_of(c));
        return m;
    }();
    return columns.at({record, field.offset, field.width});
}

bool given(const Row& row, const PersonColumn& c) { return row.given[index_of(c)]; }
bool given(const Row& row, Field field, CellRecord record) { return row.given[column_of(field, record)]; }

std::string name_shown(const PersonRecord& p) {
    std::string name = trim_field(get(p.page1, page1::last_name)) + ", " + trim_field(get(p.page1, page1::first_name));
    const std::string initial = get(p.page1, page1::middle_initial);
    if (initial != " ") name += " " + initial;
    return platform::cp437_to_utf8(name);
}

Row read_row(const RosterRow& in, const std::vector<std::string>& headings, const ColumnMap& map, const Church& church) {
    Row row;
    row.line = in.line;
    row.person.record = new_person_record();
    row.given.assign(person_columns().size(), false);
    if (in.cells.size() > headings.size()) {
        for (std::size_t i = headings.size(); i < in.cells.size(); ++i)
            if (in.cells[i].find_first_not_of(' ') != std::string::npos) {
                row.refusals.push_back("the row has " + std::to_string(in.cells.size()) + " cells, the heading row " +
                                       std::to_string(headings.size()));
                break;
            }
    }
    for (std::size_t i = 0; i < map.of_cell.size() && i < in.cells.size(); ++i) {
        const PersonColumn* c = map.of_cell[i];
        if (!c) continue;
        const StoredCell cell = stored_value(*c, in.cells[i], church.context);
        if (!cell.refusal.empty()) {
            row.refusals.push_back("\"" + headings[i] + "\": " + cell.refusal);
            continue;
        }
        if (cell.empty) continue;
        row.given[index_of(*c)] = true;
        switch (c->kind) {
            case CellKind::person_number: row.number = cell.value; break;
            case CellKind::household: row.household = "H" + cell.value; break;
            case CellKind::link: row.links[static_cast<std::size_t>(c->link - 1)] = cell.value; break;
            default: store_in_person(*c, row.person.record, row.person.potential_record, cell.value);
        }
    }
    return row;
}

// Rows without a household of the file's own live together with the rows of the same last name
// at the same first address line.
std::string name_and_address_key(const Row& row) {
    return "A" + upper_case(get(row.person.record.page1, page1::last_name)) + "|" +
           upper_case(get(row.person.record.page1, page1::address_one));
}

// Within a household of the file's own, the fields member entry keeps for the next member of
// a family (last name, address, city, state, ZIP code) are taken from the row before when a row
// leaves them empty.
void keep_family_fields(std::vector<Row>& rows) {
    static constexpr std::array<Field, 5> kept = {page1::last_name, page1::address_one, page1::city, page1::state,
                                                  page1::zip};
    std::map<std::string, const Row*> previous;
    for (Row& row : rows) {
        if (row.household.empty()) continue;
        if (const auto it = previous.find(row.household); it != previous.end()) {
            for (const Field f : kept) {
                if (given(row, f, CellRecord::page1) || !given(*it->second, f, CellRecord::page1)) continue;
                set(row.person.record.page1, f, get(it->second->person.record.page1, f));
                row.given[column_of(f, CellRecord::page1)] = true;
            }
        }
        previous[row.household] = &row;
    }
}

// The values the member form gives what is left empty, and the rules between fields that the
// form's order of questions holds; each broken rule refuses the row.
void complete_and_check(Row& row, const Church& church) {
    std::string& one = row.person.record.page1;
    std::string& two = row.person.record.page2;
    const auto refuse = [&](std::string why) { row.refusals.push_back(std::move(why)); };
    const auto has = [&](Field f, CellRecord r) { return given(row, f, r); };
    constexpr auto on1 = CellRecord::page1;
    constexpr auto on2 = CellRecord::page2;

    if (!has(page1::state, on1)) {
        if (church.default_state.empty()) refuse("\"State\": none given, and kirv.ini gives no [defaults] state");
        else set(one, page1::state, church.default_state);
    }
    for (const PersonColumn& c : person_columns())
        if (c.required && c.kind != CellKind::state && !given(row, c))
            refuse("\"" + c.name + "\": none given; the member form needs one");

    if (get(one, page1::status) == "M") {
        // A mailing entry gets what member entry gives one, unless the row says otherwise.
        PersonRecord mailing = row.person.record;
        give_mailing_defaults(mailing);
        for (const auto& [f, r] : {std::pair{page2::address_configuration, on2}, {page2::sex, on2},
                                   {page1::marital_status, on1}, {page1::household, on1}, {page2::include, on2}})
            if (!has(f, r)) set(r == on1 ? one : two, f, get(r == on1 ? mailing.page1 : mailing.page2, f));
    }
    if (!has(page2::address_configuration, on2) && get(one, page1::status) != "M")
        set(two, page2::address_configuration, *address_configuration_value(""));
    if (!has(page2::publish, on2)) set(two, page2::publish, is_blank(get(one, page1::home_phone)) ? "N" : "Y");

    if (get(one, page1::member_termination_date) != "??????" && !has(page2::termination, on2))
        refuse("\"Termination code\": none given; the member form needs one with a member termination date");
    for (int i = 1; i <= page2::pastoral_count; ++i)
        if (has(page2::pastoral_code(i), on2) != has(page2::pastoral_date(i), on2))
            refuse("pastoral code " + std::to_string(i) + " and pastoral date " + std::to_string(i) +
                   " go together; one of them is missing");
    for (int i = 1; i <= page2::group_count; ++i)
        if (has(page2::group_since(i), on2) && !has(page2::group_code(i), on2))
            refuse("\"Group " + std::to_string(i) + " since\": given without its group");
    const bool contact_details = has(page1::emergency_address, on1) || has(page1::emergency_relation, on1) ||
                                 has(page2::emergency_phone, on2);
    if (contact_details && !has(page1::emergency_name, on1))
        refuse("the emergency contact's address, relation or phone is given without his name");
    const bool alternate = has(page2::alternate_thru, on2) || has(page1::alternate_address, on1) ||
                           has(page1::alternate_city, on1) || has(page2::alternate_state, on2) ||
                           has(page2::alternate_zip, on2);
    const bool alternate_whole = has(page1::alternate_from, on1) && has(page2::alternate_thru, on2) &&
                                 has(page1::alternate_address, on1) && has(page1::alternate_city, on1) &&
                                 has(page2::alternate_state, on2) && has(page2::alternate_zip, on2);
    if (alternate && !alternate_whole)
        refuse("the alternate mailing address needs all of Alternate from, Alternate thru, Alternate address, "
               "Alternate city, Alternate state and Alternate ZIP");

    // The present church is asked of potential members only.
    if (get(one, page1::status) != "P") row.person.potential_record.clear();
}

// A person found on file already (the same names and birth date) is not entered again; an
// envelope number another person holds, and a person number the file gives twice, refuse the row.
void check_against_file_and_rows(std::vector<Row>& rows, const Church& church) {
    std::map<long, long> envelope_lines;
    std::map<std::string, long> number_lines;
    for (Row& row : rows) {
        if (!row.refusals.empty()) continue;
        if (const auto it = church.persons.find(identity_of(row.person.record)); it != church.persons.end()) {
            row.on_file = it->second;
            continue;
        }
        if (!row.number.empty() && !number_lines.emplace(row.number, row.line).second)
            row.refusals.push_back("\"Person number\": " + row.number + " is the person number of line " +
                                   std::to_string(number_lines[row.number]) + " already");
        const long envelope = static_cast<long>(number_value(get(row.person.record.page1, page1::envelope)));
        if (envelope <= 0) continue;
        if (const auto on_file = church.envelopes.find(envelope); on_file != church.envelopes.end())
            row.refusals.push_back("\"Envelope\": " + zero_padded(envelope, 4) + " is the envelope of person " +
                                   record_number_text(on_file->second) + " already");
        else if (const auto line = envelope_lines.emplace(envelope, row.line); !line.second)
            row.refusals.push_back("\"Envelope\": " + zero_padded(envelope, 4) + " is the envelope of line " +
                                   std::to_string(line.first->second) + " already");
    }
}

// ---- Households and families ----------------------------------------------------------------

struct Household {
    std::vector<Row*> rows;
    Row* head = nullptr;
};

char role_of(const Row& row) { return get(row.person.record.page1, page1::household)[0]; }
char sex_of(const Row& row) { return get(row.person.record.page2, page2::sex)[0]; }
bool role_given(const Row& row) { return given(row, page1::household, CellRecord::page1); }

// Whether a person counts as a child of the household: status "C", under 18, or a generation
// younger than its head.
bool child_like(const Row& row, const Row* head, const std::string& today) {
    if (given(row, page1::status, CellRecord::page1) && get(row.person.record.page1, page1::status) == "C") return true;
    const auto age = age_of(get(row.person.record.page1, page1::birth_date), today);
    if (age && *age < adult_age) return true;
    if (!head || head == &row || !age) return false;
    const auto head_age = age_of(get(head->person.record.page1, page1::birth_date), today);
    return head_age && *head_age - *age >= generation_years;
}

void give_role(Row& row, char role) { set(row.person.record.page1, page1::household, std::string(1, role)); }

// The roles of a household that its rows do not give: the first adult is the head, a second
// adult of the other sex the spouse, the younger persons children, anyone else "Other".
void work_out_roles(Household& h, const std::string& today) {
    const auto first = [&](auto&& fits) -> Row* {
        for (Row* r : h.rows)
            if (fits(*r)) return r;
        return nullptr;
    };
    const auto open = [](const Row& r) { return !role_given(r); };
    h.head = first([](const Row& r) { return role_given(r) && role_of(r) == 'H'; });
    if (!h.head) h.head = first([&](const Row& r) { return open(r) && !child_like(r, nullptr, today); });
    if (!h.head) h.head = first(open);
    if (!h.head) h.head = h.rows.front();
    if (open(*h.head)) give_role(*h.head, 'H');
    const Row* head = h.head;
    Row* spouse = first([](const Row& r) { return role_given(r) && role_of(r) == 'S'; });
    if (!spouse) {
        spouse = first([&](const Row& r) {
            const char a = sex_of(*head), b = sex_of(r);
            return open(r) && &r != head && !child_like(r, head, today) && (a == 'M' || a == 'F') &&
                   (b == 'M' || b == 'F') && a != b;
        });
        if (spouse) give_role(*spouse, 'S');
    }
    for (Row* r : h.rows)
        if (open(*r) && r != h.head && r != spouse) give_role(*r, child_like(*r, head, today) ? 'C' : 'O');
    for (Row* r : h.rows)
        if (!given(*r, page1::status, CellRecord::page1)) set(r->person.record.page1, page1::status, role_of(*r) == 'C' ? "C" : "A");
}

long number_of(const Row& row) { return row.on_file ? row.on_file : row.entered_as; }

// Who names whom: a new person names his relative as member entry would have him named on page
// 2; when only the relative is new, the relative names him back in the other direction.
class Relatives {
public:
    // a's link i is b (1 spouse, 2 father, 3 mother, 4 a child).
    void link(Row& a, int i, Row& b) {
        if (&a == &b) return;
        if (a.on_file && b.on_file) return;
        pairs_.insert({std::min(number_of(a), number_of(b)), std::max(number_of(a), number_of(b))});
        if (!a.on_file) {
            name(a, i, number_of(b));
        } else if (i == relation::spouse) {
            name(b, relation::spouse, number_of(a));
        } else if (i == relation::father || i == relation::mother) {
            name(b, relation::first_child, number_of(a));
        } else {
            name(b, sex_of(a) == 'M' ? relation::father : relation::mother, number_of(a));
        }
    }
    std::size_t pairs() const { return pairs_.size(); }

private:
    // The row names person m in link i; a child goes to his first free child link.
    static void name(Row& row, int i, long m) {
        auto& r = row.person.relatives;
        if (i < relation::first_child) {
            if (r[static_cast<std::size_t>(i - 1)] == 0) r[static_cast<std::size_t>(i - 1)] = m;
            return;
        }
        for (int c = relation::first_child; c <= relation::last_child; ++c) {
            auto& slot = r[static_cast<std::size_t>(c - 1)];
            if (slot == m) return;
            if (slot == 0) {
                slot = m;
                return;
            }
        }
    }
    std::set<std::pair<long, long>> pairs_;
};

// The family of a household: the spouse with the head, the children with the head and the
// spouse as their father and mother, a parent of the head with the head as his child.
void link_household(Household& h, Relatives& relatives) {
    Row* head = h.head;
    Row* spouse = nullptr;
    for (Row* r : h.rows)
        if (r != head && role_of(*r) == 'S' && !spouse) spouse = r;
    if (spouse) relatives.link(*spouse, relation::spouse, *head);
    Row* father = head;
    Row* mother = spouse;
    if (sex_of(*head) == 'F' || (spouse && sex_of(*spouse) == 'M')) std::swap(father, mother);
    for (Row* r : h.rows) {
        if (role_of(*r) == 'C') {
            if (father) relatives.link(*r, relation::father, *father);
            if (mother) relatives.link(*r, relation::mother, *mother);
        } else if (role_of(*r) == 'P' && r != head) {
            relatives.link(*r, relation::first_child, *head);
        }
    }
}

// Links by person number, as the file gives them: a relative who is not entered (nor on file)
// is not linked, and told.
void link_by_numbers(std::vector<Row*>& rows, Relatives& relatives, std::vector<std::string>& notes) {
    std::map<std::string, Row*> by_number;
    for (Row* r : rows)
        if (!r->number.empty()) by_number.emplace(r->number, r);
    static constexpr const char* names[] = {"Spouse number", "Father number", "Mother number"};
    for (Row* r : rows) {
        if (r->on_file) continue;
        for (int i = 1; i <= page2::link_count; ++i) {
            const std::string& id = r->links[static_cast<std::size_t>(i - 1)];
            if (id.empty()) continue;
            const auto it = by_number.find(id);
            if (it == by_number.end()) {
                const std::string heading = i <= 3 ? names[i - 1] : "Child " + std::to_string(i - 3) + " number";
                notes.push_back("line " + std::to_string(r->line) + ": \"" + heading + "\" " + id +
                                " is no person of the file that is entered; not linked");
                continue;
            }
            relatives.link(*r, std::min(i, relation::first_child), *it->second);
        }
    }
}

// ---- Telling the user -------------------------------------------------------------------------

std::string counted(long n, const char* one, const char* more) { return std::to_string(n) + " " + (n == 1 ? one : more); }
std::string persons_word(long n) { return counted(n, "person", "persons"); }

std::string relatives_shown(const Row& row) {
    static constexpr const char* words[] = {"spouse", "father", "mother"};
    std::string out;
    for (int i = 1; i <= page2::link_count; ++i) {
        const long m = row.person.relatives[static_cast<std::size_t>(i - 1)];
        if (m == 0) continue;
        out += (out.empty() ? "" : ", ") + std::string(i <= 3 ? words[i - 1] : "child") + " " + record_number_text(m);
    }
    return out;
}

void show_households(std::ostream& out, const std::vector<Household>& households) {
    for (const Household& h : households) {
        out << "Household of " << record_number_text(number_of(*h.head)) << ":\n";
        for (const Row* r : h.rows) {
            std::string line = "  " + record_number_text(number_of(*r)) + " " + std::string(1, role_of(*r)) + " " +
                               name_shown(r->person.record);
            if (r->on_file) {
                line += "  (on file already)";
            } else if (const std::string named = relatives_shown(*r); !named.empty()) {
                line += std::string(std::max<std::size_t>(2, 44 - std::min<std::size_t>(44, line.size())), ' ') + named;
            }
            out << line << "\n";
        }
    }
}

// The refusal before anything is written when the persons would pass the limits of the files.
std::optional<std::string> limit_refusal(const CommonBlock& block, const std::vector<Row*>& entered) {
    long potentials = 0, shut_ins = 0;
    for (const Row* r : entered) {
        potentials += get(r->person.record.page1, page1::status) == "P";
        shut_ins += get(r->person.record.page1, page1::shut_in) == "Y";
    }
    const long n = static_cast<long>(entered.size());
    try {
        check_room_for_person(block.person_count + n, block.counter_5 + n - 1);
        if (potentials > 0) check_room_for_potential_record(block.counter_6 + potentials - 1);
        if (shut_ins > 0) check_room_for_shut_in_record(block.counter_7 + shut_ins - 1);
    } catch (const FormatLimitReached& e) {
        return "the church would hold " + persons_word(block.person_count + n) + ", more than its files can: " + e.what();
    }
    return std::nullopt;
}

// A roster of the most persons the files take, every column filled, is some tens of MB: a longer
// file is no roster (or a damaged one), and is not read.
constexpr std::int64_t roster_most = 256 * 1024 * 1024;

std::string read_whole_file(const fs::path& file) {
    std::error_code ec;
    const auto size = static_cast<std::int64_t>(fs::file_size(file, ec));
    if (!ec && size > roster_most)
        throw RosterUnreadable("is " + platform::size_in_words(size) + ", more than a roster of " +
                               std::to_string(max_person_slots) + " persons can be (" + platform::size_in_words(roster_most) + ")");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw RosterUnreadable("cannot be read");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int refuse(std::ostream& out, const std::string& why) {
    out << "kirv-import: " << why << "\n";
    return 1;
}

// Every row as a person, checked: its values, the rules between them, persons on file,
// envelopes and person numbers; each row knows its household.
std::vector<Row> checked_rows(const Roster& roster, const ColumnMap& map, const Church& church) {
    std::vector<Row> rows;
    rows.reserve(roster.rows.size());
    for (const RosterRow& r : roster.rows) rows.push_back(read_row(r, roster.headings, map, church));
    keep_family_fields(rows);
    for (Row& row : rows) {
        if (row.refusals.empty()) complete_and_check(row, church);
        // A mailing entry is a household of its own, unless the row gives him a role.
        if (get(row.person.record.page1, page1::status) == "M" && !role_given(row))
            row.household = "M" + std::to_string(row.line);
        else if (row.household.empty())
            row.household = name_and_address_key(row);
    }
    check_against_file_and_rows(rows, church);
    return rows;
}

// Tells every refusal and every person on file; returns the rows refused.
long tell_refusals(std::ostream& out, const std::vector<Row>& rows) {
    long refused = 0;
    for (const Row& row : rows) {
        for (const std::string& why : row.refusals) out << "line " << row.line << ": " << why << "\n";
        refused += !row.refusals.empty();
    }
    for (const Row& row : rows)
        if (row.on_file)
            out << "line " << row.line << ": " << name_shown(row.person.record) << " born "
                << date_shown(get(row.person.record.page1, page1::birth_date)) << " is on file already as person "
                << record_number_text(row.on_file) << "; not entered again\n";
    return refused;
}

// What the rows not refused come to: the persons entered, numbered in the order of the file
// after those on file, their households with the roles and the relatives each names.
struct Families {
    std::vector<Row*> entered;
    std::vector<Household> households;
    Relatives relatives;
    std::vector<std::string> notes;  // links by number that could not be made
};

Families families_of(std::vector<Row>& rows, const Church& church, const ColumnMap& map, const std::string& today) {
    Families f;
    std::vector<Row*> kept;
    std::map<std::string, std::size_t> household_of;
    for (Row& row : rows) {
        if (!row.refusals.empty()) continue;
        kept.push_back(&row);
        if (!row.on_file) {
            f.entered.push_back(&row);
            row.entered_as = church.block.person_count + static_cast<long>(f.entered.size());
        }
        const auto [it, added] = household_of.emplace(row.household, f.households.size());
        if (added) f.households.emplace_back();
        f.households[it->second].rows.push_back(&row);
    }
    for (Household& h : f.households) work_out_roles(h, today);
    if (map.links) {
        link_by_numbers(kept, f.relatives, f.notes);
    } else {
        for (Household& h : f.households) link_household(h, f.relatives);
    }
    return f;
}

// "12 persons (00001 to 00012) in 5 households, 9 family links, 4 envelopes".
std::string what_is_entered(const Families& f) {
    long envelopes = 0;
    for (const Row* r : f.entered) envelopes += number_value(get(r->person.record.page1, page1::envelope)) > 0;
    const long n = static_cast<long>(f.entered.size());
    const std::string range = n == 0 ? "" : " (" + record_number_text(f.entered.front()->entered_as) + " to " +
                                                 record_number_text(f.entered.back()->entered_as) + ")";
    return persons_word(n) + range + " in " + counted(static_cast<long>(f.households.size()), "household", "households") +
           ", " + counted(static_cast<long>(f.relatives.pairs()), "family link", "family links") + ", " +
           counted(envelopes, "envelope", "envelopes");
}

// The persons entered as one action; the reason when nothing was.
std::optional<std::string> enter(const fs::path& folder, const Church& church, const Families& f) {
    std::vector<NewPerson> batch;
    batch.reserve(f.entered.size());
    for (Row* r : f.entered) batch.push_back(std::move(r->person));
    try {
        PersonFiles persons = open_person_files(folder);
        VisitFiles visits = open_visit_files(folder);
        IndexFiles index = open_index_files(folder);
        SystemFile sys = open_system_file(folder);
        CommonBlock block = church.block;
        save_new_persons(persons, visits, index, sys, block, std::move(batch), action_name);
    } catch (const SaveRefused& e) {
        return std::string(e.what()) + " Nothing was entered.";
    } catch (const platform::RunError& e) {
        return "error " + std::to_string(e.number()) + " in " + e.location() +
               (e.number() == platform::error_number::disk_full ? " (the disk is full)" : "") +
               "; nothing was entered, the church is as it was";
    }
    // The import ends as a run of kirv does: its files on the disk and the journal empty. The
    // persons are entered even if this fails (the journal holds them for kirv's next start).
    try {
        checkpoint(folder);
    } catch (const platform::RunError&) {
    }
    return std::nullopt;
}

}  // namespace

int import_roster(const ImportRequest& request, std::ostream& out) {
    const fs::path& folder = request.folder;
    const std::string file = request.file.string();
    std::error_code ec;
    if (!fs::is_directory(folder, ec) || !file_has_content(folder, church_file_name))
        return refuse(out, *folder_refusal(folder));
    // No kirv may write the folder meanwhile, nor may it change under the check of the rows.
    const platform::FolderLock lock(folder);
    if (!lock.held()) return refuse(out, lock.why_not_held());
    if (const auto why = folder_refusal(folder)) return refuse(out, *why);

    Roster roster;
    try {
        roster = read_roster(read_whole_file(request.file));
    } catch (const RosterUnreadable& e) {
        return refuse(out, file + ": " + e.what());
    }
    const Church church = read_church(folder);
    const ColumnMap map = map_columns(roster.headings, church);
    if (!map.refusal.empty()) return refuse(out, file + ": " + map.refusal);
    out << file << ": " << counted(static_cast<long>(roster.rows.size()), "row", "rows") << " (" << roster.encoding
        << ", cells separated by " << (roster.separator == ';' ? "semicolons" : "commas") << ")\n";
    if (!map.unknown.empty()) {
        out << "Columns not known, left aside:";
        for (const std::string& u : map.unknown) out << " \"" << u << "\"";
        out << "\n";
    }
    if (roster.rows.empty()) return refuse(out, file + " holds no rows of persons");

    std::vector<Row> rows = checked_rows(roster, map, church);
    const long refused = tell_refusals(out, rows);
    if (refused > 0 && !request.skip_bad_rows) {
        out << (request.dry_run ? "Nothing would be entered: " : "Nothing entered: ")
            << counted(refused, "row is", "rows are") << " refused. Mend the file, or give --skip-bad-rows to enter the other rows.\n";
        return 1;
    }
    Families families = families_of(rows, church, map, request.today);
    if (const auto why = limit_refusal(church.block, families.entered)) return refuse(out, *why);
    for (const std::string& note : families.notes) out << note << "\n";
    const std::string what = what_is_entered(families);
    if (request.dry_run) {
        show_households(out, families.households);
        out << "Would enter " << what << (refused ? ", leaving out " + counted(refused, "row", "rows") + " refused" : "")
            << ". Nothing was written (--dry-run).\n";
        return 0;
    }
    if (families.entered.empty()) {
        out << "Nothing to enter.\n";
        return 0;
    }
    if (const auto why = enter(folder, church, families)) return refuse(out, *why);
    out << "Entered " << what
        << (refused ? "; " + counted(refused, "row refused was", "rows refused were") + " left out" : "") << ".\n";
    if (!has_installation_tag(open_system_file(folder)))
        out << "The first start of kirv in " << folder.string() << " asks for the church profile.\n";
    return 0;
}

std::string columns_text() {
    std::ostringstream out;
    out << "The columns kirv-import knows, by heading (letter case, blanks, hyphens, underscores and\n"
           "periods aside), with the other headings it takes for each. Other columns are left aside.\n\n";
    for (const PersonColumn& c : person_columns()) {
        out << c.name;
        if (!c.other_names.empty()) {
            out << " (also";
            for (std::size_t i = 0; i < c.other_names.size(); ++i) out << (i ? ", " : " ") << c.other_names[i];
            out << ")";
        }
        if (c.required) out << ", needed";
        if (!c.meaning.empty()) out << ": " << c.meaning;
        out << "\n";
    }
    return out.str();
}

}  // namespace tools
