/*
 * Describes the church folder's files in one constant table and answers questions about names from
 * it. church_files hands out the rows, is_church_file_name asks whether a path's last part fits a
 * row, and names_of goes the other way, from a row to the concrete names it stands for. The
 * matching runs through fits_upper, which compares exactly, so its callers put both sides in upper
 * case first. The work is done on text alone: the disk is not looked at, and a name can belong to
 * the church although no such file exists.
 */
#include "data/church_files.hpp"

#include <filesystem>

#include "data/accounts_file.hpp"
#include "data/attendance_files.hpp"
#include "data/attendance_kinds.hpp"
#include "data/church_file.hpp"
#include "data/code_tables.hpp"
#include "data/index_files.hpp"
#include "data/person_record.hpp"
#include "data/system_file.hpp"
#include "data/visit_files.hpp"
#include "platform/folder_lock.hpp"
#include "platform/settings.hpp"
#include "records/journal.hpp"
#include "records/staged_set.hpp"
#include "records/text.hpp"
#include "runner/colours.hpp"
#include "runner/list_request.hpp"

namespace shared {

namespace {

using K = ChurchFileKind;
// Short names for the enumerators, so that a row stays on one line. Members are filled in order,
// so a row that gives a star has to write out its archive and presence too, which is where
// not_carried and plain are used.
constexpr Archive carried = Archive::carried;
constexpr Archive not_carried = Archive::no;
constexpr Presence church_here = Presence::shows_a_church;
constexpr Presence plain = Presence::plain;

// A row that stops early takes the defaults of ChurchFile: not carried, plain, no star. A row
// whose name holds "*" has to give its star as well; with Star::none names_of would return the
// pattern itself as if it were a file name.
constexpr ChurchFile files[] = {
    // name                                  kind             record length                   archive     presence
    {system_file_name,                        K::data,         system_record_length,           carried,    church_here},
    {person_file_name,                        K::data,         person_record_length,           carried,    church_here},
    {potential_file_name,                     K::data,         potential_record_length,        carried},
    {master_index_name,                       K::data,         master_entry_length,            carried,    church_here},
    {name_index_name,                         K::data,         name_entry_length,              carried},
    {zip_index_name,                          K::data,         zip_entry_length,               carried},
    {envelope_index_name,                     K::data,         envelope_entry_length,          carried},
    // Made again from ENV.NDX when a set is retrieved.
    {next_year_envelope_index_name,           K::data,         envelope_entry_length},
    {code_file_name,                          K::data,         code_record_length,             carried},
    {member_visit_file_name,                  K::data,         member_visit_record_length,     carried},
    {shut_in_visit_file_name,                 K::data,         shut_in_visit_record_length,    carried},
    {attendance_kinds_file_name,              K::data,         attendance_kind_length,         carried},
    // The attendance files of a kind, "*" its file code.
    {attendance_main_file_pattern,            K::data,         attendance_record_length,       carried,    plain,       Star::file_code},
    {attendance_overflow_file_pattern,        K::data,         attendance_record_length,       carried,    plain,       Star::file_code},
    {attendance_spool_file_pattern,           K::data,         attendance_spool_record_length, not_carried, plain,       Star::file_code},
    {membership_year_marker,                  K::data,         year_marker_length},
    {attendance_year_marker,                  K::data,         year_marker_length},
    {accounting_year_marker,                  K::data,         year_marker_length},
    // The contributions and accounting programs' files that KIRV writes or converts.
    {accounts_file_name,                      K::data,         accounts_record_length},
    {transactions_file_name,                  K::data,         0},
    {member_contributions_file_name,          K::data,         0},
    {deposit_slips_file_name,                 K::data,         0},
    {saved_requests_file_name,                K::data,         0,                              carried},

    {church_file_name,                        K::installation, church_record_length,           carried,    church_here},
    {colour_file_name,                        K::installation, colour_record_length},
    {edit_screen_file_name,                   K::installation, 0},
    {platform::settings_file_name,            K::installation, 0},

    {journal_file_name,                       K::run,          0},
    {platform::lock_file_name,                K::run,          0},
    {platform::default_printer_file,          K::run,          0},

    {sorted_name_index_name,                  K::copy,         name_entry_length},
    {sorted_zip_index_name,                   K::copy,         zip_entry_length},
    {sorted_envelope_index_name,              K::copy,         envelope_entry_length},
    {sorted_next_year_envelope_index_name,    K::copy,         envelope_entry_length},
    {converted_person_file_name,              K::copy,         person_record_length},
    {converted_code_file_name,                K::copy,         code_record_length},
    {converted_envelope_index_name,           K::copy,         envelope_entry_length},
    {converted_next_year_envelope_index_name, K::copy,         envelope_entry_length},
    {accounts_scratch_name,                   K::copy,         accounts_record_length},
    {member_contributions_scratch_name,       K::copy,         0},
    {deposit_slips_scratch_name,              K::copy,         0},
    {converted_attendance_kinds_name,         K::copy,         attendance_kind_length},
    {saved_requests_copy_name,                K::copy,         0},
    {staging_folder_name,                     K::copy,         0},
    {backup_folder_name,                      K::copy,         0},
    {swap_list_name,                          K::copy,         0},
    {swap_list_copy_name,                     K::copy,         0},
    {swap_back_name,                          K::copy,         0},

    // The disks' own files; the live files carried keep their names there (docs/files.md,
    // "Archive disks"), except the attendance files.
    {membership_disk_marker,                  K::archive_disk, year_marker_length,             carried,    plain,       Star::disk_number},
    {attendance_disk_marker,                  K::archive_disk, year_marker_length,             carried,    plain,       Star::disk_number},
    {overflow_disk_marker,                    K::archive_disk, year_marker_length,             carried},
    {system_disk_marker,                      K::archive_disk, year_marker_length,             carried},
    {set_stamp_file_name,                     K::archive_disk, set_stamp_length,               carried},
    {disk_attendance_file,                    K::archive_disk, disk_attendance_record_length,  carried,    plain,       Star::disk_code},
    {disk_attendance_overflow_file,           K::archive_disk, attendance_record_length,       carried,    plain,       Star::disk_code},
};

// The pattern against the name, both in upper case; "*" takes any run of characters.
bool fits_upper(std::string_view pattern, std::string_view name) {
    // Only the first "*" is split off here. A further one stays in the tail and is dealt with by
    // the recursive call.
    const auto star = pattern.find('*');
    // Without a star the whole name has to be equal, not just its beginning. This also ends the
    // recursion.
    if (star == std::string_view::npos) return pattern == name;
    // "ATT*O.DAT" gives the head "ATT" and the tail "O.DAT".
    const std::string_view head = pattern.substr(0, star), tail = pattern.substr(star + 1);
    if (!name.starts_with(head)) return false;
    name.remove_prefix(head.size());
    // Tries each length for the star, shortest first. For "ATT*O.DAT" and "ATTWORO.DAT" the rest
    // is "WORO.DAT", and the tail fits at position 3, so the star took "WOR". The loop includes
    // the position after the last character, so that a tail that is empty can still fit; position
    // 0 lets the star stand for nothing, as when "ATTEND.VER" fits "ATTEND*.VER".
    for (std::size_t at = 0; at <= name.size(); ++at)
        if (fits_upper(tail, name.substr(at))) return true;
    return false;
}

}  // namespace

// The span looks into the static table, so it and the rows stay valid for the whole run.
std::span<const ChurchFile> church_files() { return files; }

bool fits_file_name(std::string_view pattern, std::string_view name) {
    return fits_upper(upper_case(pattern), upper_case(name));
}

// What a star stands for is not checked here: "KIRV12.VER" fits "KIRV*.VER" although disk numbers
// end at 9. The test therefore takes in more names than names_of lists.
bool is_church_file_name(std::string_view path) {
    // The folder part is dropped before the comparison: "lists/Setstamp.dat" is compared as
    // "SETSTAMP.DAT" and fits the set stamp's row.
    const std::string name = upper_case(std::filesystem::path(std::string(path)).filename().string());
    for (const ChurchFile& f : files)
        if (fits_upper(upper_case(f.name), name)) return true;
    return false;
}

// Only the first "*" is replaced. A name without one comes back unchanged and the part is ignored,
// so a caller need not test for a star first.
std::string file_name_with(std::string_view pattern, std::string_view part) {
    std::string name(pattern);
    if (const auto star = name.find('*'); star != std::string::npos) name.replace(star, 1, part);
    return name;
}

std::vector<std::string> names_of(const ChurchFile& file) {
    std::vector<std::string> names;
    switch (file.star) {
        case Star::none: names.emplace_back(file.name); break;
        // Empty here does not mean that the row has no files. The codes cannot be known from the
        // row, so a caller that needs these names has to fill the pattern with file_name_with for
        // each code.
        case Star::file_code: break;
        case Star::disk_number:
            // All nine numbers are listed, KIRV1.VER to KIRV9.VER for the membership marker,
            // however many disks a set really has.
            for (int d = 1; d <= last_disk_number; ++d) names.push_back(file_name_with(file.name, std::to_string(d)));
            break;
        case Star::disk_code:
            // For "ATT*O.DAT" the names are ATTWORO.DAT, ATTCOMO.DAT and ATTCHRO.DAT, in the order
            // of disk_kind_codes.
            for (const char* code : disk_kind_codes) names.push_back(file_name_with(file.name, code));
            break;
    }
    return names;
}

}  // namespace shared
