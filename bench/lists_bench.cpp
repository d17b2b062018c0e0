// Times the lists on a sample church of 16,000 persons against the sqlite3 shell over the same
// rows loaded into indexed tables. Three runs, each the median of five:
//   1. krvlst2 writing the church member directory to a file in name order (the directory
//      applies only the status filter: every household gets its entry);
//   2. the shared selection with two criteria (in groups 01 to 03, aged 30 to 60) in name order,
//      each selected person's name, address and city line written to a file;
//   3. the same selection as one query in the sqlite3 shell, written to a file.
// Goal: the list programs at most half the sqlite3 shell's time. sqlite3 is needed by this
// benchmark only.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench_church.hpp"
#include "platform/headless.hpp"
#include "platform/printer.hpp"
#include "platform/settings.hpp"
#include "programs.hpp"
#include "data/index_files.hpp"
#include "lists/list_texts.hpp"
#include "data/person_record.hpp"
#include "lists/person_scan.hpp"
#include "runner/runner.hpp"
#include "lists/scan_orders.hpp"
#include "lists/selection.hpp"
#include "records/text.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace shared;

using bench::church_size;
// Month, day, year: 22 December 2026. write_sql_query spells the same day out as '261222', '1222',
// '2612' and 26 * 12 + 11, so a change here has to be made there too, or the two selections no
// longer agree.
constexpr const char* today = "122226";

// Stands in for KIRV in the program table of run_directory, so that a hand-over to that name ends
// the run and control comes back to the timer.
void stop_here(Session&) { end_run(); }

// Calls the work five times in a row, so the work must be repeatable: each run here builds its own
// block and writes its output again.
double median_ms(const std::function<void()>& run) {
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        const auto t0 = Clock::now();
        run();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    std::sort(times.begin(), times.end());
    // The middle of the five sorted times: 9, 12, 10, 30 and 11 ms give 11, and the one slow run
    // has no weight. The index is tied to the loop count above.
    return times[2];
}

// The one request behind the directory, the selection and the SQL load, so that they work on the
// same persons and counts.
CommonBlock list_block(const fs::path& folder) {
    CommonBlock b;
    b.key_enter = 13;
    b.key_escape = 27;
    b.today = today;
    b.colours = ColourTable::installed_default();
    b.mono_display = colour_segment;
    const auto sys = open_system_file(folder);
    b.person_count = static_cast<long>(sys.read_number(sysrec::person_count));
    b.envelope_count = static_cast<long>(sys.read_number(sysrec::envelope_count));
    auto& r = b.list_request;
    r.list_order = {2, 0};
    r.list_format = 1;
    r.start_position = {1, 0};
    // Needs the count read from the system file above; the range then runs from person 1 to the
    // last one on file.
    r.last_person = b.person_count;
    r.criteria_count = 1;
    // The value holds two bounds of two digits each: "0103" is 01 to 03, and "3060" below is 30 to
    // 60. The query repeats them in its BETWEEN clauses, which must change along with these.
    add_criterion(r, {17, 0}, "0103", "are in group 01 to 03");
    add_criterion(r, {18, 0}, "3060", "are aged 30 to 60");
    return b;
}

// 1. krvlst2 with the directory to a file, "More lists?" answered N.
void run_directory(const fs::path& folder) {
    CommonBlock block = list_block(folder);
    block.list_request.show_directory = 1;
    block.list_request.output_kind = output_report_file;
    block.list_request.output_file_name = "DIRECTORY.TXT";
    platform::Settings settings;
    platform::HeadlessConsole console(platform::Script{}.check([](const platform::Screen&) {}).type("N"));
    platform::Printer printer(folder, settings);
    // A copy, because the suite's own table must keep its KIRV entry; the old entry is erased
    // before the new one goes in, so the name occurs once.
    std::vector<ProgramEntry> programs(suite_programs().begin(), suite_programs().end());
    std::erase_if(programs, [](const ProgramEntry& p) { return p.name == "KIRV"; });
    programs.push_back({"KIRV", stop_here});
    Session session(block, console, settings, folder, printer, programs);
    run_programs(session, "krvlst2");
}

// 2. The selection through the shared code, one line per selected person.
long run_selection(const fs::path& folder) {
    // Opening the files, building the sources and working out the name order all happen in here,
    // so they count in the measured time. The result is the number of persons selected, which main
    // holds against the rows of the query.
    const CommonBlock block = list_block(folder);
    const auto& r = block.list_request;
    const RecordFile mas = open_record_file(folder, master_index_name, master_entry_length);
    const RecordFile masfl = open_record_file(folder, person_file_name, person_record_length);
    const PersonsOnFile persons(mas, masfl, block.person_count);
    const SelectionSources sources = open_selection_sources(folder, block, r);
    Selection selection(r, sources, persons);
    std::string out;
    long count = 0;
    for (long n : visiting_order(r, folder, block, persons)) {
        const auto p = persons.look_up(n);
        // The test for an empty look-up has to come first, since the other two read through p.
        if (!p || !admit_person(r, p->record) || !selection.test(*p)) continue;
        ++count;
        const ShownAddress a = shown_address(p->record, today);
        out += without_trailing_blanks(field_of(p->record.page1, page1::last_name)) + ", " +
               without_trailing_blanks(field_of(p->record.page1, page1::first_name)) + "|" +
               without_trailing_blanks(a.line_one) + "|" + list_city_line(a) + "\r\n";
    }
    // The lines are gathered in memory and written at once; the temporary stream closes at the end
    // of this statement, so the write falls inside the timed run.
    std::ofstream(folder / "SELECTED.TXT", std::ios::binary) << out;
    return count;
}

// An SQL text literal: trailing blanks go and each apostrophe is doubled, so O'Neil becomes
// 'O''Neil' and a blank field becomes ''.
std::string quoted(std::string_view s) {
    std::string out = "'";
    for (char c : without_trailing_blanks(s)) out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

// The persons and their groups as SQL for the sqlite3 shell, with the indexes the query uses.
void write_sql_load(const fs::path& folder, const fs::path& script) {
    const CommonBlock block = list_block(folder);
    const RecordFile mas = open_record_file(folder, master_index_name, master_entry_length);
    const RecordFile masfl = open_record_file(folder, person_file_name, person_record_length);
    const PersonsOnFile persons(mas, masfl, block.person_count);
    const SelectionSources sources = open_selection_sources(folder, block, block.list_request);
    std::ofstream sql(script, std::ios::binary);
    // One transaction around all the inserts, with no journal, spares the shell a commit for every
    // row.
    sql << "PRAGMA journal_mode=OFF;\nBEGIN;\n"
           "CREATE TABLE person(number INTEGER PRIMARY KEY, last TEXT, first TEXT, mi TEXT, address TEXT, city TEXT,"
           " state TEXT, zip TEXT, birth TEXT, status TEXT, termination TEXT);\n"
           "CREATE TABLE member_group(person INTEGER, code INTEGER, since_yymm TEXT, since_index INTEGER);\n"
           "CREATE TABLE group_term(code INTEGER PRIMARY KEY, term INTEGER);\n";
    // Codes start at 1 and index the table of terms directly. A term of 0 is stored as it is; the
    // query reads it as no end.
    for (int code = 1; code < 100; ++code)
        sql << "INSERT INTO group_term VALUES(" << code << "," << sources.group_terms[static_cast<std::size_t>(code)] << ");\n";
    for (long n = 1; n <= block.person_count; ++n) {
        const auto p = persons.look_up(n);
        if (!p) continue;
        const PersonView& v = p->record;
        // Everyone found on file is loaded, terminated or not, as the query does that filtering
        // itself. The birth date skips quoted() and keeps its full width, because the query cuts
        // it by position: in 061596 the year is characters 5 and 6.
        sql << "INSERT INTO person VALUES(" << n << "," << quoted(field_of(v.page1, page1::last_name)) << ","
            << quoted(field_of(v.page1, page1::first_name)) << "," << quoted(field_of(v.page1, page1::middle_initial)) << ","
            << quoted(field_of(v.page1, page1::address_one)) << "," << quoted(field_of(v.page1, page1::city)) << ","
            << quoted(field_of(v.page1, page1::state)) << "," << quoted(field_of(v.page1, page1::zip)) << ","
            << "'" << field_of(v.page1, page1::birth_date) << "'," << quoted(field_of(v.page1, page1::status)) << ","
            << quoted(field_of(v.page2, page2::termination)) << ");\n";
        for (int i = 1; i <= page2::group_count; ++i) {
            const long code = static_cast<long>(number_value(field_of(v.page2, page2::group_code(i))));
            // An unused group slot reads as zero and gets no row.
            if (code <= 0) continue;
            const std::string since(field_of(v.page2, page2::group_since(i)));
            const long yy = static_cast<long>(number_value(since.substr(2, 2)));
            const long mm = static_cast<long>(number_value(since.substr(0, 2)));
            // The date is month then year on file. "0325" is stored as '2503' and as month index
            // 25 * 12 + 3 - 1 = 302, to which the query can simply add a term in months.
            sql << "INSERT INTO member_group VALUES(" << n << "," << code << ",'" << since.substr(2, 2) << since.substr(0, 2)
                << "'," << yy * 12 + mm - 1 << ");\n";
        }
    }
    // Built after the rows are in, so each index is made once. The first matches the ORDER BY of
    // the query column for column; the second serves its look-up of groups by person.
    sql << "CREATE INDEX person_name ON person(last, first, mi, number);\n"
           "CREATE INDEX group_person ON member_group(person, code);\nCOMMIT;\n";
}

// 3. The selection as one query: not terminated, in a group 01 to 03 whose term still runs (or
// has none), aged 30 to 60 by the lists' own rule, in name order.
void write_sql_query(const fs::path& script, const fs::path& output) {
    std::ofstream sql(script, std::ios::binary);
    sql << ".output " << output.string() << "\n"
        << "SELECT p.last || ', ' || p.first, p.address, p.city || ', ' || p.state || ' ' || substr(p.zip, 1, 5)\n"
           "FROM person p\n"
           "WHERE p.termination = '0'\n"
           "  AND (substr(p.birth, 5, 2) = '00' OR CAST(substr(p.birth, 5, 2) AS INTEGER) > 0)\n"
           "  AND (26 - CAST(substr(p.birth, 5, 2) AS INTEGER)\n"
           "       + CASE WHEN substr(p.birth, 5, 2) || replace(substr(p.birth, 1, 4), '?', '0') > '261222' THEN 100 ELSE 0 END\n"
           "       - CASE WHEN replace(substr(p.birth, 1, 4), '?', '0') > '1222' THEN 1 ELSE 0 END) BETWEEN 30 AND 60\n"
           "  AND EXISTS (SELECT 1 FROM member_group g JOIN group_term t ON t.code = g.code\n"
           "              WHERE g.person = p.number AND g.code BETWEEN 1 AND 3 AND g.since_yymm <= '2612'\n"
           "                AND (t.term = 0 OR g.since_index + t.term > 26 * 12 + 11))\n"
           "ORDER BY p.last, p.first, p.mi, p.number;\n";
}

}  // namespace

// Exit status 0 means goal met and counts equal, 1 that the rows could not be loaded, 2 that the
// goal was missed or the counts differ.
int main() {
    std::printf("writing a sample church of %ld persons...\n", church_size);
    const bench::BenchChurch church;
    const fs::path root = church.root();
    const fs::path folder = church.folder();

    const fs::path db = root / "church.db";
    write_sql_load(folder, root / "load.sql");
    if (std::system(("sqlite3 " + db.string() + " < " + (root / "load.sql").string()).c_str()) != 0) {
        std::printf("sqlite3 could not load the rows (is the sqlite3 shell installed?)\n");
        return 1;
    }
    write_sql_query(root / "query.sql", root / "QUERY.TXT");
    // Each timed run starts a new shell, so its start-up and the opening of the database are part
    // of the sqlite3 time.
    const std::string query = "sqlite3 " + db.string() + " < " + (root / "query.sql").string();

    long selected = 0;
    const double directory_ms = median_ms([&] { run_directory(folder); });
    const double selection_ms = median_ms([&] { selected = run_selection(folder); });
    const double sqlite_ms = median_ms([&] {
        if (std::system(query.c_str()) != 0) std::printf("the query failed\n");
    });
    long query_rows = 0;
    {
        // One line per selected person, so the lines can be compared with the count from
        // run_selection.
        std::ifstream in(root / "QUERY.TXT");
        for (std::string line; std::getline(in, line);) ++query_rows;
    }
    std::printf("krvlst2, the church member directory to a file (all households): %.1f ms\n", directory_ms);
    std::printf("the selection (groups 01-03, ages 30-60) in name order to a file: %.1f ms, %ld persons\n", selection_ms,
                selected);
    std::printf("the same selection in the sqlite3 shell:                          %.1f ms, %ld rows\n", sqlite_ms,
                query_rows);
    std::printf("ratio selection / sqlite3: %.2f; directory / sqlite3: %.2f (goal: at most 0.5)\n",
                selection_ms / sqlite_ms, directory_ms / sqlite_ms);
    // Only the selection is held to the goal: 40 ms against 100 ms passes, if both found the same
    // number of persons. The directory ratio is printed for information.
    return selection_ms <= 0.5 * sqlite_ms && selected == query_rows ? 0 : 2;
}
