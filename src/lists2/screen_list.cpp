// krvlst2's screen list: the heading with the criteria, each selected person's list entry in
// format 1, 2 or 3 (with the detail and a pause after each person in format 3), the pauses and
// the count line.
#include <algorithm>

#include "lists2/lists2_run.hpp"
#include "shared/person_detail.hpp"

namespace lists2 {

namespace {

constexpr char single_line = '\xC4';
constexpr int last_list_row = 24;  // row 25 keeps the pause prompt

// The row of the line counter, kept on the screen.
int row_of(int counter) { return std::clamp(counter + 6, 1, last_list_row); }

bool pause_due(const ListsRun& run) {
    if (run.r.list_format == 3) return false;
    return run.line_counter > (run.r.list_format == 2 ? 14 : 16);
}

}  // namespace

void draw_list_heading(ListsRun& run) {
    auto& sc = run.s.screen();
    const int n = std::max(run.r.criteria_count, 1);
    sc.reset_print_area();
    sc.fill_rows(1, 25, run.normal);
    const shared::CriteriaHeading h = shared::criteria_heading(run.r);
    sc.write_cells(1, shared::criteria_title_column, h.title, run.bright);
    int row = 3;
    for (const std::string& line : h.lines) {
        if (row <= last_list_row - 3) sc.write_cells(row, 1, std::string_view(line).substr(0, 80), run.bright);
        ++row;
    }
    row = std::min(row, last_list_row - 3);
    sc.write_cells(row, 1, std::string(80, single_line), run.rule);
    if (run.r.list_format != 3) {
        sc.write_cells(row + 1, 1, "Number", run.bright);
        sc.write_cells(row + 1, 16, "Name", run.bright);
        if (run.r.list_format == 2) {
            sc.write_cells(row + 1, 50, "Address", run.bright);
            sc.write_cells(row + 1, 68, "Phone number", run.bright);
        }
    }
    run.line_counter = n - 1;
    // Format 3 scrolls below the heading; row 25 stays for the pause prompt.
    const int top = std::min(row_of(run.line_counter), last_list_row - 4);
    sc.set_print_area(top, last_list_row);
    sc.locate(top, 1);
    sc.set_colour(run.normal);
}

void show_person(ListsRun& run, const shared::FoundPerson& person) {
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
        if (run.out.pause_prompt()) {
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
