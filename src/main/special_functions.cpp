/*
 * Runs a second list on top of the MEMBERSHIP list and carries out its five functions. Three of
 * them work inside this program and come back to the list, while ARCHIVE and RETRIEVE hand over to
 * programs of their own. Two saved images keep the screens apart: one of this list, put back after
 * each function, and one of the master menu, put back on Esc. For the two that leave the program,
 * the choice is added to the menu position in the system file, so that the next start can open the
 * list again.
 */
#include "main/special_functions.hpp"

#include "main/attendance_definitions.hpp"
#include "main/church_profile_form.hpp"
#include "main/field_entry.hpp"
#include "main/school_year.hpp"
#include "platform/keys.hpp"
#include "screen/pick_list.hpp"
#include "screen/screen_routines.hpp"
#include "data/system_file.hpp"

namespace main_program {

namespace role = shared::role;
namespace scheme = shared::scheme;
namespace rec = shared::sysrec;
using platform::Attribute;

namespace {

namespace item {
// These numbers are the places of the texts in special_list, counted from 1, and also the digit
// kept in the menu position record. A change in the order of the list has to be made here as well.
constexpr int change_profile = 1;
constexpr int advance_school_year = 2;
constexpr int define_attendance = 3;
constexpr int archive = 4;
constexpr int retrieve = 5;
}  // namespace item

// Placed 10 columns to the right of the MEMBERSHIP list and over its lower rows. Rows 9 to 15 hold
// five items and the frame, so another item needs a larger bottom. Esc is the single exit key: the
// arrows that change modules in the master menu do not leave this list.
shared::PickList special_list(shared::Session& s, const MenuText& text, int highlighted) {
    const auto& c = s.block.colours;
    const ListColumns membership = list_columns(text, module::membership);
    shared::PickList list;
    list.top = 9;
    list.bottom = 15;
    list.left = membership.left + 10;
    list.right = membership.right + 10;
    list.highlighted = highlighted;
    list.normal = c.on(scheme::menu, role::normal, role::menu_background);
    list.frame = c.on(scheme::menu, role::lines, role::menu_background);
    list.title = platform::make_attribute(15, c(scheme::menu, role::menu_background));
    list.highlight = s.block.is_mono() ? Attribute{112} : Attribute{79};
    list.shadow = true;
    list.top_title = " Special functions ";
    list.exit_keys = {platform::char_key(platform::escape)};
    list.items = {"0 CHANGE church profile         ", "1 ADVANCE year in school        ",
                  "0 DEFINE attendance             ", "1 ARCHIVE personal information  ",
                  "1 RETRIEVE personal information "};
    return list;
}

void draw_escape_hint(shared::Session& s) {
    const bool mono = s.block.is_mono();
    const auto& c = s.block.colours;
    const Attribute first = mono ? Attribute{112} : platform::make_attribute(c(scheme::menu, role::highlight), 0);
    const Attribute second = mono ? Attribute{112} : platform::make_attribute(c(scheme::menu, role::normal), 0);
    shared::write_parts(s, 25, 1, {{"                                 [ESC] ", true}, {"to exit           "}}, second, first);
}

// Character 3 of record 27: the special function that ARCHIVE or RETRIEVE come back to.
void remember_special_item(shared::Session& s, int i) {
    auto sys = shared::open_system_file(s.folder, s.block.data_prefix);
    // Keeps the module and item digits and drops an older third one: MEMBERSHIP item 6 is "16",
    // and ARCHIVE makes it "164". If RETRIEVE had left "165", choosing ARCHIVE still gives "164".
    std::string position = sys.read_record(rec::menu_position).substr(0, 2);
    sys.write_left(rec::menu_position, position + std::to_string(i));
}

// "Enter year of archived data: ____"; false on Esc.
bool ask_archive_year(shared::Session& s) {
    const auto& c = s.block.colours;
    shared::print_at(s, 19, 2, "Enter year of archived data: ____", c(scheme::menu, role::normal),
                     c(scheme::menu, role::menu_background));
    // The prompt is 29 characters long from column 2, so the entry starts at column 31, on the
    // underlines. Minimum and maximum are both 4: a shorter year is not taken. On Esc the year in
    // the block stays as it was.
    const EntryResult year = enter_field(s, {.row = 19, .col = 31, .maximum = 4, .minimum = 4, .text = false});
    if (year.escape) return false;
    s.block.archive_year = year.text;
    return true;
}

}  // namespace

void special_functions(KirvRun& run, MenuText& text, int highlighted, bool returning) {
    auto& s = run.s;
    // After a job program the saved list screen comes back first; without an image the list is
    // simply drawn over the menu the caller has prepared.
    if (returning && s.images.count(special_menu_image)) s.screen().restore(s.images[special_menu_image]);
    for (;;) {
        shared::PickList list = special_list(s, text, highlighted);
        draw_escape_hint(s);
        const shared::PickResult picked = pick_from_list(s, list);
        if (!picked.chosen()) {
            if (s.images.count(menu_image)) s.screen().restore(s.images[menu_image]);
            return;
        }
        highlighted = list.highlighted;
        // Taken before a function draws over the list. It serves the restore at the end of the
        // round and also the return from ARCHIVE or RETRIEVE, which start this program anew.
        s.images[special_menu_image] = s.screen().save();
        s.screen().write_cells(25, 65, std::string(16, ' '), s.block.is_mono() ? Attribute{112} : Attribute{0});
        // Has to precede the switch, since start_program does not return.
        if (highlighted == item::archive || highlighted == item::retrieve) remember_special_item(s, highlighted);
        switch (highlighted) {
            case item::change_profile: change_profile(run); break;
            case item::advance_school_year: advance_school_year(run); break;
            case item::define_attendance:
                define_attendance(run);
                // The kinds may have changed, and with them the ATTENDANCE items and their count.
                // The text belongs to master_menu, which sees the new items through the reference.
                text = menu_text(s.block);
                break;
            case item::archive: shared::start_program(s, "krvarchm");
            case item::retrieve:
                // Esc at the year skips the start and falls through to the restore, back to the
                // list.
                if (ask_archive_year(s)) shared::start_program(s, "krvretm");
                break;
        }
        s.screen().restore(s.images[special_menu_image]);
    }
}

}  // namespace main_program
