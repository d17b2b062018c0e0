#include "support/cut_points.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "platform/run_error.hpp"
#include "records/write_seam.hpp"
#include "support/file_checks.hpp"
#include "support/harness.hpp"

namespace testing_support {

long changes_made_by(const std::function<void()>& action) {
    shared::write_seam::reset();
    action();
    const long n = shared::write_seam::counted();
    shared::write_seam::reset();
    return n;
}

bool killed_at_change(long k, const std::function<void()>& action) {
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        int status = 0;
        try {
            shared::write_seam::arm(k, shared::write_seam::Cut::kill);
            action();
        } catch (...) {
            status = 2;
        }
        ::_exit(status);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
    }
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

FolderFiles files_of(const std::filesystem::path& folder) {
    FolderFiles files;
    for (const auto& [name, bytes] : folder_bytes(folder))
        if (!bytes.empty()) files[name] = bytes;
    return files;
}

void lay_out(const std::filesystem::path& folder, const FolderFiles& files) {
    for (const auto& [name, bytes] : files) write_file_bytes(folder / name, bytes);
}

namespace {

std::string differences(const FolderFiles& got, const FolderFiles& want) {
    std::string out;
    for (const auto& [name, bytes] : want)
        if (!got.count(name) || got.at(name) != bytes) out += " " + name;
    for (const auto& [name, bytes] : got)
        if (!want.count(name)) out += " +" + name;
    return out;
}

// With KIRV_CUT_FIGURES naming a file, each round adds a line to it: the test, the changes of
// its action, the cuts tried, how many were undone or completed, the damage found.
void note_figures(const CutRound& round) {
    const char* file = std::getenv("KIRV_CUT_FIGURES");
    if (!file || !*file) return;
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::ofstream out(file, std::ios::app);
    out << (test ? std::string(test->test_suite_name()) + "." + test->name() : std::string("?")) << ": " << round.changes
        << " changes, " << round.cuts << " cuts, " << round.undone << " undone, " << round.completed << " completed, "
        << round.faults.size() << " damaged\n";
}

}  // namespace

std::string fault_lines(const CutRound& round) {
    std::string all;
    for (const auto& f : round.faults) all += f + "\n";
    return all;
}

CutRound cut_at_every_change(const FolderFiles& before, const FolderStep& action, const FolderStep& restart,
                             const FolderStep& next) {
    CutRound round;
    // The cuts are kills and failed writes: nothing the syncs protect against.
    shared::write_seam::leave_out_syncs(true);
    struct SyncsBack {
        ~SyncsBack() { shared::write_seam::leave_out_syncs(false); }
    } syncs_back;
    FolderFiles after;
    {
        TempFolder dir;
        lay_out(dir.path(), before);
        round.changes = changes_made_by([&] { action(dir.path()); });
        after = files_of(dir.path());
    }
    for (long k = 1; k <= round.changes; ++k) {
        for (auto how : {shared::write_seam::Cut::fail, shared::write_seam::Cut::kill}) {
            const std::string cut = (how == shared::write_seam::Cut::fail ? "full disk at change " : "kill at change ") +
                                    std::to_string(k) + ":";
            TempFolder dir;
            lay_out(dir.path(), before);
            if (how == shared::write_seam::Cut::fail) {
                shared::write_seam::arm(k, how);
                try {
                    action(dir.path());
                } catch (const platform::RunError&) {
                }
                shared::write_seam::reset();
            } else if (!killed_at_change(k, [&] { action(dir.path()); })) {
                round.faults.push_back(cut + " the action was not stopped");
            }
            ++round.cuts;
            try {
                restart(dir.path());
            } catch (const std::exception& e) {
                round.faults.push_back(cut + " the restart failed: " + e.what());
                continue;
            }
            const FolderFiles now = files_of(dir.path());
            if (now == before) {
                ++round.undone;
            } else if (now == after) {
                ++round.completed;
            } else {
                round.faults.push_back(cut + " neither before nor after; differs from before in" +
                                       differences(now, before) + ", from after in" + differences(now, after));
            }
            for (const auto& f : consistency_faults(dir.path())) round.faults.push_back(cut + " " + f);
            try {
                next(dir.path());
            } catch (const std::exception& e) {
                round.faults.push_back(cut + " the next save failed: " + e.what());
                continue;
            }
            for (const auto& f : consistency_faults(dir.path())) round.faults.push_back(cut + " after the next save: " + f);
        }
    }
    note_figures(round);
    return round;
}

}  // namespace testing_support
