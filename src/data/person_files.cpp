#include "data/person_files.hpp"

#include <map>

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

// A stored name and a typed one are the same without regard to case or accents.
bool same_name(std::string_view stored, std::string_view typed, std::size_t width) {
    return compared_name(left_justified(stored, width)) == compared_name(left_justified(typed, width));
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
    const std::string wanted = compared_name(key);
    for (const NameEntry& e : read_name_index(index.nam, person_count))
        if (e.key != key && compared_name(e.key) == wanted && is_relative(e.person)) return e.person;
    return 0;
}

bool link_both_ways(std::string& page2_of_n, long n, char sex_of_n, int i, std::string& page2_of_m, long m) {
    set_family_link(page2_of_n, i, m);
    return set_link_back(page2_of_m, i, n, sex_of_n);
}

void link_relative(RecordFile& masfl, const IndexFiles& index, long person_count, std::string& page2_of_n, long n,
                   char sex_of_n, int i, long m) {
    const auto place = locate_person(index.mas, person_count, m);
    if (!place || m == n) return;
    auto relative = read_person(masfl, *place);
    if (!relative) return;
    if (link_both_ways(page2_of_n, n, sex_of_n, i, relative->page2, m)) masfl.write(place->page2_record, relative->page2);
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

// The place the block's counters give the next new person.
NewPlace next_place(const CommonBlock& block, const PersonRecord& record) {
    NewPlace p;
    p.n = block.person_count + 1;
    p.slot = block.counter_5 > 0 ? block.counter_5 : 1;
    p.potential = get(record.page1, page1::status) == "P";
    p.shut_in = get(record.page1, page1::shut_in) == "Y";
    p.potential_record = block.counter_6 > 0 ? block.counter_6 : 1;
    p.shut_in_record = block.counter_7 > 0 ? block.counter_7 : 1;
    return p;
}

// The counters once the person of place p is saved.
void count_in(CommonBlock& block, const NewPlace& p) {
    block.person_count = p.n;
    block.zip_index_changed = 1;
    block.counter_5 = p.slot + 1;
    if (p.potential) block.counter_6 = p.potential_record + 1;
    if (p.shut_in) block.counter_7 = p.shut_in_record + 1;
}

// The refusals of a new person's save, before anything is written: the format limits, and a
// record or entry that already belongs to somebody (counters out of step).
void check_place_is_free(const PersonFiles& persons, const VisitFiles& visits, const IndexFiles& index,
                         const NewPlace& p) {
    check_room_for_person(p.n, p.slot);
    if (p.potential) check_room_for_potential_record(p.potential_record);
    if (p.shut_in) check_room_for_shut_in_record(p.shut_in_record);
    const std::string number = record_number_text(p.n);
    check_record_is_free(persons.masfl, page1_record_of_slot(p.slot), page1::record_number, number, "MASFL.DAT");
    if (p.potential)
        check_record_is_free(persons.potfl, p.potential_record, potential::record_number, number, "POTFL.DAT");
    if (p.shut_in) check_record_is_free(visits.svis, p.shut_in_record, svis::record_number, number, "SVIS.DAT");
    check_master_entry_is_free(index.mas, p.n, page1_record_of_slot(p.slot));
}

// The records as a save writes them: whole, with the person's number, no family links yet.
void stamp_new_person(PersonRecord& record, long n) {
    const std::string number = record_number_text(n);
    record.page1 = left_justified(record.page1, person_record_length);
    record.page2 = left_justified(record.page2, person_record_length);
    set(record.page1, page1::record_number, number);
    set(record.page2, page2::record_number, number);
    set(record.page2, page2::family_links, filled(page2::family_links, '0'));
}

PersonPlace person_place(const NewPlace& p, const CommonBlock& block) {
    PersonPlace place;
    place.person = p.n;
    place.page1_record = page1_record_of_slot(p.slot);
    place.page2_record = place.page1_record + 1;
    place.slot = p.slot;
    place.data_disk = static_cast<char>('0' + (block.counter_8 % 10 + 10) % 10);
    if (p.potential) place.potential_record = p.potential_record;
    if (p.shut_in) place.shut_in_record = p.shut_in_record;
    return place;
}

// The envelope number a new person's page 1 gives him; 0 for none.
long envelope_of(const PersonRecord& record) {
    const long envelope = static_cast<long>(number_value(get(record.page1, page1::envelope)));
    return envelope > 0 && envelope <= highest_envelope ? envelope : 0;
}

// Every file the save writes: the counters, the name entries that move up (found when the name
// goes in), the relatives' page 2 in MASFL.DAT, and the files written past the counts.
void declare_new_person(JournaledAction& action, PersonFiles& persons, VisitFiles& visits, IndexFiles& index,
                        SystemFile& sys, const NewPlace& p, bool adds_envelope) {
    action.overwrites(sys.file(), sysrec::person_count, 5);
    action.overwrites(index.nam, 1, p.n - 1);
    for (RecordFile* f : {&persons.masfl, &visits.mvis, &index.mas, &index.zip}) action.extends(*f);
    if (p.potential) action.extends(persons.potfl);
    if (p.shut_in) action.extends(visits.svis);
    if (adds_envelope) {
        action.extends(index.env);
        action.extends(index.envny);
    }
}

// The records of new persons that lie beyond the counts (their two records, visit records,
// potential-member and shut-in records, MAS.NDX entries), gathered so that each file is written
// in one block: new persons take consecutive slots, numbers and records.
class RecordsBeyondTheCounts {
public:
    void add(const NewPerson& person, const NewPlace& p, const PersonPlace& place) {
        if (masfl_.empty()) first_ = p;
        const std::string number = record_number_text(p.n);
        masfl_ += person.record.page1;
        masfl_ += person.record.page2;
        mvis_ += new_member_visit_record(number);
        if (p.potential) {
            if (potfl_.empty()) first_.potential_record = p.potential_record;
            std::string pot = person.potential_record.empty() ? new_potential_record(p.n) : person.potential_record;
            pot = left_justified(pot, potential_record_length);
            set(pot, potential::record_number, number);
            potfl_ += pot;
        }
        if (p.shut_in) {
            if (svis_.empty()) first_.shut_in_record = p.shut_in_record;
            svis_ += new_shut_in_visit_record(number, "  ");
        }
        mas_ += master_entry_record({p.n, place.page1_record, place.potential_record, place.shut_in_record, place.data_disk});
    }

    void write(PersonFiles& persons, VisitFiles& visits, IndexFiles& index) const {
        if (masfl_.empty()) return;
        persons.masfl.write_block(page1_record_of_slot(first_.slot), masfl_);
        visits.mvis.write_block(first_.slot, mvis_);
        if (!potfl_.empty()) persons.potfl.write_block(first_.potential_record, potfl_);
        if (!svis_.empty()) visits.svis.write_block(first_.shut_in_record, svis_);
        index.mas.write_block(first_.n, mas_);
    }

private:
    NewPlace first_;
    std::string masfl_, mvis_, potfl_, svis_, mas_;
};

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
    const NewPlace p = next_place(block, person.record);
    check_place_is_free(persons, visits, index, p);
    const long n = p.n;
    PersonRecord& record = person.record;
    stamp_new_person(record, n);
    const PersonPlace place = person_place(p, block);
    const long envelope = envelope_of(record);
    SavedPerson saved;
    saved.person = n;
    saved.envelope_refused = envelope > 0 && is_duplicate_envelope(index.env, block.envelope_count, envelope, n);
    if (saved.envelope_refused) set(record.page1, page1::envelope, "0000");
    const bool adds_envelope = envelope > 0 && !saved.envelope_refused;
    const std::string key = name_key_of(record.page1);

    std::optional<JournaledAction> action;
    if (sync == SaveSync::journaled) {
        action.emplace(sys.file().path().parent_path(), "Saving a new person");
        declare_new_person(*action, persons, visits, index, sys, p, adds_envelope);
        action->write_journal();
    }

    // Everything beyond the counts first, then the counters, then the entries that shift.
    RecordsBeyondTheCounts beyond;
    beyond.add(person, p, place);
    beyond.write(persons, visits, index);
    index.zip.write(n, zip_entry_record(zip_entry_of(get(record.page1, page1::zip), n)));
    // The block takes the new counters only once the action is complete, so that after a failed
    // save it still holds those of the last complete one.
    CommonBlock next = block;
    count_in(next, p);
    if (adds_envelope) add_envelope(index, next, envelope, n);
    write_counters(sys, next);

    saved.name_position = insert_name(index.nam, n, key, n);
    link_new_person(persons, index, person, place);
    if (action) action->commit();
    block = std::move(next);
    saved.place = place;
    return saved;
}

namespace {

// Where each person of a batch goes, the places checked before anything is written.
std::vector<NewPlace> places_of_batch(const PersonFiles& persons, const VisitFiles& visits, const IndexFiles& index,
                                      const CommonBlock& block, const std::vector<NewPerson>& batch) {
    std::vector<NewPlace> places;
    places.reserve(batch.size());
    CommonBlock next = block;
    for (const NewPerson& person : batch) {
        places.push_back(next_place(next, person.record));
        check_place_is_free(persons, visits, index, places.back());
        count_in(next, places.back());
    }
    return places;
}

// Refuses an envelope number that a person on file or an earlier person of the batch holds.
void check_batch_envelopes(const IndexFiles& index, const CommonBlock& block, const std::vector<NewPerson>& batch,
                           long first) {
    std::vector<bool> taken(highest_envelope + 1, false);
    for (const EnvelopeEntry& e : read_envelope_index(index.env, block.envelope_count))
        if (e.number > 0 && e.number <= highest_envelope) taken[static_cast<std::size_t>(e.number)] = true;
    for (std::size_t k = 0; k < batch.size(); ++k) {
        const long envelope = envelope_of(batch[k].record);
        if (envelope == 0) continue;
        if (taken[static_cast<std::size_t>(envelope)])
            throw SaveRefused("Not saved: envelope number " + zero_padded(envelope, 4) + " of person " +
                              record_number_text(first + static_cast<long>(k)) + " is taken already.");
        taken[static_cast<std::size_t>(envelope)] = true;
    }
}

// The indexes are written again whole from what they hold within the counts: one that holds
// fewer entries than its count (a damaged file) would lose the persons past its end.
void check_indexes_hold_their_counts(const IndexFiles& index, const CommonBlock& block) {
    const auto check = [](const RecordFile& file, long count, const char* counted) {
        if (file.record_count() >= count) return;
        throw SaveRefused("Not saved: " + file.path().filename().string() + " holds " +
                          std::to_string(file.record_count()) + " entries while SYSFL.DAT counts " +
                          std::to_string(count) + " " + counted + "; restore it from a backup.");
    };
    check(index.nam, block.person_count, "persons");
    check(index.zip, block.person_count, "persons");
    check(index.env, block.envelope_count, "envelopes");
    check(index.envny, block.envelope_count, "envelopes");
}

// The relatives of the batch linked both ways, person by person as member entry would have saved
// them one after another: a relative is a person of the batch (his record in memory) or one on
// file (his page 2 read, and written back by the caller).
struct RelativesOnFile {
    std::map<long, std::pair<PersonPlace, std::string>> page2;  // person -> place, page 2
};

void link_batch(std::vector<NewPerson>& batch, long first, RecordFile& masfl, const IndexFiles& index,
                long person_count, RelativesOnFile& on_file) {
    const auto page2_of = [&](long m) -> std::string* {
        if (m >= first && m < first + static_cast<long>(batch.size()))
            return &batch[static_cast<std::size_t>(m - first)].record.page2;
        if (auto it = on_file.page2.find(m); it != on_file.page2.end()) return &it->second.second;
        const auto place = locate_person(index.mas, person_count, m);
        const auto relative = place ? read_person(masfl, *place) : std::nullopt;
        if (!relative) return nullptr;
        return &on_file.page2.emplace(m, std::make_pair(*place, relative->page2)).first->second.second;
    };
    for (std::size_t k = 0; k < batch.size(); ++k) {
        const long n = first + static_cast<long>(k);
        NewPerson& person = batch[k];
        const char sex = get(person.record.page2, page2::sex)[0];
        for (int i = 1; i <= page2::link_count; ++i) {
            const long m = person.relatives[static_cast<std::size_t>(i - 1)];
            if (m <= 0 || m == n) continue;
            if (std::string* relative = page2_of(m)) link_both_ways(person.record.page2, n, sex, i, *relative, m);
        }
    }
}

}  // namespace

SavedPersons save_new_persons(PersonFiles& persons, VisitFiles& visits, IndexFiles& index, SystemFile& sys,
                              CommonBlock& block, std::vector<NewPerson> batch, const std::string& action_name) {
    SavedPersons saved;
    saved.first_person = block.person_count + 1;
    saved.count = static_cast<long>(batch.size());
    if (batch.empty()) return saved;
    const std::vector<NewPlace> places = places_of_batch(persons, visits, index, block, batch);
    check_batch_envelopes(index, block, batch, saved.first_person);
    check_indexes_hold_their_counts(index, block);

    CommonBlock next = block;
    RecordsBeyondTheCounts beyond;
    std::vector<NameEntry> names = read_name_index(index.nam, block.person_count);
    std::vector<ZipEntry> zips = read_zip_index(index.zip, block.person_count);
    std::string env = index.env.read_block(1, block.envelope_count);
    std::string envny = index.envny.read_block(1, block.envelope_count);
    for (std::size_t k = 0; k < batch.size(); ++k) stamp_new_person(batch[k].record, places[k].n);
    RelativesOnFile relatives;
    link_batch(batch, saved.first_person, persons.masfl, index, block.person_count, relatives);
    for (std::size_t k = 0; k < batch.size(); ++k) {
        const NewPerson& person = batch[k];
        const NewPlace& p = places[k];
        beyond.add(person, p, person_place(p, block));
        names.push_back({name_key_of(person.record.page1), p.n});
        zips.push_back(zip_entry_of(get(person.record.page1, page1::zip), p.n));
        if (const long envelope = envelope_of(person.record)) {
            env += envelope_entry_record(envelope, p.n);
            envny += next_year_envelope_entry_record(envelope, p.n);
            ++next.envelope_count;
            ++saved.envelopes;
        }
        count_in(next, p);
    }
    const std::string sorted_names = sorted_name_index(names);
    const std::string sorted_zips = sorted_zip_index(std::move(zips));
    const EnvelopePair sorted_envelopes = sorted_envelope_pair(env, envny);

    JournaledAction action(sys.file().path().parent_path(), action_name);
    action.overwrites(sys.file(), sysrec::person_count, 5);
    action.overwrites(index.nam, 1, block.person_count);
    action.overwrites(index.zip, 1, block.person_count);
    action.overwrites(index.env, 1, block.envelope_count);
    action.overwrites(index.envny, 1, block.envelope_count);
    for (auto& [m, relative] : relatives.page2) action.overwrites(persons.masfl, relative.first.page2_record, 1);
    for (RecordFile* f : {&persons.masfl, &visits.mvis, &index.mas, &persons.potfl, &visits.svis}) action.extends(*f);
    action.write_journal();

    // Everything beyond the counts first, then the counters, then the indexes whole.
    beyond.write(persons, visits, index);
    for (const auto& [m, relative] : relatives.page2) persons.masfl.write(relative.first.page2_record, relative.second);
    next.name_index_changed = next.zip_index_changed = next.envelope_index_changed = 0;
    write_counters(sys, next);
    index.nam.write_block(1, sorted_names);
    index.zip.write_block(1, sorted_zips);
    if (!sorted_envelopes.env.empty()) {
        index.env.write_block(1, sorted_envelopes.env);
        index.envny.write_block(1, sorted_envelopes.envny);
    }
    action.commit();
    block = std::move(next);
    return saved;
}

}  // namespace shared
