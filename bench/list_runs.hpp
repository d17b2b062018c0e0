// A list program run headless on a church of the benchmarks: the block as krvlst hands a request
// to krvlst2 and krvlst3 (name order, format 1, everybody), and one run of the program to its
// closing question, with KIRV and krvlst standing in.
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "data/person_files.hpp"
#include "data/system_file.hpp"
#include "platform/headless.hpp"
#include "platform/printer.hpp"
#include "platform/settings.hpp"
#include "programs.hpp"
#include "runner/colours.hpp"
#include "runner/runner.hpp"

namespace bench {

inline shared::CommonBlock list_block(const std::filesystem::path& folder) {
    shared::CommonBlock b;
    b.key_enter = 13;
    b.key_escape = 27;
    b.today = "122226";
    b.colours = shared::ColourTable::installed_default();
    b.mono_display = shared::colour_segment;
    shared::read_counters(shared::open_system_file(folder), b);
    auto& r = b.list_request;
    r.list_order = {2, 0};
    r.list_format = 1;
    r.criteria_count = 1;
    r.start_position = {1, 0};
    r.last_person = b.person_count;
    return b;
}

inline void stop_here(shared::Session&) { shared::end_run(); }

inline void run_list_program(const std::filesystem::path& folder, const shared::CommonBlock& prepared,
                             std::string_view program) {
    shared::CommonBlock block = prepared;
    platform::Settings settings;
    platform::HeadlessConsole console(platform::Script{}.check([](const platform::Screen&) {}).type("N"));
    platform::Printer printer(folder, settings);
    std::vector<shared::ProgramEntry> programs(suite_programs().begin(), suite_programs().end());
    std::erase_if(programs, [](const shared::ProgramEntry& p) { return p.name == "KIRV" || p.name == "krvlst"; });
    programs.push_back({"KIRV", stop_here});
    programs.push_back({"krvlst", stop_here});
    shared::Session session(block, console, settings, folder, printer, programs);
    shared::run_programs(session, program);
}

}  // namespace bench
