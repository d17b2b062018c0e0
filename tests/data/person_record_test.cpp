/*
 * Pins down the layout of the person pages and the rules for filling them. Field positions are
 * compared with a table, new records with their starting values, and the link functions with the
 * five-digit numbers they leave in page 2. The tests work on records in memory and open no file.
 * In the link tests the order of calls matters, because a step builds on the links left by the one
 * before.
 */
#include "data/person_record.hpp"

#include <gtest/gtest.h>

using namespace shared;

// Each field's place as the documented tables give it; a field that shifts by one byte breaks
// every installation's data.
TEST(PersonRecord, FieldsLieWhereTheTablesPutThem) {
    // Offsets count from 0, so the reserved byte at 344 closes a 345-byte page. Of a repeated
    // field the table takes the last one, which proves the spacing as well: link 13 lies at 159 +
    // 12 x 5 = 219.
    struct Case {
        const char* name;
        Field field;
        std::size_t offset;
        std::size_t width;
    } cases[] = {
        {"status", page1::status, 5, 1},           {"last name", page1::last_name, 13, 30},
        {"first name", page1::first_name, 43, 12}, {"middle initial", page1::middle_initial, 55, 1},
        {"ZIP", page1::zip, 123, 9},               {"envelope", page1::envelope, 150, 4},
        {"year in school", page1::school_year, 156, 2},
        {"dates", page1::dates, 178, 36},          {"member termination", page1::member_termination_date, 208, 6},
        {"talent 12", page1::talent(12), 236, 2},  {"emergency name", page1::emergency_name, 238, 26},
        {"alternate from", page1::alternate_from, 340, 4}, {"reserved", page1::reserved, 344, 1},
        {"work phone", page2::work_phone, 5, 10},  {"group 12 since", page2::group_since(12), 107, 4},
        {"pastoral 4 date", page2::pastoral_date(4), 137, 6}, {"carrier route", page2::carrier_route, 143, 4},
        {"link 13", page2::family_link(13), 219, 5}, {"address configuration", page2::address_configuration, 224, 2},
        {"alternate ZIP", page2::alternate_zip, 305, 9}, {"include", page2::include, 343, 1},
        {"membership", page2::membership, 344, 1}, {"comments", potential::comments, 78, 100},
        {"not used", potential::not_used, 178, 2},
    };
    // The name goes into the failure text because the same two checks run for every row.
    for (const auto& c : cases) {
        EXPECT_EQ(c.field.offset, c.offset) << c.name;
        EXPECT_EQ(c.field.width, c.width) << c.name;
    }
}

TEST(PersonRecord, ANewPersonStartsWithTheEntryValues) {
    const PersonRecord p = new_person_record();
    ASSERT_EQ(p.page1.size(), 345u);
    ASSERT_EQ(p.page2.size(), 345u);
    EXPECT_EQ(get(p.page1, page1::shut_in), "N");
    EXPECT_EQ(get(p.page1, page1::dates), std::string(36, '?'));
    EXPECT_EQ(get(p.page1, page1::talents), std::string(24, '0'));
    EXPECT_EQ(get(p.page1, page1::employer), std::string(20, ' '));
    EXPECT_EQ(get(p.page1, page1::envelope), "    ");
    EXPECT_EQ(get(p.page2, page2::interests), std::string(24, '0'));
    EXPECT_EQ(get(p.page2, page2::groups), std::string(72, '0'));
    EXPECT_EQ(get(p.page2, page2::pastoral), std::string(32, '0'));
    EXPECT_EQ(get(p.page2, page2::family_links), std::string(65, '0'));
    EXPECT_EQ(p.page2.substr(226, 2), "N0");  // publish, termination
    EXPECT_EQ(p.page2.substr(343, 2), "10");  // include, membership
    EXPECT_EQ(get(p.page2, page2::sex), " ");

    PersonRecord mailing = new_person_record();
    give_mailing_defaults(mailing);
    // Read in order: address configuration 01, sex M, marital status S, household H, and include,
    // which goes from 1 to 3.
    EXPECT_EQ(get(mailing.page2, page2::address_configuration) + get(mailing.page2, page2::sex) +
                  get(mailing.page1, page1::marital_status) + get(mailing.page1, page1::household) +
                  get(mailing.page2, page2::include),
              "01MSH3");
}

TEST(PersonRecord, RecordNumbersAndSlots) {
    EXPECT_EQ(record_number_text(1), "00001");
    EXPECT_EQ(record_number_text(12345), "12345");
    EXPECT_EQ(page1_record_of_slot(7), 13);  // person 7 in slot 7: records 13 and 14
    EXPECT_EQ(slot_of_page1_record(13), 7);
    // The last slot whose page 1 number still fits a signed 16-bit index field: 2 x 16384 - 1.
    EXPECT_EQ(page1_record_of_slot(16384), 32767);
}

TEST(PersonRecord, FamilyLinksOfASpouseAndTwoChildren) {
    PersonRecord p = new_person_record();
    set_family_link(p.page2, relation::spouse, 12);
    set_family_link(p.page2, relation::first_child, 15);
    set_family_link(p.page2, relation::first_child + 1, 16);
    EXPECT_EQ(get(p.page2, page2::family_links), "00012" "00000" "00000" "00015" "00016" + std::string(40, '0'));
    EXPECT_EQ(family_link(p.page2, 1), 12);
    EXPECT_EQ(family_link(p.page2, 2), 0);
    // A fourteenth link would begin at offset 224, where the address configuration lies, so number
    // 14 gives 0.
    EXPECT_EQ(family_link(p.page2, 14), 0);  // not a link
}

TEST(PersonRecord, TheLinkBackDependsOnTheRelation) {
    PersonRecord relative = new_person_record();
    // The relation is the one under which the relative was named; the number and sex belong to the
    // person who named him.
    EXPECT_TRUE(set_link_back(relative.page2, relation::spouse, 4, 'F'));
    EXPECT_EQ(family_link(relative.page2, relation::spouse), 4);

    // Named as a father or mother: the relative gets a child link, the first free one.
    set_family_link(relative.page2, relation::first_child, 9);
    EXPECT_TRUE(set_link_back(relative.page2, relation::father, 20, 'M'));
    EXPECT_EQ(family_link(relative.page2, relation::first_child + 1), 20);
    EXPECT_FALSE(set_link_back(relative.page2, relation::mother, 20, 'F'));  // already his child
    // Fills the eight child places left, 6 to 13, with 36 to 43. None of these is 50, so the
    // refusal below comes from lack of room and not from a link already there.
    for (int c = relation::first_child + 2; c <= relation::last_child; ++c) set_family_link(relative.page2, c, 30 + c);
    const std::string full = relative.page2;
    EXPECT_FALSE(set_link_back(relative.page2, relation::father, 50, 'M'));  // ten children: unchanged
    EXPECT_EQ(relative.page2, full);

    // Named as a child: the relative's father link for a man, mother link otherwise.
    PersonRecord child = new_person_record();
    EXPECT_TRUE(set_link_back(child.page2, relation::first_child, 7, 'M'));
    EXPECT_TRUE(set_link_back(child.page2, relation::first_child + 3, 8, 'F'));
    // Offset 159 is the start of the links: spouse 00000, father 00007, mother 00008. Different
    // child places were named, but it is the sex that picks the parent.
    EXPECT_EQ(child.page2.substr(159, 15), "000000000700008");
}
