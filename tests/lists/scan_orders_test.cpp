/*
 * Builds small churches on disk and checks the order in which persons are visited for a list, and
 * the keys and runs behind that order. The Orders tests add persons, write the indexes and then
 * call visit, which opens the files and passes them to visiting_order; the indexes must come
 * first, because the visit depends on them. The other tests need no church: shell_sort, order_key
 * and ZipRuns are fed directly, and PersonScan reads a file put together byte by byte.
 */
#include "lists/scan_orders.hpp"

#include <gtest/gtest.h>

#include "data/index_files.hpp"
#include "support/harness.hpp"
#include "support/list_church.hpp"

using namespace shared;
using testing_support::ListChurch;
using testing_support::TempFolder;
using testing_support::TestPerson;

namespace {

class Orders : public ::testing::Test {
protected:
    Orders() { block.today = "122226"; }
    // Overwrites the order, start and last person in request and leaves its other fields alone, so
    // a test can call it repeatedly. The files are opened anew each time and show what the test
    // has just written. The default last person, 999, lies beyond these small churches.
    std::vector<long> visit(int order, int start = 1, long last = 999) {
        request.list_order = ExactDecimal{order, 0};
        request.start_position = ExactDecimal{start, 0};
        request.last_person = last;
        const RecordFile mas = open_record_file(dir.path(), master_index_name, master_entry_length);
        const RecordFile masfl = open_record_file(dir.path(), "MASFL.DAT", 345);
        const PersonsOnFile persons(mas, masfl, block.person_count);
        return visiting_order(request, dir.path(), block, persons);
    }
    TempFolder dir;
    ListChurch church{dir.path()};
    CommonBlock block;
    ListRequest request;
};

using V = std::vector<long>;

TEST_F(Orders, ANameRunIsReSortedByTheWholeName) {
    church.add(TestPerson("JONES", "AMY"));      // 1
    church.add(TestPerson("SMITH", "JOHN"));     // 2
    church.add(TestPerson("SMITHERS", "AL"));    // 3
    church.add(TestPerson("SMITH", "ADAM"));     // 4
    church.add_deleted();                        // 5
    church.add(TestPerson("SMITH", "ADAM"));     // 6: the same name keeps its index order
    church.add(TestPerson("TATE", "TOM"));       // 7
    church.write_indexes(block);
    // Each entry pairs a seven-character key with a person number. Entries 2 to 6 share the
    // letters SMIT and form one run, which the keys alone do not put in name order.
    church.write_name_index({{"JONEAYA", 1}, {"SMITJHN", 2}, {"SMITAL ", 3}, {"SMITAAM", 6}, {"SMITAAM", 5},
                             {"SMITAAM", 4}, {"TATETM ", 7}});
    // The run holds 2, 3, 6, 5, 4. The deleted 5 drops out, then come both ADAMs, JOHN and
    // SMITHERS. The start is a place in the index, not a person number: from place 3 the run is 3,
    // 6, 5, 4, so JOHN at place 2 is left out.
    EXPECT_EQ(visit(scan::by_name), (V{1, 6, 4, 2, 3, 7}));
    // A start inside the run takes the run from there.
    EXPECT_EQ(visit(scan::by_name, 3), (V{6, 4, 3, 7}));
}

TEST_F(Orders, PersonNumbersFromTheStartToTheLastPerson) {
    for (int i = 0; i < 12; ++i) church.add(TestPerson("P", "X"));
    church.write_indexes(block);
    EXPECT_EQ(visit(scan::by_number, 10), (V{10, 11, 12}));
    EXPECT_EQ(visit(scan::sorted, 10, 11), (V{10, 11}));
    EXPECT_EQ(visit(scan::count_only, 0, 2), (V{1, 2}));  // a start of 0 counts as 1
}

TEST_F(Orders, EnvelopeOrderSkipsEnvelopesTakenAway) {
    for (int i = 0; i < 3; ++i) church.add(TestPerson("P", "X"));
    church.write_indexes(block);
    // Each pair is an envelope number and a person: 4 and 9 give persons 3 and 2, while the entry
    // with 10000 is passed over.
    church.write_envelope_index({{4, 3}, {10000, 1}, {9, 2}}, block);
    EXPECT_EQ(visit(scan::by_envelope), (V{3, 2}));
}

TEST_F(Orders, ZipOrderAndTheCarrierRoutePresortReadZipNdx) {
    church.add(TestPerson("A", "X").p1(page1::zip, "455020000"));
    church.add(TestPerson("B", "X").p1(page1::zip, "455010000"));
    church.write_indexes(block);
    EXPECT_EQ(visit(scan::by_zip), (V{2, 1}));
    // visit builds the order from an int, so this constant is set directly. Start 1 and last
    // person 999 are still in request from the call above.
    request.list_order = order_carrier_route;
    const RecordFile mas = open_record_file(dir.path(), master_index_name, master_entry_length);
    const RecordFile masfl = open_record_file(dir.path(), "MASFL.DAT", 345);
    EXPECT_EQ(visiting_order(request, dir.path(), block, PersonsOnFile(mas, masfl, 2)), (V{2, 1}));
}

// The sort is not stable, and the lists depend on the order it leaves: two entries of key 40 come
// out exchanged, and person 3 ends before person 1 among the 30s. A stable sort would give 2, 1, 3
// and fail here.
TEST(ShellSort, EqualKeysEndAsTheProcedureLeavesThem) {
    std::vector<CollectedEntry> ages{{30, 1}, {5, 2}, {30, 3}};
    shell_sort(ages);
    std::vector<long> order;
    for (auto& e : ages) order.push_back(e.person);
    EXPECT_EQ(order, (V{2, 3, 1}));

    std::vector<CollectedEntry> two{{40, 1}, {40, 2}};
    shell_sort(two);
    EXPECT_EQ(two[0].person, 2);

    std::vector<CollectedEntry> many;
    for (long i = 0; i < 50; ++i) many.push_back({(i * 37) % 11, i});
    shell_sort(many);
    for (std::size_t i = 1; i < many.size(); ++i) EXPECT_LE(many[i - 1].key, many[i].key);
}

TEST(OrderKeys, DatesReadMonthFirstWithUnknownsAsZero) {
    TestPerson p("A", "X");
    p.p1(page1::birth_date, "07??85").p1(page1::school_year, "K ").p2(page2::carrier_route, "R012");
    const PersonView v{p.record.page1, p.record.page2};
    EXPECT_EQ(order_key(sort_key::birth_date, v, "122226"), 7001985);  // MMDD, then the year
    EXPECT_EQ(order_key(sort_key::school_year, v, "122226"), 0);
    EXPECT_EQ(order_key(sort_key::age, v, "122226"), 41);
    p.p1(page1::birth_date, "??????");
    EXPECT_EQ(order_key(sort_key::age, PersonView{p.record.page1, p.record.page2}, "122226"), 0);
}

// Month and day first (birthday lists), then the year with its century: in 2027 the same day of
// '28, '99, '00 and '27 is 1928, 1999, 2000, 2027; a year not given comes before them all.
TEST(OrderKeys, DatesOfOneDayFollowTheirYearsAcrossTheCentury) {
    const char* in_order[] = {"010127", "0615??", "061528", "061599", "061500", "061527", "0616??", "070128"};
    long before = -1;
    for (const char* date : in_order) {
        TestPerson p("A", "X");
        p.p1(page1::marriage_date, date);
        const long key = order_key(sort_key::marriage_date, PersonView{p.record.page1, p.record.page2}, "061527");
        EXPECT_GT(key, before) << date;
        before = key;
    }
}

// A run ends when the next ZIP code differs: ABLE releases EAST and WEST, and the second EAST
// releases ABLE. That EAST has the first code again but is not merged back into the first run. The
// last run has no successor, so finish must be called to emit it.
TEST(ZipRunsTest, EachRunSortedByItsStringAndEmittedWhenTheCodeChanges) {
    std::vector<long> emitted;
    ZipRuns runs(false, [&](long n) { emitted.push_back(n); });
    const auto person = [](long n, const char* last, const char* zip, const char* route = "") {
        TestPerson p(last, "X");
        p.p1(page1::zip, zip).p2(page2::carrier_route, route);
        return std::pair{p, n};
    };
    std::vector<std::pair<TestPerson, long>> people{person(1, "WEST", "455010000"), person(2, "EAST", "455010000"),
                                                    person(3, "ABLE", "455020000"), person(4, "EAST", "455010000")};
    for (auto& [p, n] : people) runs.add(ScannedPerson{PersonPlace{n}, PersonView{p.record.page1, p.record.page2}});
    runs.finish();
    EXPECT_EQ(emitted, (V{2, 1, 3, 4}));

    emitted.clear();
    // With the presort on, the route leads the sort string, padded to four digits. Route 0003
    // comes before 0012, so ZED precedes ABLE; by name, or with unpadded routes, ABLE would come
    // first.
    ZipRuns presort(true, [&](long n) { emitted.push_back(n); });
    std::vector<std::pair<TestPerson, long>> routed{person(1, "ABLE", "455010000", "12"),
                                                    person(2, "ZED", "455010000", "3")};
    for (auto& [p, n] : routed) presort.add(ScannedPerson{PersonPlace{n}, PersonView{p.record.page1, p.record.page2}});
    presort.finish();
    EXPECT_EQ(emitted, (V{2, 1}));
    EXPECT_EQ(zip_run_string(PersonView{routed[1].first.record.page1, routed[1].first.record.page2}, true), "0003ZED       X");
}

}  // namespace

namespace {

TEST(PersonScanTest, HolesAndAShortLastRecordReadAsBlanks) {
    TempFolder dir;
    {
        // Two full records and 100 loose bytes count as three records. A view takes record n as
        // its first page and record n + 1 as its second, so view 3 has a short first page and
        // nothing on file for its second; blanks fill both.
        RecordFile masfl = open_record_file(dir.path(), "MASFL.DAT", 345);
        std::string first(345, 'A');
        first[10] = '\0';
        masfl.write(1, first);
        masfl.write(2, std::string(345, 'B'));
        testing_support::write_file_bytes(dir.path() / "MASFL.DAT",
                                          testing_support::read_file_bytes(dir.path() / "MASFL.DAT") + std::string(100, 'C'));
    }
    const RecordFile masfl = open_record_file(dir.path(), "MASFL.DAT", 345);
    const PersonScan scan(masfl);
    EXPECT_EQ(scan.record_count(), 3);
    const auto one = scan.view(1);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->page1[10], ' ');
    EXPECT_EQ(one->page2, std::string(345, 'B'));
    const auto three = scan.view(3);
    ASSERT_TRUE(three);
    EXPECT_EQ(three->page1, std::string(100, 'C') + std::string(245, ' '));
    EXPECT_EQ(three->page2, std::string(345, ' '));
    EXPECT_FALSE(scan.view(4));
    EXPECT_FALSE(scan.view(0));
    // The file on disk keeps its zero byte: the map is private.
    EXPECT_EQ(testing_support::read_file_bytes(dir.path() / "MASFL.DAT")[10], '\0');
}

TEST(PersonScanTest, PersonNumbersHeldAsText) {
    // Blanks around the digits are ignored, but any other character makes the whole text 0, so
    // 12A45 is not read as 12.
    for (auto [text, n] : std::initializer_list<std::pair<const char*, long>>{
             {"00012", 12}, {"  12 ", 12}, {"00000", 0}, {"12A45", 0}, {"     ", 0}, {"-0001", 0}})
        EXPECT_EQ(whole_number_of(text), n) << text;
}

}  // namespace
