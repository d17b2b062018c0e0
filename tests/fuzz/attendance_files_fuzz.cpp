// A kind's attendance files as any bytes: the main and overflow records read for every person
// slot, the overflow counter from SYSFL.DAT, and the dates stored back (which cleans a record).
#include "fuzz_target.hpp"
#include "platform/run_error.hpp"
#include "data/attendance_files.hpp"
#include "support/harness.hpp"

namespace fuzzing {

void attendance_files(std::string_view input) {
    testing_support::TempFolder folder;
    const auto& f = folder.path();
    put_files(f, input,
              {shared::attendance_main_file_name("wor"), shared::attendance_overflow_file_name("wor"), shared::system_file_name});
    try {
        auto sys = shared::open_system_file(f);
        long next_free = shared::next_free_overflow(sys, 1);
        auto files = shared::open_attendance_files(f, "", "wor");
        const long slots = files.main.record_count();
        for (long slot = 1; slot <= slots; ++slot) {
            auto dates = shared::read_dates(files, slot);
            if (slot % 3 == 0) {
                dates.push_back("1225");
                (void)shared::store_dates(files, slot, dates, next_free);
            }
        }
        shared::save_next_free_overflow(sys, 1, next_free);
    } catch (const platform::RunError&) {
    }
}

}  // namespace fuzzing

KIRV_FUZZ_ENTRY(fuzzing::attendance_files)
