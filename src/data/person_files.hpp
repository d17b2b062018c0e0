// The person files together with their indexes: reading and writing a person through MAS.NDX,
// scanning every person, and saving a new person with his index entries, visit records,
// family links and counters, in the order that keeps the files sound when a save is cut short.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runner/common_block.hpp"
#include "data/index_files.hpp"
#include "data/person_record.hpp"
#include "records/record_file.hpp"
#include "data/system_file.hpp"
#include "data/visit_files.hpp"

namespace shared {

struct PersonFiles {
    RecordFile masfl;
    RecordFile potfl;
};

// Opens (creating when absent) MASFL.DAT and POTFL.DAT with the program prefix.
PersonFiles open_person_files(const std::filesystem::path& folder, std::string_view program_prefix = "");

// Reads MASFL.DAT through a window of records, so that a scan makes one system call per few
// hundred persons instead of two per person. For reading only: it does not see writes made
// after its window was filled.
class PersonReader {
public:
    explicit PersonReader(const RecordFile& masfl, long window_records = 512) : masfl_(masfl), window_(window_records) {}

    // Both records of a located person (zero bytes read as blanks); nothing when his page-1
    // record lies past the end of MASFL.DAT.
    std::optional<PersonRecord> read(const PersonPlace& place);

private:
    const RecordFile& masfl_;
    long window_;
    long first_ = 0;  // first record held in buffer_, 0 when none
    long held_ = 0;   // records held
    long file_records_ = -1;
    std::string buffer_;
};

// Both records of a located person; nothing when they lie past the end of MASFL.DAT.
std::optional<PersonRecord> read_person(const RecordFile& masfl, const PersonPlace& place);
// Rewrites both records of a person in place.
void write_person(RecordFile& masfl, const PersonPlace& place, const PersonRecord& person);

// Calls visit(place, person) for every person on file, 1 to person_count, in person-number
// order, reading MAS.NDX in one block and MASFL.DAT through a PersonReader.
void for_each_person(const RecordFile& mas, const RecordFile& masfl, long person_count,
                     const std::function<void(const PersonPlace&, const PersonRecord&)>& visit);

// A relative as the family names table gives him.
struct FamilyName {
    std::string last_name;
    std::string first_name;
    std::string middle_initial;
};

// The person on file that a family entry names in link i: the first entry of NAM.NDX with the
// entry's name key whose page-1 record has the same first name, middle initial and last name
// (the first 15 characters, 30 for the spouse), all without regard to case. 0 when nobody
// matches. skip_person (the person being saved) is never taken for his own relative.
long find_relative(const IndexFiles& index, const RecordFile& masfl, long person_count, int i,
                   const FamilyName& name, long skip_person = 0);

// Links person n to m in link i on both sides, as member entry links a relative named on page 2:
// n's link i becomes m, and m's page 2 gets the link back (set_link_back). True when m's page 2
// changed.
bool link_both_ways(std::string& page2_of_n, long n, char sex_of_n, int i, std::string& page2_of_m, long m);

// Links person n to person m in link i on both sides: n's link i becomes m, and m's page-2
// record gets the link back (set_link_back; only its family links change). n's own record is
// not written here: the caller stores his page 2 with all links at the end.
void link_relative(RecordFile& masfl, const IndexFiles& index, long person_count, std::string& page2_of_n, long n,
                   char sex_of_n, int i, long m);

// What a new person brings besides his two records.
struct NewPerson {
    PersonRecord record;                 // the record-number fields are filled in by the save
    std::string potential_record;        // POTFL.DAT record when status is "P"
    // Person numbers of the relatives found by link (0 none), looked up with find_relative
    // before the save, so that a new person is never taken for his own relative.
    std::array<long, 13> relatives{};
};

struct SavedPerson {
    long person = 0;
    PersonPlace place;
    long name_position = 0;
    bool envelope_refused = false;  // a duplicate: saved with envelope "0000"
};

// How a save reaches the disk: as one journaled action, synced (every save of the suite); or
// unjournaled and unsynced, for a church made from nothing by a tool that is run again when cut.
enum class SaveSync { journaled, fresh_folder };

// Saves a new person as one action: number person_count + 1 in slot counter_5. Refuses before
// anything is written at the format limits (FormatLimitReached), and when a counter points at a
// record that holds another person (SaveRefused: the counters in SYSFL.DAT are out of step, and
// writing would destroy him). Writes the two MASFL.DAT records, the
// MVIS.DAT record, the POTFL.DAT record (status "P") and SVIS.DAT record (shut-in "Y"), the
// MAS.NDX and ZIP.NDX entries, the envelope entries (a duplicate envelope number is not stored:
// the page-1 envelope becomes "0000"), then the counters in SYSFL.DAT, then inserts the name
// into NAM.NDX and links the relatives both ways; cut anywhere, it is undone whole (journal.hpp).
// The block's counters and flags follow once the action is complete.
SavedPerson save_new_person(PersonFiles& persons, VisitFiles& visits, IndexFiles& index, SystemFile& sys,
                            CommonBlock& block, NewPerson person, SaveSync sync = SaveSync::journaled);

struct SavedPersons {
    long first_person = 0;  // the number of the first; the others follow in order
    long count = 0;
    long envelopes = 0;     // envelope entries added
};

// New persons saved together as one action (a roster moved in), in order: numbers person_count
// + 1 on, slots and records from the counters on. Person k names his relatives by number in
// `relatives`: persons on file, or persons of the batch by the numbers they are given here (the
// caller counts them from person_count + 1); each is linked both ways in batch order, as saving
// them one after another would link them, also to a later person of the batch. Refuses before
// anything is written at the format limits, at a record or index entry that holds somebody
// already (counters out of step), at an envelope number that is taken, and at an index that
// holds fewer entries than its count (SaveRefused). Writes
// everything beyond the counts, a block a file, the relatives on file, the counters, then
// NAM.NDX, ZIP.NDX and the envelope pair whole in the orders SORT leaves them (the block's index
// flags cleared); cut anywhere, it is undone whole. The block follows once it is complete.
SavedPersons save_new_persons(PersonFiles& persons, VisitFiles& visits, IndexFiles& index, SystemFile& sys,
                              CommonBlock& block, std::vector<NewPerson> batch, const std::string& action_name);

// Refuses (SaveRefused) to give out a record that already holds another person: a record past
// the end, a blank one, or one holding `number` (left by a save of the same person that was cut
// short) may be written. `what` names the file in the message.
void check_record_is_free(const RecordFile& file, long record, Field number_field, const std::string& number,
                          const char* what);

// Reads SYSFL.DAT records 3 to 8 into the block's counters.
void read_counters(const SystemFile& sys, CommonBlock& block);
// Writes SYSFL.DAT records 3 to 7 from the block's counters, in one write.
void write_counters(SystemFile& sys, const CommonBlock& block);

}  // namespace shared
