#include "archive/live_files.hpp"

#include "data/attendance_files.hpp"
#include "records/record_file.hpp"

namespace archive {

std::string read_live_file(const std::filesystem::path& folder, std::string_view name, std::size_t length) {
    if (!shared::file_has_content(folder, name)) return {};
    const shared::RecordFile file = shared::open_record_file(folder, name, length);
    return file.read_block(1, file.record_count());
}

bool kind_defined(const shared::CommonBlock& block, int kind) { return !live_kind_code(block, kind).empty(); }

std::string live_kind_code(const shared::CommonBlock& block, int kind) {
    return shared::attendance_file_code(block.attendance_types.at(kind - 1));
}

}  // namespace archive
