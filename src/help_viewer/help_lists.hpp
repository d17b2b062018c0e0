// The code lists of the help viewer: which list a topic asks for, what the viewer hands back for
// it, and the items it shows (from MAINTFL.DAT, or the address-configuration text).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "shared/code_tables.hpp"

namespace help_viewer {

enum class ListKind { address_configuration, long_table, short_table, none };

// What help_field_back becomes: help_field itself, 13, or help_field + 13.
enum class FieldBack { same, thirteen, plus_thirteen };

struct HelpList {
    std::string_view test;   // the four characters that select the list
    int test_at = 1;         // where they stand in the topic: character 1 or 7
    ListKind kind = ListKind::none;
    int code = 0;            // help_list_start: the list's first record (99 for the address configuration)
    char table = ' ';        // the code table read
    std::string_view title;
    bool copy_entry = false;  // attendance_type_count receives help_entry
    FieldBack field_back = FieldBack::same;
};

// The first list whose test the topic passes; a list of kind none when it passes no test.
const HelpList& choose_help_list(std::string_view topic);

// The 17 lines of the address-configuration list.
std::vector<std::string> address_configuration_lines();

// The items of a code table: for a long table the 2-character code, a blank and the 15-character
// description (a group's 13-character name and 2 blanks), for a short table the digit, a blank
// and the 20-character description; the items before the first empty slot.
std::vector<std::string> code_list_items(const shared::CodeFile& file, char table);

}  // namespace help_viewer
