// Test support: a church of a few persons saved through the data layer into a temporary
// folder, with the files open, for the tests of searching and editing persons.
#pragma once

#include <string>
#include <string_view>

#include "data/index_files.hpp"
#include "data/person_files.hpp"
#include "records/record_layout.hpp"
#include "data/system_file.hpp"
#include "data/visit_files.hpp"
#include "support/harness.hpp"

namespace testing_support {

// Each test gets its own church in its own folder: persons built by person() are saved through
// add(), and the same index, system file and block serve each save, so later saves build on the
// earlier ones. The number add() returns is what place_of() and record_of() take, while bytes()
// and record() read a file by name straight from the folder, for checks on the stored bytes.
class PersonStore {
public:
    PersonStore() { block.counter_5 = block.counter_6 = block.counter_7 = block.counter_8 = 1; }

    // A new person of status "A" at 100 MAIN STREET, SPRINGFIELD OH 45501.
    static shared::NewPerson person(std::string_view last, std::string_view first, std::string_view middle = "",
                                    char sex = 'M') {
        using namespace shared;
        NewPerson p;
        p.record = new_person_record();
        set(p.record.page1, page1::status, "A");
        set(p.record.page1, page1::household, "H");
        set(p.record.page1, page1::last_name, last);
        set(p.record.page1, page1::first_name, first);
        set(p.record.page1, page1::middle_initial, middle);
        set(p.record.page1, page1::address_one, "100 MAIN STREET");
        set(p.record.page1, page1::city, "SPRINGFIELD");
        set(p.record.page1, page1::state, "OH");
        set(p.record.page1, page1::zip, "455010000");
        set(p.record.page1, page1::home_phone, "9375550100");
        set(p.record.page2, page2::sex, std::string(1, sex));
        return p;
    }
    long add(shared::NewPerson p) {
        return shared::save_new_person(persons, visits, index, sys, block, std::move(p)).person;
    }
    long add(std::string_view last, std::string_view first, std::string_view middle = "", char sex = 'M') {
        return add(person(last, first, middle, sex));
    }
    // The result is dereferenced without a test, so n has to be a person already saved; the search
    // is bounded by the count the block holds.
    shared::PersonPlace place_of(long n) const { return *shared::locate_person(index.mas, block.person_count, n); }
    shared::PersonRecord record_of(long n) const { return *shared::read_person(persons.masfl, place_of(n)); }
    std::string bytes(std::string_view name) const { return read_file_bytes(dir.path() / std::string(name)); }
    // Record n (from 1) of a file of fixed-length records.
    std::string record(std::string_view name, std::size_t length, long n) const {
        const std::string all = bytes(name);
        // Record 3 of length 100 starts at byte 200 and needs a file of at least 300 bytes; a
        // record that is missing or cut short gives an empty string.
        const std::size_t at = static_cast<std::size_t>(n - 1) * length;
        return at + length <= all.size() ? all.substr(at, length) : std::string();
    }

    // Stays the first member: the files below are opened in this folder, and since members go in
    // reverse order they are destroyed before it.
    TempFolder dir;
    shared::PersonFiles persons = shared::open_person_files(dir.path());
    shared::VisitFiles visits = shared::open_visit_files(dir.path());
    shared::IndexFiles index = shared::open_index_files(dir.path());
    shared::SystemFile sys = shared::open_system_file(dir.path());
    shared::CommonBlock block;
};

}  // namespace testing_support
