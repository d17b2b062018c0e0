// A small church written straight into the files for the list tests: persons by number in
// slot = number, MAS.NDX, and the name, ZIP and envelope indexes in the order a test gives (or
// sorted as SORT leaves them).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "runner/common_block.hpp"
#include "data/person_record.hpp"
#include "records/record_layout.hpp"

namespace testing_support {

// A person record built field by field: p1(field, text) on page 1, p2 on page 2.
struct TestPerson {
    shared::PersonRecord record = shared::new_person_record();
    TestPerson(std::string_view last, std::string_view first, std::string_view status = "A");
    TestPerson& p1(shared::Field f, std::string_view text) {
        shared::set(record.page1, f, text);
        return *this;
    }
    TestPerson& p2(shared::Field f, std::string_view text) {
        shared::set(record.page2, f, text);
        return *this;
    }
};

class ListChurch {
public:
    explicit ListChurch(std::filesystem::path folder) : folder_(std::move(folder)) {}
    // Writes the person as number count + 1 (slot of the same number); returns the number.
    long add(const TestPerson& person, long potential_record = 0, long shut_in_record = 0);
    // Leaves a number whose MAS.NDX entry says deleted.
    long add_deleted();
    // Writes NAM.NDX, ZIP.NDX and ENV.NDX sorted by key, code and number (ties in number order),
    // and the counts into the block.
    void write_indexes(shared::CommonBlock& block);
    // NAM.NDX exactly as given: (key, person) pairs.
    void write_name_index(const std::vector<std::pair<std::string, long>>& entries);
    // ENV.NDX exactly as given: (envelope number, person) pairs; the count into the block.
    void write_envelope_index(const std::vector<std::pair<long, long>>& entries, shared::CommonBlock& block);
    long count() const { return static_cast<long>(persons_.size()); }

private:
    std::filesystem::path folder_;
    std::vector<shared::PersonRecord> persons_;  // empty page 1 for a deleted number
};

}  // namespace testing_support
