// What the inquiry/edit tests share: an installed church whose persons were saved through the
// data layer, krvedi started as KIRV starts it with keys written as text, and the files read back.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "member_entry/entry_fixture.hpp"
#include "data/person_files.hpp"
#include "records/record_layout.hpp"
#include "data/system_file.hpp"
#include "data/visit_files.hpp"
#include "support/person_store.hpp"

namespace edit_fixture {

using entry_fixture::keys;

class EditFixture : public entry_fixture::EntryFixture {
public:
    EditFixture() { h.block().counter_5 = h.block().counter_6 = h.block().counter_7 = h.block().counter_8 = 1; }

    // Saves a person as member entry would (the block's counters follow); his number.
    long add(shared::NewPerson p) {
        auto persons = shared::open_person_files(h.folder());
        auto visits = shared::open_visit_files(h.folder());
        auto index = shared::open_index_files(h.folder());
        auto sys = shared::open_system_file(h.folder());
        return shared::save_new_person(persons, visits, index, sys, h.block(), std::move(p)).person;
    }
    long add(std::string_view last, std::string_view first, std::string_view middle = "", char sex = 'M') {
        return add(testing_support::PersonStore::person(last, first, middle, sex));
    }
    void remove(long n) {
        auto index = shared::open_index_files(h.folder());
        shared::mark_person_deleted(index.mas, n);
    }

    // Keys and checks for the next run, in order.
    EditFixture& type(std::string_view text) {
        h.keys(keys(text));
        return *this;
    }
    EditFixture& check(platform::Script::Check c) {
        h.keys(platform::Script().check(std::move(c)));
        return *this;
    }
    // Runs krvedi with the keys given so far.
    int run_edit() {
        // As the sorting step leaves the block after member entry.
        auto& b = h.block();
        b.name_index_changed = b.zip_index_changed = b.envelope_index_changed = 0;
        const int status = h.run("krvedi");
        EXPECT_TRUE(h.console().script_done()) << "keys were left over; the screen was:\n" << h.screen().dump();
        return status;
    }

    std::string text_at(int row, int col, int length) const { return h.screen().text_at(row, col, length); }
};

// Person 1, SMITH JOHN A, head of household with a phone, envelope 12, three groups, two talents
// and four children; person 2 his wife MARY; persons 3 to 6 the children ANN, BOB, CARL, DORA,
// all at his address.
struct Family : EditFixture {
    Family() {
        namespace p1 = shared::page1;
        namespace p2 = shared::page2;
        using shared::set;
        auto head = testing_support::PersonStore::person("SMITH", "JOHN", "A");
        set(head.record.page1, p1::envelope, "0012");
        set(head.record.page1, p1::talent(1), "02");
        set(head.record.page1, p1::talent(2), "03");
        set(head.record.page2, p2::nickname, "JACK");
        for (int g = 1; g <= 3; ++g) {
            set(head.record.page2, p2::group_code(g), "0" + std::to_string(g));
            set(head.record.page2, p2::group_since(g), "0" + std::to_string(g) + "99");
        }
        add(std::move(head));
        add("SMITH", "MARY", "", 'F');
        for (const char* child : {"ANN", "BOB", "CARL", "DORA"}) add("SMITH", child);
        // The family links as member entry would have made them.
        auto persons = shared::open_person_files(h.folder());
        std::string page2 = persons.masfl.read(2);
        shared::set(page2, p2::family_links, "00002000000000000003000040000500006" + std::string(30, '0'));
        persons.masfl.write(2, page2);
    }
    std::string page1_of(long s) const { return record("MASFL.DAT", 345, 2 * s - 1); }
    std::string page2_of(long s) const { return record("MASFL.DAT", 345, 2 * s); }
};

}  // namespace edit_fixture
