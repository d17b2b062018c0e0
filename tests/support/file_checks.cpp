#include "support/file_checks.hpp"

#include <algorithm>
#include <set>

#include "data/index_files.hpp"
#include "records/journal.hpp"
#include "data/person_files.hpp"
#include "data/person_record.hpp"
#include "data/system_file.hpp"
#include "records/text.hpp"
#include "support/harness.hpp"

namespace testing_support {

using namespace shared;

namespace {

// Every person on file has one NAM.NDX and one ZIP.NDX entry among the first `count`, and the
// name entries ascend. A deleted person's entries stay until SORT builds the indexes without
// him, so he has one or none.
void check_names_and_zips(const IndexFiles& index, long count, const std::set<long>& on_file,
                          std::vector<std::string>& faults) {
    const auto names = read_name_index(index.nam, std::min(count, index.nam.record_count()));
    std::multiset<long> named;
    for (std::size_t i = 0; i < names.size(); ++i) {
        named.insert(names[i].person);
        if (i > 0 && names[i].key < names[i - 1].key)
            faults.push_back("NAM.NDX entry " + std::to_string(i + 1) + " is out of order");
    }
    std::multiset<long> zipped;
    for (const auto& z : read_zip_index(index.zip, std::min(count, index.zip.record_count()))) zipped.insert(z.person);
    for (long n = 1; n <= count; ++n) {
        const std::size_t most = 1, least = on_file.count(n);
        if (named.count(n) < least || named.count(n) > most)
            faults.push_back("person " + std::to_string(n) + " has " + std::to_string(named.count(n)) + " NAM.NDX entries");
        if (zipped.count(n) < least || zipped.count(n) > most)
            faults.push_back("person " + std::to_string(n) + " has " + std::to_string(zipped.count(n)) + " ZIP.NDX entries");
    }
}

// The link person n's relative m must hold back for link i (0 when any child link will do).
bool links_back(const std::string& page2_of_m, int i, long n) {
    if (i == relation::spouse) return family_link(page2_of_m, relation::spouse) == n;
    if (i == relation::father || i == relation::mother) {
        for (int c = 4; c <= page2::link_count; ++c)
            if (family_link(page2_of_m, c) == n) return true;
        return false;
    }
    return family_link(page2_of_m, relation::father) == n || family_link(page2_of_m, relation::mother) == n;
}

// A spouse link left one-way by a later marriage: when a new person names m as spouse, m's link 1
// becomes the new person and the earlier partner n is not written, so n still names m. That is
// how the family is linked, not a fault, as long as the later marriage is linked both ways.
bool spouse_married_again(const std::map<long, std::string>& page2_of, long m, long n) {
    const long other = family_link(page2_of.at(m), relation::spouse);
    if (other == 0 || other == n) return false;
    const auto later = page2_of.find(other);
    return later != page2_of.end() && family_link(later->second, relation::spouse) == m;
}

// The parent links the rules leave one-way: a child's link to a parent who no longer lists him
// (the parent's ten child links were all in use when the child was entered, or inquiry/edit
// emptied the child from the parent, which changes no other record).
bool parent_left_one_way(int i) { return i == relation::father || i == relation::mother; }

// A child link left one-way by a later parent: when a new person names child m, m's father (or
// mother) link becomes the new person and the earlier parent n still lists m. That is how the
// family is linked, as long as the later parent lists m too.
bool child_given_a_new_parent(const std::map<long, std::string>& page2_of, long m, long n) {
    const std::string& child = page2_of.at(m);
    for (int parent : {relation::father, relation::mother}) {
        const long other = family_link(child, parent);
        if (other == 0 || other == n) continue;
        const auto later = page2_of.find(other);
        if (later != page2_of.end() && links_back(later->second, parent, m)) return true;
    }
    return false;
}

}  // namespace

std::vector<std::string> consistency_faults(const std::filesystem::path& folder) {
    std::vector<std::string> faults;
    const SystemFile sys = open_system_file(folder);
    const IndexFiles index = open_index_files(folder);
    const PersonFiles persons = open_person_files(folder);
    const long count = static_cast<long>(sys.read_number(sysrec::person_count));
    const long next_slot = static_cast<long>(sys.read_number(sysrec::next_person_slot));
    const long envelopes = static_cast<long>(sys.read_number(sysrec::envelope_count));
    if (index.mas.record_count() != count) faults.push_back("MAS.NDX holds " + std::to_string(index.mas.record_count()) + " entries for " + std::to_string(count) + " persons");
    if (persons.masfl.record_count() < 2 * (next_slot - 1)) faults.push_back("MASFL.DAT is shorter than the slots given out");
    if (index.env.record_count() < envelopes || index.envny.record_count() < envelopes) faults.push_back("ENV.NDX or ENVNY.NDX is shorter than the envelope count");

    std::map<long, std::string> page2_of;
    std::set<long> on_file, deleted;
    for (long n = 1; n <= count; ++n) {
        const auto place = locate_person(index.mas, count, n);
        if (!place) {
            // Deleted: the MAS.NDX entry keeps its place with the person number 0.
            if (read_master_entry(index.mas.read(n)).person == 0 && n <= index.mas.record_count()) deleted.insert(n);
            continue;
        }
        on_file.insert(n);
        const auto person = read_person(persons.masfl, *place);
        if (!person || get(person->page1, page1::record_number) != record_number_text(n) ||
            get(person->page2, page2::record_number) != record_number_text(n)) {
            faults.push_back("person " + std::to_string(n) + " does not hold his own records");
            continue;
        }
        page2_of[n] = person->page2;
    }
    check_names_and_zips(index, count, on_file, faults);
    for (const auto& [n, page2] : page2_of)
        for (int i = 1; i <= page2::link_count; ++i) {
            const long m = family_link(page2, i);
            if (m == 0 || deleted.count(m)) continue;  // the links relatives hold to a deleted person stay
            const bool allowed =
                page2_of.count(m) &&
                (links_back(page2_of[m], i, n) || parent_left_one_way(i) ||
                 (i == relation::spouse && spouse_married_again(page2_of, m, n)) ||
                 (i >= relation::first_child && child_given_a_new_parent(page2_of, m, n)));
            if (!allowed)
                faults.push_back("link " + std::to_string(i) + " of person " + std::to_string(n) + " to " + std::to_string(m) + " is one-way");
        }
    for (long k = 1; k <= envelopes; ++k) {
        const auto e = read_envelope_entry(index.env.read(k));
        const auto y = read_next_year_envelope_entry(index.envny.read(k));
        if (e.person != y.person || e.number != y.number) faults.push_back("ENV.NDX and ENVNY.NDX differ at entry " + std::to_string(k));
    }
    return faults;
}

void save_person_in(const std::filesystem::path& folder, std::string_view last, std::string_view first, char sex,
                    std::string_view envelope, std::array<long, 13> relatives) {
    PersonFiles persons = open_person_files(folder);
    VisitFiles visits = open_visit_files(folder);
    IndexFiles index = open_index_files(folder);
    SystemFile sys = open_system_file(folder);
    CommonBlock block;
    read_counters(sys, block);
    NewPerson p;
    p.record = new_person_record();
    set(p.record.page1, page1::status, "A");
    set(p.record.page1, page1::last_name, last);
    set(p.record.page1, page1::first_name, first);
    set(p.record.page1, page1::zip, "455010000");
    set(p.record.page1, page1::envelope, envelope);
    set(p.record.page2, page2::sex, std::string(1, sex));
    p.relatives = relatives;
    save_new_person(persons, visits, index, sys, block, std::move(p));
}

std::map<std::string, std::string> folder_bytes(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file()) files[entry.path().filename().string()] = read_file_bytes(entry.path());
    // A cleared journal stands for no journal: it is only there for the next action to write over.
    if (!shared::journal_holds_actions(folder)) files.erase(shared::journal_file_name);
    return files;
}

}  // namespace testing_support
