// What the screens of krvmnt share while it runs: the session, the open code file, the colours
// of the maintenance screens, and a code table loaded for one action.
#pragma once

#include <string>
#include <vector>

#include "platform/screen.hpp"
#include "data/code_tables.hpp"
#include "screen/form.hpp"
#include "report/report_channel.hpp"
#include "runner/runner.hpp"

namespace maintenance {

using platform::Attribute;

// The colours of the maintenance menu (scheme 1), each role kept apart.
struct MaintenanceColours {
    Attribute normal;     // the menu's texts
    Attribute frame;      // the double lines
    Attribute title;      // the title and the headings' underlines
    Attribute highlight;  // the menu titles of the tables
    Attribute selection;  // the letter chosen (blinking)
    int fg = 7, bg = 0;   // normal text and background as colour numbers
};

// The colours of the entry and edit screens: those of the data-entry forms.
struct DataScreenColours {
    Attribute normal;     // titles, masks and prompts
    Attribute frame;      // the single lines
    Attribute input;      // codes and descriptions shown and typed
    Attribute key;        // keys such as [ESC] and P
    Attribute error;      // the invalid-entry and duplicate messages
    int fg = 7, bg = 0;
};

struct MaintenanceRun {
    explicit MaintenanceRun(shared::Session& session);

    shared::Session& s;
    shared::FormRun form;
    shared::CodeFile file;
    MaintenanceColours colours;
    DataScreenColours data;

    platform::Screen& screen() { return s.screen(); }
};

// One code table while an action works on it: the slots as stored, the count of filled slots.
struct WorkTable {
    const shared::CodeTableInfo* info = nullptr;
    std::vector<std::string> slots;  // slot n at index n - 1
    int count = 0;

    int size() const { return info->slots; }
    bool full() const { return count == info->slots; }
    bool is_long() const { return info->slots == 99; }
    bool is_groups() const { return info->letter == 'G'; }
    // The description width: 15 (A to F), 13 (G, followed by the group number), 20 (H to K).
    std::size_t width() const { return is_groups() ? 13 : info->slot_width - info->code_width; }
    std::string& slot(int n) { return slots[static_cast<std::size_t>(n - 1)]; }
    const std::string& slot(int n) const { return slots[static_cast<std::size_t>(n - 1)]; }
    // The description of slot n, full width.
    std::string description(int n) const { return slot(n).substr(info->code_width, width()); }
};

// Loads a table from the file, counting its filled slots.
WorkTable load_table(const MaintenanceRun& run, char letter);
// Writes the table's records back; after ENTER also its count, to code_counts and record 54.
void write_table_back(MaintenanceRun& run, const WorkTable& table, bool with_count);

// The actions of the menu, each returning to it.
void enter_codes(MaintenanceRun& run, char letter);
void edit_codes(MaintenanceRun& run, char letter);
void list_codes(MaintenanceRun& run, char letter);
void list_all_codes(MaintenanceRun& run);

// The report look of krvmnt: the abort question and the printer-fault prompt on row 24.
shared::ReportLook maintenance_look(const MaintenanceRun& run);

}  // namespace maintenance
