// Times member entry on a sample church of 16,000 persons: 200 new persons typed into krvinp on
// the headless console, every second one naming the one before as spouse, and the time of each
// save from the key that ends the form to the next empty form: one journaled action with its
// syncs. Beside it, when the build found SQLite, the same records saved into an SQLite database
// of the same 16,000 persons in its rollback-journal mode with full syncs, one transaction a
// person, in the same run and on the same disk, against the data layer's save of the same
// records without the keys and forms around it. Goal: not slower than that peer.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "bench_church.hpp"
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
#include "records/text.hpp"
#include "data/visit_files.hpp"

#ifdef KIRV_BENCH_SQLITE
#include <sqlite3.h>
#endif

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using bench::church_size;
constexpr int persons_entered = 200;
constexpr int saved_alone = 150;  // the person file takes 16,384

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
// transaction a person. Returns the mean time of a save in ms, or a negative number on failure.
class SqlitePeer {
public:
    explicit SqlitePeer(const fs::path& file) {
        if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) return;
        ok_ = exec("PRAGMA journal_mode=DELETE") && exec("PRAGMA synchronous=FULL") &&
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

// The peer's save of the i-th further person in ms, negative on failure.
double time_peer_save(SqlitePeer& peer, int i) {
    const long n = church_size + 1 + i;
    const auto t0 = Clock::now();
    if (!peer.save(n, last_names[(i / 2) % std::size(last_names)], i % 2 == 1 ? n - 1 : 0)) return -1;
    return milliseconds(Clock::now() - t0);
}
#endif

}  // namespace

int main() {
    std::printf("writing a sample church of %ld persons...\n", church_size);
    const bench::BenchChurch church;
    const fs::path root = church.root();
    const fs::path folder = church.folder();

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
    const double mean = std::accumulate(times.begin(), times.end(), 0.0) / static_cast<double>(times.size());
    std::printf("%d persons entered into %ld in %.1f ms (keys, forms and saves)\n", persons_entered, church_size, run_ms);
    std::printf("time per save (journaled, synced): mean %.3f ms, median %.3f ms, 95%% %.3f ms, max %.3f ms\n", mean,
                times[times.size() / 2], times[times.size() * 95 / 100], times.back());
    // The data layer's saves and the peer's transactions take turns, ten at a time, so that both
    // meet the same load of the machine and the disk.
    DataLayerSaves saves(folder);
    double alone = 0;
    double ratio = 0;
#ifdef KIRV_BENCH_SQLITE
    SqlitePeer peer(root / "peer.db");
    const bool peer_ready = peer.fill(church_size);
    double peer_total = 0;
#endif
    for (int i = 0; i < saved_alone; ++i) {
        alone += saves.save(i);
#ifdef KIRV_BENCH_SQLITE
        if (peer_ready && peer_total >= 0 && (i % 10 == 9 || i + 1 == saved_alone))
            for (int k = i - i % 10; k <= i && peer_total >= 0; ++k) {
                const double t = time_peer_save(peer, k);
                peer_total = t < 0 ? -1 : peer_total + t;
            }
#endif
    }
    alone /= saved_alone;
    std::printf("the save alone (the data layer, journaled, synced), %d more: mean %.3f ms\n", saved_alone, alone);
#ifdef KIRV_BENCH_SQLITE
    if (peer_ready && peer_total > 0) {
        const double peer_mean = peer_total / saved_alone;
        ratio = alone / peer_mean;
        std::printf("SQLite peer (rollback journal, synchronous=FULL), the same records a save, in turns with the "
                    "saves alone: mean %.3f ms\n", peer_mean);
        std::printf("ratio of the save alone to SQLite: %.2f (goal: at most 1); with keys and forms: %.2f\n", ratio,
                    mean / peer_mean);
    } else {
        std::printf("the SQLite peer failed\n");
    }
#else
    std::printf("SQLite was not found when building: no peer to compare with\n");
#endif

    // The name index insertion alone at the same size, for its share of the save.
    {
        shared::IndexFiles index = shared::open_index_files(folder);
        shared::SystemFile sys = shared::open_system_file(folder);
        shared::CommonBlock now;
        shared::read_counters(sys, now);
        const long count = now.person_count;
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
    return ratio <= 1.0 ? 0 : 2;
}
