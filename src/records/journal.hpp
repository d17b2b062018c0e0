// Every save is one action that either happens whole or not at all, through the write-ahead log
// KIRV.JNL in the data folder. While an action lives its writes are held back (the record-file
// layer keeps them; reads within the action see them). At its commit the new bytes of every
// region it changed go to the log in one record with a checksum, the log is synced once (the
// commit point: from here on the action has happened), and the writes are then made in the
// files without syncing them. A checkpoint (every 1000 actions or 8 MiB of log, at the end of a
// run, before a file is replaced whole, and when kirv is stopped by a signal) syncs the files
// the log names and then empties the log, synced. At start every complete record of the log is
// made again in its files (making a record twice leaves the same bytes), a record cut short
// while written is ignored, and then a checkpoint. The undo journal of earlier versions (the old
// bytes, rolled back) is still rolled back at a start. The layout is in docs/files.md.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/run_error.hpp"
#include "platform/signals.hpp"
#include "records/held_writes.hpp"
#include "records/record_file.hpp"

namespace shared {

inline constexpr const char* journal_file_name = "KIRV.JNL";

// A checkpoint follows the commit that brings the log to this many actions or bytes.
inline constexpr int checkpoint_actions = 1000;
inline constexpr std::int64_t checkpoint_bytes = 8 * 1024 * 1024;
// No action changes more than this (every file of the largest church holds less): a record of
// the log, or an undo journal of the versions before, is never read past it. An action that
// would pass it is not made (error 7).
inline constexpr std::int64_t journal_action_most = 256 * 1024 * 1024;

// One action: begin it with its name, declare the files it writes, write, commit. Termination
// signals wait while it lives. Not committed, nothing of it reaches the files.
class JournaledAction {
public:
    // Begins the action, first finishing in the files an action of the log whose writes were
    // cut short; writes nothing yet. One action at a time: a second one begun while this one
    // lives is a logic_error.
    JournaledAction(std::filesystem::path folder, std::string name);
    // Not committed: what it held is dropped; the files never saw it.
    ~JournaledAction();
    JournaledAction(const JournaledAction&) = delete;
    JournaledAction& operator=(const JournaledAction&) = delete;

    // The file (in the action's folder) is written by the action: from now on its writes and
    // cuts wait in the action, through whichever object of the file they are made. The records
    // named are those the caller means to overwrite; any of the file may be written.
    void overwrites(RecordFile& file, std::int64_t first, std::int64_t count);
    // The same, for a file the action writes past its end only.
    void extends(RecordFile& file);
    // The action writes passwords: once it has happened the log is checkpointed and cut back to
    // its header, so that no copy of them (nor of those it replaced) stays in KIRV.JNL.
    void writes_passwords() { passwords_ = true; }
    // Kept for the actions that declare in steps: the writes wait in the action whatever is
    // declared when, so there is nothing to put on the disk before the commit.
    void write_journal() {}
    // Puts the action's changes in the log and on the disk (one sync) and makes them in the
    // files. An action that changed nothing writes nothing. Throws RunError when the log could
    // not be written (the files are as before) or the files could not be written (they are put
    // back as before when that can be done; otherwise the next action or start finishes them).
    void commit();

private:
    void hold(RecordFile& file);

    platform::TerminationDeferred deferred_;
    std::filesystem::path folder_;
    std::string name_;
    HeldWrites held_;
    std::optional<RecordFile> log_;  // opened at the begin, when there is one
    bool committed_ = false;
    bool passwords_ = false;
};

// A checkpoint that had every action of the log in the files but could not put them all on the
// disk (a sync failed, as on a full disk): nothing is lost, the log keeps the actions, and the
// next checkpoint or start puts them there. A run tells it as a warning and goes on.
class FilesNotOnDisk : public platform::RunError {
public:
    using platform::RunError::RunError;
};

// What a start found of an action cut short when kirv last ran: one whose record was in the
// log but not yet wholly in the files (made whole now), or one the undo journal of an earlier
// version rolled back.
struct CutAction {
    std::string name;
    bool completed = false;
};

// What a start does before anything reads a data file: rolls back an undo journal of an
// earlier version (and removes it), or makes every complete record of the log again in its
// files and checkpoints. Returns the action cut short, if any.
std::optional<CutAction> recover_cut_action(const std::filesystem::path& folder);

// Syncs the files that the folder's log names and empties the log; nothing when it names none
// (or there is no log: none is made). An action of the log whose writes were cut short is
// finished first: its name is returned.
std::optional<std::string> checkpoint(const std::filesystem::path& folder);

// From now on a termination signal that ends the program checkpoints the folder's log first
// (after the terminal is given back). No action is under way then: the signals wait for it.
void checkpoint_when_stopped(const std::filesystem::path& folder);

// Whether the folder's journal holds anything a start would make again or roll back: an action
// of the log not yet checkpointed, or an undo journal of an earlier version holding an action.
bool journal_holds_actions(const std::filesystem::path& folder);

// Checkpoints the folder's journal and removes it: a folder left as no action had written
// (kirv-sample's).
void remove_journal(const std::filesystem::path& folder);

// The line that tells the user which action was cut short and what became of it.
std::string cut_action_line(const CutAction& action);
// The line for an action undone (a swap of retrieved files cut short).
std::string undone_action_line(const std::string& action_name);

}  // namespace shared
