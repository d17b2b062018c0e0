// kirv.ini as any text: the settings load, with their defaults wherever a line means nothing,
// within what the programs take from them.
#include <cstdlib>

#include "fuzz_target.hpp"
#include "platform/settings.hpp"
#include "support/harness.hpp"

namespace fuzzing {

void settings_file(std::string_view input) {
    testing_support::TempFolder folder;
    put_file(folder.path(), platform::settings_file_name, input);
    const auto settings = platform::Settings::load(folder.path() / platform::settings_file_name);
    // A printer file and drive folders always named, a disk that holds something, a state of two.
    if (settings.printer_file.empty() || settings.drive_a.empty() || settings.drive_b.empty()) std::abort();
    if (settings.disk_capacity <= 0 || settings.default_state.size() > 2) std::abort();
}

}  // namespace fuzzing

KIRV_FUZZ_ENTRY(fuzzing::settings_file)
