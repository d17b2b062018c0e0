/*
 * Reads and writes the three attendance definitions as fixed-length records, one for each slot.
 * Saving them from the definition screen also moves the overflow counters in the system file,
 * because those belong to a slot number while the overflow files belong to a kind. Both changes go
 * into one journaled action, which is declared and journaled before the first write and committed
 * after the last.
 */
#include "data/attendance_kinds.hpp"

#include "data/attendance_files.hpp"
#include "data/system_file.hpp"
#include "records/journal.hpp"
#include "records/record_file.hpp"
#include "records/text.hpp"

namespace shared {

AttendanceKinds read_attendance_kinds(const std::filesystem::path& folder, std::string_view program_prefix) {
    const std::string name = std::string(program_prefix) + attendance_kinds_file_name;
    AttendanceKinds kinds;
    kinds.fill(std::string(attendance_kind_length, ' '));
    // Checked first so that reading never creates the file; the blank kinds filled in above are
    // then the answer.
    if (!file_has_content(folder, name)) return kinds;
    const RecordFile file = open_record_file_for_reading(folder, name, attendance_kind_length);
    for (std::size_t k = 0; k < kinds.size(); ++k) kinds[k] = blanks_for_zeros(file.read(static_cast<std::int64_t>(k + 1)));
    return kinds;
}

std::string attendance_kinds_records(const AttendanceKinds& kinds) {
    std::string records;
    // Padding keeps each kind on its record boundary: three times 19 characters, 57 in all, for a
    // single block write.
    for (const auto& k : kinds) records += left_justified(k, attendance_kind_length);
    return records;
}

namespace {

RecordFile open_kinds_file(const std::filesystem::path& folder, std::string_view program_prefix) {
    return open_record_file(folder, std::string(program_prefix) + attendance_kinds_file_name, attendance_kind_length);
}

void move_overflow_counters(SystemFile& sys, const StoredSlots& stored_slots) {
    std::array<std::string, 3> counters;
    // All counters are read before one is written. With stored slots 2, 1, 3 the first two swap,
    // and writing slot 1 straight away would destroy the value slot 2 needs.
    for (int i = 1; i <= 3; ++i) counters[static_cast<std::size_t>(i - 1)] = sys.read_record(overflow_counter_base + i);
    for (int i = 1; i <= 3; ++i) {
        const int from = stored_slots[static_cast<std::size_t>(i - 1)];
        if (from == i) continue;
        // A blank counter is read as 1 by next_free_overflow. Other entries index the saved
        // counters, so they must be 1 to 3.
        sys.write_left(overflow_counter_base + i, from == 0 ? "" : counters[static_cast<std::size_t>(from - 1)]);
    }
}

}  // namespace

void write_attendance_kinds(const std::filesystem::path& folder, std::string_view program_prefix,
                            const AttendanceKinds& kinds) {
    open_kinds_file(folder, program_prefix).write_block(1, attendance_kinds_records(kinds));
}

void save_attendance_kinds(const std::filesystem::path& folder, std::string_view program_prefix,
                           const AttendanceKinds& kinds, const StoredSlots& stored_slots, std::string_view data_prefix) {
    SystemFile sys = open_system_file(folder, data_prefix);
    RecordFile file = open_kinds_file(folder, program_prefix);
    JournaledAction action(folder, "DEFINE attendance");
    action.overwrites(file, 1, static_cast<std::int64_t>(kinds.size()));
    // All three counters are declared, though only those of slots whose kind changed are written.
    action.overwrites(sys.file(), overflow_counter_base + 1, 3);
    action.write_journal();
    file.write_block(1, attendance_kinds_records(kinds));
    move_overflow_counters(sys, stored_slots);
    action.commit();
}

int count_attendance_kinds(const AttendanceKinds& kinds) {
    int count = 0;
    for (const auto& k : kinds)
        if (!is_blank(k)) ++count;
    return count;
}

}  // namespace shared
