// What the member entry tests share: an installed church with code tables, krvinp started as
// KIRV starts it, keys written as text with named keys in braces, and the person files read back.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "main/kirv_scripts.hpp"
#include "platform/headless.hpp"
#include "data/code_tables.hpp"
#include "runner/colours.hpp"
#include "data/index_files.hpp"
#include "data/person_record.hpp"
#include "records/record_layout.hpp"
#include "support/harness.hpp"

namespace entry_fixture {

// Keys as text with named keys in braces: "SMITH{Enter}{Ctrl-P}".
inline platform::Script keys(std::string_view text) { return testing_support::key_script(text); }

// A person as page 1 takes him up to the household code.
struct Person {
    std::string status = "A";
    std::string last_name = "SMITH";  // empty: Enter keeps the previous one
    std::string first_name = "JOHN";
    std::string initial;
    std::string sex = "M";
    std::string marital = "M";
    std::string household = "H";
};

// Page 1 from the status code to the household code: the rest of page 1 left to Ctrl-P, so
// that the next key is the first of the envelope number.
inline std::string page_one_start(const Person& p) {
    std::string k = p.status + p.last_name + "{Enter}" + p.first_name + "{Enter}";
    k += p.initial.empty() ? "{Enter}" : p.initial;
    k += "{Enter}";  // title
    k += p.last_name.empty() ? "{Enter}" : "100 MAIN STREET{Enter}";
    k += "{Enter}";  // address two
    k += p.last_name.empty() ? "{Enter}{Enter}{Enter}" : "SPRINGFIELD{Enter}OH45501{Enter}";
    if (p.status == "M") return k + "{Enter}";  // carrier route: the save follows
    k += "{Enter}{Enter}";  // carrier route, address configuration
    return k + p.sex + p.marital + p.household;
}

// A whole person with page 1 and page 2 ended by Ctrl-P: `page_two` holds the keys of page 2
// before its Ctrl-P (the family names, for instance).
inline std::string whole_person(const Person& p, std::string_view page_two = "") {
    if (p.status == "M") return page_one_start(p);
    return page_one_start(p) + "{Ctrl-P}" + std::string(page_two) + "{Ctrl-P}";
}

// The keys of a family entry on page 2: first name, initial, last name (empty: the own one).
inline std::string family(std::string_view first, std::string_view initial = "", std::string_view last = "") {
    return std::string(first) + "{Enter}" + (initial.empty() ? "{Enter}" : std::string(initial)) + std::string(last) +
           "{Enter}";
}
// Entries left empty on page 2 (spouse, father or mother).
inline std::string skip(int entries) {
    std::string k;
    for (int i = 0; i < entries; ++i) k += "{Enter}";
    return k;
}

// An installed church of no persons, with a few codes in some tables, and krvinp's block as
// KIRV leaves it. KIRV and SORT stand in as programs that end the run.
class EntryFixture {
public:
    testing_support::Harness h;

    EntryFixture() {
        kirv_scripts::install(h.folder());
        auto& b = h.block();
        shared::set_key_constants(b);
        b.colours = shared::ColourTable::installed_default();
        b.mono_display = shared::colour_segment;
        write_codes({{'A', 5}, {'B', 3}, {'C', 4}, {'D', 4}, {'E', 6}, {'G', 5}, {'K', 3}});
        h.stub_programs({"KIRV", "SORT"});
    }

    // Fills the tables with count codes each ("ENTRY n") and the block's code counts.
    void write_codes(std::initializer_list<std::pair<char, int>> tables) {
        auto file = shared::open_code_file(h.folder());
        std::array<int, 11> counts{};
        for (auto [letter, count] : tables) {
            const auto* info = shared::code_table_info(letter);
            std::vector<std::string> slots;
            for (int n = 1; n <= count; ++n)
                slots.push_back(info->slots == 9 ? shared::short_slot(n, "KIND " + std::to_string(n))
                                                 : shared::long_slot(n, "ENTRY " + std::to_string(n)));
            file.write_table(letter, slots);
            counts[static_cast<std::size_t>(letter - 'A')] = count;
        }
        file.write_counts(shared::counts_text(counts));
        h.block().code_counts = shared::counts_text(counts);
    }

    // Runs krvinp with the keys; the run ends when krvinp starts KIRV or SORT, and every key
    // (and check) of the script must have been used by then.
    int run(std::string_view text) { return run(keys(text)); }
    int run(const platform::Script& script) {
        h.keys(script);
        const int status = h.run("krvinp");
        EXPECT_TRUE(h.console().script_done()) << "keys were left over; the screen was:\n" << h.screen().dump();
        return status;
    }

    // The keys that leave krvinp from an empty form.
    static std::string leave() { return "{Esc}"; }

    std::string record(std::string_view file, std::size_t length, long n) const {
        const std::string bytes = h.bytes(file);
        const std::size_t at = static_cast<std::size_t>(n - 1) * length;
        return at + length <= bytes.size() ? bytes.substr(at, length) : std::string();
    }
    // The two MASFL.DAT records of slot s.
    std::string page1(long s) const { return record("MASFL.DAT", 345, 2 * s - 1); }
    std::string page2(long s) const { return record("MASFL.DAT", 345, 2 * s); }
    std::string links(long s) const { return shared::get(page2(s), shared::page2::family_links); }
    std::string system_record(int n) const { return kirv_scripts::record(h, n); }
    const platform::Screen& screen() const { return h.screen(); }
};

// Family links as the record holds them, from link 1; the rest "00000".
inline std::string links_of(std::initializer_list<long> persons) {
    std::string text;
    for (long p : persons) text += shared::record_number_text(p);
    return text + std::string(65 - text.size(), '0');
}

}  // namespace entry_fixture
