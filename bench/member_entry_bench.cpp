// Times member entry on a sample church of 16,000 persons: 200 new persons typed into krvinp on
// the headless console, every second one naming the one before as spouse, and the time of each
// save from the key that ends the form to the next empty form. Goal: under 2 ms a save, most of
// it the name index insertion, one block move of the entries after the new one.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "kirv_sample_church.hpp"
#include "platform/headless.hpp"
#include "platform/printer.hpp"
#include "platform/settings.hpp"
#include "programs.hpp"
#include "shared/code_tables.hpp"
#include "shared/index_files.hpp"
#include "shared/runner.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr long church_size = 16000;
constexpr int persons_entered = 200;

void stop_here(shared::Session&) { shared::end_run(); }

// Last names spread over the alphabet, so that the name index takes them at every depth.
const char* const last_names[] = {"ABBOTT", "BAKER",  "CLARK",  "DAVIS",   "EVANS",  "FOSTER", "GREEN",
                                  "HARRIS", "IRWIN",  "JONES",  "KELLY",   "LEWIS",  "MILLER", "NELSON",
                                  "OWENS",  "PARKER", "QUINN",  "ROBERTS", "SMITH",  "TURNER", "UNDERWOOD",
                                  "VAUGHN", "WALKER", "YOUNG",  "ZIMMER"};

// The keys of person i; `started` and `saved` get the time of the key that ends the form and of
// the next empty form.
void type_person(platform::Script& script, int i, std::vector<Clock::time_point>& started,
                 std::vector<Clock::time_point>& saved) {
    const bool wife = i % 2 == 1;
    const std::string last = last_names[(i / 2) % std::size(last_names)];
    const std::string first = (wife ? "MARY" : "JOHN") + std::string(1, static_cast<char>('A' + (i / 2) % 26));
    script.type("A" + last).key("Enter").type(first).key("Enter").key("Enter").key("Enter");
    script.type("12 OAK STREET").key("Enter").key("Enter").type("DAYTON").key("Enter").type("OH45402").key("Enter");
    script.key("Enter").key("Enter").type(wife ? "FMS" : "MMH");
    script.key("Ctrl-P");
    if (wife) {
        script.type("JOHN" + std::string(1, static_cast<char>('A' + (i / 2) % 26))).key("Enter").key("Enter").key("Enter");
    }
    script.check([&started](const platform::Screen&) { started.push_back(Clock::now()); });
    script.key("Ctrl-P");
    script.check([&saved](const platform::Screen&) { saved.push_back(Clock::now()); });
}

double milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

int main() {
    std::string pattern = (fs::temp_directory_path() / "kirv-entry-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return 1;
    const fs::path root = pattern;
    const fs::path folder = root / "church";
    std::printf("writing a sample church of %ld persons...\n", church_size);
    tools::write_sample_church(folder, church_size);

    std::vector<Clock::time_point> started, saved;
    platform::Script script;
    for (int i = 0; i < persons_entered; ++i) type_person(script, i, started, saved);
    script.key("Esc");

    platform::Settings settings;
    platform::HeadlessConsole console(script);
    platform::Printer printer(folder, settings);
    shared::CommonBlock block;
    block.key_enter = 13;
    block.key_escape = 27;
    block.key_backspace = 8;
    block.key_help = 63;
    block.colours = shared::ColourTable::installed_default();
    block.mono_display = shared::colour_segment;
    block.code_counts = shared::open_code_file(folder).read_counts();
    std::vector<shared::ProgramEntry> programs(suite_programs().begin(), suite_programs().end());
    std::erase_if(programs, [](const shared::ProgramEntry& p) { return p.name == "KIRV" || p.name == "SORT"; });
    programs.push_back({"KIRV", stop_here});
    programs.push_back({"SORT", stop_here});
    shared::Session session(block, console, settings, folder, printer, programs);

    const auto run_start = Clock::now();
    shared::run_programs(session, "krvinp");
    const double run_ms = milliseconds(Clock::now() - run_start);

    if (saved.size() != static_cast<std::size_t>(persons_entered) || block.person_count != church_size + persons_entered) {
        std::printf("the run did not save %d persons (saved %zu, person count %ld)\n", persons_entered, saved.size(),
                    block.person_count);
        return 1;
    }
    std::vector<double> times;
    for (std::size_t i = 0; i < saved.size(); ++i) times.push_back(milliseconds(saved[i] - started[i]));
    std::sort(times.begin(), times.end());
    const double mean = std::accumulate(times.begin(), times.end(), 0.0) / static_cast<double>(times.size());
    std::printf("%d persons entered into %ld in %.1f ms (keys, forms and saves)\n", persons_entered, church_size, run_ms);
    std::printf("time per save: mean %.3f ms, median %.3f ms, 95%% %.3f ms, max %.3f ms (goal: under 2 ms)\n", mean,
                times[times.size() / 2], times[times.size() * 95 / 100], times.back());

    // The name index insertion alone at the same size, for its share of the save.
    {
        shared::IndexFiles index = shared::open_index_files(folder);
        const long count = block.person_count;
        const std::string original = index.nam.read_block(1, count);
        const auto t0 = Clock::now();
        for (int i = 0; i < persons_entered; ++i) {
            shared::insert_name(index.nam, count + 1, "MILLJMA", count + 1);
            index.nam.truncate(count);
        }
        const double per_insert = milliseconds(Clock::now() - t0) / persons_entered;
        index.nam.write_block(1, original);
        std::printf("name index insertion alone: %.3f ms (%.0f%% of the mean save)\n", per_insert,
                    100.0 * per_insert / mean);
    }
    std::error_code ec;
    fs::remove_all(root, ec);
    return mean < 2.0 ? 0 : 2;
}
