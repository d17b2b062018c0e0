/*
 * Keeps an action's writes in memory as non-overlapping pieces by offset and shows reads the file
 * as if they were already made. Files are told apart by device and inode rather than by path, so
 * all objects of one file share one held state. A second part keeps process-wide state: the action
 * under way, which files a folder's log names, and whether the journal itself is writing.
 */
#include "records/held_writes.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <iterator>
#include <vector>

namespace shared {

HeldFile::HeldFile(FileIdentity identity, RecordFile file, std::int64_t disk_size)
    : identity_(identity), file_(std::move(file)), disk_size_(disk_size), cut_(disk_size), size_(disk_size) {}

// Joins the new bytes with every held piece they overlap or touch, so pieces never overlap. With
// 100 to 110 held, 10 bytes at 105 give one piece from 100 to 115.
void HeldFile::write(std::int64_t offset, std::string_view bytes, std::size_t record_length) {
    if (bytes.empty()) return;
    if (std::find(record_lengths_.begin(), record_lengths_.end(), record_length) == record_lengths_.end())
        record_lengths_.push_back(record_length);
    std::int64_t start = offset;
    std::int64_t end = offset + static_cast<std::int64_t>(bytes.size());
    // The held writes this one overlaps or touches become one with it.
    auto first = writes_.upper_bound(offset);
    // Only the nearest piece starting at or before the offset can reach it, as the pieces do not
    // overlap.
    if (first != writes_.begin()) {
        const auto before = std::prev(first);
        if (before->first + static_cast<std::int64_t>(before->second.size()) >= offset) first = before;
    }
    auto last = first;
    while (last != writes_.end() && last->first <= end) {
        start = std::min(start, last->first);
        end = std::max(end, last->first + static_cast<std::int64_t>(last->second.size()));
        ++last;
    }
    std::string joined;
    if (first == last && start == offset) {
        joined.assign(bytes);
    } else {
        joined.assign(static_cast<std::size_t>(end - start), '\0');
        for (auto it = first; it != last; ++it) joined.replace(static_cast<std::size_t>(it->first - start), it->second.size(), it->second);
        // The new bytes go in last, so they win over older held ones.
        joined.replace(static_cast<std::size_t>(offset - start), bytes.size(), bytes);
    }
    writes_.erase(first, last);
    writes_.emplace(start, std::move(joined));
    size_ = std::max(size_, offset + static_cast<std::int64_t>(bytes.size()));
}

// Pieces starting at or past the new size go, and only the last one left can cross it and need
// shortening.
void HeldFile::truncate(std::int64_t size) {
    for (auto it = writes_.lower_bound(size); it != writes_.end();) it = writes_.erase(it);
    if (!writes_.empty()) {
        auto& [at, bytes] = *writes_.rbegin();
        if (at + static_cast<std::int64_t>(bytes.size()) > size) bytes.resize(static_cast<std::size_t>(size - at));
    }
    // The cut never grows back. Cutting a 100-byte file to 40 and then extending it to 100 leaves
    // the cut at 40, so bytes 40 to 99 read as zeros and not as the old contents.
    cut_ = std::min(cut_, size);
    size_ = size;
}

// The most the disk's bytes kept of a held file: enough for the records a save reads before it
// writes them, never a whole file of persons.
constexpr std::size_t disk_kept_at_most = 1024 * 1024;

// The disk's bytes must be kept before the zeros and held writes go into `data`, or disk_bytes
// would pass off changed bytes as the disk's.
void HeldFile::lay_over(std::int64_t offset, std::string& data) {
    const std::int64_t end = offset + static_cast<std::int64_t>(data.size());
    // The disk does not change while the action holds the file: what a read saw stays true.
    if (!data.empty() && disk_kept_ + data.size() <= disk_kept_at_most && !disk_bytes(offset, end)) {
        disk_kept_ += data.size();
        disk_[offset] = data;
    }
    // What the disk holds past the cut is gone for the action.
    if (cut_ < end) {
        // With 32 bytes read at offset 64 and a cut at 80, the last 16 become zero; a cut before
        // 64 clears them all.
        const std::int64_t from = std::max(cut_, offset);
        std::fill(data.begin() + (from - offset), data.end(), '\0');
    }
    // Steps back one piece, since one that starts before the range may reach into it; if it ends
    // too early the loop skips it.
    auto it = writes_.upper_bound(offset);
    if (it != writes_.begin()) --it;
    for (; it != writes_.end() && it->first < end; ++it) {
        const std::int64_t w_end = it->first + static_cast<std::int64_t>(it->second.size());
        const std::int64_t from = std::max(it->first, offset);
        const std::int64_t to = std::min(w_end, end);
        if (from >= to) continue;
        std::copy_n(it->second.begin() + (from - it->first), to - from, data.begin() + (from - offset));
    }
}

// Looks only at the nearest kept read starting at or before `from`, so a range spread over two
// reads gives nothing. The view points into the kept copy and must not outlive it.
std::optional<std::string_view> HeldFile::disk_bytes(std::int64_t from, std::int64_t to) const {
    auto it = disk_.upper_bound(from);
    if (it == disk_.begin()) return std::nullopt;
    --it;
    const std::int64_t kept_end = it->first + static_cast<std::int64_t>(it->second.size());
    if (to > kept_end) return std::nullopt;
    return std::string_view(it->second).substr(static_cast<std::size_t>(from - it->first), static_cast<std::size_t>(to - from));
}

HeldFile* HeldWrites::find(const FileIdentity& identity) {
    for (auto& f : files_)
        if (f.identity() == identity) return &f;
    return nullptr;
}

HeldFile& HeldWrites::hold(const RecordFile& file) {
    if (HeldFile* f = find(file.identity())) return *f;
    // The size is taken once, at the first hold, and becomes the starting cut and size.
    const std::int64_t disk_size = file.size();
    // A deque does not move its elements when one is added at the end, so references handed out
    // earlier stay valid.
    return files_.emplace_back(file.identity(), file.reopened(1), disk_size);
}

namespace {

// The record-file layer's own state for the process: the action under way, the files of the
// logs not yet checkpointed, whether the journal itself is writing.
struct LoggedFile {
    FileIdentity file;
    FileIdentity folder;
    std::filesystem::path folder_path;
};

struct JournalState {
    // Borrowed, not owned: it has to be reset before the object it points to goes away.
    HeldWrites* under_way = nullptr;
    std::vector<LoggedFile> logged;
    bool at_work = false;
};

JournalState& state() {
    static JournalState s;
    return s;
}

// stat follows links, so different spellings of a path give the same identity; a path that cannot
// be examined gives none.
std::optional<FileIdentity> identity_of(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return FileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

}  // namespace

HeldWrites* held_writes_under_way() { return state().under_way; }

void set_held_writes_under_way(HeldWrites* held) { state().under_way = held; }

void note_in_log(const FileIdentity& file, const std::filesystem::path& folder) {
    auto& logged = state().logged;
    for (const auto& l : logged)
        if (l.file == file) return;
    // A folder that cannot be examined leaves the file unnoted.
    if (const auto f = identity_of(folder)) logged.push_back({file, *f, folder});
}

void forget_log(const std::filesystem::path& folder) {
    const auto f = identity_of(folder);
    if (!f) return;
    // Compares identities, so the folder may be named by another path than when it was noted.
    std::erase_if(state().logged, [&](const LoggedFile& l) { return l.folder == *f; });
}

std::optional<std::filesystem::path> folder_logging(const FileIdentity& file) {
    for (const auto& l : state().logged)
        if (l.file == file) return l.folder_path;
    return std::nullopt;
}

// Remembers the earlier value, so the end of a nested object does not clear the mark while an
// outer one still lives.
JournalAtWork::JournalAtWork() : was_(state().at_work) { state().at_work = true; }

JournalAtWork::~JournalAtWork() { state().at_work = was_; }

bool journal_at_work() { return state().at_work; }

}  // namespace shared
