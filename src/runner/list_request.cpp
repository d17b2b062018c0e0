/*
 * Keeps the three criterion arrays of a list request equal in length, with the count naming the
 * last position in use.
 */
#include "runner/list_request.hpp"

namespace shared {

void add_criterion(ListRequest& request, ExactDecimal code, std::string arg, std::string text) {
    if (request.criteria_count < 1) request.criteria_count = 1;
    // With a count of 0 or 1 the first criterion lands at position 2, so the arrays grow to three
    // elements and the count becomes 2.
    const auto position = static_cast<std::size_t>(request.criteria_count + 1);
    request.criterion_code.resize(position + 1);
    request.criterion_arg.resize(position + 1);
    request.criterion_text.resize(position + 1);
    request.criterion_code[position] = code;
    request.criterion_arg[position] = std::move(arg);
    request.criterion_text[position] = std::move(text);
    request.criteria_count = static_cast<int>(position);
}

void clear_criteria(ListRequest& request) {
    request.criteria_count = 1;
    request.criterion_code.clear();
    request.criterion_arg.clear();
    request.criterion_text.clear();
}

}  // namespace shared
