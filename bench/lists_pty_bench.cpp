// Times three lists through a pseudo-terminal, as the office runs them, on a sample church of
// 16,000 persons: every person in name order to a comma-separated file, the church member
// directory to a file and three-across labels to a file. Each is timed from the Enter that runs
// the request in krvlst to "More lists" on the terminal (kirv on the terminal console, in this
// process, on the pty's slave side), beside the sqlite3 shell in a pty of its own writing the same
// bytes: the comma-separated list from a table of the persons (fields, phone layout and order
// made by the query), the directory and the labels from a table of their lines. The runs are
// interleaved so that a busy machine slows both alike; each time is the median of 9 rounds, and
// the ratios are reported in the one run (goal: at most 0.5 for the comma-separated list).
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench_church.hpp"
#include "data/index_files.hpp"
#include "data/person_files.hpp"
#include "data/person_record.hpp"
#include "data/system_file.hpp"
#include "lists/list_texts.hpp"
#include "lists/person_scan.hpp"
#include "lists/scan_orders.hpp"
#include "platform/printer.hpp"
#include "platform/settings.hpp"
#include "platform/terminal.hpp"
#include "programs.hpp"
#include "records/text.hpp"
#include "runner/colours.hpp"
#include "runner/runner.hpp"

namespace {

namespace fs = std::filesystem;
using bench::sql_text;
using Clock = std::chrono::steady_clock;
using bench::church_size;

constexpr int rounds = 9;
constexpr const char* today = "122226";

void stop_here(shared::Session&) { shared::end_run(); }

double milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

std::string read_whole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The master side of a pseudo-terminal of 80 x 25, read as it comes.
class Pty {
public:
    Pty() {
        winsize size{};
        size.ws_row = 25;
        size.ws_col = 80;
        if (::openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) throw std::runtime_error("no pseudo-terminal");
    }
    ~Pty() {
        if (slave_ >= 0) ::close(slave_);
        ::close(master_);
    }
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;
    int slave() const { return slave_; }
    int master() const { return master_; }
    // The slave side goes to a child process alone.
    void give_slave_away() {
        ::close(slave_);
        slave_ = -1;
    }
    void send(std::string_view keys) {
        if (::write(master_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) throw std::runtime_error("write");
    }
    // Reads until `text` has come `times` times since the last call; false when the terminal
    // closed first. Only a tail is kept, so the read takes the terminal's whole output.
    bool wait_for(std::string_view text, int times = 1) {
        char buffer[65536];
        for (;;) {
            for (std::size_t at; (at = seen_.find(text)) != std::string::npos;) {
                seen_.erase(0, at + text.size());
                if (--times == 0) return true;
            }
            if (seen_.size() > text.size()) seen_.erase(0, seen_.size() - text.size());
            pollfd p{master_, POLLIN, 0};
            if (::poll(&p, 1, 60000) <= 0) return false;
            const ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n <= 0) return false;
            seen_.append(buffer, static_cast<std::size_t>(n));
        }
    }
    // Reads whatever comes until the terminal closes or stays quiet for a while.
    void drain() {
        char buffer[65536];
        for (pollfd p{master_, POLLIN, 0}; ::poll(&p, 1, 200) > 0;)
            if (::read(master_, buffer, sizeof buffer) <= 0) break;
        seen_.clear();
    }

private:
    int master_ = -1;
    int slave_ = -1;
    std::string seen_;
};

// The block as KIRV hands it to krvlst, with the request shown in krvlst's own copy.
shared::CommonBlock block_of(const fs::path& folder) {
    shared::CommonBlock b;
    shared::set_key_constants(b);
    b.const_100 = 100;
    b.today = today;
    b.colours = shared::ColourTable::installed_default();
    b.mono_display = shared::colour_segment;
    b.label_extra_lines = 80;
    shared::read_counters(shared::open_system_file(folder), b);
    auto& r = b.list_request_work.request;
    r.list_order = {2, 0};
    r.list_format = 1;
    r.criteria_count = 1;
    r.start_position = {1, 0};
    return b;
}

// krvlst on the terminal console of the pty: Enter runs the request shown; the time is taken to
// "More lists" (of "More lists? " and "More lists/labels? "), which N then answers.
double run_through_pty(const fs::path& folder, const shared::CommonBlock& prepared) {
    Pty pty;
    shared::CommonBlock block = prepared;
    double ms = 0;
    std::thread keys([&] {
        if (!pty.wait_for("Change the request")) {
            std::fprintf(stderr, "krvlst did not show its request\n");
            pty.send("\x1b");
            return;
        }
        pty.drain();  // the request screen is whole
        const auto t0 = Clock::now();
        pty.send("\r");
        if (pty.wait_for("More lists")) ms = milliseconds(Clock::now() - t0);
        else std::fprintf(stderr, "the list did not end with its closing question\n");
        pty.send("N");
        pty.drain();
    });
    {
        platform::Settings settings;
        platform::TerminalConsole console(pty.slave());
        platform::Printer printer(folder, settings);
        std::vector<shared::ProgramEntry> programs(suite_programs().begin(), suite_programs().end());
        std::erase_if(programs, [](const shared::ProgramEntry& p) { return p.name == "KIRV"; });
        programs.push_back({"KIRV", stop_here});
        shared::Session session(block, console, settings, folder, printer, programs);
        shared::run_programs(session, "krvlst");
    }
    keys.join();
    return ms;
}

// The sqlite3 shell in a pty: the set-up lines first, then the timed line, from its Enter to the
// prompt after ".output stdout" (the output file is closed then).
class Shell {
public:
    explicit Shell(const fs::path& db) {
        pid_ = ::fork();
        if (pid_ == 0) {
            ::setsid();
            ::ioctl(pty_.slave(), TIOCSCTTY, 0);
            ::dup2(pty_.slave(), 0);
            ::dup2(pty_.slave(), 1);
            ::dup2(pty_.slave(), 2);
            ::execlp("sqlite3", "sqlite3", db.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        pty_.give_slave_away();
        if (!pty_.wait_for(prompt)) throw std::runtime_error("the sqlite3 shell did not start");
    }
    ~Shell() {
        pty_.send(".quit\n");
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;

    void set_up(const std::string& line) {
        pty_.send(line + "\n");
        pty_.wait_for(prompt);
    }
    double time(const std::string& line) {
        const auto t0 = Clock::now();
        pty_.send(line + "\n.output stdout\n");
        pty_.wait_for(prompt, 2);
        return milliseconds(Clock::now() - t0);
    }

private:
    static constexpr std::string_view prompt = "sqlite> ";
    Pty pty_;
    pid_t pid_ = -1;
};

// The persons as the comma-separated list shows them (fields written as the list writes them,
// the alternate address of today applied) with their place in name order; and a table of lines.
void write_database(const fs::path& folder, const fs::path& db) {
    const auto mas = shared::open_record_file(folder, shared::master_index_name, shared::master_entry_length);
    const auto masfl = shared::open_record_file(folder, shared::person_file_name, shared::person_record_length);
    const shared::PersonsOnFile persons(mas, masfl, church_size);
    shared::CommonBlock b = block_of(folder);
    const std::vector<long> order = shared::visiting_order(b.list_request_work.request, folder, b, persons);
    const fs::path sql = db.string() + ".sql";
    {
        std::ofstream out(sql);
        out << "CREATE TABLE person(place INTEGER PRIMARY KEY, last TEXT, first TEXT, initial TEXT, address_one TEXT,"
               " address_two TEXT, city TEXT, state TEXT, zip TEXT, nickname TEXT, phone TEXT);\n"
               "CREATE TABLE line(n INTEGER PRIMARY KEY, text TEXT);\nBEGIN;\n";
        const auto field = [](std::string_view t) { return sql_text(shared::csv_field(shared::without_trailing_blanks(t))); };
        long place = 0;
        for (long n : order) {
            const auto p = persons.look_up(n);
            if (!p || !shared::admit_person(b.list_request_work.request, p->record)) continue;
            const auto& r = p->record;
            const auto a = shared::shown_address(r, today);
            using shared::field_of;
            out << "INSERT INTO person VALUES(" << ++place << "," << field(field_of(r.page1, shared::page1::last_name)) << ","
                << field(field_of(r.page1, shared::page1::first_name)) << ","
                << field(field_of(r.page1, shared::page1::middle_initial)) << "," << field(a.line_one) << ","
                << field(a.line_two) << "," << field(a.city) << "," << field(a.state) << "," << field(a.zip.substr(0, 5))
                << "," << field(field_of(r.page2, shared::page2::nickname)) << ","
                << sql_text(shared::left_justified(field_of(r.page1, shared::page1::home_phone), 10)) << ");\n";
        }
        out << "COMMIT;\n";
    }
    std::system(("sqlite3 " + db.string() + " '.read " + sql.string() + "'").c_str());
}

// The lines of a list file into the line table, for the shell to write them out again.
void load_lines(const fs::path& db, const fs::path& file) {
    const std::string text = read_whole(file);
    const fs::path sql = db.string() + ".lines.sql";
    {
        std::ofstream out(sql);
        out << "DELETE FROM line;\nBEGIN;\n";
        long n = 0;
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t end = text.find("\r\n", at);
            const std::size_t stop = end == std::string::npos ? text.size() : end;
            out << "INSERT INTO line VALUES(" << ++n << "," << sql_text(text.substr(at, stop - at)) << ");\n";
            at = end == std::string::npos ? text.size() : end + 2;
        }
        out << "COMMIT;\n";
    }
    std::system(("sqlite3 " + db.string() + " '.read " + sql.string() + "'").c_str());
}

struct Timed {
    const char* what;
    double kirv_ms = 0, shell_ms = 0;
    bool same = false;
    double goal = 0;  // 0: none
};

}  // namespace

int main() {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::printf("writing a sample church of %ld persons...\n", church_size);
    const bench::BenchChurch church;
    const fs::path root = church.root();
    const fs::path folder = church.folder();
    const fs::path db = root / "church.db";
    write_database(folder, db);

    shared::CommonBlock csv = block_of(folder);
    csv.list_request_work.request.output_kind = shared::output_csv_file;
    csv.list_request_work.request.output_file_name = (root / "persons.csv").string();

    shared::CommonBlock directory = block_of(folder);
    directory.list_request_work.request.output_kind = shared::output_report_file;
    directory.list_request_work.request.show_directory = 1;
    directory.list_request_work.request.output_file_name = (root / "directory.txt").string();

    shared::CommonBlock labels = block_of(folder);
    auto& lr = labels.list_request_work.request;
    lr.output_kind = shared::output_label_file;
    lr.output_file_name = (root / "labels.txt").string();
    lr.labels_across = {3, 0};
    lr.label_column_2 = 28;
    lr.label_column_3 = 56;
    labels.list_request_work.label_extra_lines = 2;

    const long count = csv.person_count;
    const std::string phone = "substr(phone,1,3)||'/'||substr(phone,4,3)||'-'||substr(phone,7,4)";
    const std::string csv_query =
        "SELECT last||','||first||','||initial||','||address_one||','||address_two||','||city||','||state||','||zip||','||"
        "nickname||','||" + phone + "||',' FROM person ORDER BY place; SELECT '" + std::string(79, '-') +
        "'; SELECT 'Count = " + std::to_string(count) + " of " + std::to_string(count) + " '||char(12);";
    const std::string lines_query = "SELECT text FROM line ORDER BY n;";

    // One run of each list first, for the lines the shell writes again.
    run_through_pty(folder, directory);
    run_through_pty(folder, labels);

    struct Kind {
        Timed timed;
        const shared::CommonBlock* block;
        fs::path kirv_file;
        std::string query;
    } kinds[] = {
        {{"every person in name order to a comma-separated file", 0, 0, false, 0.5}, &csv, root / "persons.csv", csv_query},
        {{"the church member directory to a file", 0, 0, false, 0}, &directory, root / "directory.txt", lines_query},
        {{"three-across labels of every person to a file", 0, 0, false, 0}, &labels, root / "labels.txt", lines_query},
    };
    for (Kind& k : kinds) {
        if (k.query == lines_query) load_lines(db, k.kirv_file);
        const fs::path shell_file = root / "shell.out";
        Shell shell(db);
        shell.set_up(".separator \",\" \"\\r\\n\"");
        std::vector<double> kirv, sh;
        for (int round = 0; round < rounds; ++round) {
            kirv.push_back(run_through_pty(folder, *k.block));
            shell.set_up(".output " + shell_file.string());
            sh.push_back(shell.time(k.query));
        }
        k.timed.kirv_ms = median(kirv);
        k.timed.shell_ms = median(sh);
        // The shell ends every row with its separator: a file that ends without a line end (the
        // directory ends on its rule) gets one more from the shell.
        const std::string kirv_bytes = read_whole(k.kirv_file), shell_bytes = read_whole(shell_file);
        k.timed.same = shell_bytes == kirv_bytes || (!kirv_bytes.ends_with("\r\n") && shell_bytes == kirv_bytes + "\r\n");
    }

    bool met = true;
    for (const Kind& k : kinds) {
        const Timed& t = k.timed;
        std::printf("%s:\n  kirv through the pty %7.1f ms   sqlite3 shell %7.1f ms   kirv / shell = %.2f%s%s\n", t.what,
                    t.kirv_ms, t.shell_ms, t.kirv_ms / t.shell_ms, t.goal > 0 ? " (goal: at most 0.5)" : "",
                    t.same ? "" : "   (the shell's bytes differ!)");
        if (t.goal > 0 && t.kirv_ms > t.goal * t.shell_ms) met = false;
        if (!t.same) met = false;
    }
    return met ? 0 : 2;
}
