#include "data/attendance_kinds.hpp"

#include "records/journal.hpp"
#include "records/record_file.hpp"
#include "records/text.hpp"

namespace shared {

AttendanceKinds read_attendance_kinds(const std::filesystem::path& folder, std::string_view program_prefix) {
    const std::string name = std::string(program_prefix) + attendance_kinds_file_name;
    AttendanceKinds kinds;
    kinds.fill(std::string(attendance_kind_length, ' '));
    if (!file_has_content(folder, name)) return kinds;
    const RecordFile file = open_record_file_for_reading(folder, name, attendance_kind_length);
    for (std::size_t k = 0; k < kinds.size(); ++k) kinds[k] = blanks_for_zeros(file.read(static_cast<std::int64_t>(k + 1)));
    return kinds;
}

void write_attendance_kinds(const std::filesystem::path& folder, std::string_view program_prefix,
                            const AttendanceKinds& kinds) {
    RecordFile file = open_record_file(folder, std::string(program_prefix) + attendance_kinds_file_name,
                                       attendance_kind_length);
    std::string records;
    for (const auto& k : kinds) records += left_justified(k, attendance_kind_length);
    file.write_block(1, records);
}

RecordFile open_attendance_kinds_file(const std::filesystem::path& folder, std::string_view program_prefix) {
    return open_record_file(folder, std::string(program_prefix) + attendance_kinds_file_name, attendance_kind_length);
}

void save_attendance_kinds(const std::filesystem::path& folder, std::string_view program_prefix,
                           const AttendanceKinds& kinds) {
    RecordFile file = open_attendance_kinds_file(folder, program_prefix);
    JournaledAction action(folder, "DEFINE attendance");
    action.overwrites(file, 1, static_cast<std::int64_t>(kinds.size()));
    action.write_journal();
    write_attendance_kinds(folder, program_prefix, kinds);
    action.commit();
}

int count_attendance_kinds(const AttendanceKinds& kinds) {
    int count = 0;
    for (const auto& k : kinds)
        if (!is_blank(k)) ++count;
    return count;
}

}  // namespace shared
