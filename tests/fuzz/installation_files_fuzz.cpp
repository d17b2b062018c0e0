// The installation's own small files: church.dat, lcolor.dat and attdefn.dat, read as KIRV and
// the programs read them at every start.
#include "fuzz_target.hpp"
#include "platform/run_error.hpp"
#include "data/attendance_files.hpp"
#include "data/attendance_kinds.hpp"
#include "data/church_file.hpp"
#include "runner/colours.hpp"
#include "support/harness.hpp"

namespace fuzzing {

// A RunError is an accepted answer to damaged files; any other exception leaves the target and
// counts as a failure.
void installation_files(std::string_view input) {
    testing_support::TempFolder folder;
    const auto& f = folder.path();
    // The order of the names fixes which part of an input becomes which file, so changing it gives
    // kept inputs another meaning.
    put_files(f, input, {shared::church_file_name, shared::colour_file_name, shared::attendance_kinds_file_name});
    try {
        (void)shared::read_church_name(f);
        (void)shared::church_name_shown(f);
        (void)shared::read_church_address(f);
        const auto colours = shared::load_colour_table(f);
        for (int s = 1; s <= 5; ++s)
            for (int r = 1; r <= 7; ++r) (void)colours.on(s, r, shared::role::background);
        const auto kinds = shared::read_attendance_kinds(f);
        (void)shared::count_attendance_kinds(kinds);
        // Each kind read from the file is tried, whatever text it holds.
        for (const auto& k : kinds) (void)shared::attendance_file_code(k);
    } catch (const platform::RunError&) {
    }
}

}  // namespace fuzzing

// Expands to nothing without the engine, where the target is reached through the targets table.
KIRV_FUZZ_ENTRY(fuzzing::installation_files)
