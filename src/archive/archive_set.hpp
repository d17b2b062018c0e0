// The archive set: the disks that krvarchm writes and krvretm reads, their labels, the files on
// each disk and their records (docs/files.md, "Archive disks").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/church_files.hpp"
#include "platform/drives.hpp"
#include "records/record_file.hpp"

namespace archive {

// The disks' numbers, kind codes, file names and record lengths are those of the table of the
// church's files.
using shared::last_disk_number;
using shared::disk_kind_codes;
using shared::disk_attendance_record_length;
inline constexpr int attendance_kinds = static_cast<int>(disk_kind_codes.size());
inline constexpr std::size_t version_record_length = shared::year_marker_length;

// ---- Labels ----

enum class DiskKind { membership_data, system, attendance_data, attendance_overflow };

struct Disk {
    DiskKind kind = DiskKind::membership_data;
    int number = 0;  // data disks only
};

// The label of a disk, as written on it and asked for: MEMBERSHIP DATA # 2 (1988).
std::string disk_label(const Disk& disk, std::string_view year);
// The label as the archive announces a blank disk: the first attendance data disk is
// "ATTENDANCE DATA #1 (year)", the rest as disk_label.
std::string blank_disk_label(const Disk& disk, std::string_view year);
// The label as the archive tells the user to write it on a finished disk: data disks with a blank
// on both sides of the number ("MEMBERSHIP DATA # 1  (1988)"), except an attendance data disk
// that became full (one blank).
std::string finished_disk_label(const Disk& disk, std::string_view year, bool became_full);

// A label between double-quote characters, as the prompts show it.
std::string quoted_label(std::string_view label);

// ---- Files ----

std::string membership_version_name(int disk);  // KIRVn.VER
std::string attendance_version_name(int disk);  // ATTENDn.VER
inline constexpr const char* overflow_version_name = shared::overflow_disk_marker;
inline constexpr const char* system_version_name = shared::system_disk_marker;
inline constexpr const char* product_tag = "KIRV";
std::string disk_attendance_name(int kind);           // ATTWOR.DAT
std::string disk_attendance_overflow_name(int kind);  // ATTWORO.DAT
// On the system disk: the attendance definitions and the saved list requests of the church.
inline constexpr const char* disk_kinds_name = "ATTDEFN.DAT";
inline constexpr const char* disk_saved_requests_name = "LISTREQ.DAT";

// Every file name an archive disk can hold (the files of the table of the church's files that
// the archive carries, "*" given): erasing a disk removes these and nothing else.
const std::vector<std::string>& archive_set_names();

// The year as the set carries it: 4 characters.
std::string year_text(std::string_view year);

// ---- The set stamp ----

// Every disk of one archive run carries the same stamp, written on each disk once its other
// files are: the year (4 characters) and the run's identity, a random 64-bit number as 16 hex
// digits. A disk of another run of the same year, or one that was begun and never finished,
// cannot pass for part of the set.
inline constexpr const char* set_stamp_name = shared::set_stamp_file_name;
using shared::set_stamp_length;

// A stamp for a new archive run of the year.
std::string new_set_stamp(std::string_view year);
// Writes the stamp on the disk; its room was claimed when the disk was prepared.
void write_set_stamp(const platform::Volume& volume, std::string_view stamp);
// The disk's stamp; none on a disk of an older archive (or one never finished).
std::optional<std::string> read_set_stamp(const platform::Volume& volume);

// ATTENDn.VER records 2 to 7: a 2-byte integer followed by two blanks.
std::string count_record(long value);
long count_value(std::string_view record);

// Records written in ascending order into a file being made (a disk's file, a staged file),
// gathered and written a large block at a time instead of a record a write. A record may come
// past the last one (those between read as zero bytes, as a file's hole does); one before it is
// written after what is gathered. flush() writes what is gathered, and must come before the file
// is used or closed: what is still gathered when the object goes is dropped (the copy failed).
// Nothing is written on the way in: a write that fails is never taken for one of the record
// being gathered (a disk found full by its capacity before the record is taken).
class RecordsInOrder {
public:
    explicit RecordsInOrder(shared::RecordFile file);

    // Record n, padded with blanks or cut to the record length.
    void write(std::int64_t n, std::string_view data);
    // Whole records from record `first`.
    void write_block(std::int64_t first, std::string_view data);
    void flush();
    // Writes what is gathered once it is large; otherwise gathers on.
    void flush_if_large();
    // Bytes in the file once what is gathered is written.
    std::int64_t size() const;
    const shared::RecordFile& file() const { return file_; }

private:
    void gather(std::int64_t offset, std::string_view bytes);

    shared::RecordFile file_;
    std::int64_t file_size_ = 0;    // what the file holds without what is gathered
    std::int64_t gathered_at_ = 0;  // where the gathered bytes go
    std::string gathered_;
};

// A record file on a disk, whose writes take room on the disk's volume: a write that would pass
// the disk's capacity is disk full (error 61) and writes nothing. Written at once, or gathered
// (see RecordsInOrder) until flush().
class DiskFile {
public:
    enum class Writes { at_once, gathered };
    DiskFile(platform::Volume& volume, std::string_view name, std::size_t length, Writes writes = Writes::at_once);

    void write(std::int64_t n, std::string_view data);
    void write_block(std::int64_t first, std::string_view data);
    void flush() { records_.flush(); }
    void flush_if_large() { records_.flush_if_large(); }
    const shared::RecordFile& file() const { return records_.file(); }

private:
    void claim_up_to(std::int64_t end);

    platform::Volume* volume_;
    RecordsInOrder records_;
    bool gathered_ = false;
};

// No file of a set holds more records than this: a data disk's person file holds two a person for
// the most persons the files can take.
inline constexpr std::int64_t disk_records_at_most = 2 * 16384;

// The whole of a disk file with records of `length` bytes (zero bytes past a short last record),
// read without following a link; file not found (53) when the disk does not hold it, error 62
// when it is longer than `most` bytes (disk_records_at_most records unless given).
std::string read_disk_file(const platform::Volume& volume, std::string_view name, std::size_t length, std::int64_t most = 0);

// Record n (from 1) of a file read whole: zero bytes where the file is short.
std::string record_of(std::string_view bytes, std::size_t length, std::int64_t n);

}  // namespace archive
