/*
 * Finds persons through the indexes and reads their records, without writing anything. Each way in
 * ends in found_at, which turns a person number into a place and then into records, and yields
 * nothing if either step fails. Searching and stepping therefore pass over such entries instead of
 * stopping at them.
 */
#include "data/person_search.hpp"

#include "data/person_files.hpp"

namespace shared {

namespace {

// `position` is only carried into the result, while `n` decides who is read; the two differ when
// the order is by name.
std::optional<FoundPerson> found_at(const SearchFiles& files, long position, long n) {
    const auto place = locate_person(files.index.mas, files.person_count, n);
    if (!place) return std::nullopt;
    auto record = read_person(files.masfl, *place);
    if (!record) return std::nullopt;
    return FoundPerson{position, *place, std::move(*record)};
}

}  // namespace

std::optional<FoundPerson> find_by_number(const SearchFiles& files, long n) { return found_at(files, n, n); }

NameSearchResult search_by_name(const SearchFiles& files, const NameSearch& search,
                                const std::function<OfferAnswer(const FoundPerson&)>& offer) {
    // The whole name index in one read: a search over a large church stays a few milliseconds.
    const auto entries = read_name_index(files.index.nam, files.person_count);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // The key is tested first because it is already in memory; only a fitting key costs a read
        // of the person's records.
        if (!key_fits_search(entries[i].key, search)) continue;
        // NAM.NDX entries count from 1, so entries[0] is position 1.
        auto found = found_at(files, static_cast<long>(i) + 1, entries[i].person);
        if (!found || !record_fits_search(found->record.page1, search)) continue;
        switch (offer(*found)) {
            case OfferAnswer::take: return {std::move(found), false};
            case OfferAnswer::give_up: return {std::nullopt, true};
            case OfferAnswer::skip: break;
        }
    }
    return {};
}

std::optional<FoundPerson> person_at(const SearchFiles& files, SearchMode mode, long position) {
    if (position < 1 || position > files.person_count) return std::nullopt;
    if (mode == SearchMode::by_number) return found_at(files, position, position);
    const NameEntry entry = read_name_entry(files.index.nam.read(position));
    return found_at(files, position, entry.person);
}

std::optional<FoundPerson> step_person(const SearchFiles& files, SearchMode mode, long position, bool forward) {
    const long step = forward ? 1 : -1;
    // The start itself is not tried: position 0 going forward begins at person or entry 1.
    for (long p = position + step; p >= 1 && p <= files.person_count; p += step)
        if (auto found = person_at(files, mode, p)) return found;
    return std::nullopt;
}

}  // namespace shared
