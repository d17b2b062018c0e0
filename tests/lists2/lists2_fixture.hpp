// What the krvlst2 tests share: an installed church whose persons are written straight into
// the files, the list request in the block, krvlst2 run with krvlst and KIRV standing in, and
// the golden files the directory and the detail are compared with.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#include "main/kirv_scripts.hpp"
#include "platform/headless.hpp"
#include "runner/colours.hpp"
#include "lists/selection.hpp"
#include "support/harness.hpp"
#include "support/list_church.hpp"

namespace lists2_fixture {

using testing_support::TestPerson;

class ListsFixture {
public:
    testing_support::Harness h;
    testing_support::ListChurch church{h.folder()};

    ListsFixture() {
        kirv_scripts::install(h.folder());
        auto& b = h.block();
        b.key_enter = 13;
        b.key_escape = 27;
        b.today = "122226";
        b.colours = shared::ColourTable::installed_default();
        b.mono_display = shared::colour_segment;
        auto& r = b.list_request;
        r.list_order = {2, 0};
        r.output_kind = shared::output_screen;
        r.list_format = 1;
        r.criteria_count = 1;
        r.start_position = {1, 0};
        r.last_person = 999;
        h.stub_programs({"KIRV", "krvlst"});
    }
    shared::ListRequest& request() { return h.block().list_request; }
    long add(const TestPerson& p) { return church.add(p); }

    // Runs krvlst2 (or krvlst3) to the end with the keys; the last key answers "More lists?".
    void run(const platform::Script& keys, std::string_view program = "krvlst2") {
        church.write_indexes(h.block());
        h.keys(keys);
        h.run(program);
    }
    std::string row(int r) const { return h.screen().row_text(r); }
};

inline std::string golden(const std::string& name) {
    return testing_support::read_file_bytes(std::string(KIRV_GOLDEN_DIR) + "/" + name);
}

// Compares text with a golden file; with KIRV_UPDATE_GOLDEN=1 in the environment the file is
// written from the text instead (to be read over before it is committed).
inline void expect_golden(const std::string& text, const std::string& name) {
    if (const char* update = std::getenv("KIRV_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        testing_support::write_file_bytes(std::string(KIRV_GOLDEN_DIR) + "/" + name, text);
        return;
    }
    EXPECT_EQ(text, golden(name)) << "golden file " << name;
}

}  // namespace lists2_fixture
