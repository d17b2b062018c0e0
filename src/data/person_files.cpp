#include "data/person_files.hpp"

#include "records/format_limits.hpp"
#include "records/journal.hpp"
#include "records/text.hpp"

namespace shared {

PersonFiles open_person_files(const std::filesystem::path& folder, std::string_view program_prefix) {
    const std::string p(program_prefix);
    return PersonFiles{open_record_file(folder, p + person_file_name, person_record_length),
                       open_record_file(folder, p + potential_file_name, potential_record_length)};
}

std::optional<PersonRecord> PersonReader::read(const PersonPlace& place) {
    if (file_records_ < 0) file_records_ = masfl_.record_count();
    const long p1 = place.page1_record;
    if (p1 < 1 || p1 > file_records_) return std::nullopt;
    if (first_ == 0 || p1 < first_ || p1 + 1 >= first_ + held_) {
        first_ = p1;
        held_ = std::max(window_, 2L);
        buffer_ = masfl_.read_block(first_, held_);
    }
    const auto at = [&](long record) {
        return as_text_record(buffer_.substr(static_cast<std::size_t>(record - first_) * person_record_length,
                                             person_record_length),
                              person_record_length);
    };
    return PersonRecord{at(p1), at(p1 + 1)};
}

std::optional<PersonRecord> read_person(const RecordFile& masfl, const PersonPlace& place) {
    if (place.page1_record < 1 || place.page1_record > masfl.record_count()) return std::nullopt;
    const std::string both = masfl.read_block(place.page1_record, 2);
    return PersonRecord{as_text_record(both.substr(0, person_record_length), person_record_length),
                        as_text_record(both.substr(person_record_length), person_record_length)};
}

void write_person(RecordFile& masfl, const PersonPlace& place, const PersonRecord& person) {
    masfl.write_block(place.page1_record, left_justified(person.page1, person_record_length) +
                                              left_justified(person.page2, person_record_length));
}

void for_each_person(const RecordFile& mas, const RecordFile& masfl, long person_count,
                     const std::function<void(const PersonPlace&, const PersonRecord&)>& visit) {
    const auto entries = read_master_index(mas, person_count);
    PersonReader reader(masfl);
    for (long n = 1; n <= static_cast<long>(entries.size()); ++n) {
        const auto place = place_from_entry(entries[static_cast<std::size_t>(n - 1)], n, person_count);
        if (!place) continue;
        const auto person = reader.read(*place);
        if (person) visit(*place, *person);
    }
}

namespace {

// A stored name and a typed one are the same without regard to case.
bool same_name(std::string_view stored, std::string_view typed, std::size_t width) {
    return upper_case(left_justified(stored, width)) == upper_case(left_justified(typed, width));
}

bool names_relative(const RecordFile& mas, const RecordFile& masfl, long person_count, long person, int i,
                    const FamilyName& name) {
    const auto place = locate_person(mas, person_count, person);
    if (!place) return false;
    const auto found = read_person(masfl, *place);
    if (!found) return false;
    const std::string& p = found->page1;
    const std::size_t last_width = family_entry::last_name(i).width;
    return same_name(get(p, page1::first_name), name.first_name, family_entry::first_name.width) &&
           same_name(get(p, page1::middle_initial), name.middle_initial, family_entry::initial.width) &&
           same_name(get(p, page1::last_name).substr(0, last_width), name.last_name, last_width);
}

}  // namespace

long find_relative(const IndexFiles& index, const RecordFile& masfl, long person_count, int i,
                   const FamilyName& name, long skip_person) {
    const std::string key = make_name_key(name.last_name, name.first_name, name.middle_initial);
    auto is_relative = [&](long person) {
        return person != skip_person && names_relative(index.mas, masfl, person_count, person, i, name);
    };
    // The key as typed first (one binary search); a name stored in other capitals has another
    // key, found by a scan of the name index.
    for (const NameHit& hit : entries_with_key(index.nam, person_count, key))
        if (is_relative(hit.person)) return hit.person;
    const std::string wanted = upper_case(key);
    for (const NameEntry& e : read_name_index(index.nam, person_count))
        if (e.key != key && upper_case(e.key) == wanted && is_relative(e.person)) return e.person;
    return 0;
}

void link_relative(RecordFile& masfl, const IndexFiles& index, long person_count, std::string& page2_of_n, long n,
                   char sex_of_n, int i, long m) {
    const auto place = locate_person(index.mas, person_count, m);
    if (!place || m == n) return;
    auto relative = read_person(masfl, *place);
    if (!relative) return;
    set_family_link(page2_of_n, i, m);
    if (set_link_back(relative->page2, i, n, sex_of_n)) masfl.write(place->page2_record, relative->page2);
}

void read_counters(const SystemFile& sys, CommonBlock& block) {
    block.person_count = static_cast<long>(sys.read_number(sysrec::person_count));
    block.envelope_count = static_cast<long>(sys.read_number(sysrec::envelope_count));
    block.counter_5 = static_cast<long>(sys.read_number(sysrec::next_person_slot));
    block.counter_6 = static_cast<long>(sys.read_number(sysrec::next_potential));
    block.counter_7 = static_cast<long>(sys.read_number(sysrec::next_shut_in_visit));
    block.counter_8 = static_cast<long>(sys.read_number(sysrec::data_disk));
}

void write_counters(SystemFile& sys, const CommonBlock& block) {
    std::string records;
    for (long value : {block.person_count, block.envelope_count, block.counter_5, block.counter_6, block.counter_7})
        records += right_justified(number_text(value), system_record_length);
    sys.write_records(sysrec::person_count, records);
}

void check_record_is_free(const RecordFile& file, long record, Field number_field, const std::string& number,
                          const char* what) {
    if (record > file.record_count()) return;
    const std::string held = get(as_text_record(file.read(record), file.length()), number_field);
    if (is_blank(held) || held == number) return;
    throw SaveRefused("Not saved: " + std::string(what) + " record " + std::to_string(record) + " already holds person " +
                      held + "; the counters in SYSFL.DAT do not match the files.");
}

namespace {

// Refuses a MAS.NDX entry n that already places person n in another slot: the person count in
// SYSFL.DAT is behind the files, and the save would take over that person's index entries.
void check_master_entry_is_free(const RecordFile& mas, long n, long page1_record) {
    if (n > mas.record_count()) return;
    const MasterEntry held = read_master_entry(mas.read(n));
    if (held.person == 0 || held.page1_record == page1_record) return;
    throw SaveRefused("Not saved: MAS.NDX record " + std::to_string(n) + " already holds person " +
                      std::to_string(held.person) + "; the counters in SYSFL.DAT do not match the files.");
}

}  // namespace

namespace {

// Where a new person goes, and what his save adds besides his two records.
struct NewPlace {
    long n = 0;     // his person number
    long slot = 0;  // his person slot
    bool potential = false;
    bool shut_in = false;
    long potential_record = 1;
    long shut_in_record = 1;
};

// The refusals of a new person's save, before anything is written: the format limits, and a
// record or entry that already belongs to somebody (counters out of step).
NewPlace place_for_new_person(const PersonFiles& persons, const VisitFiles& visits, const IndexFiles& index,
                              const CommonBlock& block, const PersonRecord& record) {
    NewPlace p;
    p.n = block.person_count + 1;
    p.slot = block.counter_5 > 0 ? block.counter_5 : 1;
    p.potential = get(record.page1, page1::status) == "P";
    p.shut_in = get(record.page1, page1::shut_in) == "Y";
    p.potential_record = block.counter_6 > 0 ? block.counter_6 : 1;
    p.shut_in_record = block.counter_7 > 0 ? block.counter_7 : 1;
    check_room_for_person(p.n, p.slot);
    if (p.potential) check_room_for_potential_record(p.potential_record);
    if (p.shut_in) check_room_for_shut_in_record(p.shut_in_record);
    const std::string number = record_number_text(p.n);
    check_record_is_free(persons.masfl, page1_record_of_slot(p.slot), page1::record_number, number, "MASFL.DAT");
    if (p.potential)
        check_record_is_free(persons.potfl, p.potential_record, potential::record_number, number, "POTFL.DAT");
    if (p.shut_in) check_record_is_free(visits.svis, p.shut_in_record, svis::record_number, number, "SVIS.DAT");
    check_master_entry_is_free(index.mas, p.n, page1_record_of_slot(p.slot));
    return p;
}

// What lies within the counts (the counters, the name entries that move up, the relatives'
// page 2) is journaled; the files written past the counts keep their sizes.
void declare_new_person(JournaledAction& action, PersonFiles& persons, VisitFiles& visits, IndexFiles& index,
                        SystemFile& sys, const NewPerson& person, const NewPlace& p, std::string_view key,
                        bool adds_envelope) {
    action.overwrites(sys.file(), sysrec::person_count, 5);
    const long at = name_insert_position(index.nam, p.n, key);
    action.overwrites(index.nam, at, p.n - at);
    for (long m : person.relatives)
        if (const auto relative = m > 0 && m != p.n ? locate_person(index.mas, p.n - 1, m) : std::nullopt)
            action.overwrites(persons.masfl, relative->page2_record, 1);
    for (RecordFile* f : {&persons.masfl, &visits.mvis, &index.mas, &index.zip}) action.extends(*f);
    if (p.potential) action.extends(persons.potfl);
    if (p.shut_in) action.extends(visits.svis);
    if (adds_envelope) {
        action.extends(index.env);
        action.extends(index.envny);
    }
}

// Everything of the new person that lies beyond the counts: his records, his visit records, his
// MAS.NDX and ZIP.NDX entries.
void write_beyond_the_counts(PersonFiles& persons, VisitFiles& visits, IndexFiles& index, const NewPerson& person,
                             const NewPlace& p, PersonPlace& place) {
    const std::string number = record_number_text(p.n);
    write_person(persons.masfl, place, person.record);
    visits.mvis.write(p.slot, new_member_visit_record(number));
    if (p.potential) {
        std::string pot = person.potential_record.empty() ? new_potential_record(p.n) : person.potential_record;
        pot = left_justified(pot, potential_record_length);
        set(pot, potential::record_number, number);
        persons.potfl.write(p.potential_record, pot);
        place.potential_record = p.potential_record;
    }
    if (p.shut_in) {
        visits.svis.write(p.shut_in_record, new_shut_in_visit_record(number, "  "));
        place.shut_in_record = p.shut_in_record;
    }
    write_master_entry(index.mas, p.n,
                       {p.n, place.page1_record, place.potential_record, place.shut_in_record, place.data_disk});
    index.zip.write(p.n, zip_entry_record(zip_entry_of(get(person.record.page1, page1::zip), p.n)));
}

// The relatives on file linked both ways; the new person's own page 2 is written again only
// when it got a link.
void link_new_person(PersonFiles& persons, const IndexFiles& index, const NewPerson& person, const PersonPlace& place) {
    const long n = place.person;
    std::string page2_links = person.record.page2;
    const char sex = get(person.record.page2, page2::sex)[0];
    for (int i = 1; i <= page2::link_count; ++i) {
        const long m = person.relatives[static_cast<std::size_t>(i - 1)];
        if (m > 0) link_relative(persons.masfl, index, n, page2_links, n, sex, i, m);
    }
    if (get(page2_links, page2::family_links) != filled(page2::family_links, '0'))
        persons.masfl.write(place.page2_record, page2_links);
}

}  // namespace

SavedPerson save_new_person(PersonFiles& persons, VisitFiles& visits, IndexFiles& index, SystemFile& sys,
                            CommonBlock& block, NewPerson person, SaveSync sync) {
    const NewPlace p = place_for_new_person(persons, visits, index, block, person.record);
    const long n = p.n;
    const std::string number = record_number_text(n);
    PersonRecord& record = person.record;
    record.page1 = left_justified(record.page1, person_record_length);
    record.page2 = left_justified(record.page2, person_record_length);
    set(record.page1, page1::record_number, number);
    set(record.page2, page2::record_number, number);
    set(record.page2, page2::family_links, filled(page2::family_links, '0'));

    PersonPlace place;
    place.person = n;
    place.page1_record = page1_record_of_slot(p.slot);
    place.page2_record = place.page1_record + 1;
    place.slot = p.slot;
    place.data_disk = static_cast<char>('0' + (block.counter_8 % 10 + 10) % 10);
    const long envelope = static_cast<long>(number_value(get(record.page1, page1::envelope)));
    const bool has_envelope = envelope > 0 && envelope <= highest_envelope;
    SavedPerson saved;
    saved.person = n;
    saved.envelope_refused = has_envelope && is_duplicate_envelope(index.env, block.envelope_count, envelope, n);
    if (saved.envelope_refused) set(record.page1, page1::envelope, "0000");
    const bool adds_envelope = has_envelope && !saved.envelope_refused;
    const std::string key = name_key_of(record.page1);

    std::optional<JournaledAction> action;
    if (sync == SaveSync::journaled) {
        action.emplace(sys.file().path().parent_path(), "Saving a new person");
        declare_new_person(*action, persons, visits, index, sys, person, p, key, adds_envelope);
        action->write_journal();
    }

    // Everything beyond the counts first, then the counters, then the entries that shift.
    write_beyond_the_counts(persons, visits, index, person, p, place);
    // The block takes the new counters only once the action is complete, so that after a failed
    // save it still holds those of the last complete one.
    CommonBlock next = block;
    next.person_count = n;
    next.zip_index_changed = 1;
    next.counter_5 = p.slot + 1;
    if (p.potential) next.counter_6 = p.potential_record + 1;
    if (p.shut_in) next.counter_7 = p.shut_in_record + 1;
    if (adds_envelope) add_envelope(index, next, envelope, n);
    write_counters(sys, next);

    saved.name_position = insert_name(index.nam, n, key, n);
    link_new_person(persons, index, person, place);
    if (action) action->commit();
    block = std::move(next);
    saved.place = place;
    return saved;
}

}  // namespace shared
