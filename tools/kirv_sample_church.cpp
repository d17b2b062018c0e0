/*
 * Builds a sample church in stages that depend on their order: installation, profile and code
 * tables, then households saved person by person, then the index sort, then a year of attendance.
 * SampleWriter owns the open files and the counters while persons are written, and hands on a list
 * of members from which attendance is drawn. Persons refer to the code tables by position, counted
 * from 1, so the order of the name arrays matters. Random choices come from seeded Dice, so
 * adding, removing or moving a draw changes what is drawn after it.
 */
#include "kirv_sample_church.hpp"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "index_sort/index_sort.hpp"
#include "installation.hpp"
#include "records/journal.hpp"
#include "data/church_profile.hpp"
#include "data/attendance_files.hpp"
#include "data/attendance_kinds.hpp"
#include "data/code_tables.hpp"
#include "records/format_limits.hpp"
#include "data/person_files.hpp"
#include "records/record_file.hpp"
#include "records/text.hpp"

namespace tools {

namespace fs = std::filesystem;
using namespace shared;

namespace {

// A small generator of our own, so that the same count gives the same church everywhere.
class Dice {
public:
    // The seed is the whole state: two Dice with one seed give the same sequence.
    explicit Dice(std::uint64_t seed) : state_(seed) {}
    // 0 to n - 1.
    long below(long n) { return n <= 1 ? 0 : static_cast<long>(next() % static_cast<std::uint64_t>(n)); }
    // The draw is 0 to 99, so chance(30) holds for 0 to 29, chance(0) never and chance(100)
    // always. A draw is spent whatever the percent.
    bool chance(int percent) { return below(100) < percent; }
    template <typename T, std::size_t N>
    const T& pick(const std::array<T, N>& items) {
        // The index stays below N. An array declared longer than its list of values would let
        // empty entries be picked.
        return items[static_cast<std::size_t>(below(static_cast<long>(N)))];
    }

private:
    std::uint64_t next() {  // splitmix64
        // Unsigned arithmetic wraps at 64 bits, which the mixing relies on. The state moves by a
        // fixed step and only the copy in z is mixed.
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    std::uint64_t state_;
};

// Persons are drawn from this seed and attendance from this seed plus 7; another value gives
// another church.
constexpr std::uint64_t sample_seed = 20260101;
// Tied to this year are the starting weekday in days_of_year_on, the 28 days of February and the
// year in sample_profile; change them together.
constexpr int sample_year = 2026;

// zip5 and phone_prefix are beginnings: new_address adds four digits to each, for a ZIP of nine
// digits and a phone number of ten.
struct Town {
    std::string_view city;
    std::string_view zip5;
    std::string_view area;  // geographical area code
    std::string_view phone_prefix;
};
// The area codes are positions in the areas array, counted from 1: "04" for Urbana is its fourth
// entry. Reordering either array alone would put towns in the wrong area.
constexpr std::array<Town, 6> towns = {{
    {"SPRINGFIELD", "45501", "01", "937325"},
    {"SPRINGFIELD", "45503", "02", "937390"},
    {"SPRINGFIELD", "45505", "03", "937323"},
    {"URBANA", "43078", "04", "937653"},
    {"ENON", "45323", "05", "937864"},
    {"YELLOW SPRINGS", "45387", "06", "937767"},
}};

constexpr std::array<std::string_view, 40> last_names = {
    "ANDERSON", "BAKER",   "CARTER",  "DAVIS",    "EVANS",   "FISHER",  "GARCIA",   "HARRIS",
    "IVERSON",  "JOHNSON", "KELLER",  "LI",       "MILLER",  "NELSON",  "OLSON",    "PARKER",
    "QUINN",    "ROBERTS", "SMITH",   "SMITHERS", "THOMPSON", "UNDERWOOD", "VOGEL", "WAGNER",
    "WILSON",   "YOUNG",   "ZIMMERMAN", "BROWN",  "CLARK",   "DIXON",   "EDWARDS",  "FOSTER",
    "GREEN",    "HUGHES",  "JENKINS", "KING",     "LEWIS",   "MARTIN",  "NGUYEN",   "OWENS"};
constexpr std::array<std::string_view, 24> male_names = {
    "JAMES",   "JOHN",   "ROBERT", "MICHAEL", "WILLIAM", "DAVID",  "RICHARD", "JOSEPH",
    "THOMAS",  "CHARLES", "DANIEL", "MATTHEW", "ANTHONY", "MARK",  "PAUL",    "STEVEN",
    "ANDREW",  "JOSHUA", "KENNETH", "KEVIN",  "BRIAN",   "GEORGE", "EDWARD",  "AL"};
constexpr std::array<std::string_view, 24> female_names = {
    "MARY",  "PATRICIA", "JENNIFER", "LINDA",  "ELIZABETH", "BARBARA", "SUSAN",  "JESSICA",
    "SARAH", "KAREN",    "NANCY",    "LISA",   "BETTY",     "MARGARET", "SANDRA", "ASHLEY",
    "DOROTHY", "KIMBERLY", "EMILY",  "DONNA",  "MICHELLE",  "CAROL",   "AMANDA", "JANE"};
constexpr std::array<std::string_view, 16> streets = {
    "MAIN STREET",  "HIGH STREET",   "LIMESTONE ST",  "FOUNTAIN AVE", "BECHTLE AVE",   "NORTH ST",
    "EAST ST",      "WESTERN AVE",   "COLLEGE AVE",   "MILL ROAD",    "RIVER ROAD",    "OAK LANE",
    "MAPLE DRIVE",  "CEDAR COURT",   "ELM STREET",    "PARK PLACE"};
constexpr std::array<std::string_view, 10> employers = {
    "CITY SCHOOLS", "MERCY HOSPITAL", "STATE BANK", "HOME", "SELF EMPLOYED",
    "COUNTY OFFICES", "HARDWARE STORE", "MACHINE WORKS", "COLLEGE", "RETIRED"};

// Two positions are written out as literals elsewhere: "07" (Retired) in write_grandparent and
// "08" (Student) in write_child. New entries belong at the end.
constexpr std::array<std::string_view, 20> occupations = {
    "Teacher", "Nurse", "Farmer", "Engineer", "Accountant", "Homemaker", "Retired", "Student", "Physician",
    "Salesperson", "Carpenter", "Electrician", "Clerk", "Manager", "Pastor", "Mechanic", "Attorney", "Banker",
    "Secretary", "Programmer"};
// Written as table B, in the order that the area codes in towns count on.
constexpr std::array<std::string_view, 6> areas = {"Springfield N", "Springfield S", "Springfield E",
                                                  "Urbana",        "Enon",          "Yellow Springs"};
struct Group {
    std::string_view name;
    int term;  // months, 0 none
};
// A person's group code is the position here plus 1, so CHOIR is "01" and QUILTERS "10".
constexpr std::array<Group, 10> groups = {{{"CHOIR", 12},
                                           {"USHERS", 6},
                                           {"YOUTH GROUP", 0},
                                           {"WOMENS CIRCLE", 0},
                                           {"MENS BREAKFAST", 0},
                                           {"COUNCIL", 36},
                                           {"SUNDAY SCHOOL", 9},
                                           {"BELL CHOIR", 12},
                                           {"ALTAR GUILD", 24},
                                           {"QUILTERS", 0}}};
constexpr std::array<std::string_view, 12> talents = {
    "Singing", "Piano", "Organ", "Carpentry", "Cooking", "Teaching", "Bookkeeping", "Painting", "Gardening",
    "Sewing", "Computers", "Driving"};
constexpr std::array<std::string_view, 10> interests = {
    "Bible study", "Missions", "Youth work", "Music", "Visiting", "Prayer chain", "Outreach", "Finance",
    "Education", "Property"};
constexpr std::array<std::string_view, 5> pastoral_dates = {"Confirmation", "First Communion", "Ordination",
                                                           "Hospital stay", "Anniversary"};
constexpr std::array<std::string_view, 4> shut_in_kinds = {"Home bound", "Nursing home", "Hospital", "Assisted living"};
// A visit stores its nature as one character, '1' plus the index, so this array and the two after
// it must stay within nine entries.
constexpr std::array<std::string_view, 5> member_visit_natures = {"Home visit", "Hospital call", "New member call",
                                                                  "Counseling", "Phone call"};
constexpr std::array<std::string_view, 4> shut_in_visit_natures = {"Home communion", "Friendly visit",
                                                                   "Birthday visit", "Holiday visit"};
constexpr std::array<std::string_view, 5> personnel = {"Pastor", "Associate Pastor", "Deacon", "Elder",
                                                       "Visitation team"};
constexpr std::array<std::string_view, 5> ways_to_membership = {"Baptism", "Transfer", "Profession of faith",
                                                                "Reaffirmation", "Confirmation"};

// February has 28 days, right for the sample's year. Birth dates in leap years use the same table,
// so February 29 is not drawn.
constexpr std::array<int, 12> days_in_month = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

std::string two(long n) { return zero_padded(n, 2); }

// MMDDYY of a date in the year (never after the sample's own year).
std::string date_text(Dice& dice, long year) {
    // The month is drawn first because the range of the day depends on it.
    const long month = 1 + dice.below(12);
    const long day = 1 + dice.below(days_in_month[static_cast<std::size_t>(month - 1)]);
    // Callers may pass a year that lies ahead, such as a birth in 2010 plus 20; 2030 is then cut
    // to 2026 and written as "26". Only the year is cut; the month and day stay as drawn.
    return two(month) + two(day) + two(std::min<long>(year, sample_year) % 100);
}

// The dates of the year that fall on a weekday (0 Sunday), as MMDD. January 1 2026 is a Thursday.
std::vector<std::string> days_of_year_on(int weekday) {
    std::vector<std::string> out;
    // The weekday runs on from month to month without a reset. Starting from 4, January 4 is the
    // first day to reach 0, so the Sundays begin with "0104" and the Wednesdays with "0107".
    int day_of_week = 4;
    for (int m = 1; m <= 12; ++m) {
        for (int d = 1; d <= days_in_month[static_cast<std::size_t>(m - 1)]; ++d) {
            if (day_of_week == weekday) out.push_back(two(m) + two(d));
            day_of_week = (day_of_week + 1) % 7;
        }
    }
    return out;
}

// Fills tables A to K and then stores how many entries each has. Persons written later carry
// numbers that point into these tables.
void fill_code_tables(const fs::path& folder) {
    CodeFile codes = open_code_file(folder);
    codes.initialise_if_new();
    // Writes one table and returns its size, so that a single call supplies both the table and its
    // place in the counts. Slots are numbered from 1.
    const auto long_table = [&](char letter, const auto& names) {
        std::vector<std::string> slots;
        for (std::size_t i = 0; i < names.size(); ++i)
            slots.push_back(long_slot(static_cast<int>(i) + 1, names[i]));
        codes.write_table(letter, slots);
        return static_cast<int>(names.size());
    };
    // Does the same as long_table with the short slot layout, which tables H to K use.
    const auto short_table = [&](char letter, const auto& names) {
        std::vector<std::string> slots;
        for (std::size_t i = 0; i < names.size(); ++i)
            slots.push_back(short_slot(static_cast<int>(i) + 1, names[i]));
        codes.write_table(letter, slots);
        return static_cast<int>(names.size());
    };
    // Groups are written by hand because their slots also carry a term in months.
    std::vector<std::string> group_slots;
    for (std::size_t i = 0; i < groups.size(); ++i)
        group_slots.push_back(group_slot(static_cast<int>(i) + 1, groups[i].name, groups[i].term));
    codes.write_table('G', group_slots);
    // The position in this array is the table's letter, A first and K last, with G's size standing
    // in seventh place. The calls write the tables as a side effect, and a braced list is
    // evaluated from left to right.
    const std::array<int, 11> counts = {
        long_table('A', occupations),         long_table('B', areas),
        long_table('C', talents),             long_table('D', interests),
        long_table('E', pastoral_dates),      long_table('F', shut_in_kinds),
        static_cast<int>(groups.size()),      short_table('H', member_visit_natures),
        short_table('I', shut_in_visit_natures), short_table('J', personnel),
        short_table('K', ways_to_membership)};
    codes.write_counts(counts_text(counts));
}

// Values are text, flags as "Y" or "N". The year repeats sample_year and must move with it.
main_program::ChurchProfile sample_profile() {
    main_program::ChurchProfile p;
    p.street = "100 MAIN STREET";
    p.city_line = "SPRINGFIELD OH 45501";
    p.flag_deviations = "Y";
    p.display_name = "Y";
    p.left_margin = "5";
    p.family_spacing = "2";
    p.phone_side = "L";
    p.work_phone = "Y";
    p.area_with_address = "Y";
    p.user_date_label = "CONFIRMATION";
    p.user_field_label = "BIRTHPLACE";
    p.suppress_pledge = "N";
    p.statement_detail = "Y";
    p.by_period = "N";
    p.by_account = "N";
    p.three_level = "N";
    p.fiscal_month = "01";
    p.year = "2026";
    p.master_password = sample_master_password;
    p.contribution_password = sample_contribution_password;
    p.accounting_password = sample_accounting_password;
    return p;
}

// The attendance kinds of the sample, with the file codes of a new installation.
const AttendanceKinds attendance_kinds = {"Worship        Wwor", "Communion      Ccom", "Church school  Schr"};

// Shared by the whole household. The town pointer refers to an entry of the constant towns array,
// so it stays valid for as long as the program runs.
struct Address {
    std::string one;
    const Town* town;
    std::string phone;
    std::string zip;
};

// What is kept of a saved person for later: the number links relatives and finds the entry in the
// master index, while child and active decide which attendance is drawn.
struct Member {
    long number = 0;
    char sex = 'M';
    bool child = false;
    bool active = false;
    int birth_year = 1960;
};

// Writes persons until the wanted number is reached, keeping the person, visit, index and system
// files open for its whole life. The counters in block_ are the measure of progress, and members_
// records what was saved.
class SampleWriter {
public:
    SampleWriter(const fs::path& folder, long persons)
        : folder_(folder),
          wanted_(persons),
          dice_(sample_seed),
          person_files_(open_person_files(folder)),
          visit_files_(open_visit_files(folder)),
          index_(open_index_files(folder)),
          sys_(open_system_file(folder)) {
        // The counters come from the system file, so this has to wait until sys_ is open.
        read_counters(sys_, block_);
    }

    // The loop counts persons, not households, and depends on save_new_person raising the count in
    // block_. It ends exactly on the wanted number because write_household looks at left() before
    // going beyond what is still needed.
    SampleSummary write() {
        long household = 0;
        while (block_.person_count < wanted_) write_household(household++);
        summary_.persons = block_.person_count;
        summary_.households = household;
        summary_.envelopes = block_.envelope_count;
        return summary_;
    }

    // A reference, so that the caller can set the index flags in the writer's own block and sort
    // from it while the writer is alive.
    CommonBlock& block() { return block_; }
    const std::vector<Member>& members() const { return members_; }

private:
    long left() const { return wanted_ - block_.person_count; }

    // House numbers run from 100 to 4999. The last four digits of the phone are padded, so a draw
    // of 42 gives "0042".
    Address new_address() {
        Address a;
        a.town = &dice_.pick(towns);
        a.one = std::to_string(100 + dice_.below(4900)) + " " + std::string(dice_.pick(streets));
        a.phone = std::string(a.town->phone_prefix) + zero_padded(dice_.below(10000), 4);
        // Most ZIP codes have five digits, stored with "0000"; some carry the extension.
        a.zip = std::string(a.town->zip5) + (dice_.chance(25) ? zero_padded(1000 + dice_.below(9000), 4) : "0000");
        return a;
    }

    // Household shapes: a single, a couple, a family with children, a single parent, a family
    // with a parent of the head living with them.
    void write_household(long h) {
        // Drawn once and passed on, so that the household shares its address, phone and surname.
        const Address address = new_address();
        const std::string last(dice_.pick(last_names));
        // One roll sets the shape: 0 to 21 a single, 22 to 44 a couple, 45 to 91 a couple with
        // children, 92 to 99 the same with a grandparent.
        const long shape = dice_.below(100);
        // With one person left to write, a single is forced, since a couple would overshoot the
        // wanted number.
        if (shape < 22 || left() == 1) {
            write_single(h, address, last);
            return;
        }
        const bool female_head = dice_.chance(8);
        const int head_year = 1940 + static_cast<int>(dice_.below(50));
        // The head is saved first, without relatives, because the spouse's record needs the number
        // that saving gives.
        const Member head = write_adult(address, last, female_head ? 'F' : 'M', 'H', 'M', head_year, {}, h);
        const Member spouse = write_adult(address, last, female_head ? 'M' : 'F', 'S', 'M',
                                          head_year + static_cast<int>(dice_.below(5)), relatives_spouse(head), h);
        if (shape < 45) return;
        // Parents are told apart by sex, not by who heads the household, so a female head still
        // lands in the mother's place.
        const Member& father = head.sex == 'M' ? head : spouse;
        const Member& mother = head.sex == 'M' ? spouse : head;
        // One to four children are planned, but the loop stops early once the wanted number is
        // reached.
        const long children = 1 + dice_.below(4);
        for (long c = 0; c < children && left() > 0; ++c) write_child(address, last, father, mother, head_year);
        if (shape >= 92 && left() > 0) write_grandparent(address, last, head, head_year);
    }

    // The relation constants count from 1 and the array from 0, hence the minus 1. Places left at
    // 0 name no relative.
    static std::array<long, 13> relatives_spouse(const Member& m) {
        std::array<long, 13> r{};
        r[relation::spouse - 1] = m.number;
        return r;
    }

    void write_single(long h, const Address& address, const std::string& last) {
        // Singles carry the rarer statuses, so that every status turns up in a church of a few
        // hundred persons.
        static constexpr std::string_view statuses = "AAAIPSMHOA";
        // The status follows the household number instead of the dice, so the rare ones are sure
        // to come round: households 4 and 14 get 'P' if they are singles.
        const char status = statuses[static_cast<std::size_t>(h % static_cast<long>(statuses.size()))];
        const char sex = dice_.chance(55) ? 'F' : 'M';
        // Birth years run from 1920 to 1999; a single born before 1945 is entered as widowed.
        const int year = 1920 + static_cast<int>(dice_.below(80));
        NewPerson p = base_person(address, last, sex, 'H', year < 1945 ? 'W' : 'S', year);
        set(p.record.page1, page1::status, std::string(1, status));
        if (status == 'M') give_mailing_defaults(p.record);
        // Status 'P' alone gets the additional potential-member record, which has to be filled
        // before save takes the person.
        if (status == 'P') {
            p.potential_record = new_potential_record(0);
            set(p.potential_record, potential::church_name, "COMMUNITY CHAPEL");
            set(p.potential_record, potential::church_city, address.town->city);
            set(p.potential_record, potential::church_state, "OH");
            set(p.potential_record, potential::became_potential, date_text(dice_, sample_year));
            set(p.potential_record, potential::spouse_orientation, "NONE");
            set(p.potential_record, potential::comment_line_1, "VISITED AT EASTER");
            ++summary_.potential_members;
        }
        // The elderly who live alone are often shut-ins.
        const bool shut_in = year < 1940 && status != 'M' && status != 'P' && dice_.chance(60);
        // The flag goes into the record before it is saved, while the visits wait for the place
        // that saving returns. The dice are rolled only if the year and status fit, so these
        // conditions also affect later draws.
        if (shut_in) set(p.record.page1, page1::shut_in, "Y");
        // Singles with status 'A' or 'S' always get an envelope, unlike couples, where it takes
        // status 'A' and a roll of 85 percent.
        const SavedPerson saved = save(p, status == 'A' || status == 'S');
        if (shut_in) {
            write_shut_in_visits(saved.place);
            ++summary_.shut_ins;
        }
        // Of the singles, only those with status 'A' count as active and so appear in attendance.
        remember(saved.person, sex, false, status == 'A', year);
    }

    // Writes the head or spouse of a couple and returns the member, whose number the caller needs
    // for the links of those saved afterwards.
    Member write_adult(const Address& address, const std::string& last, char sex, char household, char marital, int year,
                       std::array<long, 13> relatives, long h) {
        NewPerson p = base_person(address, last, sex, household, marital, year);
        // Mostly active members; a few inactive, associate or held.
        static constexpr std::string_view statuses = "AAAAAAAAIASAAHAA";
        // Spreads the statuses without the dice: the head of household 8 takes position 24 % 16 =
        // 8, an 'I', and the spouse the next one, an 'A'. As 3 and 16 share no factor, household
        // numbers reach every position.
        const char status = statuses[static_cast<std::size_t>((h * 3 + (household == 'S')) %
                                                              static_cast<long>(statuses.size()))];
        set(p.record.page1, page1::status, std::string(1, status));
        set(p.record.page1, page1::marriage_date, date_text(dice_, year + 22));
        p.relatives = relatives;
        const SavedPerson saved = save(p, status == 'A' && dice_.chance(85));
        return remember(saved.person, sex, false, status == 'A', year);
    }

    void write_child(const Address& address, const std::string& last, const Member& father, const Member& mother,
                     int parents_year) {
        const char sex = dice_.chance(50) ? 'M' : 'F';
        // A child is born 22 to 36 years after the head: for a head of 1960, from 1982 to 1996.
        // "Child" is thus a place in the household, and many are grown up.
        const int year = std::min(parents_year + 22 + static_cast<int>(dice_.below(15)), sample_year);
        // base_person fills title, occupation and employer as for an adult, so the settings below
        // must come after it: they blank the title and employer and make the occupation Student.
        NewPerson p = base_person(address, last, sex, 'C', 'S', year);
        set(p.record.page1, page1::status, "C");
        set(p.record.page1, page1::title, "");
        set(p.record.page1, page1::occupation, "08");
        set(p.record.page1, page1::employer, "");
        const int age = sample_year - year;
        static constexpr std::array<std::string_view, 15> school = {"N ", "P ", "K ", " 1", " 2", " 3", " 4", " 5",
                                                                   " 6", " 7", " 8", " 9", "10", "11", "12"};
        // Ages 3 to 17 map onto the 15 entries: 3 gives index 0, "N "; 6 gives index 3, " 1"; 17
        // gives index 14, "12". The test on age keeps the index in range, and others have no
        // school year set.
        if (age >= 3 && age < 18) set(p.record.page1, page1::school_year, school[static_cast<std::size_t>(age - 3)]);
        // Both parents have been saved by now, so their numbers are known.
        p.relatives[relation::father - 1] = father.number;
        p.relatives[relation::mother - 1] = mother.number;
        const SavedPerson saved = save(p, false);
        // Children are remembered as active although their status is 'C'; otherwise attendance
        // would pass over them.
        remember(saved.person, sex, true, true, year);
    }

    void write_grandparent(const Address& address, const std::string& last, const Member& head, int head_year) {
        const char sex = dice_.chance(70) ? 'F' : 'M';
        // 25 to 34 years older than the head, so a head of 1960 has a parent born from 1926 to
        // 1935.
        const int year = head_year - 25 - static_cast<int>(dice_.below(10));
        NewPerson p = base_person(address, last, sex, 'P', 'W', year);
        set(p.record.page1, page1::status, "A");
        set(p.record.page1, page1::occupation, "07");
        set(p.record.page1, page1::employer, "RETIRED");
        // The link runs from the parent to the head, who was saved earlier, and names the head as
        // first child.
        p.relatives[relation::first_child - 1] = head.number;
        const SavedPerson saved = save(p, false);
        remember(saved.person, sex, false, true, year);
    }

    // Makes the part common to all persons, both pages included, but sets no status. Callers add
    // that and override what does not suit them before calling save.
    NewPerson base_person(const Address& address, const std::string& last, char sex, char household, char marital,
                          int year) {
        NewPerson p;
        p.record = new_person_record();
        // Only the list that matches the sex is drawn from, so one draw is spent either way.
        const std::string first(sex == 'M' ? dice_.pick(male_names) : dice_.pick(female_names));
        set_name_address_and_dates(p.record.page1, address, last, first, sex, household, marital, year);
        add_emergency_contact_and_winter_address(p.record);
        set_page_two(p.record.page2, first, sex, household, marital, year);
        return p;
    }

    void set_name_address_and_dates(std::string& one, const Address& address, const std::string& last,
                                    const std::string& first, char sex, char household, char marital, int year) {
        set(one, page1::household, std::string(1, household));
        set(one, page1::marital_status, std::string(1, marital));
        set(one, page1::title, title_for(sex, marital));
        set(one, page1::last_name, last);
        set(one, page1::first_name, first);
        // The draw of 0 to 25 is added to 'A', giving the letters A to Z.
        if (dice_.chance(70)) set(one, page1::middle_initial, std::string(1, static_cast<char>('A' + dice_.below(26))));
        set(one, page1::address_one, address.one);
        if (dice_.chance(5)) set(one, page1::address_two, "APT " + std::to_string(1 + dice_.below(20)));
        set(one, page1::city, address.town->city);
        set(one, page1::state, "OH");
        set(one, page1::zip, address.zip);
        set(one, page1::home_phone, address.phone);
        set(one, page1::birth_date, date_text(dice_, year));
        set(one, page1::occupation, two(1 + dice_.below(static_cast<long>(occupations.size()))));
        set(one, page1::area, address.town->area);
        set(one, page1::employer, dice_.pick(employers));
        set(one, page1::baptism_date, date_text(dice_, year + 1));
        // Membership falls 14 to 33 years after birth, and date_text cuts a later year back to the
        // sample's.
        if (dice_.chance(80)) set(one, page1::membership_date, date_text(dice_, year + 14 + dice_.below(20)));
        // The two talents are drawn separately, so one person can have the same code twice.
        for (int i = 1; i <= 2; ++i)
            if (dice_.chance(40)) set(one, page1::talent(i), two(1 + dice_.below(static_cast<long>(talents.size()))));
    }

    // One person in ten has an emergency contact, one in thirty a winter address: each fills
    // fields of both pages.
    void add_emergency_contact_and_winter_address(PersonRecord& record) {
        std::string& one = record.page1;
        std::string& two_ = record.page2;
        // The name, address and relation are on page one and the phone on page two, so the four
        // are set under one roll.
        if (dice_.chance(10)) {
            set(one, page1::emergency_name, "SISTER " + std::string(dice_.pick(female_names)));
            set(one, page1::emergency_address, "12 RIVER ROAD, XENIA");
            set(one, page1::emergency_relation, "SISTER");
            set(two_, page2::emergency_phone, "937372" + zero_padded(dice_.below(10000), 4));
        }
        // The stay is given as MMDD and runs over the new year, from December 1 to March 31. The
        // state, ZIP and end date are on page two.
        if (dice_.chance(3)) {
            // Winters in the south.
            set(one, page1::alternate_address, "40 PALM DRIVE");
            set(one, page1::alternate_city, "SARASOTA");
            set(one, page1::alternate_from, "1201");
            set(two_, page2::alternate_state, "FL");
            set(two_, page2::alternate_zip, "342300000");
            set(two_, page2::alternate_thru, "0331");
        }
    }

    // The parameter's trailing underscore keeps the helper two() reachable, which is called
    // throughout.
    void set_page_two(std::string& two_, const std::string& first, char sex, char household, char marital, int year) {
        if (dice_.chance(40)) set(two_, page2::work_phone, "937" + zero_padded(3000000 + dice_.below(6999999), 7));
        for (int i = 1; i <= 2; ++i)
            if (dice_.chance(35)) set(two_, page2::interest(i), two(1 + dice_.below(static_cast<long>(interests.size()))));
        // The slot moves on only when a group is joined, so a person's groups fill slots 1 to 3
        // without gaps, in rising code order. The loop ends early once three are taken.
        int slot = 1;
        for (std::size_t g = 0; g < groups.size() && slot <= 3; ++g) {
            if (!dice_.chance(12)) continue;
            set(two_, page2::group_code(slot), two(static_cast<long>(g) + 1));
            set(two_, page2::group_since(slot), two(1 + dice_.below(12)) + two(20 + dice_.below(7)));
            ++slot;
        }
        // The date is 13 years after birth, cut to the sample's year for the young.
        if (dice_.chance(30)) {
            set(two_, page2::pastoral_code(1), two(1 + dice_.below(static_cast<long>(pastoral_dates.size()))));
            set(two_, page2::pastoral_date(1), date_text(dice_, year + 13));
        }
        set(two_, page2::carrier_route, "C" + zero_padded(1 + dice_.below(40), 3));
        set(two_, page2::address_configuration, household == 'C' ? "03" : "01");
        set(two_, page2::publish, dice_.chance(85) ? "Y" : "N");
        set(two_, page2::sex, std::string(1, sex));
        if (dice_.chance(8)) set(two_, page2::comment, "PREFERS MAIL TO EMAIL");
        // Married women are given a maiden name, except those entered as a child of the household.
        if (sex == 'F' && marital == 'M' && household != 'C') set(two_, page2::maiden_name, dice_.pick(last_names));
        // A shorter name is taken whole: MARY becomes "MAR", AL stays "AL".
        if (dice_.chance(10)) set(two_, page2::nickname, first.substr(0, 3));
        set(two_, page2::membership, std::to_string(1 + dice_.below(static_cast<long>(ways_to_membership.size()))));
    }

    // Men are "MR" whatever their marital status; a woman is "MRS" if married or widowed.
    static std::string title_for(char sex, char marital) {
        if (sex == 'M') return "MR";
        return marital == 'M' || marital == 'W' ? "MRS" : "MS";
    }

    // The one way a person reaches the files. The envelope must be set first, because the person
    // is moved into save_new_person and callers must not use p afterwards.
    SavedPerson save(NewPerson& p, bool with_envelope) {
        // Numbers are given out in order of saving, starting with "0001", and persons without an
        // envelope leave no gap.
        if (with_envelope) set(p.record.page1, page1::envelope, zero_padded(next_envelope_++, 4));
        const SavedPerson saved =
            save_new_person(person_files_, visit_files_, index_, sys_, block_, std::move(p), SaveSync::fresh_folder);
        // Visits are stored by place, which is known only once the person is saved.
        write_member_visits(saved.place);
        return saved;
    }

    // Called once after each save, so members_ has one entry for each person written, in that
    // order.
    Member remember(long number, char sex, bool child, bool active, int year) {
        Member m{number, sex, child, active, year};
        members_.push_back(m);
        return m;
    }

    // One person in five gets one to four visits. The record is read, changed and written back as
    // a whole.
    void write_member_visits(const PersonPlace& place) {
        if (!dice_.chance(20)) return;
        PersonVisits v = read_visits(visit_files_, place, false);
        // The codes are the characters '1' to '5', an index drawn from 0 plus '1'.
        const long count = 1 + dice_.below(4);
        for (long i = 1; i <= count; ++i)
            set_visit(v.member_visits, static_cast<int>(i),
                      Visit{static_cast<char>('1' + dice_.below(static_cast<long>(member_visit_natures.size()))),
                            static_cast<char>('1' + dice_.below(static_cast<long>(personnel.size()))),
                            date_text(dice_, sample_year)});
        write_visits(visit_files_, place, v);
    }

    void write_shut_in_visits(const PersonPlace& place) {
        // save may have written member visits for this person already, so the record is read anew
        // instead of starting from a blank one.
        PersonVisits v = read_visits(visit_files_, place, true);
        v.kind = two(1 + dice_.below(static_cast<long>(shut_in_kinds.size())));
        // Two to nine visits, numbered from 1.
        const long count = 2 + dice_.below(8);
        for (long i = 1; i <= count; ++i)
            set_visit(v.shut_in_visits, static_cast<int>(i),
                      Visit{static_cast<char>('1' + dice_.below(static_cast<long>(shut_in_visit_natures.size()))),
                            static_cast<char>('1' + dice_.below(static_cast<long>(personnel.size()))),
                            date_text(dice_, sample_year)});
        write_visits(visit_files_, place, v);
    }

    fs::path folder_;
    long wanted_;
    // Members are constructed in the order declared here, whatever the order of the constructor's
    // list.
    Dice dice_;
    PersonFiles person_files_;
    VisitFiles visit_files_;
    IndexFiles index_;
    SystemFile sys_;
    CommonBlock block_;
    // Copied out by write_sample_church before the writer goes.
    std::vector<Member> members_;
    SampleSummary summary_;
    long next_envelope_ = 1;
};

// A year of attendance of the three kinds: worship on Sundays (and for a few on Wednesdays too,
// so that their dates run on into the overflow file), communion on the first Sunday of each
// month, church school on the Sundays of the school year.
void write_attendance(const fs::path& folder, const std::vector<Member>& members) {
    write_attendance_kinds(folder, "", attendance_kinds);
    // A sequence of its own, so the attendance draws do not start from wherever the persons' draws
    // happened to stop.
    Dice dice(sample_seed + 7);
    const std::vector<std::string> sundays = days_of_year_on(0);
    const std::vector<std::string> wednesdays = days_of_year_on(3);
    // The entry of person n is at index n - 1. As many entries are read as there are members,
    // which holds because each saved person is remembered once.
    const RecordFile mas = open_record_file(folder, master_index_name, master_entry_length);
    const auto entries = read_master_index(mas, static_cast<long>(members.size()));
    SystemFile sys = open_system_file(folder);
    // Kind 1 is worship, 2 communion and 3 church school, matching attendance_kinds at kind - 1.
    for (int kind = 1; kind <= 3; ++kind) {
        AttendanceFiles files =
            open_attendance_files(folder, "", attendance_file_code(attendance_kinds[static_cast<std::size_t>(kind - 1)]));
        // Carried from member to member within a kind, so that their overflow dates follow on, and
        // saved when the kind is done.
        long next_free = next_free_overflow(sys, kind);
        for (const Member& m : members) {
            if (!m.active) continue;
            const auto place = place_from_entry(entries[static_cast<std::size_t>(m.number - 1)], m.number,
                                                static_cast<long>(members.size()));
            // An entry that yields no place is passed over, as there is no slot to store dates in.
            if (!place) continue;
            // A percentage from 40 to 99, drawn anew for each kind, so a regular at worship may be
            // irregular at church school.
            const int regularity = 40 + static_cast<int>(dice.below(60));
            // Worship is for everyone, communion for those not entered as children, church school
            // for children and about 15 percent of the others.
            const bool takes_part = kind == 1 || (kind == 2 && !m.child) || (kind == 3 && (m.child || dice.chance(15)));
            if (!takes_part) continue;
            const bool midweek = kind == 1 && dice.chance(3);
            std::vector<std::string> dates;
            // Kept across the Sundays, so a Wednesday is looked at once: "0107" comes up before
            // Sunday "0111". Comparing the text works because MMDD sorts by date within one year.
            std::size_t w = 0;
            std::string last_month;
            for (const std::string& sunday : sundays) {
                const std::string month = sunday.substr(0, 2);
                // last_month starts empty, so the first Sunday of January counts too. It is
                // updated on every Sunday, whether or not the kind is held.
                const bool first_sunday = month != last_month;
                last_month = month;
                // Wednesdays before this Sunday, in date order.
                for (; midweek && w < wednesdays.size() && wednesdays[w] < sunday; ++w)
                    if (dice.chance(regularity)) dates.push_back(wednesdays[w]);
                const bool school_month = month != "06" && month != "07" && month != "08";
                const bool held = kind == 1 || (kind == 2 && first_sunday) || (kind == 3 && school_month);
                // Dates are added in calendar order, and the dice are rolled only for services
                // that are held.
                if (held && dice.chance(regularity)) dates.push_back(sunday);
            }
            // A member who came to nothing has nothing stored for this kind.
            if (!dates.empty()) store_dates(files, place->slot, dates, next_free);
        }
        save_next_free_overflow(sys, kind, next_free);
    }
}

}  // namespace

// Runs the stages and returns the totals. Both refusals come before anything is written, so a
// refused request leaves the folder untouched.
SampleSummary write_sample_church(const fs::path& folder, long persons) {
    if (persons < 1 || persons > max_sample_persons)
        throw SampleRefused("a sample church has 1 to " + std::to_string(max_sample_persons) + " persons, not " +
                            std::to_string(persons));
    // install_church makes the same test, but throws a plain runtime_error; testing here gives
    // SampleRefused, which the command line tool answers with exit status 2.
    if (fs::exists(folder) && holds_church_files(folder))
        throw SampleRefused("the folder " + folder.string() + " already holds a church's files; use a new folder");
    install_church(folder, sample_church_name);
    main_program::save_first_profile(folder, sample_profile());
    fill_code_tables(folder);

    SampleSummary summary;
    std::vector<Member> members;
    {
        // The inner scope closes the writer's files before write_attendance opens the system file
        // and master index again. The summary and members are copied out because they are needed
        // after it.
        SampleWriter writer(folder, persons);
        summary = writer.write();
        members = writer.members();
        CommonBlock& block = writer.block();
        // Set before the sort, which receives this same block. The writer must still exist then,
        // since the block belongs to it.
        block.name_index_changed = 1;
        block.zip_index_changed = 1;
        block.envelope_index_changed = 1;
        index_sort::sort_indexes(folder, block);
    }
    // Comes after the persons are saved, because it finds their slots through the master index.
    write_attendance(folder, members);
    // Last, when no more records are to be written.
    shared::remove_journal(folder);
    return summary;
}

}  // namespace tools
