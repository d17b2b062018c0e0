/*
 * Carries the saving or deletion of one person through the person file, the indexes, the visit
 * files and the counters. Saving takes two calls: plan_edit_save only reads, and
 * save_edited_person needs its plan for the same person. The save collects its changes, declares
 * them to the journal, writes new records and counters, then rewrites what stands in place, and
 * commits. Saving and deleting both work on a copy of the common block and hand it back after the
 * commit, so an exception on the way leaves the caller's block as it was.
 */
#include "data/person_edit.hpp"

#include <algorithm>
#include <vector>

#include "records/format_limits.hpp"
#include "records/journal.hpp"
#include "records/text.hpp"

namespace shared {

namespace {

// Links are compared with this as text, so an empty link must be stored as exactly these five
// zeros.
constexpr const char* no_link = "00000";

long envelope_of(std::string_view page1_record) {
    return static_cast<long>(number_value(get(page1_record, page1::envelope)));
}

// Fits a number to the four-character envelope field: 37 gives "0037", a negative number "0000",
// and of a longer one the last four digits stay, 12345 giving "2345".
std::string four_digits(long number) {
    const std::string digits = std::to_string(number < 0 ? 0 : number);
    return digits.size() >= 4 ? digits.substr(digits.size() - 4) : std::string(4 - digits.size(), '0') + digits;
}

// The relative a changed family entry names, looked for as member entry looks for him.
FamilyName family_name_of(const std::string& entry, int i, std::string_view own_last_name) {
    // The entry is brought to 43 characters first, so that the cuts at 12 and 13 stay within it:
    // 12 for the first name, 1 for the initial, 30 for the last name.
    const std::string padded = left_justified(entry, 43);
    FamilyName name{padded.substr(13), padded.substr(0, 12), padded.substr(12, 1)};
    // A spouse's last name taken as the first 15 characters of the person's own is the whole one.
    const std::string own(own_last_name);
    // For a person named MONTGOMERY-WELLINGTON, a spouse entered as MONTGOMERY-WELL is looked for
    // under the full name.
    if (i == relation::spouse && name.last_name == left_justified(own.substr(0, 15), 30)) name.last_name = own;
    return name;
}

// Parents are left out because the address is not carried to them. Only the links are looked at,
// not whether the relatives are on file, so a true answer can still end in nobody taking the
// address.
bool has_spouse_or_child_link(std::string_view page2_record) {
    if (get(page2_record, page2::family_link(relation::spouse)) != no_link) return true;
    for (int c = relation::first_child; c <= relation::last_child; ++c)
        if (get(page2_record, page2::family_link(c)) != no_link) return true;
    return false;
}

// A family member who takes the head's new address: where he lies and his page 1 as it will be.
struct AddressTaken {
    PersonPlace place;
    std::string page1;
    // Tells the save that this relative's ZIP.NDX entry has to follow his page 1.
    bool zip_changed = false;
};

// The spouse and children on file whose address was the head's old one, with the head's new
// address and phone (and area, when it belongs to the address).
// `links` is the head's page 2 with the links this save makes.
std::vector<AddressTaken> family_at_old_address(const PersonFiles& persons, const IndexFiles& index,
                                                const CommonBlock& block, const EditedPerson& head,
                                                const std::string& links, bool area_with_address) {
    std::vector<AddressTaken> family;
    const std::string& page1_of_head = head.record.page1;
    for (int i = relation::spouse; i <= relation::last_child; ++i) {
        // The loop runs over the whole range from spouse to last child, so the parents are passed
        // over by name wherever their numbers fall in it.
        if (i == relation::father || i == relation::mother) continue;
        if (get(links, page2::family_link(i)) == no_link) continue;
        const long m = family_link(links, i);
        // A link back to the head is skipped; his own page is written separately by the save.
        if (m == head.place.person) continue;
        const auto place = locate_person(index.mas, block.person_count, m);
        if (!place) continue;
        const auto relative = read_person(persons.masfl, *place);
        // The whole block has to match, phone included: a child at the same street with another
        // home phone keeps his own address.
        if (!relative || address_block(relative->page1, area_with_address) != head.old_address_block) continue;
        AddressTaken taken{*place, relative->page1, false};
        for (Field f : {page1::address_one, page1::address_two, page1::city, page1::state, page1::zip, page1::home_phone})
            set(taken.page1, f, get(page1_of_head, f));
        if (area_with_address) set(taken.page1, page1::area, get(page1_of_head, page1::area));
        taken.zip_changed = get(taken.page1, page1::zip) != get(relative->page1, page1::zip);
        family.push_back(std::move(taken));
    }
    return family;
}

// Writes the person's POTFL.DAT or SVIS.DAT record: at its place, or as a new record at the
// counter, which then rises. `kept` takes the record as written.
void write_own_record(RecordFile& file, Field number_field, const std::string& number, const std::string& record,
                      std::string& kept, long& place_record, long counter, long& next_counter) {
    std::string written = left_justified(record, file.length());
    set(written, number_field, number);
    // Place 0 means that the person has no record yet. With the counter at 12 the record goes to
    // 12, the place becomes 12 and the next counter 13; a person already at record 5 is rewritten
    // there and the counter stays.
    if (place_record == 0) {
        place_record = counter;
        next_counter = counter + 1;
    }
    file.write(place_record, written);
    kept = std::move(written);
}

}  // namespace

// Joins the address fields into one text so that two addresses can be compared in one step. Both
// sides must be built with the same area_with_address, since the area lengthens the block.
std::string address_block(std::string_view page1_record, bool area_with_address) {
    std::string block;
    for (Field f : {page1::address_one, page1::address_two, page1::city, page1::state, page1::zip, page1::home_phone})
        block += get(page1_record, f);
    if (area_with_address) block += get(page1_record, page1::area);
    return block;
}

// Writes nothing, so it can run before the user is asked about carrying the address. An envelope
// refusal does not stop the plan: it is recorded, and the save then goes through with the old
// number.
EditPlan plan_edit_save(const PersonFiles& persons, const IndexFiles& index, const CommonBlock& block,
                        const EditedPerson& person, bool area_with_address) {
    EditPlan plan;
    const long n = person.place.person;
    plan.envelope_refusal =
        check_envelope_update(index, block.envelope_count, n, person.old_envelope, envelope_of(person.record.page1));
    // The relatives found below are entered in this copy, so that a spouse named in this very edit
    // already counts when the address question is decided.
    std::string links = person.record.page2;
    const std::string own_last = get(person.record.page1, page1::last_name);
    for (int i = 1; i <= page2::link_count; ++i) {
        const auto at = static_cast<std::size_t>(i - 1);
        // Links are numbered from 1 and the arrays from 0. A changed name that is now blank is not
        // looked up, and its link in the copy stays as it was.
        if (!person.family_changed[at] || is_blank(person.family_names[at])) continue;
        plan.relatives[at] = find_relative(index, persons.masfl, block.person_count, i,
                                           family_name_of(person.family_names[at], i, own_last), n);
        if (plan.relatives[at] > 0) set_family_link(links, i, plan.relatives[at]);
    }
    plan.may_carry_address = get(person.record.page1, page1::household) == "H" &&
                             address_block(person.record.page1, area_with_address) != person.old_address_block &&
                             has_spouse_or_child_link(links);
    return plan;
}

namespace {

// What saving an edited person changes, worked out from the files before anything is written.
struct EditChanges {
    std::string number;
    bool potential = false;
    bool shut_in = false;
    bool new_potential = false;
    bool new_shut_in = false;
    // Where a new POTFL.DAT or SVIS.DAT record would go; used only when the matching new_ flag is
    // set.
    long potential_record = 1;
    long shut_in_record = 1;
    long new_envelope = 0;
    bool envelope_changes = false;
    bool zip_changes = false;
    bool key_changes = false;
    std::vector<AddressTaken> family;
    // The position of the person's present entry, the same in ENV.NDX and ENVNY.NDX; 0 when there
    // is none to change.
    long envelope_entry = 0;
    bool envelope_added = false;
    bool counters_change = false;
};

// The changes of the save, the refusals first (they throw before anything is written).
EditChanges changes_of(PersonFiles& persons, VisitFiles& visits, IndexFiles& index, const CommonBlock& block,
                       EditedPerson& person, const EditPlan& plan, bool carry_address, bool area_with_address) {
    const PersonPlace& place = person.place;
    const long n = place.person;
    PersonRecord& record = person.record;
    EditChanges c;
    c.number = record_number_text(n);
    c.potential = get(record.page1, page1::status) == "P";
    c.shut_in = get(record.page1, page1::shut_in) == "Y";
    // A record is new only when the person needs one and his place has none. If he no longer needs
    // it, both flags stay false and the old record and its number are left alone.
    c.new_potential = c.potential && place.potential_record == 0;
    c.new_shut_in = c.shut_in && place.shut_in_record == 0;
    // Records count from 1, so a counter still at 0 gives record 1.
    c.potential_record = block.counter_6 > 0 ? block.counter_6 : 1;
    c.shut_in_record = block.counter_7 > 0 ? block.counter_7 : 1;
    if (c.new_potential) {
        check_room_for_potential_record(c.potential_record);
        check_record_is_free(persons.potfl, c.potential_record, potential::record_number, c.number, "POTFL.DAT");
    }
    if (c.new_shut_in) {
        check_room_for_shut_in_record(c.shut_in_record);
        check_record_is_free(visits.svis, c.shut_in_record, svis::record_number, c.number, "SVIS.DAT");
    }
    // ZIP and name key are compared with page 1 as it stands on file, because the indexes were
    // built from stored values. If the page cannot be read, the record is compared with itself and
    // neither index counts as changed.
    const auto stored = read_person(persons.masfl, place);
    const std::string old_page1 = stored ? stored->page1 : record.page1;
    c.new_envelope = envelope_of(record.page1);
    c.envelope_changes = plan.envelope_refusal == EnvelopeRefusal::none && c.new_envelope != person.old_envelope;
    c.zip_changes = get(record.page1, page1::zip) != get(old_page1, page1::zip);
    c.key_changes = name_key_of(record.page1) != name_key_of(old_page1);
    std::string links = record.page2;
    for (int i = 1; i <= page2::link_count; ++i) {
        const long m = plan.relatives[static_cast<std::size_t>(i - 1)];
        // Only a relative still on file, and not the person himself, enters the links by which the
        // address is carried.
        if (m > 0 && m != n && locate_person(index.mas, block.person_count, m)) set_family_link(links, i, m);
    }
    if (carry_address && plan.may_carry_address)
        c.family = family_at_old_address(persons, index, block, person, links, area_with_address);
    c.envelope_entry =
        c.envelope_changes ? envelope_entry_holding(index.env, block.envelope_count, n, person.old_envelope) : 0;
    // With no entry found, going from 0 to 57 adds an entry, while going from 57 to 0 has nothing
    // left to take away. With an entry found, both files are changed in place and no counter
    // rises.
    c.envelope_added = c.envelope_changes && c.envelope_entry == 0 && c.new_envelope > 0;
    c.counters_change = c.new_potential || c.new_shut_in || c.envelope_added;
    return c;
}

// Every file the save writes, declared to the journal before the first write.
void declare_changes(JournaledAction& action, PersonFiles& persons, VisitFiles& visits, IndexFiles& index,
                     SystemFile& sys, const CommonBlock& block, const EditedPerson& person, const EditChanges& c) {
    const PersonPlace& place = person.place;
    const long n = place.person;
    // The conditions here mirror those of the two writing functions. A write added there needs its
    // declaration here: extends for a file that grows, overwrites for records already present.
    if (c.counters_change) action.overwrites(sys.file(), sysrec::person_count, 5);
    if (c.potential) {
        if (c.new_potential) action.extends(persons.potfl);
        else action.overwrites(persons.potfl, place.potential_record, 1);
    }
    if (c.shut_in) {
        if (c.new_shut_in) action.extends(visits.svis);
        else action.overwrites(visits.svis, place.shut_in_record, 1);
    }
    if (c.envelope_entry > 0) {
        action.overwrites(index.env, c.envelope_entry, 1);
        action.overwrites(index.envny, c.envelope_entry, 1);
    } else if (c.envelope_added) {
        action.extends(index.env);
        action.extends(index.envny);
    }
    // The ZIP and name entries are found when they are written; the relatives' and the family's
    // records lie in MASFL.DAT with the person's own.
    if (c.zip_changes || std::any_of(c.family.begin(), c.family.end(), [](const AddressTaken& t) { return t.zip_changed; }))
        action.overwrites(index.zip, 1, block.person_count);
    if (c.key_changes) action.overwrites(index.nam, 1, block.person_count);
    action.overwrites(persons.masfl, place.page1_record, 2);
    // The master entry changes only when it gains a record number.
    if (c.new_potential || c.new_shut_in) action.overwrites(index.mas, n, 1);
}

// The records beyond the counts, then the counters (the order of member entry); `next` takes
// the counters and flags that change.
void write_new_records_and_counters(PersonFiles& persons, VisitFiles& visits, IndexFiles& index, SystemFile& sys,
                                    CommonBlock& next, EditedPerson& person, const EditPlan& plan,
                                    const EditChanges& c) {
    // Has to run before write_in_place: it puts the new record numbers into person.place, from
    // which the master entry is made, and settles the envelope field of page 1, which is stored
    // there.
    PersonPlace& place = person.place;
    const long n = place.person;
    PersonRecord& record = person.record;
    if (c.potential)
        write_own_record(persons.potfl, potential::record_number, c.number,
                         person.potential.empty() ? new_potential_record(n) : person.potential, person.potential,
                         place.potential_record, c.potential_record, next.counter_6);
    if (c.shut_in)
        write_own_record(visits.svis, svis::record_number, c.number,
                         person.shut_in_visits.empty() ? new_shut_in_visit_record(c.number, "01")
                                                       : person.shut_in_visits,
                         person.shut_in_visits, place.shut_in_record, c.shut_in_record, next.counter_7);
    // After a refusal page 1 gets its old number back, so that it agrees with the index: 120 typed
    // over 57 and refused is stored as "0057". After a change old_envelope moves on too, so that a
    // further save starts from the number now held.
    if (plan.envelope_refusal != EnvelopeRefusal::none) {
        set(record.page1, page1::envelope, four_digits(person.old_envelope));
    } else if (c.envelope_changes &&
               update_envelope(index, next, n, person.old_envelope, c.new_envelope) == EnvelopeRefusal::none) {
        set(record.page1, page1::envelope, four_digits(c.new_envelope));
        person.old_envelope = c.new_envelope;
    }
    // Comes after the calls above because they raise the counters in `next`.
    if (c.counters_change) write_counters(sys, next);
}

// What changes in place: the ZIP and name entries, the links, the family's address, the person.
void write_in_place(PersonFiles& persons, IndexFiles& index, CommonBlock& next, EditedPerson& person,
                    const EditPlan& plan, const EditChanges& c) {
    PersonPlace& place = person.place;
    const long n = place.person;
    PersonRecord& record = person.record;
    if (c.zip_changes) change_zip(index.zip, next, n, get(record.page1, page1::zip));
    if (c.key_changes) rekey(index.nam, next, n, name_key_of(record.page1));
    const char sex = get(record.page2, page2::sex)[0];
    for (int i = 1; i <= page2::link_count; ++i) {
        const long m = plan.relatives[static_cast<std::size_t>(i - 1)];
        if (m > 0) link_relative(persons.masfl, index, next.person_count, record.page2, n, sex, i, m);
    }
    for (const AddressTaken& taken : c.family) {
        if (taken.zip_changed) change_zip(index.zip, next, taken.place.person, get(taken.page1, page1::zip));
        // The page is written whole from the copy taken in changes_of, so anything put into this
        // page 1 in between would be lost.
        persons.masfl.write(taken.place.page1_record, taken.page1);
    }
    set(record.page1, page1::reserved, " ");
    write_person(persons.masfl, place, record);
    if (c.new_potential || c.new_shut_in)
        write_master_entry(index.mas, n,
                           {n, place.page1_record, place.potential_record, place.shut_in_record, place.data_disk});
}

}  // namespace

void save_edited_person(PersonFiles& persons, VisitFiles& visits, IndexFiles& index, SystemFile& sys,
                        CommonBlock& block, EditedPerson& person, const EditPlan& plan, bool carry_address,
                        bool area_with_address) {
    PersonRecord& record = person.record;
    // Both pages get their full record length before any field is compared, set or written.
    record.page1 = left_justified(record.page1, person_record_length);
    record.page2 = left_justified(record.page2, person_record_length);
    const EditChanges changes =
        changes_of(persons, visits, index, block, person, plan, carry_address, area_with_address);
    // One action: everything it overwrites is declared before the first write; the journal
    // undoes the whole of it when it is cut short.
    JournaledAction action(sys.file().path().parent_path(), "Saving the changes of a person");
    declare_changes(action, persons, visits, index, sys, block, person, changes);
    action.write_journal();
    // The index operations set their flags and counts in this copy.
    CommonBlock next = block;
    write_new_records_and_counters(persons, visits, index, sys, next, person, plan, changes);
    write_in_place(persons, index, next, person, plan, changes);
    action.commit();
    // The block takes the counters and flags once the action is complete.
    block = std::move(next);
    // The saved state becomes the starting point of the next save: the address now on file is the
    // old one, and no family entry counts as changed.
    person.old_address_block = address_block(record.page1, area_with_address);
    person.family_changed = {};
}

// Taking the envelope away is checked first, so a person with contributions entered is refused
// before a journal exists or a file is touched. Otherwise the envelope entry and the person field
// in MAS.NDX are changed as one action. His pages and his name and ZIP entries are not touched
// here.
EnvelopeRefusal delete_person(IndexFiles& index, CommonBlock& block, long n, long old_envelope) {
    const EnvelopeRefusal refusal = check_envelope_update(index, block.envelope_count, n, old_envelope, 0);
    if (refusal != EnvelopeRefusal::none) return refusal;
    JournaledAction action(index.mas.path().parent_path(), "Deleting a person");
    const long k = old_envelope > 0 ? envelope_entry_holding(index.env, block.envelope_count, n, old_envelope) : 0;
    if (k > 0) {
        action.overwrites(index.env, k, 1);
        action.overwrites(index.envny, k, 1);
    }
    action.overwrites(index.mas, n, 1);
    action.write_journal();
    CommonBlock next = block;
    // The answer is not needed: the same change was checked at the top, and `next` still holds the
    // same envelope count.
    if (k > 0) update_envelope(index, next, n, old_envelope, 0);
    mark_person_deleted(index.mas, n);
    action.commit();
    block = std::move(next);
    return EnvelopeRefusal::none;
}

}  // namespace shared
