#include "shared/person_scan.hpp"

#include <algorithm>
#include <cstring>

#include "shared/person_record.hpp"

namespace shared {

std::string_view field_of(std::string_view record, Field f) {
    if (f.offset >= record.size()) return {};
    return record.substr(f.offset, f.width);
}

PersonScan::PersonScan(const RecordFile& masfl) {
    records_ = static_cast<long>(masfl.record_count());
    data_ = masfl.read_block(1, records_);
    // Holes and a short last record read as zero bytes, which the records hold as blanks; most
    // files have none, so look for them rather than visit every byte.
    for (char* p = data_.data(), *end = p + data_.size();
         (p = static_cast<char*>(std::memchr(p, '\0', static_cast<std::size_t>(end - p)))) != nullptr;)
        *p++ = ' ';
}

std::optional<PersonView> PersonScan::view(long page1_record) const {
    if (page1_record < 1 || page1_record > records_) return std::nullopt;
    const std::string_view all(data_);
    const auto at = [&](long record) -> std::string_view {
        // A page 2 past the end of the file reads as blanks, as a record read would.
        static const std::string blank(person_record_length, ' ');
        if (record > records_) return blank;
        return all.substr(static_cast<std::size_t>(record - 1) * person_record_length, person_record_length);
    };
    return PersonView{at(page1_record), at(page1_record + 1)};
}

PersonsOnFile::PersonsOnFile(const RecordFile& mas, const RecordFile& masfl, long person_count)
    : entries_(read_master_index(mas, std::max(person_count, 0L))), scan_(masfl), person_count_(person_count) {}

std::optional<FoundPerson> PersonsOnFile::look_up(long n) const {
    if (n < 1 || n > static_cast<long>(entries_.size())) return std::nullopt;
    const auto place = place_from_entry(entries_[static_cast<std::size_t>(n - 1)], n, person_count_);
    if (!place) return std::nullopt;
    const auto record = scan_.view(place->page1_record);
    if (!record) return std::nullopt;
    return FoundPerson{*place, *record};
}

std::optional<FoundPerson> PersonsOnFile::look_up_text(std::string_view number) const {
    const long n = whole_number_of(number);
    if (n == 0) return std::nullopt;
    return look_up(n);
}

long whole_number_of(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // Nine digits at most keep the sum within a 32-bit long; leading zeros count towards the nine.
    // "00012" gives 12, while "1 2" fails on its inner blank.
    if (text.empty() || text.size() > 9) return 0;
    long n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    return n;
}

}  // namespace shared
