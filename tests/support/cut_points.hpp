// Cutting an action short at each of its writes, through the record-file layer's write seam:
// counting the changes an action makes, running it in a forked child that is killed (SIGKILL)
// just before its k-th change, as a kill -9 would stop it, and the whole round of cuts an
// action's test makes: at each change a full disk, a kill and the power cuts of power_cuts.hpp.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace testing_support {

// The number of changes (writes, cuts to length, renames, removals) the action makes.
long changes_made_by(const std::function<void()>& action);

// Runs the action in a forked child killed before its k-th change. True when the child was
// killed there; false when the action ended before reaching it (or failed in the child).
bool killed_at_change(long k, const std::function<void()>& action);

// The files of a folder by name (empty files left out: opening a file creates it empty).
using FolderFiles = std::map<std::string, std::string>;
FolderFiles files_of(const std::filesystem::path& folder);
void lay_out(const std::filesystem::path& folder, const FolderFiles& files);

using FolderStep = std::function<void(const std::filesystem::path&)>;

struct CutRound {
    long changes = 0;     // changes the action makes uncut
    long cuts = 0;        // cuts tried (each change by a full disk and by a kill, and the power cuts)
    long undone = 0;      // cuts after which the files were those before the action
    long completed = 0;   // cuts after which they were those after it
    long power_cuts = 0;  // of the cuts: the states a power cut may leave, at each change and after the last
    long power_undone = 0;
    long power_completed = 0;
    std::vector<std::string> faults;  // every damage found, with the cut that made it
};

struct CutOptions {
    bool power_cuts = true;  // the power cuts as well as the full disks and the kills
    // An earlier action run before the one cut (uncut, its syncs seen by the power cuts): so that
    // the cut action meets the writes another one left unsynced. Its files are "before".
    FolderStep earlier;

    static const CutOptions& defaults() {
        static const CutOptions none;
        return none;
    }
};

// The damage a round found, a line each: for a failed expectation's message.
std::string fault_lines(const CutRound& round);

// Runs the action on `before` uncut (giving the files after it), then cuts it at each change k,
// once by a full disk from change k on, once by a kill there, and by a power cut there (each
// state the disk may hold after it, see power_cuts.hpp), and by a power cut just after the
// action returned. After each cut `restart` runs (what a start of kirv does first), and the files
// must be byte for byte those before the action or those after it (the journal aside, which must
// hold no action then), pass consistency_faults, and accept `next` (a further save), after which
// they must pass consistency_faults again. A power cut once the action has returned must leave
// the files after it, and so must every power cut after one that did in every state.
CutRound cut_at_every_change(const FolderFiles& before, const FolderStep& action, const FolderStep& restart,
                             const FolderStep& next, const CutOptions& options = {});

}  // namespace testing_support
