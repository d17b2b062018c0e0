/*
 * Builds the labels, file names and stamps of the archive disks and moves records between memory
 * and a disk's files. A write through DiskFile first claims room on the volume for the bytes the
 * file would grow by, then goes to RecordsInOrder, which holds records back until they can be
 * written as one block. Reading takes a file whole with read_disk_file, and record_of cuts single
 * records out of that string. Record numbers count from 1, byte offsets from 0. Whoever writes
 * gathered must call flush before the file object goes.
 */
#include "archive/archive_set.hpp"

#include <cstdio>
#include <random>

#include "platform/run_error.hpp"
#include "records/record_layout.hpp"
#include "records/text.hpp"

namespace archive {

namespace {
// Built by appending: the operator+ chain draws a false -Wrestrict from GCC 12 at -O2.
std::string enclosed(char open, std::string_view text, char close) {
    std::string out(1, open);
    out.append(text);
    out.push_back(close);
    return out;
}
std::string in_parentheses(std::string_view year) { return enclosed('(', year_text(year), ')'); }
}  // namespace

std::string quoted_label(std::string_view label) { return enclosed('"', label, '"'); }

namespace {
// head, the disk number between the given blanks, and the year in parentheses.
std::string numbered(std::string head, std::string_view before, int number, std::string_view after,
                     std::string_view year) {
    head.append(before).append(std::to_string(number)).append(after).append(in_parentheses(year));
    return head;
}
std::string unnumbered(std::string head, std::string_view year) { return head.append(in_parentheses(year)); }
}  // namespace

std::string disk_label(const Disk& disk, std::string_view year) {
    switch (disk.kind) {
        case DiskKind::membership_data: return numbered("MEMBERSHIP DATA #", " ", disk.number, " ", year);
        case DiskKind::system: return unnumbered("MEMBERSHIP SYSTEM DISK ", year);
        case DiskKind::attendance_data: return numbered("ATTENDANCE DATA #", " ", disk.number, " ", year);
        case DiskKind::attendance_overflow: return unnumbered("ATTENDANCE DATA OVERFLOW ", year);
    }
    return {};
}

std::string blank_disk_label(const Disk& disk, std::string_view year) {
    // Disk 1 becomes "ATTENDANCE DATA #1 (1988)" here but "ATTENDANCE DATA # 1 (1988)" in
    // disk_label, so code that compares labels must not mix the two.
    if (disk.kind == DiskKind::attendance_data && disk.number == 1) return numbered("ATTENDANCE DATA #", "", 1, " ", year);
    return disk_label(disk, year);
}

std::string finished_disk_label(const Disk& disk, std::string_view year, bool became_full) {
    const bool data_disk = disk.kind == DiskKind::membership_data || disk.kind == DiskKind::attendance_data;
    // became_full matters to attendance data disks alone; a full membership disk gets the two
    // blanks like the last one.
    if (!data_disk || (disk.kind == DiskKind::attendance_data && became_full)) return disk_label(disk, year);
    const char* head = disk.kind == DiskKind::membership_data ? "MEMBERSHIP DATA #" : "ATTENDANCE DATA #";
    return numbered(head, " ", disk.number, "  ", year);
}

std::string membership_version_name(int disk) {
    return shared::file_name_with(shared::membership_disk_marker, std::to_string(disk));
}
std::string attendance_version_name(int disk) {
    return shared::file_name_with(shared::attendance_disk_marker, std::to_string(disk));
}
std::string disk_attendance_name(int kind) {
    // at() throws std::out_of_range for a kind below 1 or past the last code.
    return shared::file_name_with(shared::disk_attendance_file, disk_kind_codes.at(kind - 1));
}
std::string disk_attendance_overflow_name(int kind) {
    return shared::file_name_with(shared::disk_attendance_overflow_file, disk_kind_codes.at(kind - 1));
}

const std::vector<std::string>& archive_set_names() {
    // Built on the first call and kept to the end of the program, so the reference handed out
    // stays valid.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const shared::ChurchFile& f : shared::church_files())
            if (f.archive == shared::Archive::carried)
                for (std::string& name : shared::names_of(f)) n.push_back(std::move(name));
        return n;
    }();
    return names;
}

std::string year_text(std::string_view year) { return shared::right_justified(year.substr(0, 4), 4); }

std::string new_set_stamp(std::string_view year) {
    std::random_device source;
    // Two draws of the random source fill the upper and the lower half of the number.
    const std::uint64_t run = (static_cast<std::uint64_t>(source()) << 32) ^ source();
    char hex[17];
    // Sixteen digits with leading zeros (255 becomes 00000000000000FF) keep the identity at a
    // fixed width; the 17th character of the buffer is the closing zero.
    std::snprintf(hex, sizeof hex, "%016llX", static_cast<unsigned long long>(run));
    return year_text(year) + hex;
}

void write_set_stamp(const platform::Volume& volume, std::string_view stamp) {
    shared::RecordFile(volume.file(set_stamp_name), set_stamp_length).write(1, stamp);
}

std::optional<std::string> read_set_stamp(const platform::Volume& volume) {
    // A stamp file that is present but empty does not count as absent: it comes back as zero
    // bytes.
    if (!volume.has_file(set_stamp_name)) return std::nullopt;
    return record_of(read_disk_file(volume, set_stamp_name, set_stamp_length), set_stamp_length, 1);
}

std::string count_record(long value) {
    std::string record(version_record_length, ' ');
    // The cast keeps 16 bits, so the value must not exceed 32767.
    shared::set_int16(record, 0, static_cast<std::int16_t>(value));
    return record;
}

long count_value(std::string_view record) { return shared::get_int16(record, 0); }

namespace {
// What is gathered before it is written, and the most zero bytes a record far past the last one
// adds to it (further on, what is gathered is written and gathering begins again there).
constexpr std::size_t gathered_at_most = 256 * 1024;
constexpr std::int64_t gap_filled_at_most = 64 * 1024;
}  // namespace

RecordsInOrder::RecordsInOrder(shared::RecordFile file) : file_(std::move(file)), file_size_(file_.size()) {}

std::int64_t RecordsInOrder::size() const {
    return std::max(file_size_, gathered_at_ + static_cast<std::int64_t>(gathered_.size()));
}

void RecordsInOrder::write(std::int64_t n, std::string_view data) {
    std::string record(data.substr(0, file_.length()));
    record.resize(file_.length(), ' ');
    gather((n - 1) * static_cast<std::int64_t>(file_.length()), record);
}

void RecordsInOrder::write_block(std::int64_t first, std::string_view data) {
    gather((first - 1) * static_cast<std::int64_t>(file_.length()), data);
}

// Gathered bytes begin at or past file_size_ and form one unbroken run. A record that goes on from
// that run, or leaves a small gap, joins it; one that goes back or jumps far makes the run go out
// first.
void RecordsInOrder::gather(std::int64_t offset, std::string_view bytes) {
    if (bytes.empty()) return;
    const std::int64_t end = gathered_at_ + static_cast<std::int64_t>(gathered_.size());
    if (!gathered_.empty() && (offset < end || offset - end > gap_filled_at_most)) flush();
    if (gathered_.empty()) gathered_at_ = offset;
    // A record before the file's end (never in a copy in order) is not gathered over it.
    if (offset < file_size_) {
        file_.write_block(offset / static_cast<std::int64_t>(file_.length()) + 1, bytes);
        file_size_ = std::max(file_size_, offset + static_cast<std::int64_t>(bytes.size()));
        return;
    }
    // Fills the gap with zero bytes. With 128-byte records 1 and 2 gathered from offset 0 (256
    // bytes) and record 5 arriving at offset 512, the run is stretched to 512 and ends at 640.
    gathered_.resize(static_cast<std::size_t>(offset - gathered_at_), '\0');
    gathered_ += bytes;
}

void RecordsInOrder::flush_if_large() {
    if (gathered_.size() >= gathered_at_most) flush();
}

void RecordsInOrder::flush() {
    if (gathered_.empty()) return;
    // Every offset gathered is a record's (the zero bytes between records fill whole records).
    file_.write_block(gathered_at_ / static_cast<std::int64_t>(file_.length()) + 1, gathered_);
    // Reached when the write has succeeded; a write that throws leaves the gathered bytes and the
    // size as they were.
    file_size_ = std::max(file_size_, gathered_at_ + static_cast<std::int64_t>(gathered_.size()));
    gathered_.clear();
}

DiskFile::DiskFile(platform::Volume& volume, std::string_view name, std::size_t length, Writes writes)
    : volume_(&volume), records_(shared::RecordFile(volume.file(name), length)), gathered_(writes == Writes::gathered) {}

void DiskFile::claim_up_to(std::int64_t end) {
    // size() counts gathered bytes too, so room is not claimed twice for them, and rewriting a
    // record inside the file claims nothing.
    const std::int64_t size = records_.size();
    if (end > size) volume_->claim(end - size, "write " + records_.file().path().filename().string());
}

void DiskFile::write(std::int64_t n, std::string_view data) {
    claim_up_to(n * static_cast<std::int64_t>(records_.file().length()));
    records_.write(n, data);
    if (!gathered_) records_.flush();
}

void DiskFile::write_block(std::int64_t first, std::string_view data) {
    if (data.empty()) return;
    claim_up_to((first - 1) * static_cast<std::int64_t>(records_.file().length()) + static_cast<std::int64_t>(data.size()));
    records_.write_block(first, data);
    if (!gathered_) records_.flush();
}

std::string read_disk_file(const platform::Volume& volume, std::string_view name, std::size_t length, std::int64_t most) {
    if (!volume.has_file(name)) throw platform::RunError(platform::error_number::file_not_found, "read " + std::string(name));
    // Read only: a write-protected disk (or stick) can be read.
    std::string bytes = shared::read_whole_file(
        volume.file(name), most > 0 ? most : disk_records_at_most * static_cast<std::int64_t>(length));
    // 300 bytes in records of 128 leave 44 over, so 84 zero bytes bring the string to 384.
    if (const std::size_t partial = bytes.size() % length; partial != 0) bytes.append(length - partial, '\0');
    return bytes;
}

std::string record_of(std::string_view bytes, std::size_t length, std::int64_t n) {
    std::string record(length, '\0');
    const std::size_t at = static_cast<std::size_t>(n - 1) * length;
    // A number below 1 gives a record of zero bytes. With length 4 and 10 bytes, record 3 starts
    // at offset 8 and takes 2 bytes, the other 2 staying zero.
    if (n >= 1 && at < bytes.size()) record.replace(0, std::min(length, bytes.size() - at), bytes.substr(at, length));
    return record;
}

}  // namespace archive
