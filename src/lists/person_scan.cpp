/*
 * Turns the persons' master file into memory that list runs read through string views, and finds
 * persons in it by number. The PersonScan constructor maps the file, overwrites zero bytes with
 * blanks and keeps a padded copy of a short last record; after that, record() and view() only do
 * offset arithmetic. PersonsOnFile goes from a number to its index entry, from there to a page-1
 * record number, and then to the two views. The views point into the scan's own memory, so the
 * PersonsOnFile must outlive them.
 */
#include "lists/person_scan.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/run_error.hpp"

#include "data/person_record.hpp"
#include "records/format_limits.hpp"
#include "records/text.hpp"

namespace shared {

// The check keeps substr from throwing on an offset past the end; a field that starts inside but
// runs over the end comes back shorter than its width.
std::string_view field_of(std::string_view record, Field f) {
    if (f.offset >= record.size()) return {};
    return record.substr(f.offset, f.width);
}

long value_of(std::string_view field) { return static_cast<long>(number_value(field)); }

std::string without_trailing_blanks(std::string_view t) {
    while (!t.empty() && (t.back() == ' ' || t.back() == '\0')) t.remove_suffix(1);
    return std::string(t);
}

PersonScan::PersonScan(const RecordFile& masfl) {
    // Past the records of the last person slot the files can hold nothing is ever read (a
    // damaged file may be far longer): it is not mapped.
    constexpr auto most = static_cast<std::int64_t>(2 * max_person_slots * person_record_length);
    const auto size = static_cast<std::size_t>(std::clamp<std::int64_t>(masfl.size(), 0, most));
    // Rounded up, so a short last record counts: one whole record and one more byte give 2.
    records_ = static_cast<long>((size + person_record_length - 1) / person_record_length);
    if (size == 0) return;
    const int fd = ::open(masfl.path().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) platform::throw_errno(errno, "open " + masfl.path().filename().string());
    // PROT_WRITE on a read-only descriptor is allowed because the mapping is private; the blanking
    // below needs it, and the file itself stays unchanged.
    void* map = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE, fd, 0);
    // Saved before close(), which may change errno.
    const int map_errno = errno;
    ::close(fd);
    if (map == MAP_FAILED) platform::throw_errno(map_errno, "map " + masfl.path().filename().string());
    map_ = map;
    map_length_ = size;
    char* bytes = static_cast<char*>(map);
    // Zero bytes are rare (holes): only the pages that hold one are copied.
    for (char* at = bytes; (at = static_cast<char*>(std::memchr(at, '\0', static_cast<std::size_t>(bytes + size - at))));)
        *at++ = ' ';
    const std::size_t whole_bytes = size - size % person_record_length;
    whole_ = std::string_view(bytes, whole_bytes);
    if (whole_bytes < size) tail_ = as_text_record(std::string(bytes + whole_bytes, size - whole_bytes), person_record_length);
}

PersonScan::~PersonScan() {
    if (map_) ::munmap(map_, map_length_);
}

std::string_view PersonScan::record(long n) const {
    // A record past the end of the file reads as blanks, as a record read would.
    static const std::string blank(person_record_length, ' ');
    const auto offset = static_cast<std::size_t>(n - 1) * person_record_length;
    if (offset + person_record_length <= whole_.size()) return whole_.substr(offset, person_record_length);
    if (n == records_ && !tail_.empty()) return tail_;
    return blank;
}

std::optional<PersonView> PersonScan::view(long page1_record) const {
    if (page1_record < 1 || page1_record > records_) return std::nullopt;
    // Page 2 may lie past the end; it then reads as blanks instead of failing the look-up.
    return PersonView{record(page1_record), record(page1_record + 1)};
}

PersonsOnFile::PersonsOnFile(const RecordFile& mas, const RecordFile& masfl, long person_count)
    : entries_(read_master_index(mas, std::max(person_count, 0L))), scan_(masfl), person_count_(person_count) {}

std::optional<ScannedPerson> PersonsOnFile::look_up(long n) const {
    if (n < 1 || n > static_cast<long>(entries_.size())) return std::nullopt;
    const auto place = place_from_entry(entries_[static_cast<std::size_t>(n - 1)], n, person_count_);
    if (!place) return std::nullopt;
    const auto record = scan_.view(place->page1_record);
    if (!record) return std::nullopt;
    return ScannedPerson{*place, *record};
}

std::optional<ScannedPerson> PersonsOnFile::look_up_text(std::string_view number) const {
    const long n = whole_number_of(number);
    if (n == 0) return std::nullopt;
    return look_up(n);
}

long whole_number_of(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // Nine digits at most keep n within a 32-bit long. The text 042 gives 42; 0, 4A and an empty
    // text give 0.
    if (text.empty() || text.size() > 9) return 0;
    long n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    return n;
}

}  // namespace shared
