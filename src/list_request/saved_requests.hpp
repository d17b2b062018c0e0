// Saved list requests: the office's regular lists kept under a name ("CHRISTMAS CARDS") in
// LISTREQ.DAT of the installation, a text file written whole under a temporary name and then
// renamed over the old one.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "runner/list_request.hpp"

namespace list_request {

inline constexpr std::size_t saved_name_length = 30;

struct SavedRequest {
    std::string name;
    shared::ListRequest request;
    int label_extra_lines = 0;
};

// The requests of the file in the order saved; none when it is missing. Lines it does not know
// are passed over, so a damaged line loses only what it held.
std::vector<SavedRequest> read_saved_requests(const std::filesystem::path& folder, std::string_view prefix = "");
// Saves the request under its name (names compared in upper case): replaces one of that name,
// else adds it at the end; the file is replaced whole.
void save_request(const std::filesystem::path& folder, std::string_view prefix, const SavedRequest& saved);

// The text of the requests as the file holds them, and back.
std::string saved_requests_text(const std::vector<SavedRequest>& requests);
std::vector<SavedRequest> parse_saved_requests(std::string_view text);

}  // namespace list_request
