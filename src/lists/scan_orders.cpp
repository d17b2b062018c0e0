/*
 * Decides which persons a list run visits and in what order, and supplies the keys and sorts that
 * reorder them afterwards. visiting_order() picks one source, an index file or plain counting, and
 * returns person numbers; in name order it also sorts each stretch of index entries with equal key
 * starts by the names in the records. ZipRuns does its sorting later, on the persons passed to
 * add(), and needs a closing finish(). For order 5, order_key() turns a person into a number and
 * shell_sort() arranges the collected entries by it.
 */
#include "lists/scan_orders.hpp"

#include <algorithm>

#include "data/index_files.hpp"
#include "data/person_record.hpp"
#include "lists/selection.hpp"
#include "records/text.hpp"
#include "records/two_digit_years.hpp"

namespace shared {

namespace {

long first_position(const ListRequest& request) { return std::max(request.start_position.whole, 1); }

std::string trimmed_right(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return std::string(s);
}

// Last name, first name and middle initial, which lie side by side in page 1.
static_assert(page1::first_name.offset == page1::last_name.offset + page1::last_name.width &&
              page1::middle_initial.offset == page1::first_name.offset + page1::first_name.width);
// Clamping the offset keeps substr from throwing on a record that ends before the name.
std::string_view name_fields(const PersonView& person) {
    const std::size_t width = page1::last_name.width + page1::first_name.width + page1::middle_initial.width;
    return person.page1.substr(std::min(page1::last_name.offset, person.page1.size()), width);
}

// Walks the index from position first and treats neighbours whose keys share their first four
// characters as one run. A run of one goes out without a look-up, so its person may be missing
// from the file; in longer runs missing persons are dropped. A start in the middle of a run sorts
// only the rest of it.
void visit_name_index(std::vector<long>& out, const std::vector<NameEntry>& entries, long first,
                      const PersonsOnFile& persons) {
    const long last = static_cast<long>(entries.size());
    const auto prefix = [&](long p) { return std::string_view(entries[static_cast<std::size_t>(p - 1)].key).substr(0, 4); };
    for (long p = first; p <= last; ++p) {
        // The test for the last position must come first, since prefix(p + 1) would read past the
        // entries.
        if (p == last || prefix(p) != prefix(p + 1)) {
            out.push_back(entries[static_cast<std::size_t>(p - 1)].person);
            continue;
        }
        // The first 43 characters of a name run string are the name fields as the record holds
        // them side by side: the run is sorted on views of them, stable as insertion leaves it.
        std::vector<std::pair<std::string_view, long>> run;
        long q = p;
        for (; q <= last && prefix(q) == prefix(p); ++q) {
            const long n = entries[static_cast<std::size_t>(q - 1)].person;
            const auto person = persons.look_up(n);
            if (!person) continue;
            run.emplace_back(name_fields(person->record), n);
        }
        // The index's own order is most often the order of the names already: such a run is
        // left as it is (a stable sort would leave it so too, at the cost of a sort).
        const auto by_name = [](const auto& a, const auto& b) { return a.first < b.first; };
        if (!std::is_sorted(run.begin(), run.end(), by_name)) std::stable_sort(run.begin(), run.end(), by_name);
        for (const auto& e : run) out.push_back(e.second);
        // The loop's own ++p then lands on the first entry after the run: a run at positions 1 to
        // 3 ends with q = 4 and p = 3.
        p = q - 1;
    }
}

}  // namespace

std::vector<long> visiting_order(const ListRequest& request, const std::filesystem::path& folder,
                                 const CommonBlock& block, const PersonsOnFile& persons) {
    std::vector<long> out;
    const long first = first_position(request);
    const long person_count = block.person_count;
    // The presort's whole part is 5, which alone would fall to the default branch and count
    // through person numbers.
    const int order = is_carrier_route_presort(request) ? scan::by_zip : scan_order(request);
    switch (order) {
        case scan::by_zip: {
            const RecordFile zip = open_record_file(folder, block.data_prefix + zip_index_name, zip_entry_length);
            const auto entries = read_zip_index(zip, person_count);
            for (long p = first; p <= static_cast<long>(entries.size()); ++p)
                out.push_back(entries[static_cast<std::size_t>(p - 1)].person);
            break;
        }
        case scan::by_name: {
            const RecordFile nam = open_record_file(folder, block.data_prefix + name_index_name, name_entry_length);
            visit_name_index(out, read_name_index(nam, person_count), first, persons);
            break;
        }
        case scan::by_envelope: {
            const RecordFile env =
                open_record_file(folder, block.data_prefix + envelope_index_name, envelope_entry_length);
            const auto entries = read_envelope_index(env, block.envelope_count);
            for (long p = first; p <= static_cast<long>(entries.size()); ++p) {
                const EnvelopeEntry& e = entries[static_cast<std::size_t>(p - 1)];
                // Envelopes taken away still hold a position, so the start position counts them
                // too.
                if (e.number != envelope_taken_away) out.push_back(e.person);
            }
            break;
        }
        default: {
            // last_person limits only this branch; the index orders run to the end of their index.
            const long last = std::min(request.last_person, person_count);
            for (long n = first; n <= last; ++n) out.push_back(n);
            break;
        }
    }
    return out;
}

std::string name_run_string(const PersonView& person, long number) {
    // Built in one piece: a long name run makes one for every person in it.
    std::string out;
    out.reserve(48);
    const auto put = [&out](std::string_view text, std::size_t width) {
        // Cutting first keeps width - text.size() from wrapping below zero.
        text = text.substr(0, width);
        out += text;
        out.append(width - text.size(), ' ');
    };
    put(field_of(person.page1, page1::last_name), 30);
    put(field_of(person.page1, page1::first_name), 12);
    put(field_of(person.page1, page1::middle_initial), 1);
    out += zero_padded(number, 5);
    return out;
}

void insert_into_run(std::vector<RunEntry>& run, RunEntry entry, std::size_t width) {
    run.push_back(std::move(entry));
    const auto head = [&](std::size_t i) { return std::string_view(run[i].key).substr(0, width); };
    // The strict comparison stops at an equal head: with width 4, ABCD2 stays behind ABCD1.
    for (std::size_t i = run.size() - 1; i > 0 && head(i) < head(i - 1); --i) std::swap(run[i], run[i - 1]);
}

void sort_run(std::vector<RunEntry>& run, std::size_t width) {
    std::stable_sort(run.begin(), run.end(), [width](const RunEntry& a, const RunEntry& b) {
        return std::string_view(a.key).substr(0, width) < std::string_view(b.key).substr(0, width);
    });
}

std::string zip_run_string(const PersonView& person, bool carrier_route) {
    const std::string last = left_justified(field_of(person.page1, page1::last_name), 30);
    const std::string first = left_justified(field_of(person.page1, page1::first_name), 12);
    if (!carrier_route) return last.substr(0, 10) + first.substr(0, 5);
    std::string route = trimmed_right(field_of(person.page2, page2::carrier_route));
    // Route 12 becomes 0012, and a blank route 0000.
    if (route.size() < 4) route.insert(0, 4 - route.size(), '0');
    return route + last.substr(0, 10) + first.substr(0, 1);
}

// Only neighbours with the same code form a run, so persons must arrive in ZIP order. The change
// is noticed when the next person comes, which is why the last run waits for finish().
void ZipRuns::add(const ScannedPerson& person) {
    const std::string zip(field_of(person.record.page1, page1::zip));
    if (!run_.empty() && zip != zip_) finish();
    zip_ = zip;
    run_.push_back(RunEntry{zip_run_string(person.record, carrier_route_), person.place.person});
}

void ZipRuns::finish() {
    // npos compares the whole string; equal strings keep the order in which they were added.
    sort_run(run_, std::string::npos);
    for (const RunEntry& e : run_) emit_(e.person);
    run_.clear();
}

long order_key(int digit, const PersonView& person, std::string_view today) {
    // Month and day first, for birthday and anniversary lists; a day's years in calendar order.
    const int this_year = this_year_digits(today);
    const auto date_number = [&](Field f) {
        const std::string date = left_justified(field_of(person.page1, f), 6);
        std::string digits = date;
        std::replace(digits.begin(), digits.end(), '?', '0');
        const long year = full_year_of(date.substr(4, 2), this_year)
                              .value_or(static_cast<int>(number_value(digits.substr(4, 2))));
        return static_cast<long>(number_value(digits.substr(0, 4))) * 10000 + year;
    };
    switch (digit) {
        case sort_key::age: return age_shown(field_of(person.page1, page1::birth_date), today);
        case sort_key::school_year: return static_cast<long>(number_value(field_of(person.page1, page1::school_year)));
        case sort_key::birth_date: return date_number(page1::birth_date);
        case sort_key::membership_date: return date_number(page1::membership_date);
        case sort_key::user_date: return date_number(page1::user_date);
        case sort_key::baptism_date: return date_number(page1::baptism_date);
        case sort_key::marriage_date: return date_number(page1::marriage_date);
        case sort_key::termination_date: return date_number(page1::member_termination_date);
        case sort_key::carrier_route: return static_cast<long>(number_value(field_of(person.page2, page2::carrier_route)));
        default: return 0;
    }
}

void shell_sort(std::vector<CollectedEntry>& entries) {
    // Positions from 1, as the procedure is written.
    const long n = static_cast<long>(entries.size());
    const auto at = [&](long i) -> CollectedEntry& { return entries[static_cast<std::size_t>(i - 1)]; };
    for (long gap = n / 2; gap > 0; gap /= 2) {
        for (long j = 1; j <= n - gap; ++j) {
            for (long i = j; i >= 1; i -= gap) {
                // Breaking only on a strictly smaller key swaps equal ones. Three entries of equal
                // key, persons 1, 2, 3, come out as 3, 2, 1, so a library sort or <= here would
                // change the lists.
                if (at(i).key < at(i + gap).key) break;
                std::swap(at(i), at(i + gap));
            }
        }
    }
}

}  // namespace shared
