// Times krvlst3 on a sample church of 16,000 persons: every person in name order to a
// comma-separated file, beside the sqlite3 shell writing the same rows from indexed tables
// (.mode csv) and beside a plain read of the files the run reads, all in one run and reported as
// ratios (goals: at most half the shell's time, within 2x of the plain read); and three-across
// labels of every person to a file (goal: under 100 ms). The plain read is given two ways: each
// person in name order read record by record (NAM.NDX, MAS.NDX, his two MASFL.DAT records), and
// the three files read whole. The runs of the four are interleaved, so that a busy machine slows
// them alike; each time is the median of 9 rounds.
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench_church.hpp"
#include "list_runs.hpp"
#include "platform/headless.hpp"
#include "platform/printer.hpp"
#include "platform/settings.hpp"
#include "programs.hpp"
#include "runner/colours.hpp"
#include "data/index_files.hpp"
#include "lists/list_texts.hpp"
#include "data/person_files.hpp"
#include "data/person_record.hpp"
#include "runner/runner.hpp"
#include "data/system_file.hpp"
#include "records/text.hpp"

// POSIX leaves it to the program to declare environ. run_command hands it to the child, so sqlite3
// starts with this program's own environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using bench::sql_text;
using Clock = std::chrono::steady_clock;

using bench::church_size;
// An odd number, so that median takes a true middle: times[9 / 2] is times[4], with four rounds
// below it and four above.
constexpr int rounds = 9;

double milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Takes its own copy, so the sort leaves the caller's rounds in the order they were run. The list
// must not be empty. With an even number of times the result is the upper of the two middle ones.
double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The clock stops after work has returned, so the time includes the destruction of what work
// built: for run_lists3 also the session, the printer and the console.
double time_ms(const std::function<void()>& work) {
    const auto t0 = Clock::now();
    work();
    return milliseconds(Clock::now() - t0);
}

// Starts the program without a command shell between, so blanks in a path and quotes in a query
// reach it as they are. Waits for its end and returns its exit status, or -1 if it could not be
// started or was ended by a signal. args needs at least the program's name.
int run_command(std::vector<std::string> args) {
    std::vector<char*> argv;
    // The pointers go into the strings of args, which is this function's own copy and lives until
    // the child has been waited for.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // Looks the name up in PATH, and returns an error number instead of setting errno.
    if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The persons of the sample in a database of indexed tables, as the shell's query reads them.
void write_database(const fs::path& folder, const fs::path& db) {
    const auto mas = shared::open_record_file(folder, shared::master_index_name, shared::master_entry_length);
    const auto masfl = shared::open_record_file(folder, shared::person_file_name, shared::person_record_length);
    const shared::PersonsOnFile persons(mas, masfl, church_size);
    const fs::path sql = db.string() + ".sql";
    {
        // The inner block closes the stream, and so writes out its last buffer, before the shell
        // reads the script below.
        std::ofstream out(sql);
        // The index has the same columns in the same order as the query's ORDER BY, so the shell
        // can follow it instead of sorting. The single transaction spares a commit for each of the
        // thousands of rows.
        out << "CREATE TABLE person(number INTEGER PRIMARY KEY, last TEXT, first TEXT, initial TEXT, address_one TEXT,"
               " address_two TEXT, city TEXT, state TEXT, zip TEXT, nickname TEXT, phone TEXT);\n"
               "CREATE INDEX person_name ON person(last, first, initial, number);\nBEGIN;\n";
        const auto trimmed = [](std::string_view t) { return shared::without_trailing_blanks(t); };
        for (long n = 1; n <= church_size; ++n) {
            const auto p = persons.look_up(n);
            // A number without a person gets no row.
            if (!p) continue;
            const auto& r = p->record;
            const auto a = shared::shown_address(r, "122226");
            using shared::field_of;
            // Texts are stored as they are to be shown, so the timed query has nothing left to
            // format: trailing blanks are off, the telephone number is already in its shown form,
            // and the ZIP code is cut to five characters (999990000 goes in as 99999).
            out << "INSERT INTO person VALUES(" << n << "," << sql_text(trimmed(field_of(r.page1, shared::page1::last_name)))
                << "," << sql_text(trimmed(field_of(r.page1, shared::page1::first_name))) << ","
                << sql_text(trimmed(field_of(r.page1, shared::page1::middle_initial))) << "," << sql_text(trimmed(a.line_one))
                << "," << sql_text(trimmed(a.line_two)) << "," << sql_text(trimmed(a.city)) << "," << sql_text(a.state) << ","
                << sql_text(a.zip.substr(0, 5)) << "," << sql_text(trimmed(field_of(r.page2, shared::page2::nickname)))
                << "," << sql_text(shared::phone_shown(field_of(r.page1, shared::page1::home_phone))) << ");\n";
        }
        // ANALYZE gathers the statistics from which sqlite3 chooses its indexes.
        out << "COMMIT;\nANALYZE;\n";
    }
    run_command({"sqlite3", db.string(), ".read " + sql.string()});
}

// Counts newline bytes, so a line ending in CR LF counts once and a last line without a newline is
// left out.
std::size_t lines_of(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return static_cast<std::size_t>(std::count(std::istreambuf_iterator<char>(in), {}, '\n'));
}

// The string gets its full size first and is filled by one read, so no time goes into growing it.
// file_size throws if the file is missing.
std::string read_whole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string data(static_cast<std::size_t>(fs::file_size(file)), '\0');
    in.read(data.data(), static_cast<std::streamsize>(data.size()));
    return data;
}

}  // namespace

int main() {
    std::printf("writing a sample church of %ld persons...\n", church_size);
    const bench::BenchChurch church;
    const fs::path root = church.root();
    const fs::path folder = church.folder();
    const fs::path db = root / "church.db";
    write_database(folder, db);

    shared::CommonBlock csv = bench::list_block(folder);
    csv.list_request.output_kind = shared::output_csv_file;
    csv.list_request.output_file_name = (root / "persons.csv").string();

    const std::string query =
        "SELECT last, first, initial, address_one, address_two, city, state, zip, nickname, phone, '' FROM person"
        " ORDER BY last, first, initial, number;";
    const fs::path shell_out = root / "shell.csv";

    // Each person in name order, record by record, as a plain program reads the files.
    long persons_read = 0;
    const auto read_by_record = [&] {
        const auto nam = shared::open_record_file(folder, shared::name_index_name, shared::name_entry_length);
        const auto mas = shared::open_record_file(folder, shared::master_index_name, shared::master_entry_length);
        const auto masfl = shared::open_record_file(folder, shared::person_file_name, shared::person_record_length);
        persons_read = 0;
        for (const shared::NameEntry& e : shared::read_name_index(nam, csv.person_count)) {
            const shared::MasterEntry m = shared::read_master_entry(mas.read(e.person));
            if (m.person == 0) continue;
            persons_read += !masfl.read(m.page1_record).empty() && !masfl.read(m.page1_record + 1).empty();
        }
    };
    std::size_t read_bytes = 0;
    const auto read_whole_files = [&] {
        read_bytes = 0;
        for (const char* name : {shared::master_index_name, shared::name_index_name, shared::person_file_name})
            read_bytes += read_whole(folder / name).size();
    };

    std::vector<double> lists, shell, by_record, whole;
    for (int round = 0; round < rounds; ++round) {
        lists.push_back(time_ms([&] { bench::run_list_program(folder, csv, "krvlst3"); }));
        shell.push_back(time_ms(
            [&] { run_command({"sqlite3", db.string(), ".mode csv", ".output " + shell_out.string(), query}); }));
        by_record.push_back(time_ms(read_by_record));
        whole.push_back(time_ms(read_whole_files));
    }
    const double lists_ms = median(lists), shell_ms = median(shell), record_ms = median(by_record),
                 read_ms = median(whole);

    shared::CommonBlock labels = bench::list_block(folder);
    auto& lr = labels.list_request;
    lr.output_kind = shared::output_label_file;
    lr.output_file_name = (root / "labels.txt").string();
    lr.labels_across = {3, 0};
    lr.label_column_2 = 28;
    lr.label_column_3 = 56;
    labels.label_extra_lines = 2;
    std::vector<double> label_runs;
    for (int round = 0; round < rounds; ++round) label_runs.push_back(time_ms([&] { bench::run_list_program(folder, labels, "krvlst3"); }));
    const double labels_ms = median(label_runs);

    const std::size_t list_rows = lines_of(root / "persons.csv") - 2;  // without the rule and count line
    const std::size_t shell_rows = lines_of(shell_out);
    std::printf("every person in name order to a comma-separated file: %zu rows (the shell: %zu)\n", list_rows, shell_rows);
    std::printf("  krvlst3                    %7.1f ms\n", lists_ms);
    std::printf("  sqlite3 shell              %7.1f ms   krvlst3 / shell       = %.2f (goal: at most 0.5)\n", shell_ms,
                lists_ms / shell_ms);
    std::printf("  plain read, by record      %7.1f ms   krvlst3 / this read   = %.2f (goal: at most 2), %ld persons\n",
                record_ms, lists_ms / record_ms, persons_read);
    std::printf("  plain read, whole files    %7.1f ms   krvlst3 / this read   = %.2f, %zu bytes\n", read_ms,
                lists_ms / read_ms, read_bytes);
    std::printf("three-across labels of every person: %.1f ms (goal: under 100 ms)\n", labels_ms);

    const bool met = lists_ms <= 0.5 * shell_ms && lists_ms <= 2 * record_ms && labels_ms < 100;
    return met ? 0 : 2;
}
