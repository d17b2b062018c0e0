#include "index_sort/index_sort.hpp"

#include <algorithm>
#include <numeric>
#include <vector>

#include "platform/run_error.hpp"
#include "platform/signals.hpp"
#include "platform/file_names.hpp"
#include "shared/file_replace.hpp"
#include "shared/index_files.hpp"
#include "shared/person_files.hpp"
#include "shared/text.hpp"

namespace index_sort {

namespace fs = std::filesystem;
using namespace shared;

namespace {

// Names of the sorted copies while they are being put in place.
constexpr const char* sorted_names = "NAM.SRT";
constexpr const char* sorted_zips = "ZIP.SRT";
constexpr const char* sorted_envelopes = "ENV.SRT";
constexpr const char* sorted_next_year = "ENVNY.SRT";

std::string with_prefix(const std::string& prefix, const char* name) { return prefix + name; }

// Writes bytes as the whole content of a sorted copy (made readable by its owner only) and
// puts it on the disk.
fs::path write_sorted_copy(const fs::path& folder, const std::string& name, std::string_view bytes) {
    const fs::path path = folder / name;
    RecordFile copy(path, 1);
    copy.truncate(0);
    if (!bytes.empty()) copy.write_block(1, bytes);
    copy.sync();
    return path;
}

bool copy_exists(const fs::path& folder, const std::string& name) {
    std::error_code ec;
    return fs::exists(folder / name, ec);
}

void remove_copy(const fs::path& folder, const std::string& name) {
    std::error_code ec;
    fs::remove(folder / name, ec);
}

// Puts a sorted copy in place of the index (found without regard to case).
void put_in_place(const fs::path& folder, const std::string& copy, const std::string& index) {
    replace_file(folder / copy, platform::resolve_file(folder, index));
}

// The records of a file from record `first` on, as they are.
std::string records_from(const RecordFile& file, long first) {
    const long total = file.record_count();
    return total >= first ? file.read_block(first, total - first + 1) : std::string();
}

struct PersonKeys {
    std::vector<NameEntry> names;
    std::vector<ZipEntry> zips;
};

// The name key and ZIP entry of every person number 1 to count, deleted ones included, from the
// page-1 record that MAS.NDX gives; a record that cannot be read gives a blank key and ZIP 0.
PersonKeys person_keys(const fs::path& folder, const CommonBlock& block, const RecordFile& mas) {
    const long count = std::max(0L, block.person_count);
    const RecordFile masfl = open_record_file(folder, block.program_prefix + person_file_name, person_record_length);
    const auto entries = read_master_index(mas, count);
    PersonReader reader(masfl);
    PersonKeys keys;
    keys.names.reserve(entries.size());
    keys.zips.reserve(entries.size());
    for (long n = 1; n <= count; ++n) {
        PersonPlace place;
        place.page1_record = entries[static_cast<std::size_t>(n - 1)].page1_record;
        const auto person = reader.read(place);
        const std::string page1 = person ? person->page1 : std::string(person_record_length, ' ');
        keys.names.push_back({name_key_of(page1), n});
        keys.zips.push_back(zip_entry_of(get(page1, page1::zip), n));
    }
    return keys;
}

std::string name_index_bytes(std::vector<NameEntry> names) {
    std::sort(names.begin(), names.end(), [](const NameEntry& a, const NameEntry& b) {
        return a.key != b.key ? a.key < b.key : a.person < b.person;
    });
    std::string out;
    out.reserve(names.size() * name_entry_length);
    for (const auto& e : names) out += name_entry_record(e);
    return out;
}

std::string zip_index_bytes(std::vector<ZipEntry> zips) {
    std::sort(zips.begin(), zips.end(), [](const ZipEntry& a, const ZipEntry& b) {
        if (a.code != b.code) return a.code < b.code;
        if (a.extension != b.extension) return a.extension < b.extension;
        return a.person < b.person;
    });
    std::string out;
    out.reserve(zips.size() * zip_entry_length);
    for (const auto& e : zips) out += zip_entry_record(e);
    return out;
}

void replace_index(const fs::path& folder, const std::string& prefix, const char* name, const char* copy,
                   const std::string& bytes) {
    platform::TerminationDeferred deferred;
    write_sorted_copy(folder, with_prefix(prefix, copy), bytes);
    put_in_place(folder, with_prefix(prefix, copy), with_prefix(prefix, name));
}

void sort_envelopes(const fs::path& folder, const CommonBlock& block) {
    const std::string& prefix = block.data_prefix;
    std::string env_bytes;
    std::string envny_bytes;
    {
        const RecordFile env = open_record_file(folder, prefix + envelope_index_name, envelope_entry_length);
        const RecordFile envny = open_record_file(folder, prefix + next_year_envelope_index_name, envelope_entry_length);
        // Entries beyond the count, or beyond the end of ENV.NDX, are kept where they are.
        const long count = std::clamp(block.envelope_count, 0L, env.record_count());
        const std::string entries = env.read_block(1, count);
        const std::string next_year = envny.read_block(1, count);
        std::vector<long> order(static_cast<std::size_t>(count));
        std::iota(order.begin(), order.end(), 0L);
        const auto number_of = [&](long i) {
            return get_int16(entries, static_cast<std::size_t>(i) * envelope_entry_length + env::number.offset);
        };
        std::stable_sort(order.begin(), order.end(), [&](long a, long b) { return number_of(a) < number_of(b); });
        env_bytes.reserve(entries.size());
        envny_bytes.reserve(next_year.size());
        for (long i : order) {
            const auto at = static_cast<std::size_t>(i) * envelope_entry_length;
            env_bytes += entries.substr(at, envelope_entry_length);
            envny_bytes += next_year.substr(at, envelope_entry_length);
        }
        env_bytes += records_from(env, count + 1);
        envny_bytes += records_from(envny, count + 1);
    }
    platform::TerminationDeferred deferred;
    // Both copies are on the disk before the first rename; a run cut short between the two
    // renames is finished by finish_envelope_replacement.
    write_sorted_copy(folder, prefix + sorted_envelopes, env_bytes);
    write_sorted_copy(folder, prefix + sorted_next_year, envny_bytes);
    put_in_place(folder, prefix + sorted_envelopes, prefix + envelope_index_name);
    put_in_place(folder, prefix + sorted_next_year, prefix + next_year_envelope_index_name);
}

}  // namespace

void finish_envelope_replacement(const fs::path& folder, const std::string& data_prefix) {
    const std::string env_copy = data_prefix + sorted_envelopes;
    const std::string envny_copy = data_prefix + sorted_next_year;
    platform::TerminationDeferred deferred;
    if (copy_exists(folder, env_copy)) {
        // Cut short before the first rename: the old pair is whole and matches.
        remove_copy(folder, env_copy);
        remove_copy(folder, envny_copy);
    } else if (copy_exists(folder, envny_copy)) {
        // ENV.NDX is the sorted one already; its partner waits, synced, under the copy's name.
        put_in_place(folder, envny_copy, data_prefix + next_year_envelope_index_name);
    }
    remove_copy(folder, data_prefix + sorted_names);
    remove_copy(folder, data_prefix + sorted_zips);
}

void sort_indexes(const fs::path& folder, CommonBlock& block) {
    finish_envelope_replacement(folder, block.data_prefix);
    const std::string& prefix = block.data_prefix;
    if (block.name_index_changed || block.zip_index_changed) {
        std::string names;
        std::string zips;
        {
            const RecordFile mas = open_record_file(folder, prefix + master_index_name, master_entry_length);
            const RecordFile nam = open_record_file(folder, prefix + name_index_name, name_entry_length);
            const RecordFile zip = open_record_file(folder, prefix + zip_index_name, zip_entry_length);
            PersonKeys keys = person_keys(folder, block, mas);
            const long after = std::max(0L, block.person_count) + 1;
            if (block.name_index_changed) names = name_index_bytes(std::move(keys.names)) + records_from(nam, after);
            if (block.zip_index_changed) zips = zip_index_bytes(std::move(keys.zips)) + records_from(zip, after);
        }
        if (block.name_index_changed) {
            replace_index(folder, prefix, name_index_name, sorted_names, names);
            block.name_index_changed = 0;
        }
        if (block.zip_index_changed) {
            replace_index(folder, prefix, zip_index_name, sorted_zips, zips);
            block.zip_index_changed = 0;
        }
    }
    if (block.envelope_index_changed) {
        sort_envelopes(folder, block);
        block.envelope_index_changed = 0;
    }
}

void run_sort(Session& session) {
    if (!block_filled(session)) return;
    CommonBlock& block = session.block;
    try {
        sort_indexes(session.folder, block);
    } catch (const platform::RunError& e) {
        // The indexes keep their old order and the flags stay set for the next sort.
        std::string line = "SORT: error " + std::to_string(e.number()) + " in line " + e.location() +
                           "; the indexes keep their old order";
        session.closing_message += session.closing_message.empty() ? line : "\n" + line;
    }
    start_program(session, block.return_program.empty() ? "KIRV" : block.return_program);
}

}  // namespace index_sort
