/*
 * Reads whole live files into memory under a size limit and looks up the file code of an
 * attendance kind in the common block; a kind counts as defined when its code is not empty.
 */
#include "archive/live_files.hpp"

#include "archive/archive_set.hpp"
#include "data/attendance_files.hpp"
#include "platform/run_error.hpp"
#include "records/record_file.hpp"

namespace archive {

std::string read_live_file(const std::filesystem::path& folder, std::string_view name, std::size_t length,
                           std::int64_t most) {
    // Checked before the open, so an absent file comes back as an empty string and is not opened.
    if (!shared::file_has_content(folder, name)) return {};
    const shared::RecordFile file = shared::open_record_file(folder, name, length);
    const std::int64_t bound = most > 0 ? most : disk_records_at_most * static_cast<std::int64_t>(length);
    if (file.size() > bound) throw platform::file_too_long(file.path().filename().string(), file.size(), bound);
    return file.read_block(1, file.record_count());
}

bool kind_defined(const shared::CommonBlock& block, int kind) { return !live_kind_code(block, kind).empty(); }

std::string live_kind_code(const shared::CommonBlock& block, int kind) {
    return shared::attendance_file_code(block.attendance_types.at(kind - 1));
}

}  // namespace archive
