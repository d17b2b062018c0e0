// The real kirv killed (SIGKILL) at random moments of its saves and SORTs through a real
// terminal, then started again: each start completes what was cut short after its record was in
// the journal (and an action cut before it never reached the files), and the files are
// consistent after every restart. KIRV_KILL_RUNS sets the number of kills (10 when unset).
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <thread>

#include "kirv_sample_church.hpp"
#include "data/system_file.hpp"
#include "support/file_checks.hpp"
#include "support/harness.hpp"
#include "tmux_session.hpp"

using testing_support::TmuxSession;

namespace {

long kill_runs() {
    const char* runs = std::getenv("KIRV_KILL_RUNS");
    return runs && std::atol(runs) > 0 ? std::atol(runs) : 10;
}

// Waits for the password prompt, acknowledging the line of an action cut short on the way; the
// line, or empty.
std::string start_reaches_the_password(TmuxSession& kirv) {
    const std::string cut_short = ": cut short when kirv last ran, and ";
    for (int i = 0; i < 400; ++i) {
        const std::string pane = kirv.capture();
        if (const auto at = pane.find(cut_short); at != std::string::npos) {
            const auto line = pane.rfind('\n', at) + 1;
            const std::string said = pane.substr(line, pane.find('.', at) - line);
            kirv.send_key("Enter");
            EXPECT_TRUE(kirv.wait_for("Enter password:"));
            return said.substr(said.find_first_not_of(' '));
        }
        if (pane.find("Enter password:") != std::string::npos) return "";
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ADD_FAILURE() << "kirv did not start:\n" << kirv.capture();
    return "";
}

// A person typed from the first field up to the save (the second Ctrl-P) in one go, Enter as CR
// and Ctrl-P as its control code; every other one names JOHN SMITH as spouse, so that the save
// writes a link into a relative's record too.
std::string person_keys(long i) {
    const std::string enter = "\r";
    const std::string ctrl_p = "\x10";
    std::string keys = "ASMITH" + enter + "P" + std::to_string(i) + enter + enter + "MR" + enter + "100 MAIN STREET" +
                       enter + enter + "SPRINGFIELD" + enter + "OH45501" + enter + enter + enter;
    keys += i % 2 ? "FMS" : "MMH";
    keys += ctrl_p;
    if (i % 2) keys += "JOHN" + enter + enter + enter;
    return keys + ctrl_p;
}

}  // namespace

TEST(KillsThroughTmux, KirvKilledAtRandomDuringSavesAndSortsRestartsConsistent) {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    testing_support::TempFolder folder;
    tools::write_sample_church(folder.path(), 30);
    std::mt19937 random(20261223);
    const long runs = kill_runs();
    long during_sort = 0;
    std::map<std::string, long> told;  // by line
    for (long i = 0; i <= runs; ++i) {
        TmuxSession kirv({.command = {KIRV_BINARY}, .folder = folder.path(), .environment = {}});
        if (const std::string line = start_reaches_the_password(kirv); !line.empty()) ++told[line];
        const auto faults = testing_support::consistency_faults(folder.path());
        ASSERT_TRUE(faults.empty()) << "after kill " << i << ": " << faults.front();
        if (i == runs) break;
        kirv.send_text("PASTOR");
        kirv.send_key("Enter");
        ASSERT_TRUE(kirv.wait_for("ENTER personal info"));
        kirv.send_text("1");
        ASSERT_TRUE(kirv.wait_for("RECORD NUMBER:"));
        const pid_t kirv_pid = static_cast<pid_t>(std::stol(kirv.format("#{pane_pid}")));
        // Every third time the person is followed by Esc, and the kill may come in the save or in
        // the SORT on the way out.
        const bool sort_too = i % 3 == 2;
        kirv.send_text(person_keys(i) + (sort_too ? "\x1b" : ""));
        during_sort += sort_too;
        const int longest = sort_too ? 60000 : 30000;
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, longest)(random)));
        ::kill(kirv_pid, SIGKILL);
        ASSERT_TRUE(kirv.wait_for_format("#{pane_dead}", "1"));
    }
    const long persons = static_cast<long>(shared::open_system_file(folder.path()).read_number(3));
    std::cout << "kills: " << runs << " (" << during_sort << " of them with a SORT after the save); told:";
    for (const auto& [line, times] : told) std::cout << " " << line << " " << times << ";";
    std::cout << " persons: 30 -> " << persons << "\n";
    EXPECT_GT(persons, 30);
}
