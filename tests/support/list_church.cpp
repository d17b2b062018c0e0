/*
 * Builds the person file and its indexes directly through the record layer, without the save code.
 * A test first adds persons, living or deleted, each written at once to MASFL.DAT and MAS.NDX or
 * to MAS.NDX alone, and each also kept in memory. The sorted indexes are then made from that
 * memory, so write_indexes must come after the last add. Counts go only into the caller's block;
 * no system file is written here.
 */
#include "support/list_church.hpp"

#include <algorithm>

#include "data/index_files.hpp"
#include "records/text.hpp"

namespace testing_support {

using namespace shared;

TestPerson::TestPerson(std::string_view last, std::string_view first, std::string_view status) {
    set(record.page1, page1::status, status);
    set(record.page1, page1::last_name, last);
    set(record.page1, page1::first_name, first);
    set(record.page1, page1::household, "H");
    set(record.page1, page1::marital_status, "S");
    set(record.page1, page1::address_one, "1 MAIN ST");
    set(record.page1, page1::city, "SPRINGFIELD");
    set(record.page1, page1::state, "OH");
    set(record.page1, page1::zip, "455010000");
    set(record.page1, page1::envelope, "0000");
    set(record.page2, page2::sex, "M");
}

long ListChurch::add(const TestPerson& person, long potential_record, long shut_in_record) {
    const long n = count() + 1;
    // Works on a copy: the caller's TestPerson keeps its blank numbers and can be added again
    // under another number.
    PersonRecord r = person.record;
    set(r.page1, page1::record_number, record_number_text(n));
    set(r.page2, page2::record_number, record_number_text(n));
    RecordFile masfl = open_record_file(folder_, person_file_name, person_record_length);
    // Both pages go out as one block of two adjacent records, page 1 first.
    masfl.write_block(page1_record_of_slot(n), r.page1 + r.page2);
    RecordFile mas = open_record_file(folder_, master_index_name, master_entry_length);
    write_master_entry(mas, n, MasterEntry{n, page1_record_of_slot(n), potential_record, shut_in_record, ' '});
    persons_.push_back(r);
    return n;
}

long ListChurch::add_deleted() {
    const long n = count() + 1;
    RecordFile mas = open_record_file(folder_, master_index_name, master_entry_length);
    write_master_entry(mas, n, MasterEntry{0, page1_record_of_slot(n), 0, 0, ' '});
    // The empty record holds the number's place, so that person n stays at persons_[n - 1] and the
    // next add gets n + 1.
    persons_.push_back(PersonRecord{});
    return n;
}

void ListChurch::write_indexes(CommonBlock& block) {
    std::vector<std::pair<std::string, long>> names;
    std::vector<ZipEntry> zips;
    std::vector<std::pair<long, long>> envelopes;
    for (long n = 1; n <= count(); ++n) {
        const PersonRecord& r = persons_[static_cast<std::size_t>(n - 1)];
        // A deleted number still gets a name and a ZIP entry, blank or zero with person 0, which
        // sort to the front. It gets no envelope entry.
        if (r.page1.empty()) {
            names.emplace_back("       ", 0);
            zips.push_back(ZipEntry{0, 0, 0});
            continue;
        }
        names.emplace_back(name_key_of(r.page1), n);
        zips.push_back(zip_entry_of(get(r.page1, page1::zip), n));
        const long envelope = static_cast<long>(number_value(get(r.page1, page1::envelope)));
        if (envelope > 0) envelopes.emplace_back(envelope, n);
    }
    // Entries were gathered in number order, so a stable sort leaves equal keys in that order: two
    // persons with the same name key, numbers 2 and 5, stay 2 then 5.
    std::stable_sort(names.begin(), names.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::stable_sort(zips.begin(), zips.end(), [](auto& a, auto& b) {
        return std::pair(a.code, a.extension) < std::pair(b.code, b.extension);
    });
    std::stable_sort(envelopes.begin(), envelopes.end(), [](auto& a, auto& b) { return a.first < b.first; });
    write_name_index(names);
    RecordFile zip = open_record_file(folder_, zip_index_name, zip_entry_length);
    std::string block_bytes;
    for (const ZipEntry& z : zips) block_bytes += zip_entry_record(z);
    if (!block_bytes.empty()) zip.write_block(1, block_bytes);
    write_envelope_index(envelopes, block);
    block.person_count = count();
}

void ListChurch::write_name_index(const std::vector<std::pair<std::string, long>>& entries) {
    RecordFile nam = open_record_file(folder_, name_index_name, name_entry_length);
    std::string bytes;
    for (const auto& [key, person] : entries) bytes += name_entry_record(NameEntry{key, person});
    // Emptied first, so that a shorter list leaves no entries of an earlier, longer one behind; an
    // empty list leaves an empty file.
    nam.truncate(0);
    if (!bytes.empty()) nam.write_block(1, bytes);
}

void ListChurch::write_envelope_index(const std::vector<std::pair<long, long>>& entries, CommonBlock& block) {
    RecordFile env = open_record_file(folder_, envelope_index_name, envelope_entry_length);
    std::string bytes;
    for (const auto& [number, person] : entries) bytes += envelope_entry_record(number, person);
    env.truncate(0);
    if (!bytes.empty()) env.write_block(1, bytes);
    // The block's count must match the file just written, also when a test calls this by itself
    // with its own list.
    block.envelope_count = static_cast<long>(entries.size());
}

}  // namespace testing_support
