// The hand-over between a data-entry program and the help viewer krvhlp: the code lists a field's
// label (help_topic) asks for, the list code the viewer hands back for each (help_list_start),
// and where the programs resume (help_resume, help_entry). Read by krvhlp and by the programs
// that ask for it (krvinp, and krvedi and krvved after it).
#pragma once

#include <string_view>

#include "runner/common_block.hpp"
#include "runner/runner.hpp"

namespace shared {

enum class HelpListKind { address_configuration, long_table, short_table, none };

// What help_field_back becomes: help_field itself, 13, or help_field + 13.
enum class HelpFieldBack { same, thirteen, plus_thirteen };

struct HelpList {
    std::string_view test;   // the four characters of the topic that select the list
    int test_at = 1;         // where they stand in the topic: character 1 or 7
    HelpListKind kind = HelpListKind::none;
    int code = 0;            // help_list_start: the list's first record (99 for the address configuration)
    char table = ' ';        // the code table shown
    std::string_view title;
    bool copy_entry = false;  // attendance_type_count receives help_entry (the slot of a repeated field)
    HelpFieldBack field_back = HelpFieldBack::same;
};

// The first list whose test the topic passes; a list of kind none when it passes no test.
const HelpList& choose_help_list(std::string_view topic);
// The list the viewer handed back as help_list_start; a list of kind none for any other code.
const HelpList& help_list_of_code(int code);
// The first list of a code table (A to K); a list of kind none for any other letter.
const HelpList& help_list_of_table(char table);

// Where member entry resumes (help_resume): the page in the whole part, the field in the
// hundredths; a slot of the group, talent and interest lists adds its number (1 to 12).
namespace help_resume {
inline constexpr ExactDecimal address_configuration{1, 10};
inline constexpr ExactDecimal occupation{1, 20};
inline constexpr ExactDecimal area{1, 30};
inline constexpr int group_slots = 40;
inline constexpr int talent_slots = 50;
inline constexpr int interest_slots = 60;
inline constexpr ExactDecimal membership_code{1, 70};
inline constexpr ExactDecimal pastoral_date{2, 0};  // help_entry: the pastoral entry 1 to 4
// The resume code of slot i of a list that starts at `slots`.
constexpr ExactDecimal slot(int slots, int i) { return {1, slots + i}; }
}  // namespace help_resume

// What a program hands the help viewer: the program it starts again, the topic (the field's
// label), where to resume and the slot of a repeated field, and the area code to offer again.
struct HelpRequest {
    std::string_view return_program;
    std::string_view topic;
    ExactDecimal resume;
    int entry = 0;
    std::string_view default_area_code;
};
// Fills the hand-over values of the block (with the normal colour of the forms) and starts krvhlp.
[[noreturn]] void request_help(Session& s, const HelpRequest& request);

}  // namespace shared
