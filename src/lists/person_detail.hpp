// The person detail of format 3: everything the person record holds, written to a report
// channel. krvlst2 shows it on the screen after the person's list lines and pauses after each
// person; krvlst3 prints it and closes each person with a rule (printed = true).
#pragma once

#include "lists/list_texts.hpp"
#include "lists/person_scan.hpp"
#include "records/record_file.hpp"
#include "report/report_channel.hpp"

namespace shared {

// The words of the codes as the detail shows them.
std::string status_word(char code);
std::string sex_word(char code);
std::string marital_word(char code);
std::string household_word(char code);

// Writes the detail of the person from the current line. Relatives are looked up in persons,
// the potential-member record in potfl. printed: krvlst3's form (church name and city without
// trailing blanks, the closing rule of 68 "-").
void write_person_detail(ReportChannel& out, const ScannedPerson& person, const PersonsOnFile& persons,
                         const ListCodes& codes, const RecordFile& potfl, bool printed);

}  // namespace shared
