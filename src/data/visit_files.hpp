// The visit files: MVIS.DAT (the last twelve member visits of every person, record = person slot)
// and SVIS.DAT (kind of shut-in and twelve shut-in visits, record number kept in MAS.NDX).
// Layouts once, as docs/files.md gives them ("MVIS.DAT", "SVIS.DAT").
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "data/index_files.hpp"
#include "runner/person_visits.hpp"
#include "records/record_file.hpp"
#include "records/record_layout.hpp"

namespace shared {

inline constexpr const char* member_visit_file_name = "MVIS.DAT";
inline constexpr const char* shut_in_visit_file_name = "SVIS.DAT";
inline constexpr std::size_t member_visit_record_length = 101;
inline constexpr std::size_t shut_in_visit_record_length = 103;
inline constexpr int visits_per_list = 12;
inline constexpr std::size_t visit_length = 8;

namespace mvis {
inline constexpr Field record_number{0, 5};
inline constexpr Field visits{5, 96};
}  // namespace mvis

namespace svis {
inline constexpr Field record_number{0, 5};
inline constexpr Field kind{5, 2};  // a code of table F
inline constexpr Field visits{7, 96};
}  // namespace svis

// One visit, within the 8 characters.
namespace visit {
inline constexpr Field nature{0, 1};  // code of table H or I, "0" no visit
inline constexpr Field by{1, 1};      // code of table J
inline constexpr Field date{2, 6};    // MMDDYY
}  // namespace visit

// Visit n (1 to 12) within a list of 96 characters.
constexpr Field visit_field(int n) { return {visit_length * static_cast<std::size_t>(n - 1), visit_length}; }

struct Visit {
    char nature = '0';
    char by = '0';
    std::string date = "000000";
};

struct VisitFiles {
    RecordFile mvis;
    RecordFile svis;
};

// Opens (creating when absent) both files with the program prefix.
VisitFiles open_visit_files(const std::filesystem::path& folder, std::string_view program_prefix = "");

// The MVIS.DAT record of the person whose page-1 record is m: m / 2 + 1, his slot.
constexpr long member_visit_record(long page1_record) { return page1_record / 2 + 1; }

// A new MVIS.DAT record: the record-number text and twelve empty visits.
std::string new_member_visit_record(std::string_view record_number);
// A new SVIS.DAT record with the given kind ("  " from member entry, "01" from inquiry/edit).
std::string new_shut_in_visit_record(std::string_view record_number, std::string_view kind);

// Visit n (1 to 12) of a 96-character list, and storing one.
Visit visit_at(std::string_view visits, int n);
void set_visit(std::string& visits, int n, const Visit& v);
// The visits of a list from visit 1 up to the first one without a nature ("0", or anything that
// is not a code digit 1 to 9).
std::vector<Visit> visit_list(std::string_view visits);

// Read visits: the member visits of the person's slot and, when he is a shut-in (shut-in code
// "Y") with an SVIS.DAT record, his kind and shut-in visits.
PersonVisits read_visits(const VisitFiles& files, const PersonPlace& place, bool shut_in);
// A record whose record-number field is blank (never written) or the person's own belongs to him.
bool visit_record_belongs_to(std::string_view record, long person);

// Write visits: the member record, and the shut-in record when visits.shut_in and the person has
// one; a record read as foreign is not written.
void write_visits(VisitFiles& files, const PersonPlace& place, const PersonVisits& visits);
// Write visits as one journaled action of the data folder: both records are written, or neither.
void save_visits(const std::filesystem::path& folder, VisitFiles& files, const PersonPlace& place,
                 const PersonVisits& visits);

}  // namespace shared
