/*
 * Reads and writes numbered records at computed offsets of an open file, and steps aside while a
 * journaled action holds that file. Opening records the file's device and inode, and held() uses
 * them to find the action's waiting copy. Reads lay the waiting bytes over those of the disk;
 * writes, cuts and size questions go to the action instead of the file. A change that no action
 * holds first goes through before_direct_change, which may checkpoint a log, and only then reaches
 * the system call.
 */
#include "records/record_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/file_names.hpp"
#include "platform/run_error.hpp"
#include "records/held_writes.hpp"
#include "records/journal.hpp"
#include "records/write_seam.hpp"

namespace shared {

using platform::throw_errno;

namespace {
// A file is never opened through a symbolic link: what the suite writes lands in the file of
// that name itself, never in one the link leads to (in the folder or out of it).
constexpr int own_file = O_NOFOLLOW | O_CLOEXEC;

// O_NOFOLLOW makes open fail with ELOOP on a link, which gets an error of its own here; other
// failures keep their errno.
[[noreturn]] void refuse_open(int err, const std::filesystem::path& path) {
    if (err == ELOOP) throw platform::RunError(platform::error_number::path_file_access, "open " + path.filename().string() + ": a link, not a file");
    throw_errno(err, "open " + path.filename().string());
}
}  // namespace

RecordFile::RecordFile(std::filesystem::path path, std::size_t length) : path_(std::move(path)), length_(length) {
    fd_ = ::open(path_.c_str(), O_RDWR | own_file);
    // An absent file is made here, never at the end of a dangling symbolic link: O_EXCL does not
    // follow one (EEXIST), and the open after it then finds the link.
    if (fd_ < 0 && errno == ENOENT) fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | own_file, 0600);
    // This also finds a file that another process made between the two opens above.
    if (fd_ < 0 && errno == EEXIST) fd_ = ::open(path_.c_str(), O_RDWR | own_file);
    if (fd_ < 0) refuse_open(errno, path_);
    take_identity();
}

RecordFile::RecordFile(std::filesystem::path path, std::size_t length, ReadOnly) : path_(std::move(path)), length_(length) {
    fd_ = ::open(path_.c_str(), O_RDONLY | own_file);
    if (fd_ < 0) refuse_open(errno, path_);
    take_identity();
}

// Runs inside the constructors, where a throw means the destructor never runs, so a failure must
// close the descriptor here. errno is saved first because close may change it.
void RecordFile::take_identity() {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        const int err = errno;
        close();
        throw_errno(err, "open " + path_.filename().string());
    }
    identity_ = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

// The duplicate shares the open file with this object, but reads and writes pass their own
// offsets, so neither disturbs the other's position. The identity is copied, so an action holding
// the file holds it for both objects.
RecordFile RecordFile::reopened(std::size_t length) const {
    RecordFile same;
    same.path_ = path_;
    same.length_ = length;
    same.identity_ = identity_;
    same.fd_ = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    if (same.fd_ < 0) throw_errno(errno, "open " + path_.filename().string());
    return same;
}

// Looks up by identity rather than path, so that objects opened under different names meet the
// same waiting writes. Null means the caller works on the file itself.
HeldFile* RecordFile::held() const {
    HeldWrites* held = held_writes_under_way();
    return held ? held->find(identity_) : nullptr;
}

// Without the checkpoint, a later start could make the log's older bytes again over this newer
// change. The journal's own work is let through at once, as it would otherwise ask for a
// checkpoint from within one.
void RecordFile::before_direct_change() const {
    if (journal_at_work()) return;
    if (const auto folder = folder_logging(identity_)) checkpoint(*folder);
}

RecordFile RecordFile::for_reading(std::filesystem::path path, std::size_t length) {
    return RecordFile(std::move(path), length, ReadOnly{});
}

RecordFile::~RecordFile() { close(); }

RecordFile::RecordFile(RecordFile&& other) noexcept
    : path_(std::move(other.path_)), length_(other.length_), fd_(other.fd_), identity_(other.identity_) {
    // The descriptor has one owner; left in place, it would be closed twice.
    other.fd_ = -1;
}

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept {
    if (this != &other) {
        close();
        path_ = std::move(other.path_);
        length_ = other.length_;
        fd_ = other.fd_;
        identity_ = other.identity_;
        other.fd_ = -1;
    }
    return *this;
}

void RecordFile::close() noexcept {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

std::string RecordFile::read(std::int64_t n) const { return read_block(n, 1); }

// With records of 128 bytes, record 3 starts at offset 256. A count of zero or less gives an empty
// string, and a first record below 1 gives zero bytes without touching the file, whereas
// write_block throws for it.
std::string RecordFile::read_block(std::int64_t first, std::int64_t count) const {
    std::string data(static_cast<std::size_t>(count > 0 ? count : 0) * length_, '\0');
    if (first < 1 || data.empty()) return data;
    std::size_t done = 0;
    off_t offset = static_cast<off_t>(first - 1) * static_cast<off_t>(length_);
    while (done < data.size()) {
        ssize_t n = ::pread(fd_, data.data() + done, data.size() - done, offset + static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            throw_errno(errno, "read " + path_.filename().string());
        }
        if (n == 0) break;  // past the end: the rest stays zero bytes
        done += static_cast<std::size_t>(n);
    }
    // Comes after the loop because the file still has the old bytes, and also covers records the
    // action wrote past the file's end.
    if (HeldFile* h = held()) h->lay_over(offset, data);
    return data;
}

void RecordFile::write(std::int64_t n, std::string_view data) {
    std::string record(data.substr(0, length_));
    record.resize(length_, ' ');
    write_block(n, record);
}

// The data goes out as it is given, without padding, so callers pass whole records. A failure
// midway in a direct write leaves the bytes already written in the file.
void RecordFile::write_block(std::int64_t first, std::string_view data) {
    if (first < 1) throw platform::RunError(platform::error_number::bad_file_name, "record number " + path_.filename().string());
    off_t offset = static_cast<off_t>(first - 1) * static_cast<off_t>(length_);
    if (HeldFile* h = held()) return h->write(offset, data, length_);
    before_direct_change();
    write_seam::before_change(write_seam::Change::write, path_, "write " + path_.filename().string());
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::pwrite(fd_, data.data() + done, data.size() - done, offset + static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            throw_errno(errno, "write " + path_.filename().string());
        }
        // Taken as a full disk; going round again with no progress could loop forever.
        if (n == 0) throw_errno(ENOSPC, "write " + path_.filename().string());
        done += static_cast<std::size_t>(n);
    }
}

std::int64_t RecordFile::size() const {
    // The file on the disk does not yet show the action's writes and cuts, so the action must
    // answer.
    if (const HeldFile* h = held()) return h->size();
    struct stat st {};
    if (::fstat(fd_, &st) != 0) throw_errno(errno, "size " + path_.filename().string());
    return st.st_size;
}

// Rounds up: 300 bytes in records of 128 give (300 + 127) / 128 = 3. The record length must not be
// zero.
std::int64_t RecordFile::record_count() const {
    std::int64_t bytes = size();
    return (bytes + static_cast<std::int64_t>(length_) - 1) / static_cast<std::int64_t>(length_);
}

// In a direct change, a count beyond the present end lengthens the file with zero bytes, as
// ftruncate does.
void RecordFile::truncate(std::int64_t count) {
    if (HeldFile* h = held()) return h->truncate(count * static_cast<std::int64_t>(length_));
    before_direct_change();
    write_seam::before_change(write_seam::Change::truncate, path_, "truncate " + path_.filename().string());
    if (::ftruncate(fd_, static_cast<off_t>(count) * static_cast<off_t>(length_)) != 0)
        throw_errno(errno, "truncate " + path_.filename().string());
}

void RecordFile::sync() {
    if (held()) return;
    write_seam::before_sync(path_, "sync " + path_.filename().string());
    // The data and the size; the times of the file need not wait for the disk.
    if (!write_seam::syncs_left_out() && ::fdatasync(fd_) != 0) throw_errno(errno, "sync " + path_.filename().string());
    // Reached only when the sync did not fail, or when syncs are left out.
    write_seam::synced(path_);
}

void RecordFile::start_sync() {
    // The zero offset and zero length below mean the whole file, to its end.
    if (write_seam::syncs_left_out() || held()) return;
    // A failure here is no fault of its own: the sync after it reports what went wrong.
    (void)::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
}

RecordFile open_record_file(const std::filesystem::path& folder, std::string_view name, std::size_t length) {
    return RecordFile(platform::resolve_file(folder, name), length);
}

RecordFile open_record_file_for_reading(const std::filesystem::path& folder, std::string_view name, std::size_t length) {
    return RecordFile::for_reading(platform::resolve_file(folder, name), length);
}

// Reads the file itself without asking held(), so writes still waiting in an action are not in the
// result.
std::string read_whole_file(const std::filesystem::path& path, std::int64_t most) {
    const std::string name = path.filename().string();
    const int fd = ::open(path.c_str(), O_RDONLY | own_file);
    if (fd < 0) refuse_open(errno, path);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int err = S_ISDIR(st.st_mode) ? EISDIR : errno;
        ::close(fd);
        throw_errno(err, "read " + name);
    }
    // Checked before the string is made, so an overlong file costs no memory.
    if (st.st_size > most) {
        ::close(fd);
        throw platform::file_too_long(name, st.st_size, most);
    }
    std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int err = errno;
            ::close(fd);
            throw_errno(err, "read " + name);
        }
        if (n == 0) break;  // shorter by now than it was
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    // Drops the zero bytes left at the end if the file shrank after its size was taken; bytes
    // added since then are not read.
    bytes.resize(done);
    return bytes;
}

bool file_has_content(const std::filesystem::path& folder, std::string_view name) {
    std::error_code ec;
    auto size = std::filesystem::file_size(platform::resolve_file(folder, name), ec);
    // The error must be tested too, because file_size returns a huge number when it fails. An
    // absent file therefore counts as having no content instead of throwing.
    return !ec && size > 0;
}

}  // namespace shared
