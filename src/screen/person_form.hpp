// The three pages of a person, declared once for every program that enters or edits one: page 1
// (names, address, phones, codes, dates, groups, talents, interests), page 2 (family, family
// dates, include code, pastoral dates, emergency contact, comment, alternate mailing) and the
// potential-member page. Each is a form page of rows over the person in the common block
// (MemberEntryWork), with the edit codes the inquiry program opens them by.
#pragma once

#include <string>
#include <string_view>

#include "runner/common_block.hpp"
#include "screen/form.hpp"

namespace shared {

// The records of a person page, in the order of FormPage::records: the page-1 and page-2
// records, the potential-member record, the 13 family names of page 2 from first_family_name,
// and the 4 alternate mailing values kept for the next person from first_alternate_kept.
enum PersonRecordOf : int { page1_record, page2_record, potential_record, first_family_name,
                            first_alternate_kept = first_family_name + 13 };

// The profile's labels of the two user-defined fields of page 1.
struct UserLabels {
    std::string date;
    std::string field;
};

// The pages as they are declared: every row with its label on the entry form and on inquiry/
// edit's screen, the headings, and the highest code of inquiry/edit's prompt.
FormLayout person_page_one_layout(const UserLabels& labels);
FormLayout person_page_two_layout();
FormLayout potential_member_layout();

// The pages over the person of the working fields; `program` is started again by the help
// viewer, `record_number` is the person's number (shown and put into a new potential-member
// record).
FormPage person_page_one(FormRun& run, MemberEntryWork& work, const UserLabels& labels, std::string_view program);
FormPage person_page_two(FormRun& run, MemberEntryWork& work, std::string_view program);
FormPage potential_member_page(FormRun& run, MemberEntryWork& work, long record_number, std::string_view program);

// The frames of the pages (cleared area, lines, headings, the rows' labels and masks).
void draw_page_one_frame(FormPage& page, long record_number);
void draw_page_two_frame(FormPage& page, const MemberEntryWork& work, long record_number);
void draw_potential_frame(FormPage& page, const MemberEntryWork& work, long record_number);
// Row 1 of the pages after the first (and of the visit screen): the record number and the
// person's name from his page-1 record.
void draw_name_row(FormRun& run, std::string_view page1_record, long record_number);

// Where page 1 resumes after the help viewer: the row of the list the viewer handed back
// (help_list_start) at the slot it handed back (attendance_type_count).
std::size_t page_one_help_row(const FormPage& page, const CommonBlock& block);
// The row of pastoral entry `entry` (1 to 4) of page 2.
std::size_t pastoral_row(const FormPage& page, int entry);

}  // namespace shared
