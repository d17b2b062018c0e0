// Every save is one action that either happens whole or is undone, through a rollback journal.
// Before the first write, the old bytes of every region the action will overwrite, and the size
// of every file it writes, go to the journal KIRV.JNL in the data folder, with a checksum; the
// journal is synced; then the action writes; the files are synced; then the journal is cleared
// (its mark overwritten, synced) and stays for the next action to write over. A whole journal
// found later (the run was cut short) is rolled back: the old bytes go back and the files are cut
// to their old sizes. A journal whose checksum does not match was cut short while being written,
// before any write of its action, and is ignored. At start the journal is rolled back and
// removed. The layout of the journal is in docs/files.md.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/signals.hpp"
#include "records/record_file.hpp"

namespace shared {

inline constexpr const char* journal_file_name = "KIRV.JNL";

// What a journal holds: the action's name, each file written with its size before the action,
// and the old bytes of each region about to be overwritten.
struct JournalContent {
    struct File {
        std::string name;  // within the data folder
        std::int64_t old_size = 0;
    };
    struct Region {
        std::size_t file = 0;  // into files
        std::int64_t offset = 0;
        std::string old_bytes;
    };
    std::string action;
    std::vector<File> files;
    std::vector<Region> regions;
};

// One action: begin it with its name, declare what it will overwrite, write the journal, write;
// declare more and write the journal again before writing there; commit. Termination signals
// wait while it lives. Not committed, it undoes itself.
class JournaledAction {
public:
    // Begins the action (first rolling back a journal left in the folder); writes nothing yet.
    // One action at a time: a second one begun while this one lives is a logic_error.
    JournaledAction(std::filesystem::path folder, std::string name);
    // Not committed: puts the old bytes back at once; when that fails, the journal stays for
    // the next start or save to roll back.
    ~JournaledAction();
    JournaledAction(const JournaledAction&) = delete;
    JournaledAction& operator=(const JournaledAction&) = delete;

    // Records first .. first + count - 1 of the file are about to be overwritten: their old
    // bytes (those within the file) go to the journal.
    void overwrites(RecordFile& file, std::int64_t first, std::int64_t count);
    // The file is about to be written only where nothing counts yet (past the counters): its
    // size goes to the journal, so that a rollback cuts it back.
    void extends(RecordFile& file);
    // Puts what was declared since the last call in the journal, on the disk: call it after
    // declaring and before writing there. A call with nothing new declared writes nothing; an
    // action that declares no file at all never writes a journal.
    void write_journal();
    // Puts the declared files on the disk and clears the journal: the action has happened.
    void commit();

private:
    std::size_t file_index(RecordFile& file);

    platform::TerminationDeferred deferred_;
    std::filesystem::path folder_;
    JournalContent content_;
    std::vector<RecordFile*> files_;  // beside content_.files
    std::size_t files_in_journal_ = 0;
    std::size_t regions_in_journal_ = 0;
    std::uint64_t journal_checksum_ = 0;  // of the bytes in the journal so far
    std::int64_t journal_length_ = 0;     // of this action's bytes in the journal
    bool written_ = false;
    bool committed_ = false;
};

// Rolls back the journal that an action cut short left in the folder and removes it (a cleared
// or half-written one is removed unread). Returns the name of the action undone; nothing when
// none was.
std::optional<std::string> roll_back_unfinished_action(const std::filesystem::path& folder);

// Whether the folder's journal holds an action cut short (a whole journal, not cleared).
bool holds_unfinished_action(const std::filesystem::path& folder);

// Removes the folder's journal unless it holds an action cut short: for a folder left as one
// that no action has written.
void remove_cleared_journal(const std::filesystem::path& folder);

// The line that tells the user which action was undone.
std::string undone_action_line(const std::string& action_name);

}  // namespace shared
