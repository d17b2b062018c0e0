/*
 * Maps record numbers of SYSFL.DAT to fixed 6-character reads and writes on the one RecordFile the
 * object holds; numbers are kept as text and converted on reading.
 */
#include "data/system_file.hpp"

#include "records/text.hpp"

namespace shared {

SystemFile::SystemFile(const std::filesystem::path& folder, std::string_view data_prefix)
    : file_(open_record_file(folder, std::string(data_prefix) + system_file_name, system_record_length)) {}

std::string SystemFile::read_record(int n) const { return file_.read(n); }

void SystemFile::write_left(int n, std::string_view text) {
    file_.write(n, left_justified(text, system_record_length));
}

void SystemFile::write_right(int n, std::string_view text) {
    file_.write(n, right_justified(text, system_record_length));
}

std::int64_t SystemFile::read_number(int n) const { return number_value(read_record(n)); }

// Joined before trimming, so a blank at the seam, such as the sixth character of "FIRST NAME",
// stays in the label.
std::string SystemFile::read_label(int n) const {
    return trim_field(blanks_for_zeros(read_record(n) + read_record(n + 1)));
}

// Padded to 12 characters, so a short label also overwrites what record n + 1 held.
void SystemFile::write_label(int n, std::string_view text) {
    std::string both = left_justified(text, 2 * system_record_length);
    file_.write_block(n, both);
}

void SystemFile::write_records(int first, std::string_view records) { file_.write_block(first, records); }

SystemFile open_system_file(const std::filesystem::path& folder, std::string_view data_prefix) {
    return SystemFile(folder, data_prefix);
}

// Compares the first 4 of the 6 characters; the other two may hold anything.
bool has_installation_tag(const SystemFile& sys) {
    return sys.read_record(sysrec::installation_tag).substr(0, installation_tag_text.size()) == installation_tag_text;
}

}  // namespace shared
