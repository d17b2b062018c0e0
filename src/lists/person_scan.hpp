// The scan reader of the list programs and SORT: MASFL.DAT read whole in one read, every person's
// two records handed out as views into that memory, and MAS.NDX read once beside it, so that a
// list run in any order reads each file once and copies no record.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/index_files.hpp"
#include "records/record_file.hpp"

namespace shared {

// Both records of a person as views (valid while the scan that gave them lives).
struct PersonView {
    std::string_view page1;
    std::string_view page2;
};

// The bytes of a field within a view; empty past the end of the record.
std::string_view field_of(std::string_view record, Field f);
// The first character of a field (a blank when it is empty), its numeric value (blanks 0), and
// its text without trailing blanks.
inline char first_of(std::string_view field) { return field.empty() ? ' ' : field.front(); }
long value_of(std::string_view field);
std::string without_trailing_blanks(std::string_view text);

// MASFL.DAT in memory: the file mapped privately (read from the page cache, never written
// back), zero bytes (holes, a short last record) seen as blanks. For reading only: it may not
// see writes made after it was made.
class PersonScan {
public:
    explicit PersonScan(const RecordFile& masfl);
    ~PersonScan();
    PersonScan(const PersonScan&) = delete;
    PersonScan& operator=(const PersonScan&) = delete;
    // Both records from page-1 record p1; nothing when p1 is below 1 or p1 lies past the end.
    std::optional<PersonView> view(long page1_record) const;
    long record_count() const { return records_; }

private:
    std::string_view record(long n) const;

    void* map_ = nullptr;
    std::size_t map_length_ = 0;
    std::string_view whole_;  // the whole records of the map
    std::string tail_;        // a short last record, padded with blanks
    long records_ = 0;
};

// A person found through MAS.NDX, with his place and his records.
struct ScannedPerson {
    PersonPlace place;
    PersonView record;
};

// The persons of a run: MAS.NDX entries 1 to person_count read once, MASFL.DAT through a scan.
class PersonsOnFile {
public:
    PersonsOnFile(const RecordFile& mas, const RecordFile& masfl, long person_count);
    // Look up person n: nothing when n is outside 1..person_count, his entry says deleted, or his
    // records lie past the end of MASFL.DAT.
    std::optional<ScannedPerson> look_up(long n) const;
    // Look up by a person number held as text (a family link): the text must be a whole number.
    std::optional<ScannedPerson> look_up_text(std::string_view number) const;
    long person_count() const { return person_count_; }

private:
    std::vector<MasterEntry> entries_;
    PersonScan scan_;
    long person_count_;
};

// The person number a text holds when it is a whole number (blanks around it allowed), else 0.
long whole_number_of(std::string_view text);

}  // namespace shared
