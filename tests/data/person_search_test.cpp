#include "data/person_search.hpp"

#include <gtest/gtest.h>

#include "support/person_store.hpp"

using namespace shared;
using testing_support::PersonStore;

namespace {

class Search : public ::testing::Test {
protected:
    Search() {
        store.add("SMITH", "JOHN", "A");     // 1
        store.add("SMYTHE", "MARY");         // 2
        store.add("SMITHERS", "JANE", "", 'F');  // 3
        store.add("JONES", "PAUL");          // 4
        store.add("SMITH", "JAMES", "B");    // 5
        store.add("SMALL", "JOE");           // 6
        mark_person_deleted(store.index.mas, 6);
    }
    SearchFiles files() const { return {store.index, store.persons.masfl, store.block.person_count}; }

    // The persons offered for a search when every offer is answered N.
    std::vector<long> offered(NameSearch search) {
        std::vector<long> persons;
        const auto result = search_by_name(files(), search, [&](const FoundPerson& f) {
            persons.push_back(f.place.person);
            return OfferAnswer::skip;
        });
        EXPECT_FALSE(result.taken);
        EXPECT_FALSE(result.gave_up);
        return persons;
    }

    PersonStore store;
};

}  // namespace

TEST_F(Search, ByNumberFindsOnlyPersonsOnFile) {
    EXPECT_EQ(find_by_number(files(), 5)->place.person, 5);
    EXPECT_EQ(get(find_by_number(files(), 5)->record.page1, page1::first_name), "JAMES       ");
    for (long n : {0L, 6L, 7L, 99L}) EXPECT_FALSE(find_by_number(files(), n)) << n;
}

TEST_F(Search, ByNameOffersInIndexOrderAndNeverADeletedPerson) {
    // NAM.NDX order: JONEPU (4), SMALJE (6, deleted), SMITJHA (1), SMITJMB (5), SMITJN (3),
    // SMYTMR (2).
    EXPECT_EQ(offered({"SM", "", ""}), (std::vector<long>{1, 5, 3, 2}));
    // SMITH / J: key prefix SMIT and J, stored last name beginning SMITH: SMITHERS, JANE too.
    EXPECT_EQ(offered({"SMITH", "J", ""}), (std::vector<long>{1, 5, 3}));
    EXPECT_EQ(offered({"SMITH", "J", "A"}), (std::vector<long>{1}));
    // The key holds four letters; the stored name must begin with all five typed.
    EXPECT_EQ(offered({"SMITT", "", ""}), (std::vector<long>{}));
    EXPECT_EQ(offered({"SMALL", "", ""}), (std::vector<long>{}));
}

TEST_F(Search, AnOfferTakenOrGivenUpEndsTheSearch) {
    int offers = 0;
    auto taken = search_by_name(files(), {"SMITH", "", ""}, [&](const FoundPerson&) {
        return ++offers == 2 ? OfferAnswer::take : OfferAnswer::skip;
    });
    ASSERT_TRUE(taken.taken);
    EXPECT_EQ(taken.taken->place.person, 5);
    EXPECT_EQ(taken.taken->position, 4);
    offers = 0;
    const auto given_up = search_by_name(files(), {"SM", "", ""}, [&](const FoundPerson&) {
        ++offers;
        return OfferAnswer::give_up;
    });
    EXPECT_TRUE(given_up.gave_up);
    EXPECT_FALSE(given_up.taken);
    EXPECT_EQ(offers, 1);
}

TEST_F(Search, SteppingSkipsDeletedPersonsAndStopsAtTheEnds) {
    mark_person_deleted(store.index.mas, 2);
    EXPECT_EQ(step_person(files(), SearchMode::by_number, 1, true)->place.person, 3);
    EXPECT_EQ(step_person(files(), SearchMode::by_number, 3, false)->place.person, 1);
    EXPECT_FALSE(step_person(files(), SearchMode::by_number, 5, true));  // 6 is deleted
    EXPECT_FALSE(step_person(files(), SearchMode::by_number, 1, false));
    // By name the positions are NAM.NDX entries: 1 JONES, 2 SMALL (deleted), 3 SMITH JOHN,
    // 4 SMITH JAMES, 5 SMITHERS, 6 SMYTHE (deleted now).
    EXPECT_EQ(person_at(files(), SearchMode::by_name, 3)->place.person, 1);
    EXPECT_FALSE(person_at(files(), SearchMode::by_name, 2));
    const auto before = step_person(files(), SearchMode::by_name, 3, false);
    EXPECT_EQ(before->place.person, 4);
    EXPECT_EQ(before->position, 1);
    EXPECT_EQ(step_person(files(), SearchMode::by_name, 4, true)->position, 5);
    EXPECT_FALSE(step_person(files(), SearchMode::by_name, 5, true));
    EXPECT_FALSE(step_person(files(), SearchMode::by_name, 1, false));
}
