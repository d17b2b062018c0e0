#include "data/church_files.hpp"

#include <filesystem>

#include "data/accounts_file.hpp"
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

constexpr ChurchFile files[] = {
    {system_file_name, K::data},
    {person_file_name, K::data},
    {potential_file_name, K::data},
    {master_index_name, K::data},
    {name_index_name, K::data},
    {zip_index_name, K::data},
    {envelope_index_name, K::data},
    {next_year_envelope_index_name, K::data},
    {code_file_name, K::data},
    {member_visit_file_name, K::data},
    {shut_in_visit_file_name, K::data},
    {attendance_kinds_file_name, K::data},
    // The attendance files of a kind: "ATT", its file code, then "1.DAT", "O.DAT" or ".SPL".
    {"ATT*1.DAT", K::data},
    {"ATT*O.DAT", K::data},
    {"ATT*.SPL", K::data},
    {membership_year_marker, K::data},
    {attendance_year_marker, K::data},
    {accounting_year_marker, K::data},
    // The contributions and accounting programs' files that KIRV writes or converts.
    {accounts_file_name, K::data},
    {transactions_file_name, K::data},
    {member_contributions_file_name, K::data},
    {deposit_slips_file_name, K::data},
    {saved_requests_file_name, K::data},

    {church_file_name, K::installation},
    {colour_file_name, K::installation},
    {edit_screen_file_name, K::installation},
    {platform::settings_file_name, K::installation},

    {journal_file_name, K::run},
    {platform::lock_file_name, K::run},
    {platform::default_printer_file, K::run},

    {sorted_name_index_name, K::copy},
    {sorted_zip_index_name, K::copy},
    {sorted_envelope_index_name, K::copy},
    {sorted_next_year_envelope_index_name, K::copy},
    {converted_person_file_name, K::copy},
    {converted_code_file_name, K::copy},
    {converted_envelope_index_name, K::copy},
    {converted_next_year_envelope_index_name, K::copy},
    {accounts_scratch_name, K::copy},
    {member_contributions_scratch_name, K::copy},
    {deposit_slips_scratch_name, K::copy},
    {converted_attendance_kinds_name, K::copy},
    {saved_requests_copy_name, K::copy},
    {staging_folder_name, K::copy},
    {backup_folder_name, K::copy},
    {swap_list_name, K::copy},
    {swap_list_copy_name, K::copy},

    // The disks of the yearly archive (docs/files.md, "Archive disks"): KIRVn.VER, ATTENDn.VER,
    // ATTENDO.VER, MEMPRG.VER, the set's stamp and the kinds' ATTccc.DAT and ATTcccO.DAT; the rest
    // are the live files' names.
    {"KIRV*.VER", K::archive_disk},
    {"ATTEND*.VER", K::archive_disk},
    {"MEMPRG.VER", K::archive_disk},
    {"SETSTAMP.DAT", K::archive_disk},
    {"ATT*.DAT", K::archive_disk},
    {"ATT*O.DAT", K::archive_disk},
};

// The pattern against the name, both in upper case; "*" takes any run of characters.
bool fits_upper(std::string_view pattern, std::string_view name) {
    const auto star = pattern.find('*');
    if (star == std::string_view::npos) return pattern == name;
    const std::string_view head = pattern.substr(0, star), tail = pattern.substr(star + 1);
    if (!name.starts_with(head)) return false;
    name.remove_prefix(head.size());
    for (std::size_t at = 0; at <= name.size(); ++at)
        if (fits_upper(tail, name.substr(at))) return true;
    return false;
}

}  // namespace

std::span<const ChurchFile> church_files() { return files; }

bool fits_file_name(std::string_view pattern, std::string_view name) {
    return fits_upper(upper_case(pattern), upper_case(name));
}

bool is_church_file_name(std::string_view path) {
    const std::string name = upper_case(std::filesystem::path(std::string(path)).filename().string());
    for (const ChurchFile& f : files)
        if (fits_upper(upper_case(f.name), name)) return true;
    return false;
}

}  // namespace shared
