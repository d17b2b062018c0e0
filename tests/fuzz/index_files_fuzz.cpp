// The five indexes as any bytes (with the counters and the persons they point at): every entry
// read, the name searches and the envelope test, then SORT building and sorting them afresh.
#include <algorithm>

#include "fuzz_target.hpp"
#include "index_sort/index_sort.hpp"
#include "platform/run_error.hpp"
#include "data/person_files.hpp"
#include "data/start_checks.hpp"
#include "support/harness.hpp"

namespace fuzzing {

void index_files(std::string_view input) {
    testing_support::TempFolder folder;
    const auto& f = folder.path();
    put_files(f, input,
              {shared::system_file_name, shared::master_index_name, shared::name_index_name, shared::zip_index_name,
               shared::envelope_index_name, shared::next_year_envelope_index_name, shared::person_file_name});
    try {
        if (shared::counter_fault(f, "") || shared::person_file_fault(f, "", "")) return;  // the run does not start
        shared::CommonBlock block;
        block.key_enter = 13;
        shared::read_counters(shared::open_system_file(f), block);
        {
            const auto index = shared::open_index_files(f);
            block.person_count = std::min(block.person_count, index.mas.record_count() + 8);
            block.envelope_count = std::min(block.envelope_count, index.env.record_count() + 8);
            const long count = block.person_count;
            (void)shared::read_master_index(index.mas, count);
            const auto names = shared::read_name_index(index.nam, count);
            (void)shared::read_zip_index(index.zip, count);
            (void)shared::read_envelope_index(index.env, block.envelope_count);
            for (long n = 1; n <= block.envelope_count; ++n)
                (void)shared::read_next_year_envelope_entry(index.envny.read(n));
            (void)shared::is_duplicate_envelope(index.env, block.envelope_count, 17, 1);
            for (const auto& e : names) {
                (void)shared::entries_with_key(index.nam, count, e.key);
                (void)shared::search_names(index.nam, count, {e.key.substr(0, 4), e.key.substr(4, 1), ""});
                break;  // one key is enough: the searches are linear in the index
            }
            if (count > 0) (void)shared::name_insert_position(index.nam, count, "SMITJMA");
        }
        block.name_index_changed = block.zip_index_changed = block.envelope_index_changed = 1;
        index_sort::sort_indexes(f, block);
    } catch (const platform::RunError&) {
    }
}

}  // namespace fuzzing

KIRV_FUZZ_ENTRY(fuzzing::index_files)
