// Names with letters beyond ASCII through the whole suite, headless from the login: José and
// Renée typed in UTF-8 in member entry, stored as their CP437 bytes, found by "jose" in
// inquiry/edit, standing beside Jose in the name index, and written to a list file in UTF-8.
#include <gtest/gtest.h>

#include "data/index_files.hpp"
#include "main/kirv_scripts.hpp"
#include "member_entry/entry_fixture.hpp"
#include "records/record_layout.hpp"
#include "support/harness.hpp"

namespace {

using entry_fixture::Person;
using entry_fixture::whole_person;

std::string field_of(const std::string& record, const shared::Field& f) { return shared::get(record, f); }

Person person(std::string last, std::string first) {
    Person p;
    p.last_name = std::move(last);
    p.first_name = std::move(first);
    return p;
}

// The offer of inquiry/edit's name search on row 23.
platform::Script::Check offers(std::string who) {
    return [who](const platform::Screen& s) {
        EXPECT_NE(s.row_text(23).find(who), std::string::npos) << s.dump();
    };
}

}  // namespace

TEST(AccentedNames, JoseAndReneeAreEnteredFoundSortedAndWrittenToAListFile) {
    testing_support::Harness h;
    kirv_scripts::install(h.folder());
    // Typed in small letters as a secretary in a hurry would: the first letters get their
    // capitals, é among them (É). "\x82" is é and "\x90" É in the CP437 text of the script,
    // which sends them as a terminal does, in UTF-8.
    std::string keys = std::string(kirv_scripts::master_password) + "{Enter}1";
    keys += whole_person(person("jose", "maria"));
    keys += whole_person(person("jos\x82", "ren\x82" "e"));
    keys += whole_person(person("jost", "anna"));
    keys += whole_person(person("zola", "\x82" "mile"));
    keys += "{Esc}";  // leaves member entry: SORT, then the master menu
    h.keys(testing_support::key_script(keys + "2jose{Enter}{Enter}{Enter}"));
    h.keys(platform::Script{}.check(offers("00001  Jose, Maria")).type("N"));
    h.keys(platform::Script{}.check(offers("00002  Jos\x82, Ren\x82" "e")).type("Y"));
    h.keys(platform::Script{}.check([](const platform::Screen& s) {
        EXPECT_EQ(s.text_at(4, 15, 4), "Jos\x82") << "page 1 of José\n" << s.dump();
    }));
    // Out of the person and the search, then a comma-separated file in name order.
    h.keys(testing_support::key_script("{Esc}{Esc}57NAMES.CSV{Enter}2{Enter}{Enter}{Enter}{Enter}{Enter}{wait}N"));
    h.keys(kirv_scripts::exit_kirv());
    EXPECT_EQ(h.run(), 0);
    EXPECT_TRUE(h.console().script_done()) << h.screen().dump();

    const std::string masfl = h.bytes("MASFL.DAT");
    auto page1 = [&](long slot) { return masfl.substr(static_cast<std::size_t>(2 * slot - 2) * 345, 345); };
    EXPECT_EQ(field_of(page1(2), shared::page1::last_name), "Jos\x82" + std::string(26, ' ')) << "é is byte 130";
    EXPECT_EQ(field_of(page1(2), shared::page1::first_name), "Ren\x82" "e" + std::string(7, ' '));
    EXPECT_EQ(field_of(page1(4), shared::page1::first_name), "\x90mile" + std::string(7, ' ')) << "É, byte 144";

    // The name index in order: José's key is made of the letters without accents.
    const std::string nam = h.bytes("NAM.NDX");
    ASSERT_EQ(nam.size(), 4u * 9);
    const char* keys_in_order[] = {"JoseMr ", "JoseRn ", "JostAn ", "ZolaEi "};
    const long persons_in_order[] = {1, 2, 3, 4};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(nam.substr(i * 9, 7), keys_in_order[i]) << "entry " << i + 1;
        EXPECT_EQ(static_cast<unsigned char>(nam[i * 9 + 7]), persons_in_order[i]) << "entry " << i + 1;
    }

    // The list file is UTF-8: é as C3 A9, É as C3 89; the ASCII lines as they always were.
    const std::string csv = h.bytes("NAMES.CSV");
    EXPECT_EQ(csv.substr(0, csv.find('\n', csv.find('\n') + 1) + 1),
              "Jose,Maria,,100 MAIN STREET,,SPRINGFIELD,OH,45501,,   /   -    ,\r\n"
              "Jos\xc3\xa9,Ren\xc3\xa9" "e,,100 MAIN STREET,,SPRINGFIELD,OH,45501,,   /   -    ,\r\n");
    EXPECT_NE(csv.find("Zola,\xc3\x89mile,"), std::string::npos) << csv;
    EXPECT_EQ(csv.find('\x82'), std::string::npos) << "no CP437 byte left in the file";
}
