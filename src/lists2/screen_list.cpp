// krvlst2's screen list: the heading with the criteria, each selected person's list entry in
// format 1, 2 or 3 (with the detail and a pause after each person in format 3), the pauses and
// the count line.
#include <algorithm>

#include "lists2/lists2_run.hpp"
#include "lists/person_detail.hpp"

namespace lists2 {

namespace {

constexpr char single_line = '\xC4';
constexpr int last_list_row = 24;  // row 25 keeps the pause prompt
constexpr int max_heading_lines = 11;

// The row of the line counter, kept on the screen.
int row_of(int counter) { return std::clamp(counter + 6, 1, last_list_row); }

bool pause_due(const ListsRun& run) {
    if (run.r.list_format == 3) return false;
    return run.line_counter > (run.r.list_format == 2 ? 14 : 16);
}

}  // namespace

void draw_list_heading(ListsRun& run) {
    auto& sc = run.s.screen();
    sc.reset_print_area();
    sc.fill_rows(1, 25, run.normal);
    const shared::CriteriaHeading h = shared::criteria_heading(run.r);
    sc.write_cells(1, shared::criteria_title_column, h.title, run.bright);
    // The criteria lines from row 3; so many that the entries would leave the screen are cut,
    // the last line shown saying how many more there are.
    const int shown = std::min<int>(static_cast<int>(h.lines.size()), max_heading_lines);
    for (int i = 0; i < shown; ++i) {
        std::string line = h.lines[static_cast<std::size_t>(i)];
        if (i == shown - 1 && shown < static_cast<int>(h.lines.size()))
            line = "... and " + std::to_string(h.lines.size() - static_cast<std::size_t>(i)) + " more criteria";
        sc.write_cells(3 + i, 1, std::string_view(line).substr(0, 80), run.bright);
    }
    const int rule_row = 3 + shown;
    sc.write_cells(rule_row, 1, std::string(80, single_line), run.rule);
    if (run.r.list_format != 3) {
        sc.write_cells(rule_row + 1, 1, "Number", run.bright);
        sc.write_cells(rule_row + 1, 16, "Name", run.bright);
        if (run.r.list_format == 2) {
            sc.write_cells(rule_row + 1, 50, "Address", run.bright);
            sc.write_cells(rule_row + 1, 68, "Phone number", run.bright);
        }
    }
    // N - 1 when every criterion line is shown: the first entry stands on row counter + 6.
    run.line_counter = shown;
    const int top = row_of(run.line_counter);
    sc.set_print_area(top, last_list_row);
    sc.locate(top, 1);
    sc.set_colour(run.normal);
}

void show_person(ListsRun& run, const shared::ScannedPerson& person) {
    if (run.ended) return;
    auto& sc = run.s.screen();
    const int format = run.r.list_format;
    if (pause_due(run)) {
        if (run.out.pause_prompt()) {
            run.ended = true;
            return;
        }
        draw_list_heading(run);
    }
    if (format != 3) sc.locate(row_of(run.line_counter), 1);
    sc.set_colour(run.normal);
    const int growth = shared::write_list_entry(run.out, run, person, shared::ListWording::screen);
    if (format == 3) {
        shared::write_person_detail(run.out, person, run.persons, run.codes, run.potfl, false);
        run.out.end_line();
        if (run.out.stopped() || run.out.pause_prompt()) {
            run.ended = true;
            return;
        }
        sc.write_cells(24, 2, std::string(78, single_line), run.rule);
        sc.locate(sc.print_bottom(), 1);
        run.out.end_line();
        return;
    }
    run.line_counter += growth;
}

void write_count_line(ListsRun& run) {
    auto& sc = run.s.screen();
    int row = sc.cursor_row();
    if (run.r.list_format != 3) row = row_of(run.line_counter);
    if (run.r.list_format == 3 && sc.cursor_col() > 1) ++row;
    row = std::min(row, last_list_row - 1);
    sc.write_cells(row, 1, std::string(80, single_line), run.rule);
    sc.locate(row + 1, 1);
    sc.set_colour(run.bright);
    run.out.text("Count =");
    run.out.number(run.count);
    run.out.text("of");
    run.out.number(run.s.block.person_count);
}

}  // namespace lists2
