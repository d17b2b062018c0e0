// The selection of persons for a list: the status filter, the criteria of the list request taken
// in and/or groups (each tested as the table of the criteria says), the age of a person, and the
// criteria heading above a list. Shared by both list programs (krvlst2, krvlst3).
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/attendance_files.hpp"
#include "runner/common_block.hpp"
#include "runner/list_request.hpp"
#include "lists/criteria.hpp"
#include "lists/person_scan.hpp"
#include "data/visit_files.hpp"

namespace shared {

// Age of a person born on MMDDYY, on today MMDDYY, in whole years; nothing when the birth year is
// not given (its two characters read as 0 without being "00"). The birth year takes its century
// by the rule of two-digit years (records/two_digit_years.hpp); a birthday later this year gives
// 0, not an age below it. Unknown month or day ("?") count as 0, so a child born this year with
// an unknown birthday is 0.
std::optional<int> age_of(std::string_view birth_date, std::string_view today);
// The age as lists show it: 0 when the person has no age.
int age_shown(std::string_view birth_date, std::string_view today);

// Date range test of the date criteria: argument = selector (1), from MMDDYY (6), thru MMDDYY (6).
// Month and day only when the date's year or either year of the range has a "?"; otherwise the
// years of the date and of the range take their century from today's year.
bool date_in_range(std::string_view date, std::string_view argument, std::string_view today);

// The status filter: members only (status A or I) when asked, terminated persons only when the
// termination is shown. Applied before the criteria, also in the directory.
bool admit_person(const ListRequest& request, const PersonView& person);

// What the criteria read besides the person: opened and read once at the start of a run. Files
// are opened only when a criterion of the request needs them.
struct SelectionSources {
    std::string today;                                  // MMDDYY
    std::array<int, 100> group_terms{};                 // term in months of group code n (0: none)
    std::array<std::string, 10> member_natures;         // short-table descriptions by code digit
    std::array<std::string, 10> personnel;
    std::array<std::string, 10> shut_in_natures;
    std::optional<VisitFiles> visits;                   // criteria 10 and 22
    std::vector<AttendanceFiles> attendance;            // criterion 23, one per defined kind
};

// Opens what the request's criteria need (the files of their rows in the table of the criteria):
// the code tables, the visit files, the attendance files of every defined kind (named from the
// block's definitions).
SelectionSources open_selection_sources(const std::filesystem::path& folder, const CommonBlock& block,
                                        const ListRequest& request);

// The criteria of one list request, split into their groups once, tested person by person.
class Selection {
public:
    Selection(const ListRequest& request, const SelectionSources& sources, const PersonsOnFile& persons);

    // True when the person belongs to the list: some group has all its criteria true (an empty
    // group, and a request without criteria, select everybody). Results and findings are those of
    // this person until the next test.
    bool test(const ScannedPerson& person);

    // Result (0 or 1, after negation) and findings of criterion position i (2 to N).
    int result(int position) const { return results_[static_cast<std::size_t>(position)]; }
    const CriterionFindings& findings(int position) const { return findings_[static_cast<std::size_t>(position)]; }
    int criteria_count() const { return count_; }

private:
    const ListRequest& request_;
    const SelectionSources& sources_;
    const PersonsOnFile& persons_;
    int count_ = 1;
    std::vector<const Criterion*> rows_;  // by position; none for a number the table lacks
    std::vector<int> group_of_;     // by position
    std::vector<int> group_size_;   // by group, from 1
    std::vector<int> group_true_;
    std::vector<int> results_;
    std::vector<CriterionFindings> findings_;
};

// The criteria heading: the first line stands at column 30 ("List all members which:"), the
// others from column 1 ("1) are active", "2) and are not potential members").
struct CriteriaHeading {
    std::string title;
    std::vector<std::string> lines;
};
CriteriaHeading criteria_heading(const ListRequest& request);
inline constexpr int criteria_title_column = 30;

}  // namespace shared
