// The five indexes over the persons: MAS.NDX (by person number), NAM.NDX (by name key),
// ZIP.NDX (ZIP code order for mailings), ENV.NDX and ENVNY.NDX (this year's and next year's
// offering envelopes). Layouts once, as (offset, width) as docs/files.md gives them ("MAS.NDX"
// and after); the operations keep the indexes as member entry, inquiry/edit and the list
// programs use them.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runner/common_block.hpp"
#include "records/record_file.hpp"
#include "records/record_layout.hpp"

namespace shared {

inline constexpr const char* master_index_name = "MAS.NDX";
inline constexpr const char* name_index_name = "NAM.NDX";
inline constexpr const char* zip_index_name = "ZIP.NDX";
inline constexpr const char* envelope_index_name = "ENV.NDX";
inline constexpr const char* next_year_envelope_index_name = "ENVNY.NDX";
// SORT's sorted copies, each renamed over its index when complete.
inline constexpr const char* sorted_name_index_name = "NAM.SRT";
inline constexpr const char* sorted_zip_index_name = "ZIP.SRT";
inline constexpr const char* sorted_envelope_index_name = "ENV.SRT";
inline constexpr const char* sorted_next_year_envelope_index_name = "ENVNY.SRT";
// The conversion's new envelope index, put in place of ENV.NDX when it is complete.
inline constexpr const char* converted_envelope_index_name = "ENV.NEW";
inline constexpr const char* converted_next_year_envelope_index_name = "ENVNY.NEW";
inline constexpr std::size_t master_entry_length = 9;
inline constexpr std::size_t name_entry_length = 9;
inline constexpr std::size_t zip_entry_length = 8;
inline constexpr std::size_t envelope_entry_length = 49;
inline constexpr std::size_t name_key_length = 7;

namespace mas {
inline constexpr Field person{0, 2};
inline constexpr Field page1_record{2, 2};
inline constexpr Field potential_record{4, 2};
inline constexpr Field shut_in_record{6, 2};
inline constexpr Field data_disk{8, 1};
}  // namespace mas

namespace nam {
inline constexpr Field key{0, 7};
inline constexpr Field person{7, 2};
}  // namespace nam

namespace zipndx {
inline constexpr Field code{0, 4};  // Microsoft Binary Format single precision
inline constexpr Field extension{4, 2};
inline constexpr Field person{6, 2};
}  // namespace zipndx

namespace env {
inline constexpr Field number{0, 2};
inline constexpr Field person{2, 2};
inline constexpr Field contribution_marker{4, 2};
inline constexpr Field contribution_area{6, 43};
}  // namespace env

namespace envny {
inline constexpr Field number{0, 2};
inline constexpr Field person{2, 2};
inline constexpr Field new_year_number{4, 2};
inline constexpr Field contribution_area{6, 43};
}  // namespace envny

// ENV.NDX before 4.0: entries of 27 bytes whose contribution area was 21 characters long.
namespace earlier_env {
inline constexpr std::size_t length = 27;
inline constexpr Field number{0, 2};
inline constexpr Field person{2, 2};
inline constexpr Field contribution_marker{4, 2};
inline constexpr Field contribution_area{6, 21};
}  // namespace earlier_env

// The envelope number of an entry whose envelope was taken away from its person.
inline constexpr long envelope_taken_away = 10000;
inline constexpr long highest_envelope = 9999;

// The five index files, opened in the data folder.
struct IndexFiles {
    RecordFile mas;
    RecordFile nam;
    RecordFile zip;
    RecordFile env;
    RecordFile envny;
};

// Opens (creating when absent) the five indexes with the data prefix.
IndexFiles open_index_files(const std::filesystem::path& folder, std::string_view data_prefix = "");

// ---- MAS.NDX ----

struct MasterEntry {
    long person = 0;            // 0 for a deleted person or a record never written
    long page1_record = 0;      // MASFL.DAT
    long potential_record = 0;  // POTFL.DAT, 0 none
    long shut_in_record = 0;    // SVIS.DAT, 0 none
    char data_disk = ' ';
};

std::string master_entry_record(const MasterEntry& e);
MasterEntry read_master_entry(std::string_view record);
void write_master_entry(RecordFile& mas, long n, const MasterEntry& e);
// Entries 1 to count in one read.
std::vector<MasterEntry> read_master_index(const RecordFile& mas, long count);

// Where a person on file lies.
struct PersonPlace {
    long person = 0;
    long page1_record = 0;
    long page2_record = 0;
    long potential_record = 0;  // 0 none
    long shut_in_record = 0;    // 0 none
    char data_disk = ' ';
    long slot = 0;  // also the MVIS.DAT and attendance record
};

// The place of person n when the entry says he is on file: n within 1..person_count, the
// entry's person field n, a page-1 record of at least 1. Otherwise nothing (not on file).
std::optional<PersonPlace> place_from_entry(const MasterEntry& e, long n, long person_count);
// Locate person: reads MAS.NDX record n; nothing when the person is not on file.
std::optional<PersonPlace> locate_person(const RecordFile& mas, long person_count, long n);
// Deletion: the person field of MAS.NDX record n becomes 0; the rest of the entry stays.
void mark_person_deleted(RecordFile& mas, long n);

// ---- NAM.NDX ----

struct NameEntry {
    std::string key;  // 7 characters
    long person = 0;
};

// Make name key: characters 1-4 of the last name, characters 1 and 3 of the first name and the
// middle initial, each blank-padded ("SMITH", "JAMES", "A" -> "SMITJMA").
std::string make_name_key(std::string_view last_name, std::string_view first_name, std::string_view middle_initial);
// The name key of a page-1 record.
std::string name_key_of(std::string_view page1_record);

std::string name_entry_record(const NameEntry& e);
NameEntry read_name_entry(std::string_view record);
// Entries 1 to count in one read.
std::vector<NameEntry> read_name_index(const RecordFile& nam, long count);

// Insert name: places key and person at the position that keeps entries 1..count ascending
// (count already raised to include the new person: entries 1..count-1 exist); equal keys go
// after the last entry, before entry 1. The tail moves up in one block. Returns the position.
long insert_name(RecordFile& nam, long count, std::string_view key, long person);
// The position insert_name will give the key (count as insert_name takes it); entries from
// there to count - 1 move up one.
long name_insert_position(const RecordFile& nam, long count, std::string_view key);

// Find name: the position of the first entry with exactly this key among 1..count, or nothing.
std::optional<long> find_name(const RecordFile& nam, long count, std::string_view key);

struct NameHit {
    long position = 0;
    long person = 0;
};
// The entries from find_name's answer forward while they have the key (the candidates for a
// relative named in the family table).
std::vector<NameHit> entries_with_key(const RecordFile& nam, long count, std::string_view key);

// What the user typed to search by name.
struct NameSearch {
    std::string last_name;
    std::string first_name;
    std::string middle_initial;
};
// True when an index key can belong to the search: the key starts with up to 4 characters of
// the typed last name, its 5th character is the first of the typed first name (when one was
// typed), its 7th the typed middle initial (when one was typed); letter case does not matter.
bool key_fits_search(std::string_view key, const NameSearch& search);
// True when the stored names of a page-1 record begin with the typed last and first names, in
// any letter case.
bool record_fits_search(std::string_view page1_record, const NameSearch& search);
// Search names: the entries 1..count whose key fits the search, in index order.
std::vector<NameHit> search_names(const RecordFile& nam, long count, const NameSearch& search);

// Rekey: overwrites in place the key of the entry holding the person (first such entry from
// entry 1) and sets name_index_changed. False when no entry holds the person; the flag is set
// all the same, so that the sorting step builds the index afresh.
bool rekey(RecordFile& nam, CommonBlock& block, long person, std::string_view key);

// The position of the first entry 1..count that holds the person; nothing when none does.
std::optional<long> name_position_of(const RecordFile& nam, long count, long person);

// ---- ZIP.NDX ----

struct ZipEntry {
    long code = 0;       // the first five digits
    long extension = 0;  // the last four
    long person = 0;
};

// The entry of a 9-character ZIP field (blank digits read as 0).
ZipEntry zip_entry_of(std::string_view zip_field, long person);
std::string zip_entry_record(const ZipEntry& e);
ZipEntry read_zip_entry(std::string_view record);
std::vector<ZipEntry> read_zip_index(const RecordFile& zip, long count);

// Add ZIP: writes the new person's entry at position person_count (already raised) and sets
// zip_index_changed.
void add_zip(RecordFile& zip, CommonBlock& block, std::string_view zip_field, long person);
// Change ZIP: rewrites code and extension of the entry holding the person (first such entry)
// and sets zip_index_changed. False when no entry holds him (the flag is set all the same).
bool change_zip(RecordFile& zip, CommonBlock& block, long person, std::string_view zip_field);

// The position of the first entry 1..count that holds the person; nothing when none does.
std::optional<long> zip_position_of(const RecordFile& zip, long count, long person);

// ---- ENV.NDX and ENVNY.NDX ----

struct EnvelopeEntry {
    long number = 0;
    long person = 0;
    long contribution_marker = 0;
};
struct NextYearEnvelopeEntry {
    long number = 0;
    long person = 0;
    long new_year_number = 0;
};

// The contribution area a new envelope entry is made with.
std::string new_contribution_area();
std::string envelope_entry_record(long number, long person);
std::string next_year_envelope_entry_record(long number, long person);
EnvelopeEntry read_envelope_entry(std::string_view record);
NextYearEnvelopeEntry read_next_year_envelope_entry(std::string_view record);
std::vector<EnvelopeEntry> read_envelope_index(const RecordFile& env, long count);

// Duplicate envelope test: some entry 1..count has the number and belongs to another person.
bool is_duplicate_envelope(const RecordFile& env, long count, long number, long person);

// Adding an envelope: envelope_count rises to k, ENV.NDX and ENVNY.NDX record k are made for
// the person, envelope_index_changed is set. Returns k.
long add_envelope(IndexFiles& files, CommonBlock& block, long number, long person);

enum class EnvelopeRefusal { none, duplicate, contributions_entered };
// "Duplicate entry", "Contributions entered (cannot delete)", or empty.
std::string refusal_text(EnvelopeRefusal refusal);

// The envelope upkeep of a saved edit or a deletion, from old_number to new_number (0: none).
// The person's envelope is the entry of his that holds old_number: it is changed, or taken away
// (10000 written). Without such an entry a change adds a new entry and taking away is already
// done. Refuses a new number that another person holds (duplicate) and a change or taking away
// of an entry with contributions entered (marker not 0); a refusal leaves both files unchanged.
EnvelopeRefusal update_envelope(IndexFiles& files, CommonBlock& block, long person, long old_number,
                                long new_number);
// The entry of ENV.NDX (1..count) of the person that holds the number; 0 when none does.
long envelope_entry_holding(const RecordFile& env, long count, long person, long number);
// What update_envelope would answer, without writing.
EnvelopeRefusal check_envelope_update(const IndexFiles& files, long envelope_count, long person, long old_number,
                                      long new_number);
// The same as update_envelope, for a person who holds old_number.
EnvelopeRefusal change_envelope(IndexFiles& files, CommonBlock& block, long person, long old_number,
                                long new_number);

// ---- The orders SORT leaves the indexes in ----

// NAM.NDX as whole records: ascending by key (as byte strings), equal keys in person-number order.
std::string sorted_name_index(const std::vector<NameEntry>& entries);
// ZIP.NDX as whole records: by ZIP code, then extension, then person number.
std::string sorted_zip_index(std::vector<ZipEntry> entries);

// ENV.NDX and ENVNY.NDX as whole records, entry k of one beside entry k of the other.
struct EnvelopePair {
    std::string env;
    std::string envny;
};
// The pair sorted by envelope number, each ENVNY.NDX entry kept beside its ENV.NDX entry and
// equal numbers in the order they had. The two texts hold the same number of whole entries.
EnvelopePair sorted_envelope_pair(std::string_view env_entries, std::string_view envny_entries);

// Finishes a replacement of the envelope pair that an earlier version of SORT cut short between
// its two renames, and removes sorted copies that never got as far as a rename (docs/files.md,
// "SORT and the replacement of whole files"). Every start of kirv does this before anything can
// write ENVNY.NDX.
void finish_envelope_replacement(const std::filesystem::path& folder, std::string_view data_prefix);

}  // namespace shared
