/*
 * Finds a file by name whatever its case, trying the exact spelling before it walks the folder.
 */
#include "platform/file_names.hpp"

#include <algorithm>
#include <cctype>
#include <string>
#include <system_error>

namespace platform {

namespace {
std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}
}  // namespace

std::filesystem::path resolve_file(const std::filesystem::path& folder, std::string_view name) {
    std::error_code ec;
    std::filesystem::path exact = folder / std::string(name);
    if (std::filesystem::exists(exact, ec)) return exact;
    const std::string wanted = upper(name);
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        // If several entries differ only in case, the first in directory order wins, and that
        // order is unspecified.
        if (upper(entry.path().filename().string()) == wanted) return entry.path();
    }
    // Also reached when the folder cannot be opened.
    return folder / wanted;
}

}  // namespace platform
