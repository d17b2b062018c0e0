/*
 * Interrupts an action at each of its counted file changes and checks that a restart leaves the
 * folder as it was before or after the action, not in between. An uninterrupted run first gives
 * the number of changes and both sets of files; the action is then replayed in new folders with a
 * failed write, a kill and, if asked for, a power cut. CutChecks judges each resulting folder and
 * gathers counts and faults in one CutRound. The write seam is state shared by these steps, so it
 * is reset around its uses in this process.
 */
#include "support/cut_points.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "platform/run_error.hpp"
#include "records/write_seam.hpp"
#include "records/journal.hpp"
#include "support/file_checks.hpp"
#include "support/harness.hpp"
#include "support/power_cuts.hpp"

namespace testing_support {

long changes_made_by(const std::function<void()>& action) {
    shared::write_seam::reset();
    action();
    // Read the count before the second reset, which leaves the seam clear for the next user.
    const long n = shared::write_seam::counted();
    shared::write_seam::reset();
    return n;
}

// Runs the action in a forked child, so the kill ends only that process while its file changes
// stay for the parent to examine. True only when SIGKILL ended the child; a normal finish or an
// exception gives false.
bool killed_at_change(long k, const std::function<void()>& action) {
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        int status = 0;
        try {
            // Armed in the child's own copy of memory, so the parent's seam stays unarmed.
            shared::write_seam::arm(k, shared::write_seam::Cut::kill);
            action();
        } catch (...) {
            // The exception must not leave this block, or the child would go on running the tests
            // as a second copy of the runner.
            status = 2;
        }
        ::_exit(status);
    }
    int status = 0;
    // A signal can interrupt the wait, so it is repeated.
    while (::waitpid(child, &status, 0) < 0) {
    }
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// Leaves empty files out, so a file created but not yet filled compares equal to one that does not
// exist.
FolderFiles files_of(const std::filesystem::path& folder) {
    FolderFiles files;
    for (const auto& [name, bytes] : folder_bytes(folder))
        if (!bytes.empty()) files[name] = bytes;
    return files;
}

// Writes the given files but removes no others, so an exact copy needs an empty folder.
void lay_out(const std::filesystem::path& folder, const FolderFiles& files) {
    for (const auto& [name, bytes] : files) write_file_bytes(folder / name, bytes);
}

namespace {

// The church's files without the journal, which only says how far an action came.
FolderFiles data_files(FolderFiles files) {
    files.erase(shared::journal_file_name);
    return files;
}

// Names files missing or changed against want, and marks extra ones with +. With want holding A
// and B, and got a changed A, the same B and a new C, the result is " A +C".
std::string differences(const FolderFiles& got, const FolderFiles& want) {
    std::string out;
    for (const auto& [name, bytes] : want)
        if (!got.count(name) || got.at(name) != bytes) out += " " + name;
    for (const auto& [name, bytes] : got)
        if (!want.count(name)) out += " +" + name;
    return out;
}

// With KIRV_CUT_FIGURES naming a file, each round adds a line to it: the test, the changes of
// its action, the cuts tried, how many were undone or completed, the damage found, and the same
// for the power cuts among them.
void note_figures(const CutRound& round) {
    const char* file = std::getenv("KIRV_CUT_FIGURES");
    if (!file || !*file) return;
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::ofstream out(file, std::ios::app);
    out << (test ? std::string(test->test_suite_name()) + "." + test->name() : std::string("?")) << ": " << round.changes
        << " changes, " << round.cuts << " cuts, " << round.undone << " undone, " << round.completed << " completed, "
        << round.faults.size() << " damaged; of them power cuts " << round.power_cuts << ", " << round.power_undone
        << " undone, " << round.power_completed << " completed\n";
}

// What one cut left, once kirv has started on it: before, after, or damaged.
class CutChecks {
public:
    // The file sets are copied without the journal, but the round and both steps are kept by
    // reference and must outlive this object.
    CutChecks(CutRound& round, const FolderFiles& before, const FolderFiles& after, const FolderStep& restart,
              const FolderStep& next)
        : round_(round), before_(data_files(before)), after_(data_files(after)), restart_(restart), next_(next) {}

    enum class Left { before, after, damaged };

    // The restart comes first, since the verdict is on the files it leaves; the verdict is taken
    // before the next step changes them again.
    Left check(const std::filesystem::path& folder, const std::string& cut) {
        ++round_.cuts;
        try {
            restart_(folder);
        } catch (const std::exception& e) {
            round_.faults.push_back(cut + " the restart failed: " + e.what());
            return Left::damaged;
        }
        Left left = Left::damaged;
        const FolderFiles now = data_files(files_of(folder));
        // Before is compared first, so an action that changes no data file counts as undone.
        if (now == before_) {
            ++round_.undone;
            left = Left::before;
        } else if (now == after_) {
            ++round_.completed;
            left = Left::after;
        } else {
            round_.faults.push_back(cut + " neither before nor after; differs from before in" + differences(now, before_) +
                                    ", from after in" + differences(now, after_));
        }
        if (shared::journal_holds_actions(folder)) round_.faults.push_back(cut + " the journal still holds an action");
        for (const auto& f : consistency_faults(folder)) round_.faults.push_back(cut + " " + f);
        try {
            next_(folder);
        } catch (const std::exception& e) {
            round_.faults.push_back(cut + " the next save failed: " + e.what());
            // A failed next save is a fault, but the verdict on the cut itself stands.
            return left;
        }
        for (const auto& f : consistency_faults(folder)) round_.faults.push_back(cut + " after the next save: " + f);
        return left;
    }

private:
    CutRound& round_;
    FolderFiles before_, after_;
    const FolderStep& restart_;
    const FolderStep& next_;
};

// The power cuts at change k (k past the last change: just after the action), each state the
// disk may hold; true when every state held the action's files after it.
bool power_cuts_at(long k, CutRound& round, CutChecks& checks, const FolderFiles& before, const FolderStep& action,
                   const CutOptions& options, bool must_be_after) {
    const std::string at = k > round.changes ? "power cut after the action" : "power cut at change " + std::to_string(k);
    TempFolder dir;
    lay_out(dir.path(), before);
    // A lambda around an unset earlier step would look set and throw when called, so an empty
    // function is passed on instead.
    const std::function<void()> earlier = options.earlier ? std::function<void()>([&] { options.earlier(dir.path()); })
                                                          : std::function<void()>();
    const PowerCut cut = power_cut_at_change(k, dir.path(), [&] { action(dir.path()); }, earlier);
    if (!cut.reached) {
        round.faults.push_back(at + ": the action failed before the cut");
        return false;
    }
    bool all_after = true;
    for (const auto& state : cut.states) {
        const std::string name = at + " (" + state.name + "):";
        TempFolder image;
        lay_out_image(image.path(), state.image);
        ++round.power_cuts;
        // check adds to the totals for all kinds of cut, so the growth across the call is this
        // state's share: undone going from 4 to 5 adds 1 to power_undone.
        const long undone = round.undone, completed = round.completed;
        const auto left = checks.check(image.path(), name);
        round.power_undone += round.undone - undone;
        round.power_completed += round.completed - completed;
        if (left != CutChecks::Left::after) {
            all_after = false;
            // Only an undone action is reported here; check has already recorded a damaged state.
            if (must_be_after && left == CutChecks::Left::before)
                round.faults.push_back(name + " the action was undone although it was on the disk " +
                                       (k > round.changes ? "when it returned" : "at an earlier cut"));
        }
    }
    return all_after;
}

}  // namespace

std::string fault_lines(const CutRound& round) {
    std::string all;
    for (const auto& f : round.faults) all += f + "\n";
    return all;
}

CutRound cut_at_every_change(const FolderFiles& before, const FolderStep& action, const FolderStep& restart,
                             const FolderStep& next, const CutOptions& options) {
    CutRound round;
    // The kills and failed writes lose nothing the syncs protect; the power cuts see the syncs
    // through the seam without making them.
    shared::write_seam::leave_out_syncs(true);
    // The destructor turns the syncs back on even when an exception leaves the function.
    struct SyncsBack {
        ~SyncsBack() { shared::write_seam::leave_out_syncs(false); }
    } syncs_back;
    FolderFiles start, after;
    {
        TempFolder dir;
        lay_out(dir.path(), before);
        if (options.earlier) options.earlier(dir.path());
        // Taken after the earlier step, so the kills and failed writes need not repeat it; power
        // cuts begin from before and run it themselves.
        start = files_of(dir.path());
        round.changes = changes_made_by([&] { action(dir.path()); });
        after = files_of(dir.path());
    }
    CutChecks checks(round, start, after, restart, next);
    // Becomes true once every state at some change held the finished action, and then stays true:
    // a later power cut that undoes the action is a fault.
    bool on_the_disk = false;
    for (long k = 1; k <= round.changes; ++k) {
        for (auto how : {shared::write_seam::Cut::fail, shared::write_seam::Cut::kill}) {
            const std::string cut = (how == shared::write_seam::Cut::fail ? "full disk at change " : "kill at change ") +
                                    std::to_string(k) + ":";
            TempFolder dir;
            lay_out(dir.path(), start);
            if (how == shared::write_seam::Cut::fail) {
                shared::write_seam::arm(k, how);
                try {
                    // A RunError is the expected answer to the failed write; any other exception
                    // ends the round.
                    action(dir.path());
                } catch (const platform::RunError&) {
                }
                // Disarm before the check, so that the restart and next save run without this cut.
                shared::write_seam::reset();
            } else if (!killed_at_change(k, [&] { action(dir.path()); })) {
                round.faults.push_back(cut + " the action was not stopped");
            }
            checks.check(dir.path(), cut);
        }
        // The call stands left of the || so that it still runs when on_the_disk is already true.
        if (options.power_cuts)
            on_the_disk = power_cuts_at(k, round, checks, before, action, options, on_the_disk) || on_the_disk;
    }
    // One past the last change means the action has returned, so every state must hold it.
    if (options.power_cuts) power_cuts_at(round.changes + 1, round, checks, before, action, options, true);
    note_figures(round);
    return round;
}

}  // namespace testing_support
