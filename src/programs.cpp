/*
 * Keeps the suite's programs in one constant table and derives two lists from it: the programs
 * with an entry point, for the runner, and every name, for name checks. Each list is built on its
 * first use and then kept unchanged.
 */
#include "programs.hpp"

#include <array>
#include <vector>

#include "help_viewer/help_viewer.hpp"
#include "index_sort/index_sort.hpp"
#include "inquiry_edit/inquiry_edit.hpp"
#include "main/kirv_main.hpp"
#include "archive/membership_archive.hpp"
#include "archive/membership_retrieve.hpp"
#include "attendance/attendance.hpp"
#include "maintenance/maintenance.hpp"
#include "member_entry/member_entry.hpp"
#include "list_request/list_request_program.hpp"
#include "lists2/lists2_program.hpp"
#include "lists3/lists3_program.hpp"
#include "visitation/visitation.hpp"

namespace {

// Not read by the code below; it is there for the build, which takes it from the table's text.
enum class Link { own_name, none };

// The array's size must change with the number of lines: a line too many does not compile, while
// one too few leaves an entry with an empty name and no entry point.
struct SuiteProgram {
    std::string_view name;
    shared::ProgramMain main;  // nullptr: not in this build yet
    Link link;
};

// One line a program, in this form: src/CMakeLists.txt reads the names with an own-name link.
constexpr std::array<SuiteProgram, 13> programs = {{
    {"KIRV", main_program::run_kirv, Link::none},
    {"krvinp", member_entry::run_member_entry, Link::own_name},
    {"krvedi", inquiry_edit::run_inquiry_edit, Link::own_name},
    {"krvved", visitation::run_visitation_editor, Link::own_name},
    {"krvmnt", maintenance::run_maintenance, Link::own_name},
    {"krvatt", attendance::run_attendance, Link::own_name},
    {"krvarchm", archive::run_membership_archive, Link::own_name},
    {"krvretm", archive::run_membership_retrieve, Link::own_name},
    {"krvhlp", help_viewer::run_help_viewer, Link::own_name},
    {"krvlst", list_request::run_list_request, Link::own_name},
    {"krvlst2", lists2::run_lists2, Link::own_name},
    {"krvlst3", lists3::run_lists3, Link::own_name},
    {"SORT", index_sort::run_sort, Link::none},
}};

// The table for the runner: the programs this build holds, or every one.
std::vector<shared::ProgramEntry> entries(bool built_only) {
    std::vector<shared::ProgramEntry> list;
    for (const SuiteProgram& p : programs)
        if (p.main || !built_only) list.push_back({p.name, p.main});
    return list;
}

}  // namespace

// The span stays valid until the program ends, because the vector behind it is static and not
// changed after it is built.
std::span<const shared::ProgramEntry> suite_programs() {
    static const std::vector<shared::ProgramEntry> built = entries(true);
    return built;
}

bool is_suite_program_name(std::string_view name) {
    // Built with false, so a name whose main is nullptr is still recognised.
    static const std::vector<shared::ProgramEntry> all = entries(false);
    return shared::find_program(all, name) != nullptr;
}
