// The orders in which a list run visits the persons, the re-sorting of name runs and ZIP runs,
// and the keys and the sort of order 5. Shared by both list programs (krvlst2, krvlst3).
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runner/common_block.hpp"
#include "runner/list_request.hpp"
#include "lists/person_scan.hpp"

namespace shared {

// The scan orders (the whole part of list_order).
namespace scan {
inline constexpr int by_zip = 1;
inline constexpr int by_name = 2;
inline constexpr int by_number = 3;
inline constexpr int count_only = 4;
inline constexpr int sorted = 5;  // by the key of the first decimal, see order_key
inline constexpr int by_envelope = 6;
}  // namespace scan

// Keys of order 5 (the first decimal of list_order).
namespace sort_key {
inline constexpr int age = 1;
inline constexpr int school_year = 2;
inline constexpr int birth_date = 3;
inline constexpr int membership_date = 4;
inline constexpr int user_date = 5;
inline constexpr int baptism_date = 6;
inline constexpr int marriage_date = 7;
inline constexpr int termination_date = 8;
inline constexpr int carrier_route = 9;  // krvlst3 only
}  // namespace sort_key

inline int scan_order(const ListRequest& request) { return request.list_order.whole; }
// True for the exact order 5.91, krvlst3's carrier-route presort over ZIP.NDX.
inline bool is_carrier_route_presort(const ListRequest& request) { return request.list_order == order_carrier_route; }

// The person numbers a run visits, in visiting order, from INT(start_position) (at least 1) to
// the last position: ZIP.NDX (orders 1 and 5.91), NAM.NDX with each name run already re-sorted
// by full name (order 2; missing persons of a run left out), person numbers up to last_person
// (orders 3, 4, 5), ENV.NDX without the envelopes taken away (order 6). Only the index of the
// order is opened. Persons not on file may remain: look_up skips them.
std::vector<long> visiting_order(const ListRequest& request, const std::filesystem::path& folder,
                                 const CommonBlock& block, const PersonsOnFile& persons);

// A name run's sort string: last name (30), first name (12), middle initial (1), person number (5).
std::string name_run_string(const PersonView& person, long number);

// An entry of a run being re-sorted: its sort string and the person.
struct RunEntry {
    std::string key;
    long person = 0;
};
// Insertion from the end as the lists do it: a new entry moves up while its first `width`
// characters are smaller (by character code) than those of the one before it, so equal strings
// keep their visiting order.
void insert_into_run(std::vector<RunEntry>& run, RunEntry entry, std::size_t width);
// The order that inserting every entry of a run in turn gives, made at once (a stable sort by the
// first `width` characters): a run of hundreds of one family name is sorted in n log n.
void sort_run(std::vector<RunEntry>& run, std::size_t width);

// The sort string of a person within a ZIP run: order 1, the first 10 characters of the last name
// and the first 5 of the first name; carrier-route presort, the carrier route without trailing
// blanks zero-filled on the left to 4, the first 10 of the last name, the first of the first name.
std::string zip_run_string(const PersonView& person, bool carrier_route);

// ZIP runs (krvlst3, orders 1 and 5.91): selected persons are gathered while their 9-character
// ZIP code stays the same; a change of code, or finish(), sorts the gathered run and hands its
// persons to emit in the sorted order.
class ZipRuns {
public:
    ZipRuns(bool carrier_route, std::function<void(long person)> emit)
        : carrier_route_(carrier_route), emit_(std::move(emit)) {}
    void add(const ScannedPerson& person);
    void finish();

private:
    bool carrier_route_;
    std::function<void(long)> emit_;
    std::string zip_;
    std::vector<RunEntry> run_;
};

// Order 5: a collected person and his key.
struct CollectedEntry {
    long key = 0;
    long person = 0;
};
// The key of order 5 for a person (digit = the first decimal of list_order): the age (0 without
// one), the year in school's value, a date as MMDD followed by its four-digit year (the century
// by the rule of two-digit years, "?" as 0, a year not given as its digits alone, so before every
// known year), the carrier route's value.
long order_key(int digit, const PersonView& person, std::string_view today);
// The shell sort of order 5, exactly as the lists have always sorted (equal keys are swapped
// whenever they meet; that order is part of the output).
void shell_sort(std::vector<CollectedEntry>& entries);

}  // namespace shared
