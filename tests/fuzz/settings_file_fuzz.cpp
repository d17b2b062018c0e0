// kirv.ini as any text: the settings load with their defaults where a line means nothing, and
// what they write reads back as the same settings.
#include <cstdlib>

#include "fuzz_target.hpp"
#include "platform/settings.hpp"
#include "support/harness.hpp"

namespace fuzzing {

void settings_file(std::string_view input) {
    testing_support::TempFolder folder;
    const auto file = folder.path() / platform::settings_file_name;
    put_file(folder.path(), platform::settings_file_name, input);
    const auto settings = platform::Settings::load(file);
    testing_support::write_file_bytes(file, settings.to_ini());
    const auto again = platform::Settings::load(file);
    if (again.to_ini() != settings.to_ini()) std::abort();  // written settings read back otherwise
}

}  // namespace fuzzing

KIRV_FUZZ_ENTRY(fuzzing::settings_file)
