// Times member entry on a sample church of 16,000 persons, in three parts of one run:
// - persons typed into krvinp on the headless console, every second one naming the one before as
//   spouse: the time of each save from the key that ends the form to the next empty form;
// - the save alone (the data layer's save of the same records, durable: its record in the journal
//   synced), taking turns ten at a time with an SQLite database of the same 16,000 persons saving
//   the same rows as one transaction a person, once in its write-ahead log mode and once in its
//   rollback-journal mode, both with synchronous=FULL (their checkpoints come when they come).
//   The journal's checkpoint, one every 1000 saves, is timed after them and its share added to
//   the save. Goals: at most 1.0 times the write-ahead mode and at most 0.4 times the rollback
//   mode;
// - kirv itself in a pseudo-terminal: from the saving key to the last byte of the next empty form,
//   and from the key that turns page 1 to the last byte of page 2 (a whole form drawn without
//   file work), the write-ahead peer taking turns with it. Goal: the save beyond the page change
//   at most 1.5 times that peer's commit. Then a directory of every person into a file, and the
//   most kirv held in memory meanwhile: its private dirty and anonymous pages (goal: under 8 MiB),
//   and apart from them the person file it maps (page cache).
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "bench_church.hpp"
#include "pty_kirv.hpp"
#include "platform/headless.hpp"
#include "platform/printer.hpp"
#include "platform/settings.hpp"
#include "programs.hpp"
#include "data/code_tables.hpp"
#include "data/index_files.hpp"
#include "data/person_files.hpp"
#include "data/person_record.hpp"
#include "runner/runner.hpp"
#include "data/system_file.hpp"
#include "records/journal.hpp"
#include "records/text.hpp"
#include "records/write_seam.hpp"
#include "data/visit_files.hpp"

#ifdef KIRV_BENCH_SQLITE
#include <sqlite3.h>
#endif

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using bench::church_size;
// The person file takes 16,384 persons.
constexpr int persons_entered = 100;
constexpr int saved_alone = 200;
constexpr int saved_without_syncs = 20;
constexpr int typed_in_the_terminal = 60;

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

// The save alone: the data layer's save of one further person at a time (the records the form
// would make, every second one naming the one before as spouse), journaled and synced, without
// the keys and the forms around it.
class DataLayerSaves {
public:
    explicit DataLayerSaves(const fs::path& folder)
        : persons_(shared::open_person_files(folder)),
          visits_(shared::open_visit_files(folder)),
          index_(shared::open_index_files(folder)),
          sys_(shared::open_system_file(folder)) {
        shared::read_counters(sys_, block_);
    }

    // The time of the i-th save in ms.
    double save(int i) {
        using namespace shared;
        const bool wife = i % 2 == 1;
        NewPerson p;
        p.record = new_person_record();
        set(p.record.page1, page1::status, "A");
        set(p.record.page1, page1::last_name, last_names[(i / 2) % std::size(last_names)]);
        set(p.record.page1, page1::first_name, wife ? "MARY" : "JOHN");
        set(p.record.page1, page1::zip, "454020000");
        set(p.record.page2, page2::sex, wife ? "F" : "M");
        if (wife) p.relatives[relation::spouse - 1] = block_.person_count;
        const auto t0 = Clock::now();
        save_new_person(persons_, visits_, index_, sys_, block_, std::move(p));
        return milliseconds(Clock::now() - t0);
    }

private:
    shared::PersonFiles persons_;
    shared::VisitFiles visits_;
    shared::IndexFiles index_;
    shared::SystemFile sys_;
    shared::CommonBlock block_;
};

#ifdef KIRV_BENCH_SQLITE
// The peer: the records of a save as rows (both person records, the member visit record, the
// master, name and ZIP entries, the counters, and for a wife her husband's page 2 rewritten), one
// transaction a person, in the journal mode given ("WAL" or "DELETE") with full syncs.
class SqlitePeer {
public:
    SqlitePeer(const fs::path& file, const char* journal_mode) {
        if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) return;
        ok_ = exec(("PRAGMA journal_mode=" + std::string(journal_mode)).c_str()) && exec("PRAGMA synchronous=FULL") &&
              exec("CREATE TABLE persons(slot INTEGER PRIMARY KEY, page1 BLOB, page2 BLOB);"
                   "CREATE TABLE visits(slot INTEGER PRIMARY KEY, record BLOB);"
                   "CREATE TABLE master(person INTEGER PRIMARY KEY, page1_record INTEGER, potential INTEGER,"
                   " shut_in INTEGER, disk TEXT);"
                   "CREATE TABLE names(key TEXT, person INTEGER); CREATE INDEX names_by_key ON names(key, person);"
                   "CREATE TABLE zips(code INTEGER, extension INTEGER, person INTEGER);"
                   "CREATE INDEX zips_by_code ON zips(code, extension, person);"
                   "CREATE TABLE counters(id INTEGER PRIMARY KEY, persons INTEGER, envelopes INTEGER,"
                   " next_slot INTEGER, next_potential INTEGER, next_visit INTEGER);"
                   "INSERT INTO counters VALUES(1, 0, 0, 1, 1, 1);");
    }
    ~SqlitePeer() { sqlite3_close(db_); }

    // The church of `count` persons, in one transaction.
    bool fill(long count) {
        if (!ok_ || !exec("BEGIN")) return false;
        for (long n = 1; n <= count; ++n)
            if (!save(n, "MILLJMA", n % 2 == 0 ? n - 1 : 0, false)) return false;
        return exec("COMMIT");
    }

    // One new person as one transaction; for a wife, her husband's page 2 too.
    bool save(long n, const std::string& key, long husband, bool transaction = true) {
        const std::string page(345, 'x');
        if (transaction && !exec("BEGIN")) return false;
        bool done = run("INSERT INTO persons VALUES(?1, ?2, ?2)", n, page) &&
                    run("INSERT INTO visits VALUES(?1, ?2)", n, std::string(101, '0')) &&
                    run("INSERT INTO master VALUES(?1, 2 * ?1 - 1, 0, 0, '1')", n, "") &&
                    run("INSERT INTO zips VALUES(45402, 0, ?1)", n, "") &&
                    run("INSERT INTO names VALUES(?2, ?1)", n, key) &&
                    run("UPDATE counters SET persons = ?1, next_slot = ?1 + 1 WHERE id = 1", n, "");
        if (done && husband > 0) done = run("UPDATE persons SET page2 = ?2 WHERE slot = ?1", husband, page);
        return done && (!transaction || exec("COMMIT"));
    }

private:
    bool exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    bool run(const char* sql, long n, const std::string& text) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK) return false;
        sqlite3_bind_int64(statement, 1, n);
        sqlite3_bind_blob(statement, 2, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        const bool done = sqlite3_step(statement) == SQLITE_DONE;
        sqlite3_finalize(statement);
        return done;
    }

    sqlite3* db_ = nullptr;
    bool ok_ = false;
};
#endif

// A peer's saves taken in turns with the saves of kirv: the sum of their times and their number,
// or failed.
class PeerTimes {
public:
#ifdef KIRV_BENCH_SQLITE
    PeerTimes(const fs::path& file, const char* journal_mode) : peer_(file, journal_mode) { ok_ = peer_.fill(church_size); }
#else
    PeerTimes(const fs::path&, const char*) {}
#endif
    // The peer's save of the i-th further person (its own numbering).
    void save_one() {
        if (!ok_) return;
#ifdef KIRV_BENCH_SQLITE
        const long n = church_size + 1 + saves_;
        const int i = static_cast<int>(saves_);
        const auto t0 = Clock::now();
        if (!peer_.save(n, last_names[(i / 2) % std::size(last_names)], i % 2 == 1 ? n - 1 : 0)) {
            ok_ = false;
            return;
        }
        total_ += milliseconds(Clock::now() - t0);
        ++saves_;
#endif
    }
    // The mean of the saves since the last call, in ms; negative when the peer failed or is none.
    double take_mean() {
        const double mean = ok_ && saves_ > counted_ ? (total_ - counted_total_) / static_cast<double>(saves_ - counted_) : -1;
        counted_ = saves_;
        counted_total_ = total_;
        return mean;
    }

private:
#ifdef KIRV_BENCH_SQLITE
    SqlitePeer peer_;
#endif
    bool ok_ = false;
    long saves_ = 0, counted_ = 0;
    double total_ = 0, counted_total_ = 0;
};

// The keys of person i in the terminal: page 1 up to the key that turns the page, and page 2 up
// to the saving key (Enter as CR, Ctrl-P as its control code).
struct TypedPerson {
    std::string page_one;
    std::string page_two;
};

TypedPerson terminal_keys(int i) {
    const bool wife = i % 2 == 1;
    const std::string last = last_names[(i / 2) % std::size(last_names)];
    const std::string first = (wife ? "MARY" : "JOHN") + std::string(1, static_cast<char>('A' + (i / 2) % 26));
    TypedPerson p;
    p.page_one = "A" + last + "\r" + first + "\r\r\r12 OAK STREET\r\rDAYTON\rOH45402\r\r\r" + (wife ? "FMS" : "MMH");
    if (wife) p.page_two = "JOHN" + std::string(1, static_cast<char>('A' + (i / 2) % 26)) + "\r\r\r";
    return p;
}

double mean_of(const std::vector<double>& v) {
    return v.empty() ? 0 : std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
}

double median_of(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// kirv in a pseudo-terminal: login, member entry, `count` persons with each page change and save
// timed, the peer saving ten persons after every ten; then a directory of every person into a
// file with its memory watched. Returns false when kirv did not answer as expected.
struct TerminalFigures {
    std::vector<double> page_changes, saves;
    double peer_mean = -1;
    bench::PtyKirv::Memory memory;
    long persons_after = 0;
};

// What kirv showed instead of `expected`.
bool not_shown(const bench::PtyKirv& kirv, std::string_view expected) {
    std::printf("kirv did not show \"%.*s\"; its screen:\n%s", static_cast<int>(expected.size()), expected.data(),
                kirv.screen_text().c_str());
    return false;
}

bool time_in_the_terminal(const fs::path& folder, PeerTimes& peer, TerminalFigures& f) {
    bench::PtyKirv kirv(KIRV_BINARY, folder);
    if (!kirv.wait_for("Enter password:")) return not_shown(kirv, "Enter password:");
    kirv.type("PASTOR");
    if (!kirv.wait_for("Current date:")) return not_shown(kirv, "Current date:");
    kirv.type("\r");
    if (!kirv.wait_for("ENTER personal info")) return not_shown(kirv, "ENTER personal info");
    kirv.type("1");
    if (!kirv.wait_for("RECORD NUMBER:")) return not_shown(kirv, "RECORD NUMBER:");
    peer.take_mean();
    for (int i = 0; i < typed_in_the_terminal; ++i) {
        const TypedPerson p = terminal_keys(i);
        kirv.send(p.page_one);
        f.page_changes.push_back(kirv.time_answer("\x10"));
        if (!p.page_two.empty()) kirv.send(p.page_two);
        f.saves.push_back(kirv.time_answer("\x10"));
        // One commit of the peer after each save, so that both meet the disk after the same pause.
        kirv.settle();
        peer.save_one();
        kirv.look_at_memory_now();
    }
    f.peer_mean = peer.take_mean();
    // Esc on the first field: SORT, the master menu; then every person into a directory file.
    kirv.type("\x1b");
    if (!kirv.wait_for("REPORTS/MAILING LABELS", 30000)) return not_shown(kirv, "REPORTS/MAILING LABELS");
    kirv.watch_memory(true);
    // The list request's questions, each answered as it comes, until the list has run (the last
    // question first: the screen keeps the earlier ones).
    const std::vector<std::pair<std::string, std::string>> answers = {
        {"More lists?", ""}, {"Where should the list go?", "4"}, {"Name of the file to write:", "everyone.txt\r"}, {"In what order?", "2"},
        {"What should be shown of each person?", "1"}, {"Which persons?", "M"}, {"Start at position:", "\r"},
        {"Last person number:", "\r"}, {"Change the request, or run it:", "\r"}};
    std::vector<std::string> prompts;
    for (const auto& a : answers) prompts.push_back(a.first);
    kirv.type("5");
    for (int step = 0;; ++step) {
        const int found = kirv.wait_for_any(prompts, 60000);
        if (found < 0 || step > 20) return not_shown(kirv, "the list request's next question");
        if (answers[static_cast<std::size_t>(found)].second.empty()) break;
        kirv.type(answers[static_cast<std::size_t>(found)].second);
    }
    kirv.type("N");
    if (!kirv.wait_for("REPORTS/MAILING LABELS")) return not_shown(kirv, "REPORTS/MAILING LABELS");
    kirv.settle(100);
    f.memory = kirv.most_memory();
    kirv.watch_memory(false);
    kirv.type("\x1b");
    if (!kirv.wait_for("Exit KIRV")) return not_shown(kirv, "Exit KIRV");
    kirv.type("\r");
    kirv.settle(200);
    f.persons_after = static_cast<long>(shared::open_system_file(folder).read_number(shared::sysrec::person_count));
    return true;
}

}  // namespace

int main() {
    std::printf("writing a sample church of %ld persons...\n", church_size);
    const bench::BenchChurch church;
    const fs::path root = church.root();
    const fs::path folder = church.folder();
    bool goals_met = true;

    // ---- Persons typed on the headless console ----
    std::vector<Clock::time_point> started, saved;
    platform::Script script;
    for (int i = 0; i < persons_entered; ++i) type_person(script, i, started, saved);
    script.key("Esc");

    platform::Settings settings;
    platform::HeadlessConsole console(script);
    platform::Printer printer(folder, settings);
    shared::CommonBlock block;
    shared::set_key_constants(block);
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
    const double typed_mean = mean_of(times);
    std::printf("%d persons typed into %ld on the headless console in %.1f ms (keys, forms and saves)\n", persons_entered,
                church_size, run_ms);
    std::printf("  from the saving key to the next form: mean %.3f ms, median %.3f ms, 95%% %.3f ms, max %.3f ms\n",
                typed_mean, times[times.size() / 2], times[times.size() * 95 / 100], times.back());

    // ---- The save alone, in turns with the two peers ----
    DataLayerSaves saves(folder);
    PeerTimes wal(root / "peer-wal.db", "WAL");
    PeerTimes rollback(root / "peer-rollback.db", "DELETE");
    std::vector<double> alone;
    shared::write_seam::reset();
    for (int i = 0; i < saved_alone; ++i) {
        alone.push_back(saves.save(i));
        if (i % 10 == 9 || i + 1 == saved_alone)
            for (int k = i - i % 10; k <= i; ++k) {
                wal.save_one();
                rollback.save_one();
            }
    }
    const double syncs_a_save = static_cast<double>(shared::write_seam::syncs_counted()) / saved_alone;
    // The work of a save without its sync, for the share of the sync.
    shared::write_seam::leave_out_syncs(true);
    std::vector<double> unsynced;
    for (int i = 0; i < saved_without_syncs; ++i) unsynced.push_back(saves.save(saved_alone + i));
    shared::write_seam::leave_out_syncs(false);
    // The checkpoint of what the saves left in the journal, its share at one every 1000 saves.
    const auto checkpoint_start = Clock::now();
    shared::checkpoint(folder);
    const double checkpoint_ms = milliseconds(Clock::now() - checkpoint_start);
    const double checkpoint_share = checkpoint_ms / shared::checkpoint_actions;
    const double alone_mean = mean_of(alone) + checkpoint_share;
    const double wal_mean = wal.take_mean();
    const double rollback_mean = rollback.take_mean();
    std::printf("the save alone (the data layer, durable), %d more: mean %.3f ms with the checkpoint's share (a checkpoint"
                " %.3f ms), median %.3f ms; %.2f syncs a save; without the syncs (%d more) median %.3f ms\n", saved_alone,
                alone_mean, checkpoint_ms, median_of(alone), syncs_a_save, saved_without_syncs, median_of(unsynced));
    if (wal_mean > 0 && rollback_mean > 0) {
        std::printf("SQLite, the same rows a save, in turns with it: write-ahead log %.3f ms, rollback journal %.3f ms"
                    " (both synchronous=FULL)\n", wal_mean, rollback_mean);
        const double to_wal = alone_mean / wal_mean, to_rollback = alone_mean / rollback_mean;
        std::printf("ratio of the save alone: %.2f to the write-ahead log (goal: at most 1.0), %.2f to the rollback"
                    " journal (goal: at most 0.4)\n", to_wal, to_rollback);
        goals_met = goals_met && to_wal <= 1.0 && to_rollback <= 0.4;
    } else {
        std::printf("no SQLite peer (not found when building, or it failed)\n");
    }

    // ---- kirv in a pseudo-terminal ----
    TerminalFigures t;
    if (!time_in_the_terminal(folder, wal, t)) {
        std::printf("kirv in the pseudo-terminal did not answer as expected\n");
        return 1;
    }
    const double page_mean = mean_of(t.page_changes), save_mean = mean_of(t.saves);
    std::printf("kirv in a pseudo-terminal, %d persons: the saving key to the next form mean %.3f ms (median %.3f),"
                " the page change mean %.3f ms (median %.3f); the save beyond the page change %.3f ms\n",
                typed_in_the_terminal, save_mean, median_of(t.saves), page_mean, median_of(t.page_changes),
                save_mean - page_mean);
    if (t.peer_mean > 0) {
        const double ratio = (save_mean - page_mean) / t.peer_mean;
        std::printf("  SQLite write-ahead log in turns with it: %.3f ms; ratio %.2f (goal: at most 1.5)\n", t.peer_mean,
                    ratio);
        goals_met = goals_met && ratio <= 1.5;
    }
    std::printf("kirv's memory at most, through the entry and a directory of every person into a file: private dirty"
                " %.1f MiB, anonymous %.1f MiB (goal: under 8 MiB); apart from them the person file mapped: %.1f MiB"
                " (page cache)\n", t.memory.private_dirty / 1024.0, t.memory.anonymous / 1024.0,
                t.memory.person_file / 1024.0);
    goals_met = goals_met && std::max(t.memory.private_dirty, t.memory.anonymous) < 8 * 1024;
    if (t.persons_after != church_size + persons_entered + saved_alone + saved_without_syncs + typed_in_the_terminal) {
        std::printf("the person count is %ld after the terminal's saves\n", t.persons_after);
        return 1;
    }
    return goals_met ? 0 : 2;
}
