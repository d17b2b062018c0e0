// The person: two 345-byte records of MASFL.DAT (page 1 at record 2s - 1, page 2 at record 2s
// for person slot s) and, for a potential member, one 180-byte record of POTFL.DAT. Every layout
// here is declared once as (offset, width) as docs/files.md gives it ("MASFL.DAT", "POTFL.DAT").
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "records/record_file.hpp"
#include "records/record_layout.hpp"

namespace shared {

inline constexpr const char* person_file_name = "MASFL.DAT";
inline constexpr const char* potential_file_name = "POTFL.DAT";
// The conversion's new person file, put in place of the old one when it is complete.
inline constexpr const char* converted_person_file_name = "masfl.new";
inline constexpr std::size_t person_record_length = 345;
inline constexpr std::size_t potential_record_length = 180;

// Page-1 record (MASFL.DAT record 2s - 1).
namespace page1 {
inline constexpr Field record_number{0, 5};
inline constexpr Field status{5, 1};
inline constexpr Field household{6, 1};
inline constexpr Field shut_in{7, 1};
inline constexpr Field marital_status{8, 1};
inline constexpr Field title{9, 4};
inline constexpr Field last_name{13, 30};
inline constexpr Field first_name{43, 12};
inline constexpr Field middle_initial{55, 1};
inline constexpr Field address_one{56, 25};
inline constexpr Field address_two{81, 25};
inline constexpr Field city{106, 15};
inline constexpr Field state{121, 2};
inline constexpr Field zip{123, 9};
inline constexpr Field home_phone{132, 10};
inline constexpr Field birth_date{142, 6};
inline constexpr Field occupation{148, 2};
inline constexpr Field envelope{150, 4};
inline constexpr Field area{154, 2};
inline constexpr Field school_year{156, 2};
inline constexpr Field employer{158, 20};
inline constexpr Field dates{178, 36};
inline constexpr Field talents{214, 24};
inline constexpr Field emergency_name{238, 26};
inline constexpr Field emergency_address{264, 25};
inline constexpr Field emergency_relation{289, 11};
inline constexpr Field alternate_address{300, 25};
inline constexpr Field alternate_city{325, 15};
inline constexpr Field alternate_from{340, 4};
inline constexpr Field reserved{344, 1};
// Employer, dates block and talents block, written together as one area.
inline constexpr Field employer_dates_talents{158, 80};
// The six dates of the dates block.
inline constexpr Field baptism_date{178, 6};
inline constexpr Field user_date{184, 6};
inline constexpr Field membership_date{190, 6};
inline constexpr Field marriage_date{196, 6};
inline constexpr Field spouse_termination_date{202, 6};
inline constexpr Field member_termination_date{208, 6};
inline constexpr int talent_count = 12;
// Talent code i (1 to 12), two digits, "00" empty.
constexpr Field talent(int i) { return {214 + 2 * static_cast<std::size_t>(i - 1), 2}; }
}  // namespace page1

// Page-2 record (MASFL.DAT record 2s).
namespace page2 {
inline constexpr Field record_number{0, 5};
inline constexpr Field work_phone{5, 10};
inline constexpr Field interests{15, 24};
inline constexpr Field groups{39, 72};
inline constexpr Field pastoral{111, 32};
inline constexpr Field carrier_route{143, 4};
inline constexpr Field user_field{147, 12};
inline constexpr Field family_links{159, 65};
inline constexpr Field address_configuration{224, 2};
inline constexpr Field publish{226, 1};
inline constexpr Field termination{227, 1};
inline constexpr Field sex{228, 1};
inline constexpr Field emergency_phone{229, 10};
inline constexpr Field comment{239, 64};
inline constexpr Field alternate_state{303, 2};
inline constexpr Field alternate_zip{305, 9};
inline constexpr Field alternate_thru{314, 4};
inline constexpr Field maiden_name{318, 15};
inline constexpr Field nickname{333, 10};
inline constexpr Field include{343, 1};
inline constexpr Field membership{344, 1};
inline constexpr int interest_count = 12;
inline constexpr int group_count = 12;
inline constexpr int pastoral_count = 4;
inline constexpr int link_count = 13;
// Interest code i (1 to 12).
constexpr Field interest(int i) { return {15 + 2 * static_cast<std::size_t>(i - 1), 2}; }
// Group entry i (1 to 12): code (2 digits) and the month and year joined (MMYY).
constexpr Field group_code(int i) { return {39 + 6 * static_cast<std::size_t>(i - 1), 2}; }
constexpr Field group_since(int i) { return {41 + 6 * static_cast<std::size_t>(i - 1), 4}; }
// Pastoral-date entry i (1 to 4): code (2 digits) and date (MMDDYY).
constexpr Field pastoral_code(int i) { return {111 + 8 * static_cast<std::size_t>(i - 1), 2}; }
constexpr Field pastoral_date(int i) { return {113 + 8 * static_cast<std::size_t>(i - 1), 6}; }
// Family link i (1 spouse, 2 father, 3 mother, 4 to 13 children 1 to 10).
constexpr Field family_link(int i) { return {159 + 5 * static_cast<std::size_t>(i - 1), 5}; }
}  // namespace page2

// The person record before 4.0 (the conversion reads it): one record of 362 bytes, with shorter
// names, a title code, six talents, interests and groups, and no address two, emergency contact,
// alternate address, maiden name or nickname. Its parts in order, each named by the fields of the
// records now that it fills.
namespace earlier_person {
inline constexpr std::size_t length = 362;
inline constexpr Field up_to_marital_status{0, 9};  // record number, status, household, shut-in, marital status
inline constexpr Field title_code{9, 1};            // "1" MR to "7" HON
inline constexpr Field last_name{10, 15};
inline constexpr Field first_name{25, 10};
inline constexpr Field initial_and_address_one{35, 26};
inline constexpr Field city_to_area{61, 50};          // city, state, ZIP code, phone, birth date, codes, envelope
inline constexpr Field school_year{111, 2};
inline constexpr Field employer_to_talent_6{113, 68};  // employer, the dates block, talents 1 to 6
inline constexpr Field page2_to_interest_6{181, 27};   // page 2's record number, work phone, interests 1 to 6
inline constexpr Field groups_1_to_6{208, 36};
inline constexpr Field pastoral_to_sex{244, 118};  // pastoral dates to the sex, as page 2 holds them
}  // namespace earlier_person

// The letters the one-character coded fields take (docs/files.md, "MASFL.DAT").
namespace coded {
inline constexpr std::string_view status = "AIPSCMHO";
inline constexpr std::string_view household = "HSPCO";
inline constexpr std::string_view marital_status = "SMDWPU";
inline constexpr std::string_view sex = "MF";
inline constexpr std::string_view yes_no = "YN";  // shut-in and publish codes
}  // namespace coded

namespace relation {
inline constexpr int spouse = 1;
inline constexpr int father = 2;
inline constexpr int mother = 3;
inline constexpr int first_child = 4;
inline constexpr int last_child = 13;
}  // namespace relation

// An entry of the family names table (page 2, and the family links): first name, middle initial
// and last name; the spouse's last name is 30 characters, the others' 15.
namespace family_entry {
inline constexpr Field first_name{0, 12};
inline constexpr Field initial{12, 1};
inline constexpr std::size_t spouse_last_width = 30;
inline constexpr std::size_t last_width = 15;
// The last name of entry i (relation::spouse, father, mother, first_child to last_child).
constexpr Field last_name(int i) { return {13, i == relation::spouse ? spouse_last_width : last_width}; }
// An empty entry i.
inline std::string blank(int i) { return std::string(13 + last_name(i).width, ' '); }
}  // namespace family_entry

// POTFL.DAT record of a potential member.
namespace potential {
inline constexpr Field record_number{0, 5};
inline constexpr Field church_name{5, 25};
inline constexpr Field church_city{30, 15};
inline constexpr Field church_state{45, 2};
inline constexpr Field became_potential{47, 6};
inline constexpr Field spouse_orientation{53, 25};
inline constexpr Field comments{78, 100};
inline constexpr Field comment_line_1{78, 50};
inline constexpr Field comment_line_2{128, 50};
inline constexpr Field not_used{178, 2};
}  // namespace potential

// The two MASFL.DAT records of one person.
struct PersonRecord {
    std::string page1;
    std::string page2;
};

// The record-number text of person n: 5 digits with leading zeros ("00001").
std::string record_number_text(long n);
// The person's name from his page-1 record as LAST, FIRST MI (records/value_texts.hpp).
std::string person_name_shown(std::string_view page1_record);
// A record as text: zero bytes (past the end of a short file) become blanks, the length `length`.
std::string as_text_record(std::string record, std::size_t length);

// A new person's records before entry: every value a new person starts with.
PersonRecord new_person_record();
// Gives a mailing-only person (status "M") the values such an entry starts with.
void give_mailing_defaults(PersonRecord& person);
// A new POTFL.DAT record of person n: all blank after the record number.
std::string new_potential_record(long n);

// Family link i of a page-2 record as a person number (0 = no link; garbage reads as its
// numeric value, so callers check the number through the master index).
long family_link(std::string_view page2_record, int i);
void set_family_link(std::string& page2_record, int i, long person);

// The link a relative gets back when person `person` (of sex `sex`) names him in link i:
// i = 1 the relative's spouse link; i = 2 or 3 his first free child link (left unchanged when all
// ten are in use); i >= 4 his father link for sex "M", else his mother link. True when changed.
bool set_link_back(std::string& relative_page2, int i, long person, char sex);

// The MASFL.DAT record numbers of person slot s.
constexpr long page1_record_of_slot(long slot) { return 2 * slot - 1; }
constexpr long slot_of_page1_record(long page1_record) { return (page1_record + 1) / 2; }

}  // namespace shared
