// The colours and bottom rows of krvedi's screens.
#include <cctype>

#include "inquiry_edit/edit_run.hpp"
#include "shared/colours.hpp"

namespace inquiry_edit {

using platform::Attribute;
using platform::make_attribute;
namespace role = shared::role;
namespace scheme = shared::scheme;

namespace {
constexpr int message_role = 4;
constexpr int line_role = 6;
}  // namespace

Attribute normal_colour(const EditRun& run) {
    return run.s.block.colours.on(scheme::entry, role::normal, role::background);
}
Attribute line_colour(const EditRun& run) { return run.s.block.colours.on(scheme::entry, line_role, role::background); }
Attribute input_colour(const EditRun& run) {
    return run.s.block.colours.on(scheme::entry, role::data, role::background);
}
Attribute highlight_colour(const EditRun& run) {
    return run.s.block.colours.on(scheme::entry, role::highlight, role::background);
}
Attribute message_colour(const EditRun& run) {
    if (run.s.block.is_mono()) return make_attribute(0, 7);
    return make_attribute(run.s.block.colours(scheme::entry, message_role), 0);
}
Attribute message_highlight(const EditRun& run) {
    if (run.s.block.is_mono()) return make_attribute(0, 7);
    return make_attribute(run.s.block.colours(scheme::entry, role::highlight), 0);
}

void put_text(EditRun& run, int row, int col, std::string_view text) {
    run.s.screen().write_cells(row, col, text, normal_colour(run));
}

void put_line(EditRun& run, int row, char line) {
    run.s.screen().write_cells(row, 1, std::string(80, line), line_colour(run));
}

void clear_row(EditRun& run, int row) {
    run.s.screen().fill_rows(row, row, run.s.block.is_mono() ? Attribute{112} : Attribute{0});
}

std::uint8_t wait_for_one_of(EditRun& run, std::string_view keys) {
    for (;;) {
        const platform::Key key = run.s.console.read_key();
        if (key.extended()) continue;
        const char c = static_cast<char>(std::toupper(key.ch));
        if (keys.find(c) != std::string_view::npos) return static_cast<std::uint8_t>(c);
    }
}

}  // namespace inquiry_edit
