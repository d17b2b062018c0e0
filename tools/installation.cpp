#include "installation.hpp"

#include <fstream>

#include "platform/settings.hpp"
#include "shared/church_file.hpp"
#include "shared/colours.hpp"
#include "shared/edit_screen_texts.hpp"

namespace tools {

void install_church(const std::filesystem::path& folder, std::string_view church_name) {
    std::filesystem::create_directories(folder);
    shared::write_church_name(folder, church_name);
    shared::save_colour_table(folder, shared::ColourTable::installed_default());
    shared::write_edit_screen_texts(folder);
    const auto ini = folder / platform::settings_file_name;
    if (!std::filesystem::exists(ini)) {
        std::ofstream out(ini);
        out << platform::Settings{}.to_ini();
    }
}

}  // namespace tools
