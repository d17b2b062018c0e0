// What both list programs hold for a run (the request, the person files, the selection and the
// code descriptions read at start) and the list entry of a person that both print: number and
// name, for format 2 and 3 address and phone, the extra-information lines and the lines the
// criteria found.
#pragma once

#include <string>

#include "lists/list_texts.hpp"
#include "lists/person_scan.hpp"
#include "records/record_file.hpp"
#include "report/report_channel.hpp"
#include "runner/runner.hpp"
#include "lists/selection.hpp"

namespace shared {

// The files and tables of a list run, opened and read once at its start.
struct ListRunFiles {
    explicit ListRunFiles(Session& session);
    ListRunFiles(const ListRunFiles&) = delete;
    ListRunFiles& operator=(const ListRunFiles&) = delete;

    Session& s;
    const ListRequest& r;
    std::string today;
    RecordFile mas;
    RecordFile masfl;
    RecordFile potfl;
    PersonsOnFile persons;
    SelectionSources sources;
    Selection selection;
    ListCodes codes;
};

// The screen list says "AGE:" and "Envelope #: "; the printed list "Age:" and "Envelope number: ",
// and starts each entry on a line of its own.
enum class ListWording { screen, printed };

// Writes the list entry of a person just tested by files.selection, from the current position:
// the name line (in format 3 with the title in parentheses), the address lines of formats 2 and
// 3, the extra-information lines and the criteria's findings. Returns what the line counter grows
// by: for formats 1 and 2 the format, the extra lines, the visit lines, one for a long name in
// format 2 and one less when format 1 shares the name line with an extra line; for format 3 three
// and the extra lines.
int write_list_entry(ReportChannel& out, ListRunFiles& files, const ScannedPerson& person, ListWording wording);

// The closing question of a list program ("More lists? ", "More lists/labels? ") with "[Y/N]: _"
// at row 25: "Y" starts krvlst again, "N" returns to the master menu; other keys are ignored.
// The restart mark is cleared first, and the directory flag on "Y".
[[noreturn]] void ask_more_lists(Session& s, std::string_view question);

}  // namespace shared
