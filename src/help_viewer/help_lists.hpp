// The code lists of the help viewer: the items it shows (from MAINTFL.DAT, or the
// address-configuration text); which list a topic asks for is in screen/help_handover.hpp.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/code_tables.hpp"
#include "screen/help_handover.hpp"

namespace help_viewer {

using ListKind = shared::HelpListKind;
using FieldBack = shared::HelpFieldBack;
using shared::choose_help_list;
using shared::HelpList;

// The 17 lines of the address-configuration list.
std::vector<std::string> address_configuration_lines();

// The items of a code table: for a long table the 2-character code, a blank and the 15-character
// description (a group's 13-character name and 2 blanks), for a short table the digit, a blank
// and the 20-character description; the items before the first empty slot.
std::vector<std::string> code_list_items(const shared::CodeFile& file, char table);

}  // namespace help_viewer
