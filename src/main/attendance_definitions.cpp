#include "main/attendance_definitions.hpp"

#include <array>

#include "main/field_entry.hpp"
#include "shared/attendance_kinds.hpp"
#include "shared/record_layout.hpp"
#include "shared/screen_routines.hpp"
#include "shared/text.hpp"

namespace main_program {

namespace role = shared::role;
namespace scheme = shared::scheme;

namespace {

// One kind in its three parts while it is edited.
struct Kind {
    std::string name, identifier, code;

    static Kind from_record(const std::string& r) {
        return {shared::get(r, shared::attkind::name), shared::get(r, shared::attkind::identifier),
                shared::get(r, shared::attkind::code)};
    }
    std::string record() const {
        std::string r(shared::attendance_kind_length, ' ');
        shared::set(r, shared::attkind::name, name);
        shared::set(r, shared::attkind::identifier, identifier);
        shared::set(r, shared::attkind::code, code);
        return r;
    }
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
    const shared::AttendanceKinds stored = shared::read_attendance_kinds(s.folder, s.block.program_prefix);
    Kinds kinds;
    for (std::size_t i = 0; i < kinds.size(); ++i) kinds[i] = Kind::from_record(stored[i]);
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
    for (std::size_t i = 0; i < kinds.size(); ++i) s.block.attendance_types[i] = kinds[i].record();
    shared::save_attendance_kinds(s.folder, s.block.program_prefix, s.block.attendance_types);
    s.block.attendance_type_count = shared::count_attendance_kinds(s.block.attendance_types);
}

}  // namespace main_program
