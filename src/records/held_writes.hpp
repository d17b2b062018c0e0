// The writes of the action under way, held back from its files until the action commits (see
// journal.hpp). The record-file layer sends every write and cut to length of a held file here
// and lays what is held over what it reads from the disk, whichever object of the file writes
// or reads it; the files themselves are not touched before the commit.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/record_file.hpp"

namespace shared {

// One file of the action as the action sees it: what the disk held when the action took it, cut
// back to `cut` bytes, with the writes held over it, `size` bytes long.
class HeldFile {
public:
    HeldFile(FileIdentity identity, RecordFile file, std::int64_t disk_size);

    const FileIdentity& identity() const { return identity_; }
    // The file itself (an object of its own, one byte a record) for the commit's writes, made
    // once nothing is held any more.
    RecordFile& file() { return file_; }
    std::int64_t disk_size() const { return disk_size_; }
    std::int64_t cut() const { return cut_; }
    std::int64_t size() const { return size_; }
    // The writes held, by offset, none overlapping another.
    const std::map<std::int64_t, std::string>& writes() const { return writes_; }
    // The record lengths of the objects that wrote them (a write that moves records moves them
    // by one of these).
    const std::vector<std::size_t>& record_lengths() const { return record_lengths_; }

    void write(std::int64_t offset, std::string_view bytes, std::size_t record_length);
    void truncate(std::int64_t size);
    // `data` was read from the disk at `offset`: what lies past the cut goes and the held writes
    // are laid over it. What the disk held is kept (up to a bound) for the commit's comparison.
    void lay_over(std::int64_t offset, std::string& data);
    // What the disk holds from `from` to `to`, when a read within the action has seen all of it.
    std::optional<std::string_view> disk_bytes(std::int64_t from, std::int64_t to) const;

private:
    FileIdentity identity_;
    RecordFile file_;
    std::int64_t disk_size_ = 0;
    std::int64_t cut_ = 0;
    std::int64_t size_ = 0;
    std::map<std::int64_t, std::string> writes_;
    std::vector<std::size_t> record_lengths_;
    std::map<std::int64_t, std::string> disk_;  // what reads saw of the disk, by offset
    std::size_t disk_kept_ = 0;
};

class HeldWrites {
public:
    // The file held, or nullptr when the action does not hold it.
    HeldFile* find(const FileIdentity& identity);
    // Holds the file's writes from now on (once; later calls find it).
    HeldFile& hold(const RecordFile& file);
    std::deque<HeldFile>& files() { return files_; }

private:
    std::deque<HeldFile> files_;
};

// The held writes of the action under way in this process, nullptr when none is.
HeldWrites* held_writes_under_way();
void set_held_writes_under_way(HeldWrites* held);

// The files that records of a folder's log name, until its next checkpoint: a write to one of
// them outside any action would be undone by the log made again after a power cut, so the
// record-file layer checkpoints the folder first.
void note_in_log(const FileIdentity& file, const std::filesystem::path& folder);
void forget_log(const std::filesystem::path& folder);
std::optional<std::filesystem::path> folder_logging(const FileIdentity& file);

// While the journal itself writes the files (a commit making its changes, a start making the
// records again, a checkpoint), those writes checkpoint nothing.
class JournalAtWork {
public:
    JournalAtWork();
    ~JournalAtWork();
    JournalAtWork(const JournalAtWork&) = delete;
    JournalAtWork& operator=(const JournalAtWork&) = delete;

private:
    bool was_ = false;
};
bool journal_at_work();

}  // namespace shared
