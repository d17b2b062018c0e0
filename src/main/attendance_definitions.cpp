/*
 * Lets the user edit three attendance kinds, each a name, a one-character identifier and a
 * three-character file code, in a box on the screen, and stores them. The kinds are read into a
 * working array; edit_slot asks for one of them at a time, and define_attendance decides from its
 * result whether to go on, ask again or close the gap of a deleted kind. Neither the session block
 * nor the stored definitions change until the third slot is done, so Escape in any slot drops all
 * edits. Each kind carries the slot it was read from into the save.
 */
#include "main/attendance_definitions.hpp"

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "main/field_entry.hpp"
#include "data/attendance_kinds.hpp"
#include "screen/field_input.hpp"
#include "records/record_layout.hpp"
#include "screen/screen_routines.hpp"
#include "records/text.hpp"

namespace main_program {

namespace role = shared::role;
namespace scheme = shared::scheme;

namespace {

// One kind in its three parts while it is edited, and the slot it was stored in (0: none),
// whose next-free overflow counter in SYSFL.DAT belongs to it.
struct Kind {
    std::string name, identifier, code;
    int stored_slot = 0;

    static Kind from_record(const std::string& r, int slot) {
        return {shared::get(r, shared::attkind::name), shared::get(r, shared::attkind::identifier),
                shared::get(r, shared::attkind::code), slot};
    }
    // A named kind is whole only with its identifier and its file code, which names its files.
    bool named_without_files() const {
        // A slot without a name passes whatever else it holds. A code such as "AB " trims to two
        // characters and counts as lacking, since three are needed to fill ATT___.DAT.
        return !shared::is_blank(name) && (shared::is_blank(identifier) || shared::trim_field(code).size() != 3);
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
    // The underscores go down first and the values over them, so a shorter or deleted value leaves
    // no old characters behind. The file name starts in column 52, which puts its first underscore
    // in column 55: the code ABC shows as ATTABC.DAT.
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

// Both again and incomplete repeat the slot, but again drops what was typed and incomplete keeps
// it.
enum class Slot { done, again, escaped, deleted, incomplete };

// Reads slot i's name, identifier and file code.
Slot edit_slot(shared::Session& s, Kinds& kinds, int i) {
    // The kind is written only after all three fields are read and the code is accepted, so a
    // return of escaped, deleted or again leaves it as it was.
    Kind& k = kinds[static_cast<std::size_t>(i - 1)];
    const int row = 15 + i;
    s.screen().set_colour(colour(s, role::data), colour(s, role::background));
    const bool unnamed = shared::is_blank(k.name);
    // A new name needs five characters. Where a name exists the minimum is 0, so that an empty
    // answer can keep it.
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
        // The code names the kind's file, so no two slots may share one. The comparison is in
        // capitals: abc is refused when another slot holds ABC. The slot's own code is passed over
        // and may be typed again.
        for (int other = 1; other <= 3; ++other)
            if (other != i && shared::upper_case(kinds[static_cast<std::size_t>(other - 1)].code) == typed) {
                s.console.beep();
                return Slot::again;
            }
        k.code = typed;
    }
    // An empty answer leaves the stored part standing, so the completeness test below judges old
    // and new parts together.
    if (!name.text.empty()) k.name = name.text;
    if (!identifier.text.empty()) k.identifier = identifier.text;
    return k.named_without_files() ? Slot::incomplete : Slot::done;
}

// The invalid-entry message (on row 25) for the part a named kind still lacks.
void refuse_incomplete(shared::Session& s, const Kind& k) {
    shared::FieldInputState state;
    // When both parts are lacking the identifier is named first; the file name gets its turn at
    // the next refusal.
    shared::show_invalid_entry(s, state, shared::is_blank(k.identifier) ? "IDENTIFIER" : "FILE NAME");
}

std::vector<platform::Cell> row_25(const shared::Session& s) {
    std::vector<platform::Cell> row;
    for (int col = 1; col <= platform::screen_cols; ++col) row.push_back(s.console.screen().at(25, col));
    return row;
}

void put_back_row_25(shared::Session& s, const std::vector<platform::Cell>& row) {
    // Cells are written one by one because each has its own attribute to restore.
    for (std::size_t i = 0; i < row.size(); ++i)
        s.screen().write_cells(25, static_cast<int>(i) + 1, std::string(1, static_cast<char>(row[i].ch)), row[i].attr);
}

// The kinds with the slots they were read from, whose overflow counters follow them.
void save_definitions(shared::Session& s, const Kinds& kinds) {
    shared::StoredSlots stored_slots{};
    // A kind moved up by a deletion still names its old slot: with slot 1 of three deleted, the
    // list is 2, 3, 0.
    for (std::size_t i = 0; i < kinds.size(); ++i) stored_slots[i] = kinds[i].stored_slot;
    shared::save_attendance_kinds(s.folder, s.block.program_prefix, s.block.attendance_types, stored_slots,
                                  s.block.data_prefix);
}

}  // namespace

void define_attendance(KirvRun& run) {
    auto& s = run.s;
    const shared::AttendanceKinds stored = shared::read_attendance_kinds(s.folder, s.block.program_prefix);
    Kinds kinds;
    for (std::size_t i = 0; i < kinds.size(); ++i) kinds[i] = Kind::from_record(stored[i], static_cast<int>(i) + 1);
    draw_editor(s, kinds);
    std::optional<std::vector<platform::Cell>> row_25_before;  // while a refusal stands there
    for (int i = 1; i <= 3;) {
        const Kinds before = kinds;
        switch (edit_slot(s, kinds, i)) {
            case Slot::escaped: return;
            case Slot::deleted:
                // Deleting the first of A, B, C leaves B, C and an empty kind; i does not advance,
                // so B is asked next. Whole kinds are copied, so stored_slot moves along, and the
                // emptied last place gets 0. For slot 3 the loop does nothing and only the
                // clearing remains.
                for (int j = i; j < 3; ++j) kinds[static_cast<std::size_t>(j - 1)] = kinds[static_cast<std::size_t>(j)];
                kinds[2] = Kind{};
                for (int j = 1; j <= 3; ++j) draw_slot(s, kinds, j);
                break;
            case Slot::again:
                kinds = before;
                // Redrawing wipes the refused code from the screen and shows the slot's kept
                // values again.
                draw_slot(s, kinds, i);
                break;
            // Row 25 is saved at the first refusal only; saving it again at a second one would
            // take the message itself for the row's old content.
            case Slot::incomplete:
                // What was typed stays; the slot is asked again from its name.
                if (!row_25_before) row_25_before = row_25(s);
                refuse_incomplete(s, kinds[static_cast<std::size_t>(i - 1)]);
                draw_slot(s, kinds, i);
                break;
            case Slot::done:
                // The exchange empties the saved row as it is put back, so a refusal in a later
                // slot saves the row afresh.
                if (row_25_before) put_back_row_25(s, *std::exchange(row_25_before, std::nullopt));
                draw_slot(s, kinds, i);
                ++i;
                break;
        }
    }
    // The block must hold the new records before save_definitions runs, because that is where it
    // takes them from; the count is then made from the same records.
    for (std::size_t i = 0; i < kinds.size(); ++i) s.block.attendance_types[i] = kinds[i].record();
    save_definitions(s, kinds);
    s.block.attendance_type_count = shared::count_attendance_kinds(s.block.attendance_types);
}

}  // namespace main_program
