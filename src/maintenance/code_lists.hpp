// krvmnt: the printed code lists, one table or all of them, in code order or by description.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/code_tables.hpp"
#include "report/report_channel.hpp"

namespace maintenance {

// Sorts the filled slots 1..count by their text after the code (diminishing-gap exchange sort,
// ascending by character codes); shown(gap) is called whenever the gap changes.
void sort_by_description(std::vector<std::string>& slots, int count, std::size_t code_width,
                         const std::function<void(int gap)>& shown);

// One table's printed page: title and date, the entries (three columns read down for a long
// table, one per line for a short one, "(NONE)" for none), the closing rule and a form feed.
void print_code_table(shared::ReportChannel& out, const shared::CodeTableInfo& table,
                      const std::vector<std::string>& slots, int count, std::string_view today);

}  // namespace maintenance
