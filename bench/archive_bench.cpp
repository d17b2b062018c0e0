// Times the yearly archive and its retrieval on a sample church of 16,000 persons with a year of
// attendance of three kinds: krvarchm onto a drive folder of numbered disks, then krvretm of the
// same set back into the church's folder, both on the headless console, with the writes each
// makes (the record-file layer's changes). Goal: under 2 s each, most of it the copying, in large
// writes (a whole file or large blocks at a time, not a record a write).
#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_church.hpp"
#include "platform/headless.hpp"
#include "platform/printer.hpp"
#include "platform/settings.hpp"
#include "programs.hpp"
#include "data/attendance_kinds.hpp"
#include "records/write_seam.hpp"
#include "runner/runner.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using bench::church_size;
// A folder on a USB stick, given a capacity of a few disks' worth as the README suggests; an
// argument gives another (1457664, a floppy: 17 disks for this church).
constexpr std::int64_t stick_capacity = 8 * 1024 * 1024;

bool back_in_kirv = false;
void stop_here(shared::Session&) {
    back_in_kirv = true;
    shared::end_run();
}

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Runs one program of the suite in the folder with the keys; the time from start to KIRV.
double run_program(const fs::path& folder, const platform::Settings& settings, std::string_view program,
                   const platform::Script& keys) {
    platform::HeadlessConsole console(keys);
    platform::Printer printer(folder, settings);
    shared::CommonBlock block;
    shared::set_key_constants(block);
    block.colours = shared::ColourTable::installed_default();
    block.mono_display = shared::colour_segment;
    block.current_year = block.archive_year = "2026";
    block.today = "122326";
    block.attendance_types = shared::read_attendance_kinds(folder);
    std::vector<shared::ProgramEntry> programs(suite_programs().begin(), suite_programs().end());
    std::erase_if(programs, [](const shared::ProgramEntry& p) { return p.name == "KIRV"; });
    programs.push_back({"KIRV", stop_here});
    shared::Session session(block, console, settings, folder, printer, programs);
    back_in_kirv = false;
    const auto start = Clock::now();
    shared::run_programs(session, program);
    return back_in_kirv ? seconds(Clock::now() - start) : -1;
}

int disks_in(const fs::path& drive) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(drive)) n += e.is_directory();
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    // An optional argument: the capacity of a disk in bytes.
    const std::int64_t capacity = argc > 1 ? std::atoll(argv[1]) : stick_capacity;
    std::printf("writing a sample church of %ld persons...\n", church_size);
    const bench::BenchChurch church;
    const fs::path root = church.root();
    const fs::path folder = church.folder();
    platform::Settings settings;
    settings.drive_a = (root / "stick").string();
    settings.disk_capacity = capacity;
    fs::create_directories(settings.drive_a);

    platform::Script archive_keys, retrieve_keys;
    archive_keys.key("Enter");
    retrieve_keys.key("Enter");
    for (int d = 0; d < 40; ++d) {
        archive_keys.type(" ").key("Enter");
        retrieve_keys.key("Enter");
    }
    shared::write_seam::reset();
    const double archive_s = run_program(folder, settings, "krvarchm", archive_keys);
    const long archive_writes = shared::write_seam::counted();
    const int disks = disks_in(settings.drive_a);
    shared::write_seam::reset();
    const double retrieve_s = run_program(folder, settings, "krvretm", retrieve_keys);
    const long retrieve_writes = shared::write_seam::counted();
    if (archive_s < 0 || retrieve_s < 0) {
        std::printf("a run did not end in KIRV (archive %.3f s, retrieve %.3f s)\n", archive_s, retrieve_s);
        return 1;
    }
    std::printf("archive of %ld persons onto %d disks of %lld bytes: %.3f s, %ld writes (goal: under 2 s)\n", church_size,
                disks, static_cast<long long>(capacity), archive_s, archive_writes);
    std::printf("retrieval of the same set: %.3f s, %ld writes (goal: under 2 s)\n", retrieve_s, retrieve_writes);
    return archive_s < 2.0 && retrieve_s < 2.0 ? 0 : 2;
}
