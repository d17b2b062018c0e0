// Saving an edited person and deleting a person: the person's records written back at their
// places with the indexes kept in step (ZIP, envelope, name key rewritten in place), newly
// named relatives linked both ways, the address of a head of household carried over to his
// family on request, new POTFL.DAT and SVIS.DAT records given out, and the counters written
// to SYSFL.DAT as soon as a save changed them.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "runner/common_block.hpp"
#include "data/index_files.hpp"
#include "data/person_files.hpp"
#include "data/person_record.hpp"
#include "data/system_file.hpp"
#include "data/visit_files.hpp"

namespace shared {

// The address block of a page-1 record: address one, address two, city, state, ZIP code and
// home phone, and the geographical area when it belongs to the address (SYSFL.DAT record 26).
std::string address_block(std::string_view page1_record, bool area_with_address);

// A person as the edit leaves him, with what was remembered when he was loaded.
struct EditedPerson {
    PersonPlace place;           // where he lies (MAS.NDX when he was loaded)
    PersonRecord record;         // the working records
    std::string potential;       // the POTFL.DAT record, written for status "P"
    std::string shut_in_visits;  // the SVIS.DAT record, written for shut-in "Y"
    // The family names table: first name (12), middle initial (1), last name (30); blank when
    // empty, and whether each entry's name was changed during the edit.
    std::array<std::string, 13> family_names;
    std::array<bool, 13> family_changed{};
    std::string old_address_block;  // address_block of the record as loaded
    long old_envelope = 0;          // the envelope number as loaded
};

// What a save will do, decided from the files before anything is written: the program shows
// the refusal and asks the address question from it, then saves.
struct EditPlan {
    EnvelopeRefusal envelope_refusal = EnvelopeRefusal::none;  // the person keeps his old envelope
    std::array<long, 13> relatives{};  // the relatives found for changed entries (0 none)
    bool may_carry_address = false;    // a head of household whose address changed, with family links
};

EditPlan plan_edit_save(const PersonFiles& persons, const IndexFiles& index, const CommonBlock& block,
                        const EditedPerson& person, bool area_with_address);

// Saves the edited person by the plan; `carry_address` is the answer to the address question.
// A new POTFL.DAT or SVIS.DAT record past a format limit, or one that already holds another
// person, refuses the save before anything is written (SaveRefused). Order: the records beyond
// the counts (new POTFL.DAT, SVIS.DAT and envelope entries), the counters in SYSFL.DAT, then what
// changes in place: the ZIP, envelope and name entries, the relatives' links, the family's
// addresses, the person's own records and MAS.NDX entry. The block's counters and flags follow;
// `person` gets the new record numbers and the envelope kept after a refusal.
void save_edited_person(PersonFiles& persons, VisitFiles& visits, IndexFiles& index, SystemFile& sys,
                        CommonBlock& block, EditedPerson& person, const EditPlan& plan, bool carry_address,
                        bool area_with_address);

// Deletes person n, whose envelope (old_envelope, 0 none) is taken away first; a refusal
// (contributions entered) leaves him on file and is returned. Otherwise his MAS.NDX entry is
// marked deleted; his records and other index entries stay as they are.
EnvelopeRefusal delete_person(IndexFiles& index, CommonBlock& block, long n, long old_envelope);

}  // namespace shared
