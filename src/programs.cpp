#include "programs.hpp"

#include <array>

#include "help_viewer/help_viewer.hpp"
#include "index_sort/index_sort.hpp"
#include "main/kirv_main.hpp"
#include "maintenance/maintenance.hpp"
#include "member_entry/member_entry.hpp"
#include "list_request/list_request_program.hpp"
#include "lists2/lists2_program.hpp"
#include "lists3/lists3_program.hpp"

std::span<const shared::ProgramEntry> suite_programs() {
    static const std::array programs = {
        shared::ProgramEntry{"KIRV", main_program::run_kirv},
        shared::ProgramEntry{"SORT", index_sort::run_sort},
        shared::ProgramEntry{"krvhlp", help_viewer::run_help_viewer},
        shared::ProgramEntry{"krvinp", member_entry::run_member_entry},
        shared::ProgramEntry{"krvmnt", maintenance::run_maintenance},
        shared::ProgramEntry{"krvlst", list_request::run_list_request},
        shared::ProgramEntry{"krvlst2", lists2::run_lists2},
        shared::ProgramEntry{"krvlst3", lists3::run_lists3},
    };
    return programs;
}

bool is_suite_program_name(std::string_view name) {
    static constexpr std::array<shared::ProgramEntry, 13> names = {{
        {"KIRV", nullptr},    {"krvinp", nullptr},   {"krvedi", nullptr}, {"krvved", nullptr},
        {"krvmnt", nullptr},  {"krvatt", nullptr},   {"krvarchm", nullptr}, {"krvretm", nullptr},
        {"krvhlp", nullptr},  {"krvlst", nullptr},   {"krvlst2", nullptr}, {"krvlst3", nullptr},
        {"SORT", nullptr},
    }};
    return shared::find_program(names, name) != nullptr;
}
