#include "index_sort/index_sort.hpp"

#include <algorithm>
#include <vector>

#include "platform/run_error.hpp"
#include "data/index_files.hpp"
#include "records/journal.hpp"
#include "data/person_files.hpp"
#include "lists/person_scan.hpp"
#include "records/text.hpp"
#include "screen/screen_routines.hpp"

namespace index_sort {

namespace fs = std::filesystem;
using namespace shared;

namespace {

struct PersonKeys {
    std::vector<NameEntry> names;
    std::vector<ZipEntry> zips;
};

// The name keys and ZIP entries due, of every person number 1 to count, deleted ones included,
// from the page-1 record that MAS.NDX gives (MASFL.DAT read once, records seen in place); a record
// that cannot be read gives a blank key and ZIP 0.
PersonKeys person_keys(const fs::path& folder, const CommonBlock& block, const RecordFile& mas, bool names_due,
                       bool zips_due) {
    const long count = std::max(0L, block.person_count);
    const RecordFile masfl = open_record_file(folder, block.program_prefix + person_file_name, person_record_length);
    const auto entries = read_master_index(mas, count);
    const PersonScan scan(masfl);
    static const std::string blank(person_record_length, ' ');
    PersonKeys keys;
    if (names_due) keys.names.reserve(entries.size());
    if (zips_due) keys.zips.reserve(entries.size());
    for (long n = 1; n <= count; ++n) {
        const auto person = scan.view(entries[static_cast<std::size_t>(n - 1)].page1_record);
        const std::string_view page1 = person ? person->page1 : std::string_view(blank);
        if (names_due)
            keys.names.push_back({make_name_key(field_of(page1, page1::last_name), field_of(page1, page1::first_name),
                                                field_of(page1, page1::middle_initial)),
                                  n});
        if (zips_due) keys.zips.push_back(zip_entry_of(field_of(page1, page1::zip), n));
    }
    return keys;
}

// The envelope pair sorted, the entries within the count only (those beyond it, or beyond the
// end of ENV.NDX, stay where they are).
EnvelopePair sorted_envelopes_of(const RecordFile& env, const RecordFile& envny, long envelope_count) {
    const long count = std::clamp(envelope_count, 0L, env.record_count());
    return sorted_envelope_pair(env.read_block(1, count), envny.read_block(1, count));
}

// The records from `first` on, `count` of them, where a sorted index differs from its file.
struct Stretch {
    std::int64_t first = 1;
    std::int64_t count = 0;
};

// Where `sorted` (whole records from record 1) differs from what the file holds: only there is
// the index journaled, written and synced, so an index already in order costs no write at all.
// Records past the file's end always count as changed (the write makes the file longer).
Stretch changed_stretch(const RecordFile& file, std::string_view sorted) {
    const auto length = static_cast<std::int64_t>(file.length());
    const std::int64_t records = static_cast<std::int64_t>(sorted.size()) / length;
    const std::int64_t within = std::min(records, file.size() / length);
    const std::string old = within > 0 ? file.read_block(1, within) : std::string();
    const auto same = [&](std::int64_t r) {
        const auto at = static_cast<std::size_t>((r - 1) * length);
        const auto n = static_cast<std::size_t>(length);
        return r <= within && std::string_view(old).substr(at, n) == sorted.substr(at, n);
    };
    std::int64_t first = 1;
    while (first <= records && same(first)) ++first;
    if (first > records) return {};
    std::int64_t last = records;
    while (last > first && same(last)) --last;
    return {first, last - first + 1};
}

void declare_stretch(JournaledAction& action, RecordFile& file, const Stretch& stretch) {
    if (stretch.count > 0) action.overwrites(file, stretch.first, stretch.count);
}

void write_stretch(RecordFile& file, std::string_view sorted, const Stretch& stretch) {
    if (stretch.count == 0) return;
    const auto length = static_cast<std::size_t>(file.length());
    file.write_block(stretch.first, sorted.substr(static_cast<std::size_t>(stretch.first - 1) * length,
                                                  static_cast<std::size_t>(stretch.count) * length));
}

}  // namespace

// Whether the name keys of entries 1 to count stand in ascending order.
bool name_keys_ascending(const RecordFile& nam, long count) {
    const std::vector<NameEntry> entries = read_name_index(nam, count);
    return std::is_sorted(entries.begin(), entries.end(),
                          [](const NameEntry& a, const NameEntry& b) { return a.key < b.key; });
}

void sort_indexes(const fs::path& folder, CommonBlock& block) {
    finish_envelope_replacement(folder, block.data_prefix);
    const std::string& prefix = block.data_prefix;
    const bool names_and_zips = block.name_index_changed || block.zip_index_changed;
    if (!names_and_zips && !block.envelope_index_changed) return;
    RecordFile nam = open_record_file(folder, prefix + name_index_name, name_entry_length);
    RecordFile zip = open_record_file(folder, prefix + zip_index_name, zip_entry_length);
    RecordFile env = open_record_file(folder, prefix + envelope_index_name, envelope_entry_length);
    RecordFile envny = open_record_file(folder, prefix + next_year_envelope_index_name, envelope_entry_length);

    // A rename saved just before kirv was stopped leaves the name index out of order with its
    // flag gone (the flags live in memory): whatever sort runs next puts it right.
    const bool names_due = block.name_index_changed || !name_keys_ascending(nam, block.person_count);

    // Every index within its count, sorted in memory (the records past the counts are never
    // read), then written in place as one action.
    std::string names;
    std::string zips;
    if (names_due || block.zip_index_changed) {
        const RecordFile mas = open_record_file(folder, prefix + master_index_name, master_entry_length);
        PersonKeys keys = person_keys(folder, block, mas, names_due, block.zip_index_changed);
        if (names_due) names = sorted_name_index(keys.names);
        if (block.zip_index_changed) zips = sorted_zip_index(std::move(keys.zips));
    }
    EnvelopePair envelopes;
    if (block.envelope_index_changed) envelopes = sorted_envelopes_of(env, envny, block.envelope_count);

    const Stretch name_stretch = changed_stretch(nam, names);
    const Stretch zip_stretch = changed_stretch(zip, zips);
    const Stretch env_stretch = changed_stretch(env, envelopes.env);
    const Stretch envny_stretch = changed_stretch(envny, envelopes.envny);
    JournaledAction action(folder, "SORT of the indexes");
    declare_stretch(action, nam, name_stretch);
    declare_stretch(action, zip, zip_stretch);
    declare_stretch(action, env, env_stretch);
    declare_stretch(action, envny, envny_stretch);
    action.write_journal();
    write_stretch(nam, names, name_stretch);
    write_stretch(zip, zips, zip_stretch);
    write_stretch(env, envelopes.env, env_stretch);
    write_stretch(envny, envelopes.envny, envny_stretch);
    action.commit();
    block.name_index_changed = 0;
    block.zip_index_changed = 0;
    block.envelope_index_changed = 0;
}

void run_sort(Session& session) {
    if (!block_filled(session)) return;
    CommonBlock& block = session.block;
    try {
        sort_indexes(session.folder, block);
    } catch (const platform::RunError& e) {
        // The indexes keep their old order and the flags stay set for the next sort. The user is
        // told now, and the line stays for the terminal after the run.
        std::string line = "SORT: error " + std::to_string(e.number()) + " in line " + e.location() +
                           "; the indexes keep their old order";
        tell_until_enter(session, line);
        session.closing_message += session.closing_message.empty() ? line : "\n" + line;
    }
    start_program(session, block.return_program.empty() ? "KIRV" : block.return_program);
}

}  // namespace index_sort
