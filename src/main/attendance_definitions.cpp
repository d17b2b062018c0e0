#include "main/attendance_definitions.hpp"

#include <array>

#include "main/field_entry.hpp"
#include "shared/record_file.hpp"
#include "shared/screen_routines.hpp"
#include "shared/text.hpp"

namespace main_program {

namespace role = shared::role;
namespace scheme = shared::scheme;

namespace {

constexpr const char* definitions_file = "attdefn.dat";
constexpr std::size_t definition_length = 19;

// One kind as attdefn.dat holds it: name (15), identifier (1), file code (3).
struct Kind {
    std::string name, identifier, code;

    static Kind from_record(const std::string& r) {
        std::string text = r;
        for (char& c : text)
            if (c == '\0') c = ' ';
        return {text.substr(0, 15), text.substr(15, 1), text.substr(16, 3)};
    }
    std::string record() const {
        return shared::left_justified(name, 15) + shared::left_justified(identifier, 1) + shared::left_justified(code, 3);
    }
    bool blank() const { return shared::is_blank(record()); }
};

using Kinds = std::array<Kind, 3>;

int colour(shared::Session& s, int r) { return s.block.colours(scheme::forms, r); }

void draw_slot(shared::Session& s, const Kinds& kinds, int i) {
    const int row = 15 + i;
    const int fg = colour(s, role::normal), bg = colour(s, role::background), data = colour(s, role::data);
    const Kind& k = kinds[static_cast<std::size_t>(i - 1)];
    shared::print_at(s, row, 19, std::to_string(i), fg, bg);
    shared::print_at(s, row, 22, std::string(15, '_'), fg, bg);
    shared::print_at(s, row, 44, "_", fg, bg);
    shared::print_at(s, row, 52, "ATT___.DAT", fg, bg);
    shared::print_at(s, row, 22, shared::trim_field(k.name), data, bg);
    shared::print_at(s, row, 44, shared::trim_field(k.identifier), data, bg);
    shared::print_at(s, row, 55, shared::trim_field(k.code), data, bg);
}

void draw_editor(shared::Session& s, const Kinds& kinds) {
    const int fg = colour(s, role::normal), bg = colour(s, role::background);
    shared::draw_box(s, 13, 19, 18, 65);
    shared::print_at(s, 13, 29, " Attendance identification ", colour(s, role::title), bg);
    shared::print_at(s, 14, 22, "Attendance name", fg, bg);
    shared::print_at(s, 14, 40, "Identifier", fg, bg);
    shared::print_at(s, 14, 52, "File name", fg, bg);
    s.screen().locate(19, 26);
    shared::choice_text(s, "use [DELETE] key to delete entry", scheme::forms);
    for (int i = 1; i <= 3; ++i) draw_slot(s, kinds, i);
}

enum class Slot { done, again, escaped, deleted };

// Reads slot i's name, identifier and file code.
Slot edit_slot(shared::Session& s, Kinds& kinds, int i) {
    Kind& k = kinds[static_cast<std::size_t>(i - 1)];
    const int row = 15 + i;
    s.screen().set_colour(colour(s, role::data), colour(s, role::background));
    const bool unnamed = shared::is_blank(k.name);
    const EntryResult name = enter_field(s, {.row = row, .col = 22, .maximum = 15, .minimum = unnamed ? 5 : 0});
    if (name.escape) return Slot::escaped;
    if (name.deleted) return Slot::deleted;
    const EntryResult identifier = enter_field(s, {.row = row, .col = 44, .maximum = 1, .minimum = 0});
    if (identifier.escape) return Slot::escaped;
    const EntryResult code =
        enter_field(s, {.row = row, .col = 55, .maximum = 3, .minimum = 3, .name_characters = true});
    if (code.escape) return Slot::escaped;
    if (!code.text.empty()) {
        const std::string typed = shared::upper_case(code.text);
        for (int other = 1; other <= 3; ++other)
            if (other != i && shared::upper_case(kinds[static_cast<std::size_t>(other - 1)].code) == typed) {
                s.console.beep();
                return Slot::again;
            }
        k.code = typed;
    }
    if (!name.text.empty()) k.name = name.text;
    if (!identifier.text.empty()) k.identifier = identifier.text;
    return Slot::done;
}

}  // namespace

void define_attendance(KirvRun& run) {
    auto& s = run.s;
    auto file = shared::open_record_file(s.folder, s.block.program_prefix + definitions_file, definition_length);
    Kinds kinds;
    for (int i = 1; i <= 3; ++i) kinds[static_cast<std::size_t>(i - 1)] = Kind::from_record(file.read(i));
    draw_editor(s, kinds);
    for (int i = 1; i <= 3;) {
        const Kinds before = kinds;
        switch (edit_slot(s, kinds, i)) {
            case Slot::escaped: return;
            case Slot::deleted:
                for (int j = i; j < 3; ++j) kinds[static_cast<std::size_t>(j - 1)] = kinds[static_cast<std::size_t>(j)];
                kinds[2] = Kind{};
                for (int j = 1; j <= 3; ++j) draw_slot(s, kinds, j);
                break;
            case Slot::again:
                kinds = before;
                draw_slot(s, kinds, i);
                break;
            case Slot::done:
                draw_slot(s, kinds, i);
                ++i;
                break;
        }
    }
    auto& block = s.block;
    block.attendance_type_count = 0;
    for (int i = 1; i <= 3; ++i) {
        const Kind& k = kinds[static_cast<std::size_t>(i - 1)];
        file.write(i, k.record());
        block.attendance_types[static_cast<std::size_t>(i - 1)] = k.record();
        if (!k.blank()) ++block.attendance_type_count;
    }
}

}  // namespace main_program
