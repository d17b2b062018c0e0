#include "lists/selection.hpp"

#include <algorithm>

#include "data/code_tables.hpp"
#include "data/person_record.hpp"
#include "records/text.hpp"
#include "records/two_digit_years.hpp"

namespace shared {

namespace {

std::string question_marks_as_zeros(std::string_view text) {
    std::string out(text);
    std::replace(out.begin(), out.end(), '?', '0');
    return out;
}

// LLHH: the low bound in the first two characters, the high bound in the next two.
struct Bounds {
    long low = 0;
    long high = 0;
    bool holds(long v) const { return v >= low && v <= high; }
};
Bounds bounds_of(std::string_view arg) { return {value_of(arg.substr(0, std::min<std::size_t>(2, arg.size()))),
                                                 value_of(arg.size() > 2 ? arg.substr(2, 2) : "")}; }

}  // namespace

std::optional<int> age_of(std::string_view birth_date, std::string_view today) {
    const std::string birth = left_justified(birth_date, 6);
    const std::string year = birth.substr(4, 2);
    if (year != "00" && value_of(year) == 0) return std::nullopt;
    const std::string now = left_justified(today, 6);
    // An unknown month or day counts as 0 in the comparisons.
    const std::string born = question_marks_as_zeros(birth);
    const int this_year = this_year_digits(now);
    int age = full_year(this_year, this_year) - full_year(static_cast<int>(value_of(born.substr(4, 2))), this_year);
    const long birth_month = value_of(born.substr(0, 2));
    const long this_month = value_of(now.substr(0, 2));
    if (birth_month > this_month || (birth_month == this_month && value_of(born.substr(2, 2)) > value_of(now.substr(2, 2))))
        --age;
    return std::max(age, 0);
}

int age_shown(std::string_view birth_date, std::string_view today) { return age_of(birth_date, today).value_or(0); }

bool date_in_range(std::string_view date_field, std::string_view argument, std::string_view today) {
    std::string date = left_justified(date_field, 6);
    const std::string arg = left_justified(argument, 13);
    if (date.substr(4, 2) != "??") {
        if (date.substr(0, 2) == "??") date.replace(0, 2, "01");
        if (date.substr(2, 2) == "??") date.replace(2, 2, "01");
    }
    const std::string from_mmdd = arg.substr(1, 4), thru_mmdd = arg.substr(7, 4);
    const std::string years = date.substr(4, 2) + arg.substr(5, 2) + arg.substr(11, 2);
    if (years.find('?') != std::string::npos) {
        const std::string mmdd = date.substr(0, 4);
        return mmdd >= from_mmdd && mmdd <= thru_mmdd;
    }
    // Each year with its century, as four digits before MMDD.
    const int this_year = this_year_digits(today);
    const auto dated = [&](std::string_view yy, std::string_view mmdd) -> std::optional<std::string> {
        const auto year = full_year_of(yy, this_year);
        if (!year) return std::nullopt;
        return std::to_string(*year) + std::string(mmdd);
    };
    const auto at = dated(date.substr(4, 2), date.substr(0, 4));
    const auto from = dated(arg.substr(5, 2), from_mmdd);
    const auto thru = dated(arg.substr(11, 2), thru_mmdd);
    return at && from && thru && *at >= *from && *at <= *thru;
}

bool admit_person(const ListRequest& request, const PersonView& person) {
    const char status = first_of(field_of(person.page1, page1::status));
    if (request.members_only == members_only_mark && status != 'A' && status != 'I') return false;
    if (!request.show_termination && first_of(field_of(person.page2, page2::termination)) != '0') return false;
    return true;
}

// ---- sources ----

namespace {

bool request_uses(const ListRequest& request, std::initializer_list<int> numbers) {
    for (int i = 2; i <= request.criteria_count && i < static_cast<int>(request.criterion_code.size()); ++i)
        for (int n : numbers)
            if (request.criterion_code[static_cast<std::size_t>(i)].whole == n) return true;
    return false;
}

// A short table's descriptions by code digit, each cut at its first two blanks.
std::array<std::string, 10> short_descriptions(const CodeFile& codes, char letter) {
    std::array<std::string, 10> out;
    for (const std::string& slot : codes.read_table(letter).slots) {
        const char code = slot.empty() ? ' ' : slot[0];
        if (code >= '1' && code <= '9')
            out[static_cast<std::size_t>(code - '0')] = trim_field(get(slot, short_slot_field::description));
    }
    return out;
}

}  // namespace

SelectionSources open_selection_sources(const std::filesystem::path& folder, const CommonBlock& block,
                                        const ListRequest& request) {
    SelectionSources s;
    s.today = block.today;
    const CodeFile codes = open_code_file(folder, block.program_prefix);
    const CodeTable groups = codes.read_table('G');
    for (std::size_t n = 1; n <= groups.slots.size() && n < s.group_terms.size(); ++n)
        s.group_terms[n] = group_term(groups.slots[n - 1]);
    s.member_natures = short_descriptions(codes, 'H');
    s.shut_in_natures = short_descriptions(codes, 'I');
    s.personnel = short_descriptions(codes, 'J');
    if (request_uses(request, {criterion::shut_in, criterion::visit}))
        s.visits = open_visit_files(folder, block.program_prefix);
    if (request_uses(request, {criterion::attendance}))
        for (int t = 0; t < block.attendance_type_count && t < 3; ++t)
            s.attendance.push_back(open_attendance_files(
                folder, block.program_prefix, attendance_file_code(block.attendance_types[static_cast<std::size_t>(t)])));
    return s;
}

// ---- the criteria ----

namespace {

bool any_code_within(std::string_view codes, int count, Bounds b) {
    for (int i = 0; i < count; ++i)
        if (b.holds(value_of(codes.substr(2 * static_cast<std::size_t>(i), 2)))) return true;
    return false;
}

bool has_child_under_18(const PersonView& p, const PersonsOnFile& persons, std::string_view today) {
    for (int i = relation::first_child; i <= relation::last_child; ++i) {
        const auto child = persons.look_up_text(field_of(p.page2, page2::family_link(i)));
        if (!child) continue;
        if (first_of(field_of(child->record.page2, page2::termination)) != '0') continue;
        const std::string_view birth = field_of(child->record.page1, page1::birth_date);
        if (birth.empty() || birth.back() == '?' || value_of(birth) == 0) continue;
        if (age_shown(birth, today) < 18) return true;
    }
    return false;
}

bool has_children(const PersonView& p) {
    for (int i = relation::first_child; i <= relation::last_child; ++i)
        if (field_of(p.page2, page2::family_link(i)) != "00000") return true;
    return false;
}

// Group terms: 16 asks for an ended term, 17 for one still running.
bool group_term_test(const PersonView& p, Bounds b, const SelectionSources& s, bool ended) {
    const std::string today = left_justified(s.today, 6);
    const int digits = this_year_digits(today);
    const long this_year = full_year(digits, digits), this_month = value_of(today.substr(0, 2));
    for (int i = 1; i <= page2::group_count; ++i) {
        const long code = value_of(field_of(p.page2, page2::group_code(i)));
        if (code == 0 || !b.holds(code)) continue;
        const std::string since(field_of(p.page2, page2::group_since(i)));
        if (since.size() < 4) continue;
        long month = value_of(since.substr(0, 2));
        long year = full_year(static_cast<int>(value_of(since.substr(2, 2))), digits);
        if (year > this_year || (year == this_year && month > this_month)) continue;  // not joined yet
        const int term = code > 0 && code < 100 ? s.group_terms[static_cast<std::size_t>(code)] : 0;
        if (term == 0) return !ended;
        for (int m = 0; m < term; ++m)
            if (++month > 12) {
                month = 1;
                ++year;
            }
        if (ended && (this_year > year || (this_year == year && this_month > month))) return true;
        if (!ended && (this_year < year || (this_year == year && this_month < month))) return true;
    }
    return false;
}

bool school_year_test(const PersonView& p, std::string_view argument) {
    const std::string value(field_of(p.page1, page1::school_year));
    if (value == "  " || value == "00" || value.empty()) return false;
    const std::string arg = left_justified(argument, 4);
    const std::string low = arg.substr(0, 2);
    if (value_of(low) > 0 || value_of(value) > 0) return bounds_of(arg).holds(value_of(value));
    const char c = value[0];
    const bool p_or_k = c == 'P' || c == 'K';
    bool admitted = low[0] == 'N' ? (c == 'N' || p_or_k) : low[0] == 'P' ? p_or_k : c == 'K';
    if (arg[2] == 'N' && p_or_k) admitted = false;
    if (arg[2] == 'P' && c == 'K') admitted = false;
    return admitted;
}

bool date_test(const PersonView& p, std::string_view argument, std::string_view today) {
    const std::string arg = left_justified(argument, 14);
    Field date{};
    switch (arg[0]) {
        case 'B': date = page1::birth_date; break;
        case 'P': date = page1::baptism_date; break;
        case 'C': date = page1::user_date; break;
        case 'R': date = page1::membership_date; break;
        case 'M': date = page1::marriage_date; break;
        case 'T': date = page1::member_termination_date; break;
        default: return false;
    }
    const char code = arg[13];
    if (code > '0' && (arg[0] == 'R' || arg[0] == 'T')) {
        const Field held = arg[0] == 'R' ? page2::membership : page2::termination;
        if (first_of(field_of(p.page2, held)) != code) return false;
    }
    return date_in_range(field_of(p.page1, date), arg.substr(0, 13), today);
}

bool pastoral_test(const PersonView& p, std::string_view argument, std::string_view today, CriterionFindings& found) {
    bool any = false;
    for (int i = 1; i <= page2::pastoral_count; ++i) {
        if (value_of(field_of(p.page2, page2::pastoral_code(i))) <= 0) continue;
        if (!date_in_range(field_of(p.page2, page2::pastoral_date(i)), argument, today)) continue;
        found.pastoral_dates.emplace_back(field_of(p.page2, Field{page2::pastoral_code(i).offset, 8}));
        any = true;
    }
    return any;
}

std::string visit_text(const Visit& v, const std::array<std::string, 10>& natures,
                       const std::array<std::string, 10>& personnel) {
    std::string text = v.date;
    if (v.by >= '1' && v.by <= '9' && !personnel[static_cast<std::size_t>(v.by - '0')].empty())
        text += " by " + personnel[static_cast<std::size_t>(v.by - '0')];
    if (v.nature >= '1' && v.nature <= '9' && !natures[static_cast<std::size_t>(v.nature - '0')].empty())
        text += ": " + natures[static_cast<std::size_t>(v.nature - '0')];
    return text;
}

bool visits_test(const ScannedPerson& person, std::string_view argument, const SelectionSources& s,
                 CriterionFindings& found) {
    if (!s.visits) return false;
    const bool shut_in = first_of(field_of(person.record.page1, page1::shut_in)) == 'Y';
    const PersonVisits v = read_visits(*s.visits, person.place, shut_in);
    bool any = false;
    const auto scan = [&](const std::string& list, const std::array<std::string, 10>& natures) {
        for (int n = 1; n <= visits_per_list; ++n) {
            const Visit one = visit_at(list, n);
            if (value_of(std::string(1, one.nature)) <= 0) continue;
            if (!date_in_range(one.date, argument, s.today)) continue;
            found.visits.push_back(visit_text(one, natures, s.personnel));
            any = true;
        }
    };
    scan(v.member_visits, s.member_natures);
    if (v.shut_in) scan(v.shut_in_visits, s.shut_in_natures);
    return any;
}

bool shut_in_test(const ScannedPerson& person, std::string_view argument, const SelectionSources& s) {
    if (first_of(field_of(person.record.page1, page1::shut_in)) != 'Y') return false;
    if (value_of(argument) <= 0) return true;
    if (!s.visits || person.place.shut_in_record <= 0) return false;
    const std::string record = blanks_for_zeros(s.visits->svis.read(person.place.shut_in_record));
    return bounds_of(argument).holds(value_of(get(record, svis::kind)));
}

// One attendance record's dates from its start up to the first that is not a date; true when
// some lay within from..thru (MMDD), each such date counted.
bool count_attendance(std::string_view record, std::string_view from, std::string_view thru, int& count) {
    bool any = false;
    for (int i = 1; i <= attendance_slots; ++i) {
        const std::string_view slot = field_of(record, attendance::slot(i));
        if (!is_attendance_date(slot) || slot < "0101" || slot > "1231") break;
        if (slot >= from && slot <= thru) {
            ++count;
            any = true;
        }
    }
    return any;
}

bool attendance_test(const ScannedPerson& person, std::string_view argument, const SelectionSources& s,
                     CriterionFindings& found) {
    const std::string arg = left_justified(argument, 11);
    const long kinds = static_cast<long>(s.attendance.size());
    const long asked = value_of(arg.substr(0, 1));
    if (asked < 1 || asked > kinds + 1) return false;
    const std::string from = arg.substr(1, 4), thru = arg.substr(7, 4);
    bool any = false;
    for (long t = 1; t <= kinds; ++t) {
        if (asked != kinds + 1 && asked != t) continue;
        const AttendanceFiles& files = s.attendance[static_cast<std::size_t>(t - 1)];
        int& count = found.attendance_counts[static_cast<std::size_t>(t - 1)];
        const std::string main = blanks_for_zeros(files.main.read(person.place.slot));
        any = count_attendance(main, from, thru, count) || any;
        // One overflow record at most: a damaged link must not make the chain endless.
        const long link = overflow_link(main);
        if (link > 0) any = count_attendance(blanks_for_zeros(files.overflow.read(link)), from, thru, count) || any;
    }
    return any;
}

}  // namespace

Selection::Selection(const ListRequest& request, const SelectionSources& sources, const PersonsOnFile& persons)
    : request_(request), sources_(sources), persons_(persons) {
    const int n = std::min<int>(request.criteria_count,
                                static_cast<int>(std::min({request.criterion_code.size(), request.criterion_arg.size()})) - 1);
    count_ = std::max(n, 1);
    group_of_.assign(static_cast<std::size_t>(count_ + 1), 0);
    group_size_.assign(2, 0);
    int g = 1;
    for (int i = 2; i <= count_; ++i) {
        if (is_or(request.criterion_code[static_cast<std::size_t>(i)])) {
            ++g;
            group_size_.push_back(0);
        }
        group_of_[static_cast<std::size_t>(i)] = g;
        ++group_size_[static_cast<std::size_t>(g)];
    }
    group_true_.assign(group_size_.size(), 0);
    results_.assign(static_cast<std::size_t>(count_ + 1), 0);
    findings_.assign(static_cast<std::size_t>(count_ + 1), {});
}

bool Selection::test(const ScannedPerson& person) {
    std::fill(group_true_.begin(), group_true_.end(), 0);
    for (int i = 2; i <= count_; ++i) {
        const auto at = static_cast<std::size_t>(i);
        findings_[at] = {};
        int r = evaluate(i, person) ? 1 : 0;
        if (is_negated(request_.criterion_code[at])) r = 1 - r;
        results_[at] = r;
        group_true_[static_cast<std::size_t>(group_of_[at])] += r;
    }
    for (std::size_t g = 1; g < group_size_.size(); ++g)
        if (group_true_[g] == group_size_[g]) return true;
    return false;
}

bool Selection::evaluate(int position, const ScannedPerson& person) {
    const auto at = static_cast<std::size_t>(position);
    const std::string_view arg = request_.criterion_arg[at];
    const PersonView& p = person.record;
    const auto char_is = [&](Field f) { return first_of(field_of(p.page1, f)) == first_of(arg); };
    const auto page2_char_is = [&](Field f) { return first_of(field_of(p.page2, f)) == first_of(arg); };
    switch (request_.criterion_code[at].whole) {
        case criterion::child_under_18: return has_child_under_18(p, persons_, sources_.today);
        case criterion::household:
        case criterion::household_too: return char_is(page1::household);
        case criterion::has_children: return has_children(p);
        case criterion::status: return char_is(page1::status);
        case criterion::marital_status: return char_is(page1::marital_status);
        case criterion::sex:
        case criterion::sex_too: return page2_char_is(page2::sex);
        case criterion::shut_in: return shut_in_test(person, arg, sources_);
        case criterion::has_envelope: return value_of(field_of(p.page1, page1::envelope)) > 0;
        case criterion::occupation: return bounds_of(arg).holds(value_of(field_of(p.page1, page1::occupation)));
        case criterion::area: {
            const Bounds b{bounds_of(arg).low, value_of(arg.size() > 2 ? arg.substr(2) : "")};
            return b.holds(value_of(field_of(p.page1, page1::area)));
        }
        case criterion::talent: return any_code_within(field_of(p.page1, page1::talents), page1::talent_count, bounds_of(arg));
        case criterion::interest:
            return any_code_within(field_of(p.page2, page2::interests), page2::interest_count, bounds_of(arg));
        case criterion::group_ended: return group_term_test(p, bounds_of(arg), sources_, true);
        case criterion::group_running: return group_term_test(p, bounds_of(arg), sources_, false);
        case criterion::age: {
            const auto age = age_of(field_of(p.page1, page1::birth_date), sources_.today);
            return age && bounds_of(arg).holds(*age);
        }
        case criterion::school_year: return school_year_test(p, arg);
        case criterion::date: return date_test(p, arg, sources_.today);
        case criterion::pastoral_date: return pastoral_test(p, arg, sources_.today, findings_[at]);
        case criterion::visit: return visits_test(person, arg, sources_, findings_[at]);
        case criterion::attendance: return attendance_test(person, arg, sources_, findings_[at]);
        default: return false;
    }
}

CriteriaHeading criteria_heading(const ListRequest& request) {
    CriteriaHeading h;
    h.title = request.members_only == members_only_mark ? "List all members" : "List all persons";
    const int n = std::min<int>(request.criteria_count,
                                static_cast<int>(std::min(request.criterion_code.size(), request.criterion_text.size())) - 1);
    if (n <= 1) return h;
    h.title += is_or(request.criterion_code[2]) ? " OR" : " which:";
    for (int i = 2; i <= n; ++i) {
        const ExactDecimal code = request.criterion_code[static_cast<std::size_t>(i)];
        std::string text = request.criterion_text[static_cast<std::size_t>(i)];
        if (is_negated(code)) {
            if (text.starts_with("are")) text = "are not " + (text.size() > 4 ? text.substr(4) : "");
            else if (text.starts_with("have")) text = "do not have " + (text.size() > 5 ? text.substr(5) : "");
        }
        const std::string connector = i == 2 ? "" : is_or(code) ? "or " : "and ";
        h.lines.push_back(std::to_string(i - 1) + ") " + connector + text);
    }
    return h;
}

}  // namespace shared
