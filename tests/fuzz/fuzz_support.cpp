/*
 * Turns one fuzz input into the files a target reads. put_files cuts the input with split_files
 * and passes the parts to put_file in the order of the names, while journal_with_checksum prepares
 * a journal's bytes for its target to write.
 */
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
    // Pads with empty views when separators are lacking, so put_files can index a part for every
    // name.
    parts.resize(count);
    return parts;
}

std::string journal_with_checksum(std::string body) {
    std::string out;
    std::string_view rest = body;
    for (;;) {
        const auto at = rest.find(segment_separator);
        out += rest.substr(0, at);
        std::uint64_t h = 14695981039346656037ull;
        // The hash starts afresh over all the output so far, so a second checksum also covers the
        // first segment's eight checksum bytes.
        for (unsigned char c : out) {
            h ^= c;
            h *= 1099511628211ull;
        }
        for (int i = 0; i < 8; ++i) out += static_cast<char>((h >> (8 * i)) & 0xFF);
        if (at == std::string_view::npos) return out;
        rest.remove_prefix(at + segment_separator.size());
    }
}

void put_file(const std::filesystem::path& folder, std::string_view name, std::string_view bytes) {
    if (bytes.empty()) return;
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void put_files(const std::filesystem::path& folder, std::string_view input, std::initializer_list<std::string_view> names) {
    const auto parts = split_files(input, names.size());
    std::size_t i = 0;
    for (const auto name : names) put_file(folder, name, parts[i++]);
}

}  // namespace fuzzing
