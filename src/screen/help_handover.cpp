/*
 * Maps the topic of a help request to one of fourteen code lists, and a list code or table letter
 * back to its list. A program calls request_help, which writes the request into the common block
 * and starts krvhlp, so the block is the path between the two programs. The lookups scan one
 * constant table from the top and return references into static storage.
 */
#include "screen/help_handover.hpp"

#include <array>

#include "runner/colours.hpp"

namespace shared {

namespace {

// In the order the tests are made: the first that matches wins.
constexpr std::array<HelpList, 14> help_lists = {{
    {"ADDR", 1, HelpListKind::address_configuration, 99, ' ', "ADDRESS CONFIGURATION"},
    {"OCCU", 1, HelpListKind::long_table, 1, 'A', "OCCUPATIONS"},
    {"GEOG", 1, HelpListKind::long_table, 8, 'B', "GEOGRAPHICAL AREAS"},
    {"GROU", 1, HelpListKind::long_table, 15, 'G', "GROUPS", true},
    {"TALE", 1, HelpListKind::long_table, 22, 'C', "TALENTS", true},
    {"INTE", 1, HelpListKind::long_table, 29, 'D', "INTERESTS", true},
    {"PAST", 1, HelpListKind::long_table, 36, 'E', "PASTORAL DATES", true},
    {"TYPE", 1, HelpListKind::long_table, 43, 'F', "TYPE OF SHUT-IN", false, HelpFieldBack::thirteen},
    {"NATU", 1, HelpListKind::short_table, 52, 'I', "NATURE OF VISIT CODE (SHUT-IN)", true, HelpFieldBack::plus_thirteen},
    {"PERS", 1, HelpListKind::short_table, 51, 'J', "CHURCH PERSONNEL", true, HelpFieldBack::plus_thirteen},
    {"NATU", 7, HelpListKind::short_table, 50, 'H', "NATURE OF VISIT CODE", true},
    {"PERS", 7, HelpListKind::short_table, 53, 'J', "CHURCH PERSONNEL", true},
    {"MEMB", 1, HelpListKind::short_table, 54, 'K', "HOW CAME TO MEMBERSHIP"},
    // The member visits of a shut-in are checked against the shut-in natures: the visit editor
    // asks for this list there, so the list shown is the list the check uses.
    {"SHUT", 1, HelpListKind::short_table, 52, 'I', "NATURE OF VISIT CODE (SHUT-IN)", true},
}};

// Its defaults are what a caller sees after a failed lookup: kind none, code 0 and table ' '.
constexpr HelpList no_list{};

bool passes(const HelpList& list, std::string_view topic) {
    // test_at counts from 1. For 7 the offset is 6, so the topic needs at least 10 characters; the
    // size test comes first because substr throws when the offset lies beyond the end.
    const auto from = static_cast<std::size_t>(list.test_at - 1);
    return topic.size() >= from + 4 && topic.substr(from, 4) == list.test;
}

}  // namespace

const HelpList& choose_help_list(std::string_view topic) {
    for (const HelpList& list : help_lists)
        if (passes(list, topic)) return list;
    return no_list;
}

const HelpList& help_list_of_table(char table) {
    for (const HelpList& list : help_lists)
        if (list.kind != HelpListKind::address_configuration && list.table == table) return list;
    return no_list;
}

const HelpList& help_list_of_code(int code) {
    for (const HelpList& list : help_lists)
        if (list.code == code) return list;
    return no_list;
}

void request_help(Session& s, const HelpRequest& request) {
    auto& b = s.block;
    b.member_entry.help_resume = request.resume;
    b.member_entry.default_area_code = std::string(request.default_area_code);
    b.member_entry.help_colour = {b.colours(scheme::entry, role::normal), b.colours(scheme::entry, role::background)};
    b.help_entry = request.entry;
    b.help_topic = std::string(request.topic);
    b.return_program = std::string(request.return_program);
    // Does not return, so the block must be complete by now.
    start_program(s, "krvhlp");
}

}  // namespace shared
