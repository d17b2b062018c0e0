/*
 * Builds, reads and stores visit records, whose visits lie in one 96-character string that the
 * list functions cut into 8-character pieces. read_visits marks a record that carries another
 * person's number as foreign, and write_visits relies on those marks, so a PersonVisits to be
 * saved must keep them from its reading. save_visits wraps the writing in a journaled action.
 */
#include "data/visit_files.hpp"

#include "records/journal.hpp"
#include "data/person_record.hpp"

namespace shared {

VisitFiles open_visit_files(const std::filesystem::path& folder, std::string_view program_prefix) {
    const std::string p(program_prefix);
    return VisitFiles{open_record_file(folder, p + member_visit_file_name, member_visit_record_length),
                      open_record_file(folder, p + shut_in_visit_file_name, shut_in_visit_record_length)};
}

std::string new_member_visit_record(std::string_view record_number) {
    std::string record(member_visit_record_length, ' ');
    set(record, mvis::record_number, record_number);
    set(record, mvis::visits, filled(mvis::visits, '0'));
    return record;
}

std::string new_shut_in_visit_record(std::string_view record_number, std::string_view kind) {
    std::string record(shut_in_visit_record_length, ' ');
    set(record, svis::record_number, record_number);
    set(record, svis::kind, kind);
    set(record, svis::visits, filled(svis::visits, '0'));
    return record;
}


// Visit 3, for example, is characters 16 to 23 of the list. A number outside 1 to 12 gives an
// empty visit.
Visit visit_at(std::string_view visits, int n) {
    if (n < 1 || n > visits_per_list) return {};
    const std::string v = get(visits, visit_field(n));
    return Visit{v[visit::nature.offset], v[visit::by.offset], get(v, visit::date)};
}

void set_visit(std::string& visits, int n, const Visit& v) {
    // visit_field does unsigned arithmetic, so n = 0 would wrap to a huge offset; such a call
    // leaves the list as it was.
    if (n < 1 || n > visits_per_list) return;
    std::string text(visit_length, '0');
    text[visit::nature.offset] = v.nature;
    text[visit::by.offset] = v.by;
    set(text, visit::date, v.date);
    set(visits, visit_field(n), text);
}

std::vector<Visit> visit_list(std::string_view visits) {
    std::vector<Visit> list;
    for (int n = 1; n <= visits_per_list; ++n) {
        Visit v = visit_at(visits, n);
        // A gap ends the list: with visits 1, 2 and 4 filled, only 1 and 2 are returned.
        if (v.nature < '1' || v.nature > '9') break;
        list.push_back(std::move(v));
    }
    return list;
}

// Serves both files, since the record number is the first 5 characters in either layout. A number
// of all zeros counts as unclaimed, like a blank one.
bool visit_record_belongs_to(std::string_view record, long person) {
    const std::string number = get(record, mvis::record_number);
    return number == "     " || number == "00000" || number == record_number_text(person);
}

PersonVisits read_visits(const VisitFiles& files, const PersonPlace& place, bool shut_in) {
    PersonVisits out;
    // Two page-1 records share a slot number by integer division: page-1 record 7 gives 7 / 2 + 1
    // = 4.
    const std::string member =
        as_text_record(files.mvis.read(member_visit_record(place.page1_record)), member_visit_record_length);
    out.member_record_foreign = !visit_record_belongs_to(member, place.person);
    if (!out.member_record_foreign) out.member_visits = get(member, mvis::visits);
    // Without a shut-in record, shut_in, kind and the shut-in visits keep their defaults, and
    // write_visits then skips that file.
    if (shut_in && place.shut_in_record > 0) {
        const std::string record = as_text_record(files.svis.read(place.shut_in_record), shut_in_visit_record_length);
        out.shut_in = true;
        out.shut_in_record_foreign = !visit_record_belongs_to(record, place.person);
        if (!out.shut_in_record_foreign) {
            out.kind = get(record, svis::kind);
            out.shut_in_visits = get(record, svis::visits);
        }
    }
    return out;
}

void write_visits(VisitFiles& files, const PersonPlace& place, const PersonVisits& visits) {
    const std::string number = record_number_text(place.person);
    // The record is rebuilt whole from blanks and stamped with the person's number, so an
    // unclaimed record becomes his on the first save.
    std::string member(member_visit_record_length, ' ');
    set(member, mvis::record_number, number);
    set(member, mvis::visits, visits.member_visits);
    // Writing a foreign record would replace another person's number and visits.
    if (!visits.member_record_foreign) files.mvis.write(member_visit_record(place.page1_record), member);
    if (visits.shut_in && place.shut_in_record > 0 && !visits.shut_in_record_foreign) {
        std::string record(shut_in_visit_record_length, ' ');
        set(record, svis::record_number, number);
        set(record, svis::kind, visits.kind);
        set(record, svis::visits, visits.shut_in_visits);
        files.svis.write(place.shut_in_record, record);
    }
}

void save_visits(const std::filesystem::path& folder, VisitFiles& files, const PersonPlace& place,
                 const PersonVisits& visits) {
    JournaledAction action(folder, "the visits of person " + std::to_string(place.person));
    // Records are declared before write_journal, and written only after it, so that the journal
    // covers them when the action is cut short.
    action.overwrites(files.mvis, member_visit_record(place.page1_record), 1);
    // Depends on the place alone, a wider condition than in write_visits, so a shut-in record
    // written there has been declared.
    if (place.shut_in_record > 0) action.overwrites(files.svis, place.shut_in_record, 1);
    action.write_journal();
    write_visits(files, place, visits);
    action.commit();
}

}  // namespace shared
