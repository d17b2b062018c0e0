// SYSFL.DAT as any bytes (with MAS.NDX, which the counter checks weigh it against): the start
// checks, the counters, the church profile and the overflow counters read from it.
#include "fuzz_target.hpp"
#include "platform/run_error.hpp"
#include "data/attendance_files.hpp"
#include "data/church_profile.hpp"
#include "data/index_files.hpp"
#include "data/person_files.hpp"
#include "data/start_checks.hpp"
#include "support/harness.hpp"

namespace fuzzing {

void system_file(std::string_view input) {
    testing_support::TempFolder folder;
    const auto& f = folder.path();
    put_files(f, input, {shared::system_file_name, shared::master_index_name});
    try {
        (void)shared::counter_fault(f, "");
        const auto sys = shared::open_system_file(f);
        shared::CommonBlock block;
        shared::read_counters(sys, block);
        for (int n = 1; n <= shared::system_record_count + 2; ++n) (void)sys.read_number(n);
        for (int kind = 1; kind <= 3; ++kind) (void)shared::next_free_overflow(sys, kind);
        (void)main_program::load_church_profile(f);
    } catch (const platform::RunError&) {
    }
}

}  // namespace fuzzing

KIRV_FUZZ_ENTRY(fuzzing::system_file)
