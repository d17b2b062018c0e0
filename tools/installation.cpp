#include "installation.hpp"

#include <fstream>

#include "platform/settings.hpp"
#include "shared/church_file.hpp"
#include "shared/colours.hpp"

namespace tools {

void install_church(const std::filesystem::path& folder, std::string_view church_name) {
    std::filesystem::create_directories(folder);
    shared::write_church_name(folder, church_name);
    shared::save_colour_table(folder, shared::ColourTable::installed_default());
    const auto ini = folder / platform::settings_file_name;
    if (!std::filesystem::exists(ini)) {
        std::ofstream out(ini);
        out << platform::Settings{}.to_ini();
    }
    // The default drive folders, so that a first archive can be tried; a real one belongs on
    // another device (README).
    const platform::Settings defaults;
    for (const auto& drive : {defaults.drive_a, defaults.drive_b}) std::filesystem::create_directories(folder / drive);
}

}  // namespace tools
