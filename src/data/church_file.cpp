/*
 * Keeps the church's name and address in fixed-length records of one file. The name in record 1 is
 * stored with a fixed offset subtracted from each byte and added back on reading; the address
 * lines in records 2 and 3 are plain text. Reading does not create a missing file, while the
 * writing functions go through open_church. The state can be taken from the city line when the
 * setting for it is blank.
 */
#include "data/church_file.hpp"

#include <cctype>

#include "records/record_file.hpp"
#include "records/text.hpp"

namespace shared {

namespace {
RecordFile open_church(const std::filesystem::path& folder, std::string_view prefix) {
    return open_record_file(folder, std::string(prefix) + church_file_name, church_record_length);
}

// Record n of church.dat for reading only (blanks when the file holds none).
std::string church_record(const std::filesystem::path& folder, std::string_view prefix, int n) {
    const std::string name = std::string(prefix) + church_file_name;
    // Zero bytes, not blanks, stand for a missing file, so that read_church_name can tell it from
    // a stored name.
    if (!file_has_content(folder, name)) return std::string(church_record_length, '\0');
    return open_record_file_for_reading(folder, name, church_record_length).read(n);
}
}  // namespace

std::string read_church_name(const std::filesystem::path& folder, std::string_view prefix) {
    std::string record = church_record(folder, prefix, 1);
    // This test must come before the offset is added, which would turn the zero bytes of an empty
    // record into other characters.
    if (record.find_first_not_of('\0') == std::string::npos) return std::string(church_record_length, ' ');
    for (char& c : record) c = static_cast<char>(static_cast<unsigned char>(c) + church_name_offset);
    return record;
}

void write_church_name(const std::filesystem::path& folder, std::string_view name) {
    // Padded before the shift, so that the padding is shifted as well and comes back as blanks on
    // reading.
    std::string record = left_justified(name, church_record_length);
    for (char& c : record) c = static_cast<char>(static_cast<unsigned char>(c) - church_name_offset);
    open_church(folder, "").write(1, record);
}

std::string church_name_shown(const std::filesystem::path& folder, std::string_view prefix) {
    return trim_field(read_church_name(folder, prefix));
}

ChurchAddress read_church_address(const std::filesystem::path& folder, std::string_view prefix) {
    return ChurchAddress{blanks_for_zeros(church_record(folder, prefix, 2)), blanks_for_zeros(church_record(folder, prefix, 3))};
}

void write_church_address(const std::filesystem::path& folder, std::string_view prefix, const ChurchAddress& a) {
    RecordFile file = open_church(folder, prefix);
    file.write(2, left_justified(a.street, church_record_length));
    file.write(3, left_justified(a.city_line, church_record_length));
}

void blank_church_address(const std::filesystem::path& folder, std::string_view prefix) {
    RecordFile file = open_church(folder, prefix);
    // Record 4 is blanked too, though write_church_address fills only 2 and 3.
    for (int r = 2; r <= 4; ++r) file.write(r, std::string(church_record_length, ' '));
}

std::string state_of_city_line(std::string_view line) {
    // Works backwards from the last digit: in "Anytown, oh 12345" it steps over the number and the
    // blank before it, takes "oh" and returns "OH". A line without digits gives an empty string.
    std::size_t end = line.find_last_of("0123456789");
    if (end == std::string_view::npos) return "";
    while (end > 0 && std::isdigit(static_cast<unsigned char>(line[end - 1]))) --end;
    while (end > 0 && (line[end - 1] == ' ' || line[end - 1] == ',')) --end;
    // Fewer than two characters before the number cannot hold a state, and the substr below would
    // start before the line.
    if (end < 2) return "";
    const std::string state(line.substr(end - 2, 2));
    for (char c : state)
        if (!std::isalpha(static_cast<unsigned char>(c))) return "";
    return upper_case(state);
}

std::string state_for_empty_state(std::string_view setting, const std::filesystem::path& folder, std::string_view prefix) {
    // A setting that is filled in wins, and the church file is then not read.
    if (!is_blank(setting)) return trim_field(setting);
    return state_of_city_line(read_church_address(folder, prefix).city_line);
}

}  // namespace shared
