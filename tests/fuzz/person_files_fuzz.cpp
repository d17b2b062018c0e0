// The person records through their layouts: SYSFL.DAT's counters, MAS.NDX, MASFL.DAT and
// POTFL.DAT as any bytes. The start check of the person file, every person located and read
// (one by one and by a scan), his fields, family links and name key, and the relatives found.
#include <algorithm>

#include "fuzz_target.hpp"
#include "platform/run_error.hpp"
#include "data/person_files.hpp"
#include "data/start_checks.hpp"
#include "support/harness.hpp"

namespace fuzzing {

namespace {

// A count as the programs take it from SYSFL.DAT, kept near the files' size so that an input
// is read in a moment (a count far past the files reads nothing but empty records).
long bounded_count(long count, const shared::RecordFile& mas) { return std::clamp(count, -1L, mas.record_count() + 8); }

void read_fields(const shared::PersonRecord& p) {
    (void)shared::name_key_of(p.page1);
    for (int i = 1; i <= shared::page2::link_count; ++i) (void)shared::family_link(p.page2, i);
    (void)shared::zip_entry_of(shared::get(p.page1, shared::page1::zip), 1);
}

}  // namespace

void person_files(std::string_view input) {
    testing_support::TempFolder folder;
    const auto& f = folder.path();
    put_files(f, input, {shared::system_file_name, shared::master_index_name, shared::person_file_name, shared::potential_file_name});
    try {
        if (shared::counter_fault(f, "") || shared::person_file_fault(f, "", "")) return;  // the run does not start
        shared::CommonBlock block;
        shared::read_counters(shared::open_system_file(f), block);
        const auto persons = shared::open_person_files(f);
        const auto index = shared::open_index_files(f);
        const long count = bounded_count(block.person_count, index.mas);
        for (long n = 0; n <= count + 1; ++n) {
            const auto place = shared::locate_person(index.mas, count, n);
            if (!place) continue;
            if (const auto p = shared::read_person(persons.masfl, *place)) {
                read_fields(*p);
                const std::string last = shared::get(p->page1, shared::page1::last_name);
                const std::string first = shared::get(p->page1, shared::page1::first_name);
                const std::string initial = shared::get(p->page1, shared::page1::middle_initial);
                (void)shared::find_relative(index, persons.masfl, count, 1 + static_cast<int>(n % 13),
                                            {last, first, initial});
            }
            if (place->potential_record > 0) (void)persons.potfl.read(place->potential_record);
        }
        shared::for_each_person(index.mas, persons.masfl, count,
                                [](const shared::PersonPlace&, const shared::PersonRecord& p) { read_fields(p); });
    } catch (const platform::RunError&) {
    }
}

}  // namespace fuzzing

KIRV_FUZZ_ENTRY(fuzzing::person_files)
