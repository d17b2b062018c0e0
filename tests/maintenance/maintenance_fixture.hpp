// What the krvmnt tests share: the program started as KIRV starts it, code tables written
// beforehand, the file and the printer read back.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "data/code_tables.hpp"
#include "runner/colours.hpp"
#include "records/text.hpp"
#include "support/harness.hpp"

namespace maintenance_fixture {

struct Maintenance {
    testing_support::Harness h;

    Maintenance() {
        auto& b = h.block();
        b.key_enter = 13;
        b.colours = shared::ColourTable::installed_default();
        b.mono_display = shared::colour_segment;
        b.today = "122226";
        b.code_counts = std::string(22, '0');
        h.stub_programs({"KIRV"});
    }

    // A table of the given descriptions (for table G "NAME/NN", the group number after the slash).
    void write_table(char letter, const std::vector<std::string>& descriptions) {
        auto file = shared::open_code_file(h.folder());
        file.initialise_if_new();
        std::vector<std::string> slots;
        int n = 0;
        for (const auto& d : descriptions) {
            ++n;
            if (letter == 'G') {
                const auto slash = d.find('/');
                slots.push_back(shared::right_justified(std::to_string(n), 2) + shared::left_justified(d.substr(0, slash), 13) +
                                d.substr(slash + 1, 2));
            } else if (letter >= 'H') {
                slots.push_back(shared::short_slot(n, d));
            } else {
                slots.push_back(shared::long_slot(n, d));
            }
        }
        file.write_table(letter, slots);
        const auto at = std::string_view("ABCDEFGHIJK").find(letter);
        h.block().code_counts.replace(2 * at, 2, shared::right_justified(std::to_string(n), 2));
        file.write_counts(h.block().code_counts);
    }
    // "ENTRY 1" ... "ENTRY n".
    void write_numbered(char letter, int n, std::string_view stem = "ENTRY ") {
        std::vector<std::string> d;
        for (int i = 1; i <= n; ++i) d.push_back(std::string(stem) + std::to_string(i));
        write_table(letter, d);
    }

    // Runs krvmnt with the keys (see key_script); the run ends when it starts KIRV.
    int run(std::string_view keys) {
        h.keys(testing_support::key_script(keys));
        return h.run("krvmnt");
    }
    Maintenance& then(const platform::Script::Check& check) {
        h.keys(platform::Script().check(check));
        return *this;
    }
    Maintenance& keys(std::string_view keys) {
        h.keys(testing_support::key_script(keys));
        return *this;
    }

    std::string code_file() const { return h.bytes("MAINTFL.DAT"); }
    std::string record(int n) const { return code_file().substr(static_cast<std::size_t>(n - 1) * 255, 255); }
    std::string slot(char letter, int n) const {
        const auto* t = shared::code_table_info(letter);
        const auto p = shared::slot_place(*t, n);
        return record(p.record).substr(p.offset, t->slot_width);
    }
    std::string printed() const { return h.bytes("LPT1.PRN"); }
    const platform::Screen& screen() const { return h.screen(); }
};

// A golden file of tests/maintenance/golden with its line ends as the printer gets them (CR LF).
inline std::string golden(std::string_view name) {
    const std::string text = testing_support::read_file_bytes(std::string(MAINTENANCE_GOLDEN_DIR) + "/" + std::string(name));
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

}  // namespace maintenance_fixture
