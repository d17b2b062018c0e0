// A fixed-length random-access file: record n lies at (n - 1) x length. A record beyond the end
// of the file (or in a hole) reads as zero bytes; every write checks that it was whole and
// reports a full disk as run-time error 61. Files are created readable by their owner only.
// While a journaled action holds a file (journal.hpp), its writes wait in the action and its
// reads see them. The layouts of the records are described in docs/files.md.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace shared {

// Which file an object has open, whatever name it was opened by.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

class HeldFile;

class RecordFile {
public:
    // Opens (creating when absent) the file at path with records of `length` bytes. A symbolic
    // link in the file's place is never followed: it is error 75, and nothing is made or written
    // through it.
    RecordFile(std::filesystem::path path, std::size_t length);
    // Opens an existing file for reading only (a file the program only reads may be read-only).
    static RecordFile for_reading(std::filesystem::path path, std::size_t length);
    ~RecordFile();
    RecordFile(RecordFile&& other) noexcept;
    RecordFile& operator=(RecordFile&& other) noexcept;
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    std::size_t length() const { return length_; }
    const std::filesystem::path& path() const { return path_; }
    const FileIdentity& identity() const { return identity_; }
    // The same open file as an object of its own with records of `length` bytes.
    RecordFile reopened(std::size_t length) const;

    // Record n (from 1), always `length` bytes.
    std::string read(std::int64_t n) const;
    // Writes record n; data is padded with blanks or cut to the record length.
    void write(std::int64_t n, std::string_view data);

    // `count` records from record `first` in one read (zero bytes past the end).
    std::string read_block(std::int64_t first, std::int64_t count) const;
    // Consecutive whole records from record `first` in one write.
    void write_block(std::int64_t first, std::string_view data);

    // Bytes in the file, and the number of records it holds (a partial last record counts).
    std::int64_t size() const;
    std::int64_t record_count() const;

    // Cuts the file to `count` records.
    void truncate(std::int64_t count);
    // Puts what was written on the disk (a held file: nothing, the commit does).
    void sync();
    // Starts putting what was written on the disk without waiting: several files started
    // first and then synced one by one go to the disk together rather than in turn. Only the
    // sync that follows makes anything sure.
    void start_sync();

private:
    struct ReadOnly {};
    RecordFile() = default;
    RecordFile(std::filesystem::path path, std::size_t length, ReadOnly);
    void close() noexcept;
    void take_identity();
    HeldFile* held() const;
    // A write that no action holds, to a file a journal's records name, checkpoints that journal
    // first (the journal's own writes aside).
    void before_direct_change() const;

    std::filesystem::path path_;
    std::size_t length_ = 0;
    int fd_ = -1;
    FileIdentity identity_;
};

// Opens `name` in `folder` without regard to the name's case (see platform::resolve_file).
RecordFile open_record_file(const std::filesystem::path& folder, std::string_view name, std::size_t length);
// The same for reading only; the file must exist.
RecordFile open_record_file_for_reading(const std::filesystem::path& folder, std::string_view name, std::size_t length);

// The whole of a file of at most `most` bytes, read without following a link. A longer one is
// error 62 naming it (platform::file_too_long), an absent one 53, a folder 75.
std::string read_whole_file(const std::filesystem::path& path, std::int64_t most);

// True when the file exists (in any case spelling) and holds at least one byte.
bool file_has_content(const std::filesystem::path& folder, std::string_view name);

}  // namespace shared
