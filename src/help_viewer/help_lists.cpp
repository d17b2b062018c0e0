/*
 * Builds the text lines that the help window shows, either from fixed wording or from a code table
 * read through the code file.
 */
#include "help_viewer/help_lists.hpp"

namespace help_viewer {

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

// Each slot holds the code directly followed by its description, and code_width tells where to
// cut. A table letter without table info gives an empty list.
std::vector<std::string> code_list_items(const shared::CodeFile& file, char table) {
    const shared::CodeTable t = file.read_table(table);
    const shared::CodeTableInfo* info = shared::code_table_info(table);
    std::vector<std::string> items;
    if (!info) return items;
    for (int n = 1; n <= t.count; ++n) {
        const std::string& slot = t.slots[static_cast<std::size_t>(n - 1)];
        const std::size_t code = info->code_width;
        std::string description = slot.substr(code);
        // For table G only the first 13 characters are shown, and two blanks bring the text back
        // to 15, so anything later in the slot stays out of the list.
        if (info->letter == 'G') description = description.substr(0, 13) + "  ";
        items.push_back(slot.substr(0, code) + " " + description);
    }
    return items;
}

}  // namespace help_viewer
