#include "help_viewer/help_lists.hpp"

#include <array>

namespace help_viewer {

namespace {

// In the order the tests are made: the first that matches wins.
constexpr std::array<HelpList, 14> help_lists = {{
    {"ADDR", 1, ListKind::address_configuration, 99, ' ', "ADDRESS CONFIGURATION"},
    {"OCCU", 1, ListKind::long_table, 1, 'A', "OCCUPATIONS"},
    {"GEOG", 1, ListKind::long_table, 8, 'B', "GEOGRAPHICAL AREAS"},
    {"GROU", 1, ListKind::long_table, 15, 'G', "GROUPS", true},
    {"TALE", 1, ListKind::long_table, 22, 'C', "TALENTS", true},
    {"INTE", 1, ListKind::long_table, 29, 'D', "INTERESTS", true},
    {"PAST", 1, ListKind::long_table, 36, 'E', "PASTORAL DATES", true},
    {"TYPE", 1, ListKind::long_table, 43, 'F', "TYPE OF SHUT-IN", false, FieldBack::thirteen},
    {"NATU", 1, ListKind::short_table, 52, 'I', "NATURE OF VISIT CODE (SHUT-IN)", true, FieldBack::plus_thirteen},
    {"PERS", 1, ListKind::short_table, 51, 'J', "CHURCH PERSONNEL", true, FieldBack::plus_thirteen},
    {"NATU", 7, ListKind::short_table, 50, 'H', "NATURE OF VISIT CODE", true},
    {"PERS", 7, ListKind::short_table, 53, 'J', "CHURCH PERSONNEL", true},
    {"MEMB", 1, ListKind::short_table, 54, 'K', "HOW CAME TO MEMBERSHIP"},
    // The member visits of a shut-in are checked against the shut-in natures: the visit editor
    // asks for this list there, so the list shown is the list the check uses.
    {"SHUT", 1, ListKind::short_table, 52, 'I', "NATURE OF VISIT CODE (SHUT-IN)", true},
}};

constexpr HelpList no_list{};

bool passes(const HelpList& list, std::string_view topic) {
    const auto from = static_cast<std::size_t>(list.test_at - 1);
    return topic.size() >= from + 4 && topic.substr(from, 4) == list.test;
}

}  // namespace

const HelpList& choose_help_list(std::string_view topic) {
    for (const HelpList& list : help_lists)
        if (passes(list, topic)) return list;
    return no_list;
}

std::vector<std::string> address_configuration_lines() {
    return {
        "1. First name + last name",
        "2. Title + last name",
        "3. Title + first name + last name",
        "4. Title + first name + last name & family",
        "5. Title + spouse first name + last name",
        "6. Title + spouse first name + last name & family",
        "7. Title(M) + Title(F) + MFN + LN",
        "8. Title(M) + Title(F) + MFN + LN & family",
        "9. Title + MFN + FFN + LN",
        "10. Title + MFN + Title + FFN + LN",
        "11. MFN + FFN + LN",
        "12. FFN + MFN + LN",
        "13. FFN + FLN + MFN + MLN",
        "14. Title + MFN + MLN + Title + FFN + FLN",
        std::string(49, '-'),
        " MFN = MALE FIRST NAME    MLN = MALE LAST NAME",
        " FFN = FEMALE FIRST NAME  FLN = FEMALE LAST NAME",
    };
}

std::vector<std::string> code_list_items(const shared::CodeFile& file, char table) {
    const shared::CodeTable t = file.read_table(table);
    const shared::CodeTableInfo* info = shared::code_table_info(table);
    std::vector<std::string> items;
    if (!info) return items;
    for (int n = 1; n <= t.count; ++n) {
        const std::string& slot = t.slots[static_cast<std::size_t>(n - 1)];
        const std::size_t code = info->code_width;
        std::string description = slot.substr(code);
        if (info->letter == 'G') description = description.substr(0, 13) + "  ";
        items.push_back(slot.substr(0, code) + " " + description);
    }
    return items;
}

}  // namespace help_viewer
