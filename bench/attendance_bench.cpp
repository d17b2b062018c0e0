// Times attendance entry on a sample church of 16,000 persons with a year of attendance: 500
// persons typed by number into krvatt for one date on the headless console, each recorded (one
// journaled action) and checked against his last six dates, with the syncs a recording makes
// (one at its commit, and a share of the checkpoints). Goal: under 1 ms a person, the check
// included; one sync a recording.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "attendance/exception_check.hpp"
#include "bench_church.hpp"
#include "platform/headless.hpp"
#include "platform/printer.hpp"
#include "platform/settings.hpp"
#include "programs.hpp"
#include "data/attendance_files.hpp"
#include "data/attendance_kinds.hpp"
#include "data/index_files.hpp"
#include "records/journal.hpp"
#include "records/write_seam.hpp"
#include "data/person_files.hpp"
#include "runner/runner.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using bench::church_size;
constexpr int persons_entered = 500;

void stop_here(shared::Session&) { shared::end_run(); }

double milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

int main() {
    std::printf("writing a sample church of %ld persons with a year of attendance...\n", church_size);
    const bench::BenchChurch church;
    const fs::path root = church.root();
    const fs::path folder = church.folder();
    shared::open_system_file(folder).write_left(shared::sysrec::menu_position, "21");  // ENTER Worship

    // One check before each person's number and one after the last: the time between two is
    // the recording of one person, from his number's first key to the next prompt.
    std::vector<Clock::time_point> marks;
    platform::Script script;
    script.type("1230");
    for (int i = 0; i < persons_entered; ++i) {
        script.check([&marks](const platform::Screen&) { marks.push_back(Clock::now()); });
        script.type(std::to_string(1 + i * (church_size / persons_entered))).key("Enter");
    }
    script.check([&marks](const platform::Screen&) { marks.push_back(Clock::now()); });
    script.key("Esc").key("Esc").type("N");  // the exception report is left in its spool

    platform::Settings settings;
    platform::HeadlessConsole console(script, {2026, 12, 23});
    platform::Printer printer(folder, settings);
    shared::CommonBlock block;
    shared::set_key_constants(block);
    block.colours = shared::ColourTable::installed_default();
    block.mono_display = shared::colour_segment;
    block.today = "122326";
    block.attendance_types = shared::read_attendance_kinds(folder);
    block.attendance_type_count = shared::count_attendance_kinds(block.attendance_types);
    shared::read_counters(shared::open_system_file(folder), block);
    std::vector<shared::ProgramEntry> programs(suite_programs().begin(), suite_programs().end());
    std::erase_if(programs, [](const shared::ProgramEntry& p) { return p.name == "KIRV"; });
    programs.push_back({"KIRV", stop_here});
    shared::Session session(block, console, settings, folder, printer, programs);

    shared::write_seam::reset();
    const auto run_start = Clock::now();
    shared::run_programs(session, "krvatt");
    const long run_syncs = shared::write_seam::syncs_counted();
    const double run_ms = milliseconds(Clock::now() - run_start);

    if (marks.size() != static_cast<std::size_t>(persons_entered) + 1 || !console.script_done()) {
        std::printf("the run did not record %d persons (%zu marks)\n", persons_entered, marks.size());
        return 1;
    }
    std::vector<double> times;
    for (std::size_t i = 1; i < marks.size(); ++i) times.push_back(milliseconds(marks[i] - marks[i - 1]));
    std::sort(times.begin(), times.end());
    const double mean = std::accumulate(times.begin(), times.end(), 0.0) / static_cast<double>(times.size());
    const shared::ExceptionSpool spool(folder, "", shared::attendance_file_code(block.attendance_types[0]));
    std::printf("%d persons recorded for 12/30 on a church of %ld in %.1f ms; %ld exception lines\n", persons_entered,
                church_size, run_ms, spool.count());
    std::printf("time per person: mean %.3f ms, median %.3f ms, 95%% %.3f ms, max %.3f ms (goal: under 1 ms)\n", mean,
                times[times.size() / 2], times[times.size() * 95 / 100], times.back());
    std::printf("syncs: %.2f a recording (%ld in the run, the checkpoint at its end included)\n",
                static_cast<double>(run_syncs) / persons_entered, run_syncs);

    // The reading and the check alone, without writing: what a recording costs before the disk.
    {
        auto files = shared::open_attendance_files(folder, "", shared::attendance_file_code(block.attendance_types[0]));
        const auto sys = shared::open_system_file(folder);
        const std::string month_days = attendance::month_days_of_year(block.today);
        const auto mas = shared::open_record_file(folder, shared::master_index_name, shared::master_entry_length);
        long checked = 0;
        const auto t0 = Clock::now();
        for (int i = 0; i < persons_entered; ++i) {
            const long n = 1 + i * (church_size / persons_entered);
            const auto place = shared::locate_person(mas, block.person_count, n);
            if (!place) continue;
            const auto plan = shared::plan_attendance_date(files, place->slot, "1231", sys, 1);
            if (attendance::check_attendance(plan.main_dates, plan.overflow_dates, "1231", month_days)) ++checked;
        }
        std::printf("reading and checking alone: %.3f ms a person (%ld exceptions)\n",
                    milliseconds(Clock::now() - t0) / persons_entered, checked);
    }

    // The journal's share: the same number of bare actions of one record each (the usual
    // recording without an exception line), each changing the record.
    {
        auto files = shared::open_attendance_files(folder, "", shared::attendance_file_code(block.attendance_types[0]));
        std::string record = files.main.read(1);
        shared::write_seam::reset();
        const auto t0 = Clock::now();
        for (int i = 0; i < persons_entered; ++i) {
            shared::JournaledAction action(folder, "Recording an attendance");
            action.overwrites(files.main, 1, 1);
            record[record.size() - 1] = static_cast<char>('0' + i % 10);
            files.main.write(1, record);
            action.commit();
        }
        std::printf("a journaled action of one record alone: %.3f ms, %.2f syncs\n",
                    milliseconds(Clock::now() - t0) / persons_entered,
                    static_cast<double>(shared::write_seam::syncs_counted()) / persons_entered);
    }
    return 0;
}
