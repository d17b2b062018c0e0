/*
 * Decides whether a person belongs on a list and words the heading that states the criteria.
 * admit_person() checks status and termination alone; Selection carries the criteria, which it
 * splits into groups in its constructor and evaluates per person in test(). The tests draw on
 * SelectionSources, which open_selection_sources() fills beforehand from the code tables and, when
 * a criterion asks for them, the visit and attendance files. Criteria stand at positions 2 and up
 * in the request's arrays, and every loop over them starts there.
 */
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

}  // namespace

std::optional<int> age_of(std::string_view birth_date, std::string_view today) {
    const std::string birth = left_justified(birth_date, 6);
    const std::string year = birth.substr(4, 2);
    // A blank year reads as 0 and means no age, while 00 is a real year and goes on.
    if (year != "00" && value_of(year) == 0) return std::nullopt;
    const std::string now = left_justified(today, 6);
    // An unknown month or day counts as 0 in the comparisons.
    const std::string born = question_marks_as_zeros(birth);
    const int this_year = this_year_digits(now);
    int age = full_year(this_year, this_year) - full_year(static_cast<int>(value_of(born.substr(4, 2))), this_year);
    const long birth_month = value_of(born.substr(0, 2));
    const long this_month = value_of(now.substr(0, 2));
    // The birthday is still to come, so the year difference is one too high: born 0815, on 0315
    // one is taken off. For a child born this year that gives -1, which the max below lifts to 0.
    if (birth_month > this_month || (birth_month == this_month && value_of(born.substr(2, 2)) > value_of(now.substr(2, 2))))
        --age;
    return std::max(age, 0);
}

int age_shown(std::string_view birth_date, std::string_view today) { return age_of(birth_date, today).value_or(0); }

bool date_in_range(std::string_view date_field, std::string_view argument, std::string_view today) {
    namespace arg = date_range_argument;
    std::string date = left_justified(date_field, 6);
    if (date.substr(4, 2) != "??") {
        if (date.substr(0, 2) == "??") date.replace(0, 2, "01");
        if (date.substr(2, 2) == "??") date.replace(2, 2, "01");
    }
    const std::string from_mmdd = get(argument, arg::from_month_day), thru_mmdd = get(argument, arg::thru_month_day);
    const std::string from_year = get(argument, arg::from_year), thru_year = get(argument, arg::thru_year);
    const std::string years = date.substr(4, 2) + from_year + thru_year;
    // One unknown year among the three makes the years incomparable, so only month and day are
    // compared, as text.
    if (years.find('?') != std::string::npos) {
        const std::string mmdd = date.substr(0, 4);
        return mmdd >= from_mmdd && mmdd <= thru_mmdd;
    }
    // Each year with its century, as four digits before MMDD.
    const int this_year = this_year_digits(today);
    // Year before month and day makes text order the same as date order: 0704 of 1985 becomes
    // 19850704.
    const auto dated = [&](std::string_view yy, std::string_view mmdd) -> std::optional<std::string> {
        const auto year = full_year_of(yy, this_year);
        if (!year) return std::nullopt;
        return std::to_string(*year) + std::string(mmdd);
    };
    const auto at = dated(date.substr(4, 2), date.substr(0, 4));
    const auto from = dated(from_year, from_mmdd);
    const auto thru = dated(thru_year, thru_mmdd);
    return at && from && thru && *at >= *from && *at <= *thru;
}

bool admit_person(const ListRequest& request, const PersonView& person) {
    const char status = first_of(field_of(person.page1, page1::status));
    if (request.members_only == members_only_mark && status != 'A' && status != 'I') return false;
    // Any first character but 0 counts as terminated, a blank included.
    if (!request.show_termination && first_of(field_of(person.page2, page2::termination)) != '0') return false;
    return true;
}

// ---- sources ----

namespace {

bool request_reads(const ListRequest& request, CriterionFiles files) {
    for (int i = 2; i <= request.criteria_count && i < static_cast<int>(request.criterion_code.size()); ++i)
        if (const Criterion* c = criterion_of(request.criterion_code[static_cast<std::size_t>(i)].whole); c && c->files == files)
            return true;
    return false;
}

// A short table's descriptions by code digit, each cut at its first two blanks.
std::array<std::string, 10> short_descriptions(const CodeFile& codes, char letter) {
    // Entry 0 stays empty, since only codes 1 to 9 are stored; if two slots carry one code, the
    // later one wins.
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
    if (request_reads(request, CriterionFiles::visits)) s.visits = open_visit_files(folder, block.program_prefix);
    if (request_reads(request, CriterionFiles::attendance))
        for (int t = 0; t < block.attendance_type_count && t < 3; ++t)
            s.attendance.push_back(open_attendance_files(
                folder, block.program_prefix, attendance_file_code(block.attendance_types[static_cast<std::size_t>(t)])));
    return s;
}

// Keeps references to all three arguments, so they must outlive the Selection.
Selection::Selection(const ListRequest& request, const SelectionSources& sources, const PersonsOnFile& persons)
    : request_(request), sources_(sources), persons_(persons) {
    const int n = std::min<int>(request.criteria_count,
                                static_cast<int>(std::min({request.criterion_code.size(), request.criterion_arg.size()})) - 1);
    // At least 1, so that the loops from 2 do nothing for a request without criteria; group 1 then
    // has size 0 and test() accepts everybody.
    count_ = std::max(n, 1);
    rows_.assign(static_cast<std::size_t>(count_ + 1), nullptr);
    for (int i = 2; i <= count_; ++i) rows_[static_cast<std::size_t>(i)] = criterion_of(request.criterion_code[static_cast<std::size_t>(i)].whole);
    group_of_.assign(static_cast<std::size_t>(count_ + 1), 0);
    group_size_.assign(2, 0);
    int g = 1;
    for (int i = 2; i <= count_; ++i) {
        // An OR opens a new group: three criteria with OR on the third give groups 1, 1, 2 and
        // sizes 2 and 1.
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
        // A number the table does not know holds for nobody.
        const Criterion* row = rows_[at];
        // Negation comes after the test, so a negated number without a row holds for everybody. No
        // criterion is skipped once its group has failed, because result() and findings() are
        // offered for every position.
        int r = row && row->test({person, request_.criterion_arg[at], sources_, persons_, findings_[at]}) ? 1 : 0;
        if (is_negated(request_.criterion_code[at])) r = 1 - r;
        results_[at] = r;
        group_true_[static_cast<std::size_t>(group_of_[at])] += r;
    }
    // A group is true when its count of true criteria equals its size; counts 1 and 1 against
    // sizes 2 and 1 pass through group 2.
    for (std::size_t g = 1; g < group_size_.size(); ++g)
        if (group_true_[g] == group_size_[g]) return true;
    return false;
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
            // "are active" becomes "are not active". The length check keeps substr from throwing
            // on a text that is just "are".
            if (text.starts_with("are")) text = "are not " + (text.size() > 4 ? text.substr(4) : "");
            else if (text.starts_with("have")) text = "do not have " + (text.size() > 5 ? text.substr(5) : "");
        }
        const std::string connector = i == 2 ? "" : is_or(code) ? "or " : "and ";
        // Position 2 is shown as 1); its own OR stands in the title, so it gets no connector.
        h.lines.push_back(std::to_string(i - 1) + ") " + connector + text);
    }
    return h;
}

}  // namespace shared
