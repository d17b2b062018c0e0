// The potential-member page: the present church of a potential member and notes about him.
#include <array>

#include "member_entry/pages.hpp"
#include "shared/person_record.hpp"
#include "shared/screen_routines.hpp"

namespace member_entry {

namespace pot = shared::potential;

namespace {

struct PotentialField {
    const char* descriptor;
    shared::Field stored;
    bool date;
};

constexpr std::array<PotentialField, 7> fields = {{
    {"071900202504.1CHURCH NAME", pot::church_name, false},
    {"081900101503.1CITY", pot::church_city, false},
    {"091900100202.1STATE", pot::church_state, false},
    {"11360.210606.1DATE", pot::became_potential, true},
    {"123500202503.1CHURCH ENTRY", pot::spouse_orientation, false},
    {"142700205001.1COMMENT ENTRY", pot::comment_line_1, false},
    {"152700205001.1COMMENT ENTRY", pot::comment_line_2, false},
}};

void draw_potential_page(EntryRun& run) {
    auto& s = run.s;
    const auto& c = s.block.colours;
    shared::clear_form(s, c(shared::scheme::entry, shared::role::normal), c(shared::scheme::entry, shared::role::background),
                       1, 22);
    draw_name_row(run);
    put_line(run, 2, '\xCD');
    put_text(run, 6, 5, "PRESENT MEMBERSHIP");
    put_text(run, 8, 5, "  Church name: " + std::string(25, '_'));
    put_text(run, 9, 12, "  City: " + std::string(15, '_'));
    put_text(run, 10, 11, "  State: __");
    put_text(run, 12, 5, "  Date became potential member: __/__/__");
    put_text(run, 13, 5, "  Spouse's church orientation: " + std::string(25, '_'));
    put_text(run, 15, 5, "  Additional comments: " + std::string(50, '_'));
    put_text(run, 16, 28, std::string(50, '_'));
    auto& screen = s.screen();
    screen.write_cells(20, 1, "\xC9" + std::string(77, '\xCD') + "\xBB", line_colour(run));
    screen.write_cells(21, 1, "\xBA", line_colour(run));
    screen.write_cells(21, 79, "\xBA", line_colour(run));
    screen.write_cells(22, 1, "\xC8" + std::string(77, '\xCD') + "\xBC", line_colour(run));
    show_page_hint(run, std::string(29, ' ') + "CTRL-P to save record");
}

}  // namespace

PageEnd enter_potential_page(EntryRun& run) {
    run.work.page = 3;
    for (;;) {
        run.work.potential = shared::new_potential_record(run.s.block.person_count + 1);
        draw_potential_page(run);
        std::size_t f = 0;
        bool again = false;
        while (f < fields.size() && !again) {
            const PotentialField& field = fields[f];
            const shared::FieldResult r = ask(run, field.descriptor, "", true);
            if (r.escape) {
                if (f == 0) return PageEnd::back;
                again = true;
            } else if (r.page) {
                return PageEnd::done;
            } else if (r.back) {
                if (f > 0) show_mask(run, fields[--f].descriptor);
            } else {
                const std::string value = field.date ? r.value + std::string(6 - r.value.size(), '?') : r.value;
                shared::set(run.work.potential, field.stored, value);
                ++f;
            }
        }
        if (!again) return PageEnd::done;
    }
}

}  // namespace member_entry
