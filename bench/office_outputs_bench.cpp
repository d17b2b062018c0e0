// Times the outputs for today's office on a sample church of 16,000 persons: the church member
// directory typeset as a PDF (goal: under 1 s), three-across labels of every person on sheets of
// 30 as a PDF (goal: under 1 s), every person in a workbook (.xlsx, goal: under 0.5 s), and beside
// it the workbook with everything on file. Each time is the median of 5 rounds of the whole
// program run headless, from its start to its closing question.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_church.hpp"
#include "list_runs.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int rounds = 5;

double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The median time of the program run on the request, in milliseconds.
double time_program(const fs::path& folder, const shared::CommonBlock& prepared, std::string_view program) {
    std::vector<double> times;
    for (int round = 0; round < rounds; ++round) {
        const auto t0 = Clock::now();
        bench::run_list_program(folder, prepared, program);
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    return median(times);
}

double megabytes(const fs::path& file) { return static_cast<double>(fs::file_size(file)) / 1e6; }

}  // namespace

int main() {
    std::printf("writing a sample church of %ld persons...\n", bench::church_size);
    const bench::BenchChurch church;
    const fs::path folder = church.folder();

    shared::CommonBlock directory = bench::list_block(folder);
    directory.list_request.show_directory = 1;
    directory.list_request.output_kind = shared::output_report_pdf;
    directory.list_request.output_file_name = (church.root() / "directory.pdf").string();
    const double directory_ms = time_program(folder, directory, "krvlst2");

    shared::CommonBlock labels = bench::list_block(folder);
    auto& lr = labels.list_request;
    lr.output_kind = shared::output_label_pdf;
    lr.output_file_name = (church.root() / "labels.pdf").string();
    lr.label_sheet = 'A';
    lr.individual_labels = 2;  // a label for every person
    const double labels_ms = time_program(folder, labels, "krvlst3");

    shared::CommonBlock workbook = bench::list_block(folder);
    workbook.list_request.output_kind = shared::output_xlsx;
    workbook.list_request.list_format = 2;
    workbook.list_request.output_file_name = (church.root() / "persons.xlsx").string();
    const double workbook_ms = time_program(folder, workbook, "krvlst3");
    const double workbook_mb = megabytes(church.root() / "persons.xlsx");
    workbook.list_request.list_format = 3;
    const double everything_ms = time_program(folder, workbook, "krvlst3");

    std::printf("the typeset directory as a PDF:            %7.1f ms, %.1f MB (goal: under 1000 ms)\n", directory_ms,
                megabytes(church.root() / "directory.pdf"));
    std::printf("three-across sheet labels of every person: %7.1f ms, %.1f MB (goal: under 1000 ms)\n", labels_ms,
                megabytes(church.root() / "labels.pdf"));
    std::printf("every person in a workbook (.xlsx):        %7.1f ms, %.1f MB (goal: under 500 ms)\n", workbook_ms,
                workbook_mb);
    std::printf("  the same with everything on file:        %7.1f ms, %.1f MB\n", everything_ms,
                megabytes(church.root() / "persons.xlsx"));
    return directory_ms < 1000 && labels_ms < 1000 && workbook_ms < 500 ? 0 : 2;
}
