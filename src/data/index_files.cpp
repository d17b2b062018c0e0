/*
 * Keeps the fixed-length index files that lead from a person number, name key, ZIP code or
 * envelope number to a person. For the indexes there are functions that turn a record into a
 * struct or back, and readers that fetch the entries as one block and decode them; positions count
 * from 1, and the number of entries comes from the caller or the CommonBlock, not from the file.
 * Names are inserted in order, while changed keys, ZIP codes and envelopes are written in place or
 * appended and flagged in the CommonBlock for a later sort. ENV.NDX and ENVNY.NDX are a pair:
 * entry k of one belongs to entry k of the other, so both are written, sorted and replaced
 * together.
 */
#include "data/index_files.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

#include "platform/file_names.hpp"
#include "platform/signals.hpp"
#include "records/file_replace.hpp"
#include "records/format_limits.hpp"
#include "records/mbf_single.hpp"
#include "data/person_record.hpp"
#include "records/text.hpp"

namespace shared {

namespace {

// Values out of range are held at the nearest limit instead of wrapping: -40000 is stored as
// -32768, where a plain cast would give 25536, which looks like a valid number.
std::int16_t as_int16(long v) {
    if (v > max_record_number) return static_cast<std::int16_t>(max_record_number);
    if (v < -32768) return static_cast<std::int16_t>(-32768);
    return static_cast<std::int16_t>(v);
}

long int_field(std::string_view record, Field f) { return get_int16(record, f.offset); }

void set_int_field(std::string& record, Field f, long v) { set_int16(record, f.offset, as_int16(v)); }

// Entries are read in chunks of this many when stepping through part of an index.
constexpr long step_chunk = 64;

std::string key_at(const RecordFile& nam, long position) {
    return get(nam.read(position), nam::key);
}

}  // namespace

// The five files are matched to the members by position. The two envelope files have the same
// entry length, so swapping their lines would still compile and would exchange this year's file
// with next year's.
IndexFiles open_index_files(const std::filesystem::path& folder, std::string_view data_prefix) {
    const std::string p(data_prefix);
    return IndexFiles{
        open_record_file(folder, p + master_index_name, master_entry_length),
        open_record_file(folder, p + name_index_name, name_entry_length),
        open_record_file(folder, p + zip_index_name, zip_entry_length),
        open_record_file(folder, p + envelope_index_name, envelope_entry_length),
        open_record_file(folder, p + next_year_envelope_index_name, envelope_entry_length),
    };
}

// ---- MAS.NDX ----

std::string master_entry_record(const MasterEntry& e) {
    // Starting from blanks gives bytes that belong to no field a fixed content.
    std::string record(master_entry_length, ' ');
    set_int_field(record, mas::person, e.person);
    set_int_field(record, mas::page1_record, e.page1_record);
    set_int_field(record, mas::potential_record, e.potential_record);
    set_int_field(record, mas::shut_in_record, e.shut_in_record);
    record[mas::data_disk.offset] = e.data_disk;
    return record;
}

MasterEntry read_master_entry(std::string_view record) {
    MasterEntry e;
    e.person = int_field(record, mas::person);
    e.page1_record = int_field(record, mas::page1_record);
    e.potential_record = int_field(record, mas::potential_record);
    e.shut_in_record = int_field(record, mas::shut_in_record);
    // A record too short to hold the disk character gives a blank instead of a read past its end.
    e.data_disk = record.size() > mas::data_disk.offset ? record[mas::data_disk.offset] : ' ';
    return e;
}

void write_master_entry(RecordFile& mas, long n, const MasterEntry& e) { mas.write(n, master_entry_record(e)); }

// Entry n of the file ends up at index n - 1. A count below 1 returns before the file is read.
std::vector<MasterEntry> read_master_index(const RecordFile& mas, long count) {
    std::vector<MasterEntry> entries;
    if (count < 1) return entries;
    const std::string block = mas.read_block(1, count);
    entries.reserve(static_cast<std::size_t>(count));
    for (long i = 0; i < count; ++i)
        entries.push_back(read_master_entry(std::string_view(block).substr(static_cast<std::size_t>(i) * master_entry_length,
                                                                            master_entry_length)));
    return entries;
}

// An entry is accepted only when it carries its own position as person number, so a deleted one
// (person 0) gives nothing. Page 2 has no field of its own: it is the record after page 1, so page
// 1 in record 41 means page 2 in record 42. A potential or shut-in record of zero or less comes
// out as 0, none.
std::optional<PersonPlace> place_from_entry(const MasterEntry& e, long n, long person_count) {
    if (n < 1 || n > person_count || e.person != n || e.page1_record < 1) return std::nullopt;
    PersonPlace p;
    p.person = n;
    p.page1_record = e.page1_record;
    p.page2_record = e.page1_record + 1;
    p.potential_record = e.potential_record > 0 ? e.potential_record : 0;
    p.shut_in_record = e.shut_in_record > 0 ? e.shut_in_record : 0;
    p.data_disk = e.data_disk;
    p.slot = slot_of_page1_record(e.page1_record);
    return p;
}

std::optional<PersonPlace> locate_person(const RecordFile& mas, long person_count, long n) {
    // The range is tested before the read, so a number outside 1 to person_count never reaches the
    // file.
    if (n < 1 || n > person_count) return std::nullopt;
    return place_from_entry(read_master_entry(mas.read(n)), n, person_count);
}

// Only the person number is set to 0; the record numbers and the disk stay in the entry. That is
// enough for place_from_entry to refuse it, since it expects n there and n is at least 1.
void mark_person_deleted(RecordFile& mas, long n) {
    std::string record = mas.read(n);
    set_int_field(record, mas::person, 0);
    mas.write(n, record);
}

// ---- NAM.NDX ----

std::string make_name_key(std::string_view last_name, std::string_view first_name, std::string_view middle_initial) {
    // The key is four letters of the last name, the first and third of the first name, and the
    // middle initial: Smith, John Q gives "SmitJhQ". The indexing below relies on left_justified
    // returning the full width, so that a two-letter first name has a blank as its third letter.
    const std::string last = left_justified(last_name, 4);
    const std::string first = left_justified(first_name, 3);
    const std::string middle = left_justified(middle_initial, 1);
    // Letters beyond ASCII count as the letters they are made from: José stands beside Jose.
    return without_accents(last + first[0] + first[2] + middle[0]);
}

std::string name_key_of(std::string_view page1_record) {
    return make_name_key(get(page1_record, page1::last_name), get(page1_record, page1::first_name),
                         get(page1_record, page1::middle_initial));
}

std::string name_entry_record(const NameEntry& e) {
    std::string record(name_entry_length, ' ');
    set(record, nam::key, e.key);
    set_int_field(record, nam::person, e.person);
    return record;
}

NameEntry read_name_entry(std::string_view record) {
    return NameEntry{get(record, nam::key), int_field(record, nam::person)};
}

std::vector<NameEntry> read_name_index(const RecordFile& nam, long count) {
    std::vector<NameEntry> entries;
    if (count < 1) return entries;
    const std::string block = nam.read_block(1, count);
    entries.reserve(static_cast<std::size_t>(count));
    for (long i = 0; i < count; ++i)
        entries.push_back(
            read_name_entry(std::string_view(block).substr(static_cast<std::size_t>(i) * name_entry_length, name_entry_length)));
    return entries;
}

namespace {

// The position for a new key among entries 1..last that are in ascending order.
long insert_position(const RecordFile& nam, long last, const std::string& key) {
    // The ends are tested first, which settles an empty index and keys beyond either end, and
    // leaves the loop a key strictly between entry 1 and entry last. A key equal to the last entry
    // goes behind it.
    if (last < 1) return 1;
    if (key >= key_at(nam, last)) return last + 1;
    if (key <= key_at(nam, 1)) return 1;
    // In an ordered index, entry lo is below the key and entry hi above it on every pass. As mid
    // is less than hi, the pair read at mid and mid + 1 stays within the entries.
    long lo = 1;
    long hi = last;
    for (;;) {
        const long mid = (lo + hi) / 2;
        const std::string pair = nam.read_block(mid, 2);
        const std::string at_mid = get(pair, nam::key);
        const std::string after = get(std::string_view(pair).substr(name_entry_length), nam::key);
        // The new entry belongs between two neighbours that enclose it. With keys A, C, E, G and a
        // new D, mid is 2, the pair is C and E, and the answer is 3. Both comparisons allow
        // equality, so a key that is already there several times may land inside its run, which
        // keeps the order.
        if (at_mid <= key && key <= after) return mid + 1;
        // Only an index out of order gets here; it still ends, and the sorting step repairs it.
        if (hi - lo <= 1) return hi;
        if (key > after)
            lo = mid;
        else
            hi = mid;
    }
}

// The first of the run of entries with the key that ends at `position`.
long step_back(const RecordFile& nam, long position, const std::string& key) {
    // The entry at position is known to have the key, and the walk goes back from there a chunk at
    // a time. From position 100 it reads entries 36 to 99; if all of them match, position becomes
    // 36 and entries 1 to 35 follow.
    while (position > 1) {
        const long first = std::max(1L, position - step_chunk);
        const std::string block = nam.read_block(first, position - first);
        for (long j = position - 1; j >= first; --j) {
            const auto offset = static_cast<std::size_t>(j - first) * name_entry_length;
            // The first entry with another key ends the run, so the run begins one place after it.
            if (get(std::string_view(block).substr(offset, name_entry_length), nam::key) != key) return j + 1;
        }
        position = first;
    }
    // Reached when position is 1: the run begins with the first entry of the index.
    return position;
}

}  // namespace

// The count must already include the new person, so count - 1 entries stand in the file. The index
// has to be in order beforehand and is in order afterwards.
long insert_name(RecordFile& nam, long count, std::string_view key, long person) {
    const std::string k = left_justified(key, name_key_length);
    const long last = count - 1;  // the last entry already there
    const long p = insert_position(nam, last, k);
    // The tail is read completely before it is written one place higher, so the overlap does no
    // harm. With count 5 and p 3, entries 3 and 4 move to 4 and 5, and entry 3 is then free for
    // the new name.
    if (p <= last) nam.write_block(p + 1, nam.read_block(p, last - p + 1));
    nam.write(p, name_entry_record({k, person}));
    return p;
}

// Gives the position insert_name would use, without writing. Here too the count includes the entry
// still to come.
long name_insert_position(const RecordFile& nam, long count, std::string_view key) {
    return insert_position(nam, count - 1, left_justified(key, name_key_length));
}

// A binary search that returns the first entry of a run of equal keys. It needs the index in
// order, so after rekey has changed a key in place it can miss entries until the index is sorted
// again. Upper and lower case count as different here, unlike in search_names.
std::optional<long> find_name(const RecordFile& nam, long count, std::string_view key) {
    if (count < 1) return std::nullopt;
    const std::string k = left_justified(key, name_key_length);
    // Both ends are compared before the loop, because the loop looks only at entries strictly
    // between lo and hi.
    if (key_at(nam, 1) == k) return 1;
    if (key_at(nam, count) == k) return step_back(nam, count, k);
    long lo = 1;
    long hi = count;
    for (;;) {
        const long mid = (lo + hi) / 2;
        // No entry is left between the bounds: with lo 3 and hi 4, mid is 3 again. This also ends
        // the search at once in an index of one entry.
        if (mid == lo || mid == hi) return std::nullopt;
        const std::string at_mid = key_at(nam, mid);
        if (k > at_mid)
            lo = mid;
        else if (k < at_mid)
            hi = mid;
        else
            return step_back(nam, mid, k);
    }
}

std::vector<NameHit> entries_with_key(const RecordFile& nam, long count, std::string_view key) {
    std::vector<NameHit> hits;
    const auto start = find_name(nam, count, key);
    if (!start) return hits;
    const std::string k = left_justified(key, name_key_length);
    for (long first = *start; first <= count; first += step_chunk) {
        // The last chunk is cut to what is left: with 70 entries and a start at 1, the chunks are
        // 64 and 6.
        const long n = std::min(step_chunk, count - first + 1);
        const std::string block = nam.read_block(first, n);
        for (long j = 0; j < n; ++j) {
            const NameEntry e = read_name_entry(
                std::string_view(block).substr(static_cast<std::size_t>(j) * name_entry_length, name_entry_length));
            // Equal keys stand together in an ordered index, so the first different key ends the
            // whole search and not just this chunk.
            if (e.key != k) return hits;
            hits.push_back({first + j, e.person});
        }
    }
    return hits;
}

// The names of a search are compared without regard to case or accents: a person stored as
// "Smith" is found by "SMITH" and the other way round (the form raises only the first letter
// typed), "José" by "jose".
bool key_fits_search(std::string_view key, const NameSearch& search) {
    // In the key, places 0 to 3 hold the last name, 4 the first letter of the first name and 6 the
    // middle initial. Place 5, the third letter of the first name, is not tested.
    const std::string k = compared_name(left_justified(key, name_key_length));
    const std::string last = compared_name(trim_field(search.last_name));
    const std::string first = compared_name(trim_field(search.first_name));
    const std::string middle = compared_name(trim_field(search.middle_initial));
    // No more than four letters can be compared, as the key holds no more, so a search for
    // Smithson also accepts Smith. A hit is therefore only a candidate, which record_fits_search
    // can narrow down with the full names. With no last name typed, a is 0 and every last name
    // fits.
    const std::size_t a = std::min<std::size_t>(last.size(), 4);
    if (k.compare(0, a, last, 0, a) != 0) return false;
    if (!first.empty() && k[4] != first[0]) return false;
    if (!middle.empty() && k[6] != middle[0]) return false;
    return true;
}

// What was typed must be the beginning of the stored name: "Smith" accepts Smithson but not Smits,
// and an empty field accepts everything. The middle initial is left out here because
// key_fits_search tests it.
bool record_fits_search(std::string_view page1_record, const NameSearch& search) {
    const std::string last = compared_name(trim_field(search.last_name));
    const std::string first = compared_name(trim_field(search.first_name));
    return compared_name(get(page1_record, page1::last_name)).compare(0, last.size(), last) == 0 &&
           compared_name(get(page1_record, page1::first_name)).compare(0, first.size(), first) == 0;
}

// Every entry is tested, because the index is ordered by character code, and names that differ
// only in case can lie far apart in it. For the same reason the result does not depend on the
// index being sorted.
std::vector<NameHit> search_names(const RecordFile& nam, long count, const NameSearch& search) {
    std::vector<NameHit> hits;
    const auto entries = read_name_index(nam, count);
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (key_fits_search(entries[i].key, search)) hits.push_back({static_cast<long>(i) + 1, entries[i].person});
    return hits;
}

std::optional<long> name_position_of(const RecordFile& nam, long count, long person) {
    const auto entries = read_name_index(nam, count);
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].person == person) return static_cast<long>(i) + 1;
    return std::nullopt;
}

bool rekey(RecordFile& nam, CommonBlock& block, long person, std::string_view key) {
    // The flag is set before the search, so it stays set even when the person is not found and
    // false is returned.
    block.name_index_changed = 1;
    const long count = block.person_count;
    const auto entries = read_name_index(nam, count);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].person == person) {
            // The entry keeps its position although the new key may belong elsewhere; the order is
            // restored only by the next sort.
            nam.write(static_cast<long>(i) + 1, name_entry_record({left_justified(key, name_key_length), person}));
            return true;
        }
    }
    return false;
}

// ---- ZIP.NDX ----

ZipEntry zip_entry_of(std::string_view zip_field, long person) {
    // The first five characters are the code and the next four the extension: "123456789" gives
    // 12345 and 6789.
    const std::string zip = get(zip_field, Field{0, 9});
    return ZipEntry{static_cast<long>(number_value(zip.substr(0, 5))), static_cast<long>(number_value(zip.substr(5, 4))),
                    person};
}

std::string zip_entry_record(const ZipEntry& e) {
    std::string record(zip_entry_length, ' ');
    // A five-digit code can exceed what a 16-bit integer holds, so it is stored as a
    // single-precision number, which represents whole numbers of this size exactly. The extension,
    // at most 9999, fits an integer field.
    record.replace(zipndx::code.offset, zipndx::code.width, mbf_single_bytes(static_cast<float>(e.code)));
    set_int_field(record, zipndx::extension, e.extension);
    set_int_field(record, zipndx::person, e.person);
    return record;
}

ZipEntry read_zip_entry(std::string_view record) {
    ZipEntry e;
    // The test for a finite value has to come before the clamp, because clamp passes a NaN through
    // and lround has no defined result for it. Such a code is read as 0.
    const float code = mbf_single_value(get(record, zipndx::code));
    // A damaged value is kept within the range a ZIP code can have.
    e.code = std::isfinite(code) ? static_cast<long>(std::lround(std::clamp(code, -1.0e6f, 1.0e6f))) : 0;
    e.extension = int_field(record, zipndx::extension);
    e.person = int_field(record, zipndx::person);
    return e;
}

std::vector<ZipEntry> read_zip_index(const RecordFile& zip, long count) {
    std::vector<ZipEntry> entries;
    if (count < 1) return entries;
    const std::string block = zip.read_block(1, count);
    entries.reserve(static_cast<std::size_t>(count));
    for (long i = 0; i < count; ++i)
        entries.push_back(
            read_zip_entry(std::string_view(block).substr(static_cast<std::size_t>(i) * zip_entry_length, zip_entry_length)));
    return entries;
}

// The entry goes to position person_count, so the caller must have counted the new person first;
// otherwise the last entry would be overwritten. It is appended without regard to order, hence the
// flag.
void add_zip(RecordFile& zip, CommonBlock& block, std::string_view zip_field, long person) {
    zip.write(block.person_count, zip_entry_record(zip_entry_of(zip_field, person)));
    block.zip_index_changed = 1;
}

std::optional<long> zip_position_of(const RecordFile& zip, long count, long person) {
    const auto entries = read_zip_index(zip, count);
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].person == person) return static_cast<long>(i) + 1;
    return std::nullopt;
}

// As in rekey, the entry is rewritten where it stands and the flag is set even when the person has
// no entry.
bool change_zip(RecordFile& zip, CommonBlock& block, long person, std::string_view zip_field) {
    block.zip_index_changed = 1;
    const auto entries = read_zip_index(zip, block.person_count);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].person == person) {
            zip.write(static_cast<long>(i) + 1, zip_entry_record(zip_entry_of(zip_field, person)));
            return true;
        }
    }
    return false;
}

// ---- ENV.NDX and ENVNY.NDX ----

std::string new_contribution_area() { return std::string(21, '0') + "A" + std::string(21, '0'); }

std::string envelope_entry_record(long number, long person) {
    std::string record(envelope_entry_length, ' ');
    set_int_field(record, env::number, number);
    set_int_field(record, env::person, person);
    // A marker of 0 means no contributions yet; refusal_of blocks any change of the number once it
    // is something else.
    set_int_field(record, env::contribution_marker, 0);
    set(record, env::contribution_area, new_contribution_area());
    return record;
}

std::string next_year_envelope_entry_record(long number, long person) {
    std::string record(envelope_entry_length, ' ');
    set_int_field(record, envny::number, number);
    set_int_field(record, envny::person, person);
    // At first the new-year number equals the current one. A later rewrite_envelope_number changes
    // the current number and leaves this one alone.
    set_int_field(record, envny::new_year_number, number);
    set(record, envny::contribution_area, new_contribution_area());
    return record;
}

EnvelopeEntry read_envelope_entry(std::string_view record) {
    return EnvelopeEntry{int_field(record, env::number), int_field(record, env::person),
                         int_field(record, env::contribution_marker)};
}

NextYearEnvelopeEntry read_next_year_envelope_entry(std::string_view record) {
    return NextYearEnvelopeEntry{int_field(record, envny::number), int_field(record, envny::person),
                                 int_field(record, envny::new_year_number)};
}

std::vector<EnvelopeEntry> read_envelope_index(const RecordFile& env, long count) {
    std::vector<EnvelopeEntry> entries;
    if (count < 1) return entries;
    const std::string block = env.read_block(1, count);
    entries.reserve(static_cast<std::size_t>(count));
    for (long i = 0; i < count; ++i)
        entries.push_back(read_envelope_entry(
            std::string_view(block).substr(static_cast<std::size_t>(i) * envelope_entry_length, envelope_entry_length)));
    return entries;
}

// Entries of the same person do not count as duplicates, so someone can be given a number he
// already holds.
bool is_duplicate_envelope(const RecordFile& env, long count, long number, long person) {
    for (const auto& e : read_envelope_index(env, count))
        if (e.number == number && e.person != person) return true;
    return false;
}

// The new entry takes the same position in both files, which keeps the pair matched. The count is
// raised only after both writes, so readers that go by the count do not see an entry with only one
// half written.
long add_envelope(IndexFiles& files, CommonBlock& block, long number, long person) {
    const long k = block.envelope_count + 1;
    files.env.write(k, envelope_entry_record(number, person));
    files.envny.write(k, next_year_envelope_entry_record(number, person));
    block.envelope_count = k;
    block.envelope_index_changed = 1;
    return k;
}

std::string refusal_text(EnvelopeRefusal refusal) {
    switch (refusal) {
        case EnvelopeRefusal::duplicate: return "Duplicate entry";
        case EnvelopeRefusal::contributions_entered: return "Contributions entered (cannot delete)";
        case EnvelopeRefusal::none: break;
    }
    return "";
}

namespace {

// The entry of the person that holds the old number (0 none).
long entry_holding(const std::vector<EnvelopeEntry>& entries, long person, long old_number) {
    // An old number of 0 or less means the person had no envelope, so no entry is looked for.
    // Otherwise the result is a position counted from 1, which callers reduce by 1 to index the
    // vector.
    if (old_number <= 0) return 0;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].person == person && entries[i].number == old_number) return static_cast<long>(i) + 1;
    return 0;
}

// The order of the tests decides which reason is reported. If a person changes 120 to 135, another
// person's 135 gives duplicate; only when 135 is free does the marker of his entry 120 matter. An
// unchanged number is never refused.
EnvelopeRefusal refusal_of(const std::vector<EnvelopeEntry>& entries, long person, long old_number, long new_number) {
    if (old_number == new_number) return EnvelopeRefusal::none;
    // A new number of 0 takes the envelope away and cannot collide with anyone, so the duplicate
    // test is skipped.
    if (new_number > 0)
        for (const auto& e : entries)
            if (e.number == new_number && e.person != person) return EnvelopeRefusal::duplicate;
    const long k = entry_holding(entries, person, old_number);
    if (k > 0 && entries[static_cast<std::size_t>(k - 1)].contribution_marker != 0)
        return EnvelopeRefusal::contributions_entered;
    return EnvelopeRefusal::none;
}

// Each record is read, changed in one field and written back, so that the contribution marker, the
// contribution areas and the new-year number survive the new number.
void rewrite_envelope_number(IndexFiles& files, long k, long number) {
    std::string record = files.env.read(k);
    set_int_field(record, env::number, number);
    files.env.write(k, record);
    std::string next_year = files.envny.read(k);
    set_int_field(next_year, envny::number, number);
    files.envny.write(k, next_year);
}

}  // namespace

long envelope_entry_holding(const RecordFile& env, long count, long person, long number) {
    return entry_holding(read_envelope_index(env, count), person, number);
}

// Applies the same rules as update_envelope but writes nothing, so a caller can learn of a refusal
// before it saves anything else.
EnvelopeRefusal check_envelope_update(const IndexFiles& files, long envelope_count, long person, long old_number,
                                      long new_number) {
    return refusal_of(read_envelope_index(files.env, envelope_count), person, old_number, new_number);
}

// With old 0 and new 120 an entry is appended; with 120 and 135 the entry holding 120 is rewritten
// in both files; with 120 and 0 that entry is marked as taken away. A refusal returns before
// anything is written.
EnvelopeRefusal update_envelope(IndexFiles& files, CommonBlock& block, long person, long old_number,
                                long new_number) {
    // Negative numbers count as no envelope. Bringing them to 0 first makes an old -1 and a new 0
    // equal, so nothing is done.
    if (new_number < 0) new_number = 0;
    if (old_number < 0) old_number = 0;
    const auto entries = read_envelope_index(files.env, block.envelope_count);
    const EnvelopeRefusal refusal = refusal_of(entries, person, old_number, new_number);
    // Equal numbers also give none as refusal, so they need their own test to stop before the
    // entry is rewritten and the index flagged.
    if (refusal != EnvelopeRefusal::none || old_number == new_number) return refusal;
    // Only the entry holding the old number is his envelope: another entry of his with no
    // contributions may be one taken away long ago, and must stay as it is.
    const long k = entry_holding(entries, person, old_number);
    if (k > 0) {
        // The entry stays in place with a special number instead of being removed, so the count
        // and the positions of all other entries hold in both files.
        rewrite_envelope_number(files, k, new_number > 0 ? new_number : envelope_taken_away);
        block.envelope_index_changed = 1;
    } else if (new_number > 0) {
        add_envelope(files, block, new_number, person);  // no entry held the old number
    }
    return EnvelopeRefusal::none;
}

EnvelopeRefusal change_envelope(IndexFiles& files, CommonBlock& block, long person, long old_number,
                                long new_number) {
    return update_envelope(files, block, person, old_number, new_number);
}

// ---- The orders SORT leaves the indexes in ----

namespace {

// The 7 key characters packed in order into one number, so that keys compare as numbers in
// character-code order (a sort of 16,000 names compares numbers, not strings).
std::uint64_t packed_key(std::string_view key) {
    std::uint64_t packed = 0;
    // The first character ends up in the highest of the seven bytes used, so it weighs most: "AB"
    // and five blanks give 0x41422020202020. The cast to unsigned char stops a character above 127
    // from being sign-extended over the bytes already packed.
    for (std::size_t i = 0; i < name_key_length; ++i)
        packed = packed << 8 | static_cast<unsigned char>(i < key.size() ? key[i] : ' ');
    return packed;
}

std::string unpacked_key(std::uint64_t packed) {
    std::string key(name_key_length, ' ');
    // The lowest byte is the last character, so the key is filled from its end. Testing i before
    // lowering it lets the unsigned counter stop at 0.
    for (std::size_t i = name_key_length; i-- > 0; packed >>= 8) key[i] = static_cast<char>(packed & 0xFF);
    return key;
}

}  // namespace

// Returns the complete contents of the sorted index as one string and writes no file itself.
std::string sorted_name_index(const std::vector<NameEntry>& entries) {
    struct Packed {
        std::uint64_t key;
        long person;
    };
    std::vector<Packed> names;
    names.reserve(entries.size());
    for (const NameEntry& e : entries) names.push_back({packed_key(e.key), e.person});
    // Equal keys are ordered by person number. std::sort does not keep the order of equal
    // elements, so this makes the result independent of the order the entries came in.
    std::sort(names.begin(), names.end(), [](const Packed& a, const Packed& b) {
        return a.key != b.key ? a.key < b.key : a.person < b.person;
    });
    std::string out;
    out.reserve(names.size() * name_entry_length);
    for (const Packed& e : names) out += name_entry_record(NameEntry{unpacked_key(e.key), e.person});
    return out;
}

// Takes its own copy of the entries, as they are sorted in place: by code, then extension, then
// person.
std::string sorted_zip_index(std::vector<ZipEntry> entries) {
    std::sort(entries.begin(), entries.end(), [](const ZipEntry& a, const ZipEntry& b) {
        if (a.code != b.code) return a.code < b.code;
        if (a.extension != b.extension) return a.extension < b.extension;
        return a.person < b.person;
    });
    std::string out;
    out.reserve(entries.size() * zip_entry_length);
    for (const ZipEntry& e : entries) out += zip_entry_record(e);
    return out;
}

EnvelopePair sorted_envelope_pair(std::string_view env_entries, std::string_view envny_entries) {
    // Only entries present in both halves are taken; a surplus entry or an incomplete record at
    // the end of either is left out.
    const std::size_t count = std::min(env_entries.size(), envny_entries.size()) / envelope_entry_length;
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), std::size_t{0});
    // The numbers of ENV.NDX alone decide the order, and positions are sorted rather than records,
    // so one order serves both files. Numbers 30, 10, 20 give the order 1, 2, 0.
    const auto number_of = [&](std::size_t i) { return get_int16(env_entries, i * envelope_entry_length + env::number.offset); };
    // The sort is stable so that entries with the same number, such as several envelopes taken
    // away, keep their order among themselves.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return number_of(a) < number_of(b); });
    EnvelopePair sorted;
    sorted.env.reserve(count * envelope_entry_length);
    sorted.envny.reserve(count * envelope_entry_length);
    for (std::size_t i : order) {
        // Records are copied as raw bytes and not decoded and rebuilt, because EnvelopeEntry does
        // not carry the contribution area and it would be lost.
        sorted.env += env_entries.substr(i * envelope_entry_length, envelope_entry_length);
        sorted.envny += envny_entries.substr(i * envelope_entry_length, envelope_entry_length);
    }
    return sorted;
}

// The sorted copies still in the folder tell how far a replacement got. The ENV copy is renamed
// first, so when only the ENVNY copy is there, one rename is done and one remains. With neither
// present, the pair is left alone.
void finish_envelope_replacement(const std::filesystem::path& folder, std::string_view data_prefix) {
    const std::string prefix(data_prefix);
    const auto exists = [&](const std::string& name) {
        // With an error code passed in, exists returns false on a failure instead of throwing.
        std::error_code ec;
        return std::filesystem::exists(folder / name, ec);
    };
    platform::TerminationDeferred deferred;
    if (exists(prefix + sorted_envelope_index_name)) {
        // Cut short before the first rename: the old pair is whole and matches.
        remove_file(folder / (prefix + sorted_envelope_index_name));
        remove_file(folder / (prefix + sorted_next_year_envelope_index_name));
    } else if (exists(prefix + sorted_next_year_envelope_index_name)) {
        // ENV.NDX is the sorted one already; its partner waits, synced, under the copy's name.
        replace_file(folder / (prefix + sorted_next_year_envelope_index_name),
                     platform::resolve_file(folder, prefix + next_year_envelope_index_name));
    }
    // Leftover name and ZIP copies are dropped in every case. Neither index has a partner it must
    // match, so there is no half-done replacement to complete.
    remove_file(folder / (prefix + sorted_name_index_name));
    remove_file(folder / (prefix + sorted_zip_index_name));
}

}  // namespace shared
