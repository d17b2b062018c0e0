/*
 * Turns the bytes of one fuzz input into files for the code under test. put_files cuts the input
 * with split_files and passes each part to put_file, which writes it, makes a link of it or grows
 * it to the huge size. Separately, journal_with_checksums builds a journal around changed bytes
 * with matching checksums, so that inputs get past the checksum test to the code behind it.
 */
#include "fuzz_target.hpp"

#include <fstream>

#include "records/checksum.hpp"

namespace fuzzing {

// The parts are views into the input, which must outlive them.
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

namespace {

// Lowest byte first: 4096 in 8 bytes is 00 10 and six zeros.
void put(std::string& out, std::uint64_t value, int width) {
    for (int i = 0; i < width; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::string undo_journal_with_checksums(std::string_view rest) {
    std::string out;
    for (;;) {
        const auto at = rest.find(segment_separator);
        out += rest.substr(0, at);
        // The hash starts afresh for each segment and runs over all of the output so far, earlier
        // checksums included.
        std::uint64_t h = 14695981039346656037ull;
        for (unsigned char c : out) {
            h ^= c;
            h *= 1099511628211ull;
        }
        put(out, h, 8);
        if (at == std::string_view::npos) return out;
        rest.remove_prefix(at + segment_separator.size());
    }
}

std::string log_with_checksums(std::string_view rest) {
    std::string out = "KIRVLOG1";
    put(out, 1, 8);
    put(out, shared::checksum64(out), 8);
    out.resize(512, '\0');
    std::string place;
    put(place, 1, 8);
    // The first record's offset, which is why the output is padded to 4096 bytes before any record
    // is added.
    put(place, 4096, 8);
    put(place, 0, 8);
    put(place, shared::checksum64(place), 8);
    out += place;
    out.resize(4096, '\0');
    for (;;) {
        const auto at = rest.find(segment_separator);
        const auto body = rest.substr(0, at);
        std::string record = "KREC";
        // The 24 bytes are mark 4, length 4, generation 8 and place 8; with the checksum's 8, a
        // body of 100 gives 132.
        put(record, 24 + body.size() + 8, 4);
        put(record, 1, 8);
        put(record, out.size(), 8);
        record += body;
        put(record, shared::checksum64(record), 8);
        out += record;
        if (at == std::string_view::npos) return out;
        rest.remove_prefix(at + segment_separator.size());
    }
}

}  // namespace

std::string journal_with_checksums(std::string body) {
    if (body.starts_with("KIRVJNL1")) return undo_journal_with_checksums(body);
    return log_with_checksums(body);
}

std::string_view without_huge_mark(std::string_view part, bool& huge) {
    huge = part.ends_with(huge_mark);
    if (huge) part.remove_suffix(huge_mark.size());
    return part;
}

void put_file(const std::filesystem::path& folder, std::string_view name, std::string_view bytes) {
    if (bytes.empty()) return;
    const std::filesystem::path file = folder / name;
    std::error_code ec;
    // An old file or link must go first: create_symlink fails on an existing name, and writing
    // would follow an old link to its target.
    std::filesystem::remove(file, ec);
    if (bytes.starts_with(link_mark)) {
        std::filesystem::create_symlink(std::string(bytes.substr(link_mark.size())), file, ec);
        return;
    }
    bool huge = false;
    bytes = without_huge_mark(bytes, huge);
    {
        // The inner block closes the stream, so the bytes are written out before the file is
        // grown.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    if (huge) std::filesystem::resize_file(file, huge_size, ec);
}

void put_files(const std::filesystem::path& folder, std::string_view input, std::initializer_list<std::string_view> names) {
    const auto parts = split_files(input, names.size());
    std::size_t i = 0;
    for (const auto name : names) put_file(folder, name, parts[i++]);
}

}  // namespace fuzzing
