#include "fuzz_target.hpp"

#include <fstream>

namespace fuzzing {

std::vector<std::string_view> split_files(std::string_view input, std::size_t count) {
    std::vector<std::string_view> parts;
    while (parts.size() + 1 < count) {
        const auto at = input.find(file_separator);
        if (at == std::string_view::npos) break;
        parts.push_back(input.substr(0, at));
        input.remove_prefix(at + file_separator.size());
    }
    parts.push_back(input);
    parts.resize(count);
    return parts;
}

void put_file(const std::filesystem::path& folder, std::string_view name, std::string_view bytes) {
    if (bytes.empty()) return;
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace fuzzing
