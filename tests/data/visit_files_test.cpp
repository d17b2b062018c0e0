/*
 * Checks how visits are packed into text records and which record of the visit files belongs to a
 * person. A member's record follows from his first MASFL record, while a shut-in's comes from the
 * place itself. Reading, changing and writing back must keep both records' leading person number.
 */
#include "data/visit_files.hpp"

#include <gtest/gtest.h>

#include "support/harness.hpp"

using namespace shared;
using testing_support::TempFolder;

TEST(VisitFiles, MemberVisitRecordIsThePersonSlot) {
    // A person fills two MASFL records, so the first is halved and rounded up: (7 + 1) / 2 = 4.
    EXPECT_EQ(member_visit_record(7), 4);  // MASFL records 7 and 8
    EXPECT_EQ(member_visit_record(1), 1);
    EXPECT_EQ(member_visit_record(32767), 16384);
}

TEST(VisitFiles, AListEndsAtTheFirstVisitWithoutANature) {
    // Ninety-six characters hold twelve visits of eight: nature, one more character, then a
    // six-digit date.
    std::string visits(96, '0');
    set_visit(visits, 1, {'1', '2', "030387"});
    set_visit(visits, 2, {'4', '1', "120125"});
    set_visit(visits, 4, {'5', '1', "010226"});  // after the gap: not shown
    EXPECT_EQ(visits.substr(0, 16), "12030387" "41120125");
    const auto list = visit_list(visits);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].date, "030387");
    EXPECT_EQ(list[1].nature, '4');
    EXPECT_TRUE(visit_list(std::string(96, ' ')).empty());  // a record never written
    EXPECT_TRUE(visit_list("").empty());
}

TEST(VisitFiles, VisitsAreReadAndWrittenAtTheirRecords) {
    TempFolder dir;
    VisitFiles files = open_visit_files(dir.path());
    PersonPlace place;
    place.person = 3;
    place.page1_record = 7;
    place.shut_in_record = 2;
    files.mvis.write(4, new_member_visit_record("00003"));
    files.svis.write(2, new_shut_in_visit_record("00003", "  "));
    EXPECT_EQ(files.mvis.read(4), "00003" + std::string(96, '0'));
    EXPECT_EQ(files.svis.read(2), "00003  " + std::string(96, '0'));

    PersonVisits v = read_visits(files, place, true);
    EXPECT_TRUE(v.shut_in);
    EXPECT_EQ(v.kind, "  ");
    set_visit(v.member_visits, 1, {'1', '1', "010226"});
    set_visit(v.shut_in_visits, 1, {'2', '3', "020226"});
    v.kind = "03";
    write_visits(files, place, v);
    // Five characters of person number plus one visit make 13; the shut-in record has the
    // two-character kind in between, hence 15.
    EXPECT_EQ(files.mvis.read(4).substr(0, 13), "0000311010226");
    EXPECT_EQ(files.svis.read(2).substr(0, 15), "000030323020226");

    // A shut-in without an SVIS record counts as none.
    place.shut_in_record = 0;
    EXPECT_FALSE(read_visits(files, place, true).shut_in);
}
