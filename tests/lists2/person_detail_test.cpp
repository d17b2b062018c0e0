/*
 * Builds a small church on disk, renders one person's detail into memory and compares the text
 * with a golden file. Persons and code tables have to be written first, because detail_of indexes
 * the folder, opens its files and reads the codes when it is called. The last test asks the code
 * word functions directly and needs no church.
 */
#include "lists/person_detail.hpp"

#include <gtest/gtest.h>

#include "lists2_fixture.hpp"
#include "data/code_tables.hpp"
#include "data/index_files.hpp"
#include "data/person_record.hpp"

using namespace shared;
using lists2_fixture::ListsFixture;
using testing_support::TestPerson;

namespace {

// The detail of person n written to a memory printer.
std::string detail_of(ListsFixture& f, long n) {
    f.church.write_indexes(f.h.block());
    const RecordFile mas = open_record_file(f.h.folder(), master_index_name, master_entry_length);
    const RecordFile masfl = open_record_file(f.h.folder(), person_file_name, person_record_length);
    const RecordFile potfl = open_record_file(f.h.folder(), potential_file_name, potential_record_length);
    const PersonsOnFile persons(mas, masfl, f.h.block().person_count);
    const ListCodes codes = read_list_codes(f.h.folder(), f.h.block());
    auto sink = std::make_unique<MemorySink>();
    // The sink is moved into the channel, so a plain pointer is kept to read the text back; it is
    // good only while out is alive.
    MemorySink* memory = sink.get();
    ReportChannel out = open_report_channel(f.h.session(), std::move(sink), report_look(f.h.session(), 2));
    // look_up is dereferenced without a test, so n must be the number of a person already added.
    write_person_detail(out, *persons.look_up(n), persons, codes, potfl, true);
    return memory->text();
}

void write_codes(ListsFixture& f) {
    auto codes = open_code_file(f.h.folder());
    codes.write_table('C', {long_slot(1, "SINGING"), long_slot(2, "CARPENTRY")});
    codes.write_table('D', {long_slot(1, "MISSIONS"), long_slot(2, "YOUTH WORK")});
    codes.write_table('G', {group_slot(1, "CHOIR", 0)});
    codes.write_table('E', {long_slot(1, "CONFIRMED")});
    codes.write_table('B', {long_slot(1, "NORTH SIDE")});
}

TEST(PersonDetail, EverythingOnFileWithTheTalentAndInterestSharingALine) {
    ListsFixture f;
    write_codes(f);
    const long wife = f.add(TestPerson("ADAMS", "ANN").p1(page1::middle_initial, "B"));
    // John becomes number 2, because the wife goes in first to supply the number for his family
    // link. Groups 010526 is group 01 with 05/26, pastoral 01050575 is code 01 on 05/05/75, and
    // the zeros behind them are empty slots. The interest 02 sits in the second slot, after an
    // empty one.
    f.add(TestPerson("ADAMS", "JOHN")
              .p1(page1::marital_status, "U").p1(page1::household, "O").p1(page1::birth_date, "031560")
              .p1(page1::area, "01").p1(page1::envelope, "0042").p1(page1::school_year, "  ")
              .p1(page1::employer, "SPRINGFIELD MILLS AND FOUNDRY").p2(page2::work_phone, "9375550101")
              .p1(page1::talents, "010000000000000000000000").p2(page2::interests, "000200000000000000000000")
              .p2(page2::groups, "010526" + std::string(66, '0')).p2(page2::address_configuration, "04")
              .p2(page2::family_link(1), "0000" + std::to_string(wife)).p1(page1::baptism_date, "041060")
              .p1(page1::user_date, "??????").p2(page2::pastoral, "01050575" + std::string(24, '0'))
              .p2(page2::nickname, "JACK").p2(page2::comment, "USHER ON SUNDAYS"));
    lists2_fixture::expect_golden(detail_of(f, 2), "detail_full.txt");
}

TEST(PersonDetail, NoFamilyBlockAndNoPotentialInfoWithoutARecord) {
    ListsFixture f;
    f.add(TestPerson("BAKER", "BOB", "P").p1(page1::marital_status, "S"));
    const std::string text = detail_of(f, 1);
    EXPECT_EQ(text.find("FAMILY"), std::string::npos);
    EXPECT_EQ(text.find("POTENTIAL INFO"), std::string::npos);
    // POTENTIAL INFO is ruled out above, so a hit here must be the word standing elsewhere in the
    // detail.
    EXPECT_NE(text.find("POTENTIAL"), std::string::npos);
    lists2_fixture::expect_golden(text, "detail_empty.txt");
}

TEST(PersonDetail, CodeWords) {
    EXPECT_EQ(marital_word('U'), "WIDOWED");
    EXPECT_EQ(household_word('O'), "OTHER");
    EXPECT_EQ(status_word('X'), "OTHER");
    EXPECT_EQ(sex_word('F'), "FEMALE");
}

}  // namespace
