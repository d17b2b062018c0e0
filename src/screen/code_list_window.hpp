// The code list of a field in a framed window over the screen, as the help viewer shows it to the
// data-entry forms and the list request to its criteria: the items of a code table (or the
// address-configuration text) in columns and pages, read until Esc; the screen comes back as it
// was.
#pragma once

#include <string>
#include <vector>

#include "data/code_tables.hpp"
#include "screen/help_handover.hpp"
#include "screen/pick_list.hpp"

namespace shared {

// The 17 lines of the address-configuration list.
std::vector<std::string> address_configuration_lines();

// The items of a code table: for a long table the 2-character code, a blank and the 15-character
// description (a group's 13-character name and 2 blanks), for a short table the digit, a blank
// and the 20-character description; the items before the first empty slot.
std::vector<std::string> code_list_items(const CodeFile& file, char table);

// The window of a list: its items, frame and titles in the help viewer's colours. A code file
// that cannot be read gives an empty list with the error in the bottom title.
PickList code_list_window(Session& s, const HelpList& list);

// Shows the window until Esc (or Enter) and restores the screen.
void show_code_list(Session& s, const HelpList& list);

}  // namespace shared
