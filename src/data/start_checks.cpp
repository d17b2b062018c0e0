/*
 * Checks a church folder for damage that can be seen from the counters, the master index and the
 * file sizes. Each fault function returns a finished message, or nothing when it finds no fault,
 * and changes no counter or record. The checks build on each other: master_index_fault and
 * person_file_fault take the person count from SYSFL.DAT, whose text counter_fault examines, and
 * person_file_fault also relies on the entries of MAS.NDX.
 */
#include "data/start_checks.hpp"

#include <algorithm>

#include "platform/file_names.hpp"
#include "data/church_files.hpp"
#include "data/index_files.hpp"
#include "data/person_record.hpp"
#include "data/system_file.hpp"
#include "records/text.hpp"

namespace shared {

namespace {

// In the order of the SYSFL.DAT records from 3 on, since counter_fault picks the name with r - 3.
constexpr const char* counter_names[] = {"the number of persons", "the number of envelope entries",
                                         "the next free person slot", "the next free POTFL.DAT record",
                                         "the next free SVIS.DAT record"};

// A counter's text as written: blanks, an optional minus sign and digits, blanks.
std::string without_blanks_around(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Empty text and a lone "-" are refused, because at least one digit must follow the optional sign;
// so is "1 2", as only the outer blanks are removed.
bool is_number_text(const std::string& text) {
    const std::string t = without_blanks_around(text);
    const std::size_t digits_from = !t.empty() && t[0] == '-' ? 1 : 0;
    return t.size() > digits_from &&
           std::all_of(t.begin() + static_cast<long>(digits_from), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string restore_advice(const std::string& what) { return "; restore " + what + " from a backup"; }

}  // namespace

// One existing file of the kind that shows a church is enough. A path that cannot be examined
// counts as absent, since the error code keeps exists from throwing.
bool holds_a_church(const std::filesystem::path& folder) {
    std::error_code ec;
    for (const ChurchFile& f : church_files())
        if (f.presence == Presence::shows_a_church && std::filesystem::exists(platform::resolve_file(folder, f.name), ec))
            return true;
    return false;
}

std::optional<std::string> counter_fault(const std::filesystem::path& folder, const std::string& data_prefix) {
    const SystemFile sys = open_system_file(folder, data_prefix);
    // Decides how strictly blank and zero are judged: a church without persons may have both, but
    // once MAS.NDX has content the person count and the next person slot must be above 0. The
    // other three counters may stay blank or 0 either way.
    const bool persons_on_file = file_has_content(folder, data_prefix + master_index_name);
    for (int r = sysrec::person_count; r <= sysrec::next_shut_in_visit; ++r) {
        const std::string text = blanks_for_zeros(sys.read_record(r));
        const std::string record = "kirv: SYSFL.DAT record " + std::to_string(r) + " (" + counter_names[r - 3] + ")";
        if (is_blank(text)) {
            if (persons_on_file && (r == sysrec::person_count || r == sysrec::next_person_slot))
                return record + " is blank while MAS.NDX holds persons" + restore_advice("SYSFL.DAT");
            continue;
        }
        // The text is tested before number_value converts it, so that stray characters are
        // reported as they stand and not read as some number.
        if (!is_number_text(text)) return record + " holds \"" + without_blanks_around(text) + "\", not a number" + restore_advice("SYSFL.DAT");
        const auto value = number_value(text);
        if (value < 0) return record + " is negative" + restore_advice("SYSFL.DAT");
        if (value == 0 && persons_on_file && (r == sysrec::person_count || r == sysrec::next_person_slot))
            return record + " is 0 while MAS.NDX holds persons" + restore_advice("SYSFL.DAT");
    }
    return std::nullopt;
}

// Only an index too short for the count is a fault: 9 entries for 10 persons is reported, 11
// entries for 10 is not.
std::optional<std::string> master_index_fault(const std::filesystem::path& folder, const std::string& data_prefix) {
    const long count = static_cast<long>(open_system_file(folder, data_prefix).read_number(sysrec::person_count));
    if (count <= 0) return std::nullopt;
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(platform::resolve_file(folder, data_prefix + master_index_name), ec);
    // A missing or empty index is left to the counter checks (older installations start so).
    if (ec || bytes == 0) return std::nullopt;
    // The division drops an incomplete entry at the end, so a file cut in the middle of an entry
    // counts as one shorter.
    const long entries = static_cast<long>(bytes / master_entry_length);
    if (entries >= count) return std::nullopt;
    return "kirv: the master index MAS.NDX holds " + std::to_string(entries) + " entries while SYSFL.DAT counts " +
           std::to_string(count) + " persons" + restore_advice("it");
}

// Measures MASFL.DAT against the highest record a person on file needs, not against the person
// count. When the last person in use has slot 7, his page 2 is record 14, so the file must hold at
// least 14 * 345 = 4830 bytes.
std::optional<std::string> person_file_fault(const std::filesystem::path& folder, const std::string& data_prefix,
                                             const std::string& program_prefix) {
    if (!file_has_content(folder, data_prefix + master_index_name)) return std::nullopt;
    const long count = static_cast<long>(open_system_file(folder, data_prefix).read_number(sysrec::person_count));
    const RecordFile mas = open_record_file(folder, data_prefix + master_index_name, master_entry_length);
    long needed = 0;
    // The clamp keeps the read within the entries MAS.NDX really has and turns a negative count
    // into 0. `n` advances also for an entry that gives no place, as it must stay the person
    // number of the entry.
    for (long n = 1; const auto& e : read_master_index(mas, std::clamp(count, 0L, mas.record_count()))) {
        if (const auto place = place_from_entry(e, n, count)) needed = std::max(needed, place->page2_record);
        ++n;
    }
    if (needed == 0) return std::nullopt;
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(platform::resolve_file(folder, program_prefix + person_file_name), ec);
    // After a failed file_size the byte count is meaningless, so the error is tested first and
    // taken as 0 records.
    const auto records = ec ? 0 : static_cast<long>(bytes / person_record_length);
    if (records >= needed) return std::nullopt;
    return "kirv: the person file MASFL.DAT is " + std::string(ec || bytes == 0 ? "missing" : "shorter than the persons on file need") +
           " (MAS.NDX places persons up to record " + std::to_string(needed) + ")" + restore_advice("it");
}

}  // namespace shared
