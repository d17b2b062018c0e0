// What one run of krvlst2 holds: the request, the files and tables read at start, the
// selection, the report channel and the run's counters.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "lists/list_run.hpp"
#include "lists/person_scan.hpp"
#include "records/record_file.hpp"
#include "report/report_channel.hpp"
#include "lists/selection.hpp"

namespace lists2 {

// The directory settings of SYSFL.DAT record 31.
struct DirectorySettings {
    int margin = 1;              // left margin column; 0 counts as 1
    int lines_between = 1;       // lines between families
    bool phones_left = false;    // "L"
    bool work_phones = false;    // "Y"
};
DirectorySettings directory_settings_of(std::string_view record_31);

// What the directory holds of a household, as the text directory prints it and the typeset
// directory sets it.
struct DirectoryEntry {
    std::string name_line;      // the head's name, "/" and the spouse's; "*" after a name of include code 2
    std::string address_one;    // as stored
    std::string address_two;    // as stored; blank when there is none
    std::optional<std::string> city_line;  // none in the church's own town
    std::optional<std::string> home_phone;  // AAA/PPP-NNNN when present and published
    std::optional<std::string> work_phone;  // when the directory prints work phones
    std::optional<std::string> spouse_work_phone;
    struct Alternate {
        std::string from, thru;  // MM/DD
        std::string address;     // as stored
        std::string city_line;
    };
    std::optional<Alternate> alternate;
    std::vector<std::string> children;  // at home: first name, other last name, "*"
};

class TypesetDirectory;

struct ListsRun : shared::ListRunFiles {
    ListsRun(shared::Session& session, shared::ReportChannel channel);

    shared::ReportChannel out;
    platform::Attribute normal, bright, rule;

    long count = 0;         // persons selected
    int line_counter = 0;   // the screen list's line counter, the directory's line on the page
    bool ended = false;     // Esc at a pause prompt: the visit stops

    // Directory mode.
    DirectorySettings directory;
    std::string church_name;
    std::string church_city_line;
    int page = 0;
    TypesetDirectory* typeset = nullptr;  // the channel's sink when the directory is a PDF

    bool on_screen() const;
};

// Screen list: the heading, one person (formats 1, 2 and 3), the count line.
void draw_list_heading(ListsRun& run);
void show_person(ListsRun& run, const shared::ScannedPerson& person);
void write_count_line(ListsRun& run);

// Directory: whether a person gets an entry, the entry, and the closing rule.
bool gets_directory_entry(ListsRun& run, const shared::ScannedPerson& person);
DirectoryEntry directory_entry(const ListsRun& run, const shared::PersonView& person);
void write_directory_entry(ListsRun& run, const shared::ScannedPerson& person);
void end_directory(ListsRun& run);

}  // namespace lists2
