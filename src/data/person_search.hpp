// Finding a person on file: by record number, or by name with the candidates offered one by
// one in NAM.NDX order, and stepping to the next or former person in the order of the search.
// The screens around it belong to the programs (inquiry/edit and the visitation editor); this
// part only reads the files.
#pragma once

#include <functional>
#include <optional>

#include "data/index_files.hpp"
#include "data/person_record.hpp"
#include "records/record_file.hpp"

namespace shared {

// How the person was found, and so the order N and F step in.
enum class SearchMode { by_number = 1, by_name = 2 };

// A person found: his position in the order of the search, where he lies, his two records.
struct FoundPerson {
    long position = 0;  // by number: the person number; by name: the NAM.NDX entry
    PersonPlace place;
    PersonRecord record;
};

// The files a search reads: MAS.NDX and NAM.NDX of the indexes, MASFL.DAT of the persons.
struct SearchFiles {
    const IndexFiles& index;
    const RecordFile& masfl;
    long person_count = 0;
};

// Person n when he is on file (1 <= n <= person_count, MAS.NDX marks him, his records exist).
std::optional<FoundPerson> find_by_number(const SearchFiles& files, long n);

// What the program's offer ("Desired person? [Y/N]") answered.
enum class OfferAnswer { take, skip, give_up };

struct NameSearchResult {
    std::optional<FoundPerson> taken;  // the person the user took
    bool gave_up = false;              // Esc at an offer; otherwise nothing taken = not on file
};

// Offers, in NAM.NDX order from entry 1, every person on file whose key fits the search
// (key_fits_search) and whose stored names begin with the typed ones (record_fits_search);
// `offer` is called for each until it takes one or gives up. A deleted person is never offered.
NameSearchResult search_by_name(const SearchFiles& files, const NameSearch& search,
                                const std::function<OfferAnswer(const FoundPerson&)>& offer);

// The person at `position` in the order of `mode` (a person number, or a NAM.NDX entry), when
// he is on file: how a program finds its person again after the help viewer.
std::optional<FoundPerson> person_at(const SearchFiles& files, SearchMode mode, long position);

// The first person on file after (forward) or before (back) `position` in the order of `mode`;
// nothing when there is none, so that the caller shows the current person again.
std::optional<FoundPerson> step_person(const SearchFiles& files, SearchMode mode, long position, bool forward);

}  // namespace shared
