/*
 * Moves the church profile between a ChurchProfile and the records that hold it, and sets up the
 * files of a new installation. SYSFL.DAT is opened with the data prefix, the other files with the
 * program prefix. Both saves keep one order: open the files, name the records to be overwritten in
 * a JournaledAction, write the journal, write the data, commit. They share write_profile_records,
 * which has no journal of its own and so must be called between write_journal and commit.
 */
#include "data/church_profile.hpp"

#include <array>
#include <vector>

#include "data/accounts_file.hpp"
#include "data/attendance_kinds.hpp"
#include "data/church_file.hpp"
#include "data/church_files.hpp"
#include "records/journal.hpp"
#include "records/record_file.hpp"
#include "data/system_file.hpp"
#include "records/text.hpp"

namespace main_program {

using shared::SystemFile;
namespace rec = shared::sysrec;

namespace {

// A one-character setting of a record (none when blank).
std::string character(const std::string& record, shared::Field f = {0, 1}) {
    // Only the offset of the field is used. A record too short to reach it, a zero byte and a
    // blank all mean that no answer was given, so callers see one empty value for the three.
    const std::size_t i = f.offset;
    if (i >= record.size() || record[i] == '\0' || record[i] == ' ') return "";
    return std::string(1, record[i]);
}

// A one-character value as it is stored: a blank when none was given.
char stored(const std::string& value) { return value.empty() ? ' ' : value[0]; }

// The one-character settings of records 31 and 32, and where the profile holds them.
struct Setting {
    shared::Field field;
    // A pointer to the member, so that one loop can fill or store the settings of a record without
    // naming them one by one.
    std::string ChurchProfile::*value;
};
namespace dir = shared::directory_setting;
namespace statement = shared::statement_setting;
// Reading and writing both go by this table, so a setting cannot be read from one place and stored
// in another. The order of the rows is free, since the offset decides the place, but their number
// is the length of the text written: with six rows the offsets must lie in 0 to 5.
const std::array<Setting, 6> directory_settings = {{{dir::flag_deviations, &ChurchProfile::flag_deviations},
                                                    {dir::display_name, &ChurchProfile::display_name},
                                                    {dir::left_margin, &ChurchProfile::left_margin},
                                                    {dir::family_spacing, &ChurchProfile::family_spacing},
                                                    {dir::phone_side, &ChurchProfile::phone_side},
                                                    {dir::work_phone, &ChurchProfile::work_phone}}};
// The same rule holds for these four: offsets 0 to 3, one for each character of the record.
const std::array<Setting, 4> statement_settings = {{{statement::detail, &ChurchProfile::statement_detail},
                                                    {statement::by_period, &ChurchProfile::by_period},
                                                    {statement::by_account, &ChurchProfile::by_account},
                                                    {statement::three_level, &ChurchProfile::three_level}}};

template <std::size_t n>
void read_settings(const std::string& record, const std::array<Setting, n>& settings, ChurchProfile& p) {
    for (const Setting& setting : settings) p.*setting.value = character(record, setting.field);
}

// The settings as their record holds them: one character each, as many as there are.
template <std::size_t n>
std::string settings_record(const std::array<Setting, n>& settings, const ChurchProfile& p) {
    // Starts as n blanks, so each offset has to be below n. An unanswered setting is stored as a
    // blank, which character() reads back as empty: of four statement settings with one answered,
    // the text is that character and three blanks.
    std::string record(n, ' ');
    for (const Setting& setting : settings) record[setting.field.offset] = stored(p.*setting.value);
    return record;
}

// Opens the file itself; the handles save_first_profile holds on the same markers serve to name
// them in its journal. The year goes into record 1.
void write_year_marker(const std::filesystem::path& folder, std::string_view prefix, std::string_view name,
                       const std::string& year) {
    shared::open_record_file(folder, std::string(prefix) + std::string(name), shared::year_marker_length).write(1, year);
}

// The position in this list is the record number less one: the first text goes to record 1, the
// last to record 8. Moving a row moves its record.
constexpr std::array default_accounts = {
    "     8    2    5",
    "100000CASH REPOSITORIES       6    6",
    "200000SOURCES OF INCOME       4    0",
    "400000EXPENSE ACCOUNTS        5    8",
    "800000ACCOUNTS PAYABLE        0    2",
    "101000CHECKING                7    4",
    "102000SAVINGS                 8    3",
    "103000OTHER ASSETS            3    7",
};

}  // namespace

ChurchProfile load_church_profile(const std::filesystem::path& folder, std::string_view data_prefix,
                                  std::string_view program_prefix) {
    SystemFile sys = shared::open_system_file(folder, data_prefix);
    ChurchProfile p;
    const auto address = shared::read_church_address(folder, program_prefix);
    p.street = shared::trim_field(address.street);
    p.city_line = shared::trim_field(address.city_line);
    // The six answers sit in one record, so it is read once and cut up by the table.
    read_settings(sys.read_record(rec::directory_settings), directory_settings, p);
    p.area_with_address = character(sys.read_record(rec::area_with_address));
    p.user_date_label = sys.read_label(rec::user_date_label);
    p.user_field_label = sys.read_label(rec::user_field_label);
    p.suppress_pledge = character(sys.read_record(rec::suppress_pledge));
    read_settings(sys.read_record(rec::statement_settings), statement_settings, p);
    p.fiscal_month = shared::trim_field(shared::blanks_for_zeros(sys.read_record(rec::fiscal_month)));
    // The year is stored at the right of its record and its last four characters are wanted, so
    // the first two are dropped: "  1994" gives "1994".
    p.year = shared::blanks_for_zeros(sys.read_record(rec::membership_year)).substr(2);
    // A record never filled would leave a year of blanks; it is made empty, so that "no year" has
    // one form.
    if (shared::is_blank(p.year)) p.year.clear();
    p.master_password = shared::trim_field(shared::blanks_for_zeros(sys.read_record(rec::master_password)));
    // This password and the accounting one are loaded for the caller, but save_church_profile does
    // not store them. Only save_first_profile does, so a change to either in the struct is not
    // kept by an ordinary save.
    p.contribution_password = shared::trim_field(shared::blanks_for_zeros(sys.read_record(rec::contribution_password)));
    p.accounting_password = shared::trim_field(shared::blanks_for_zeros(sys.read_record(rec::accounting_password)));
    return p;
}

namespace {

// The records the profile form shows, in church.dat and SYSFL.DAT (within the caller's action).
void write_profile_records(const std::filesystem::path& folder, const ChurchProfile& p, std::string_view data_prefix,
                           std::string_view program_prefix) {
    // Touches the address only; the church's name in record 1 is not part of the profile.
    shared::write_church_address(folder, program_prefix, {p.street, p.city_line});
    SystemFile sys = shared::open_system_file(folder, data_prefix);
    sys.write_left(rec::fiscal_month, p.fiscal_month);
    sys.write_left(rec::suppress_pledge, std::string(1, stored(p.suppress_pledge)));
    // Written at the right, unlike its neighbours, because load_church_profile takes the year from
    // the end of the record.
    sys.write_right(rec::membership_year, p.year);
    sys.write_left(rec::area_with_address, std::string(1, stored(p.area_with_address)));
    sys.write_left(rec::directory_settings, settings_record(directory_settings, p));
    sys.write_left(rec::statement_settings, settings_record(statement_settings, p));
    sys.write_left(rec::master_password, p.master_password);
    sys.write_label(rec::user_field_label, p.user_field_label);
    sys.write_label(rec::user_date_label, p.user_date_label);
}

shared::RecordFile open_file(const std::filesystem::path& folder, std::string_view prefix, std::string_view name,
                             std::size_t length) {
    return shared::open_record_file(folder, std::string(prefix) + std::string(name), length);
}

}  // namespace

void save_church_profile(const std::filesystem::path& folder, const ChurchProfile& p, std::string_view data_prefix,
                         std::string_view program_prefix) {
    // This handle and the next serve to name the records for the journal; write_profile_records
    // opens the files again for the writing.
    auto church = open_file(folder, program_prefix, shared::church_file_name, shared::church_record_length);
    SystemFile sys = shared::open_system_file(folder, data_prefix);
    shared::JournaledAction action(folder, "CHANGE church profile");
    // The records named below include the master password's, so the action is told before the
    // journal is written.
    action.writes_passwords();
    // Two records from record 2 on: the street and the city line.
    action.overwrites(church, 2, 2);
    // Names the whole of SYSFL.DAT although only some records change, so a record added to
    // write_profile_records is covered without a change here.
    action.overwrites(sys.file(), 1, shared::system_record_count);
    // Has to come before the first write, as the journal must hold the old records while they are
    // still there.
    action.write_journal();
    write_profile_records(folder, p, data_prefix, program_prefix);
    action.commit();
}

void save_first_profile(const std::filesystem::path& folder, const ChurchProfile& p, std::string_view data_prefix,
                        std::string_view program_prefix) {
    // One action over every file the first profile writes, whatever of them was there before.
    SystemFile sys = shared::open_system_file(folder, data_prefix);
    std::vector<shared::RecordFile> files;
    files.push_back(open_file(folder, program_prefix, shared::church_file_name, shared::church_record_length));
    files.push_back(open_file(folder, program_prefix, shared::attendance_kinds_file_name, shared::attendance_kind_length));
    files.push_back(open_file(folder, program_prefix, shared::accounts_file_name, shared::accounts_record_length));
    for (const char* marker : {shared::attendance_year_marker, shared::accounting_year_marker, shared::membership_year_marker}) files.push_back(open_file(folder, program_prefix, marker, shared::year_marker_length));
    // A roster moved in before the first profile left persons and their counters (records 3 to
    // 8): they are kept, as blank counters would hand the persons' records out again.
    const bool persons_on_file = sys.read_number(rec::person_count) > 0;
    std::vector<std::string> counters;
    // Copied before the records are blanked below; afterwards the old counters could no longer be
    // read from the file.
    for (int r = rec::person_count; r <= rec::data_disk; ++r) counters.push_back(sys.read_record(r));
    shared::JournaledAction action(folder, "The first church profile");
    action.writes_passwords();
    action.overwrites(sys.file(), 1, shared::system_record_count);
    // Covers as many records as each file has now, so a file without records adds none.
    for (auto& f : files) action.overwrites(f, 1, f.record_count());
    action.write_journal();

    sys.write_records(1, std::string(shared::system_record_count * shared::system_record_length, ' '));
    // Has to come before write_profile_records, which fills records 2 and 3 again; the other way
    // round the new address would be lost. Record 4 stays blank.
    shared::blank_church_address(folder, program_prefix);
    write_profile_records(folder, p, data_prefix, program_prefix);

    // These years start equal to the membership year, but write_profile_records does not store
    // them, so a later change of the profile's year leaves them alone.
    sys.write_right(rec::contribution_year, p.year);
    sys.write_right(rec::accounting_year, p.year);
    sys.write_right(rec::setup_kind, "1");
    sys.write_left(rec::accounting_password, p.accounting_password);
    sys.write_left(rec::contribution_password, p.contribution_password);
    sys.write_right(rec::setup_year, p.year);
    sys.write_left(rec::data_version, "5.0");

    write_year_marker(folder, program_prefix, shared::attendance_year_marker, p.year);
    shared::write_attendance_kinds(folder, program_prefix, shared::first_profile_kinds);
    auto accounts = shared::open_record_file(folder, std::string(program_prefix) + shared::accounts_file_name,
                                             shared::accounts_record_length);
    // Records count from 1, the array from 0. Records after the last default account are not
    // written here.
    for (std::size_t i = 0; i < default_accounts.size(); ++i)
        accounts.write(static_cast<std::int64_t>(i + 1), shared::left_justified(default_accounts[i], shared::account_text.width));
    write_year_marker(folder, program_prefix, shared::accounting_year_marker, p.year);
    write_year_marker(folder, program_prefix, shared::membership_year_marker, p.year);

    // With persons on file, the counters before next_person_slot go back as they were, and the
    // later ones too if above 0. A later counter that was blank or 0 starts at 1. Without persons
    // the earlier ones stay blank and the later ones all become 1. So a slot counter of 124
    // returns as 124 beside existing persons, but becomes 1 when there are none.
    for (int r = rec::person_count; r <= rec::data_disk; ++r) {
        const std::string& kept = counters[static_cast<std::size_t>(r - rec::person_count)];
        if (persons_on_file && (r < rec::next_person_slot || shared::number_value(kept) > 0))
            sys.write_records(r, kept);
        else if (r >= rec::next_person_slot)
            sys.write_right(r, "1");
    }
    // The last of the writes, so that a new installation does not carry the tag before its other
    // records are stored.
    sys.write_left(rec::installation_tag, shared::installation_tag_text);
    action.commit();
}

}  // namespace main_program
