// The visit files as any bytes: MVIS.DAT and SVIS.DAT read for every person MAS.NDX places
// (shut-in or not), each visit list taken apart.
#include <algorithm>

#include "fuzz_target.hpp"
#include "platform/run_error.hpp"
#include "data/visit_files.hpp"
#include "support/harness.hpp"

namespace fuzzing {

void visit_files(std::string_view input) {
    testing_support::TempFolder folder;
    const auto& f = folder.path();
    put_files(f, input, {shared::master_index_name, shared::member_visit_file_name, shared::shut_in_visit_file_name});
    try {
        const auto index = shared::open_index_files(f);
        const auto visits = shared::open_visit_files(f);
        const long count = index.mas.record_count();
        for (long n = 1; n <= count; ++n) {
            const auto place = shared::locate_person(index.mas, count, n);
            if (!place) continue;
            const auto v = shared::read_visits(visits, *place, n % 2 == 1);
            (void)shared::visit_list(v.member_visits);
            (void)shared::visit_list(v.shut_in_visits);
            for (int i = 1; i <= shared::visits_per_list; ++i) (void)shared::visit_at(v.member_visits, i);
        }
    } catch (const platform::RunError&) {
    }
}

}  // namespace fuzzing

KIRV_FUZZ_ENTRY(fuzzing::visit_files)
