// krvlst2's screen list: the heading with the criteria, each selected person in format 1, 2 or
// 3 with the extra lines the request asks for, the pauses and the count line.
#include <algorithm>

#include "lists2/lists2_run.hpp"
#include "shared/person_detail.hpp"
#include "shared/person_record.hpp"
#include "shared/scan_orders.hpp"
#include "shared/text.hpp"

namespace lists2 {

using shared::field_of;
namespace page1 = shared::page1;
namespace page2 = shared::page2;

namespace {

constexpr char single_line = '\xC4';
constexpr int last_list_row = 24;  // row 25 keeps the pause prompt

std::string trimmed(std::string_view t) { return shared::without_trailing_blanks(t); }
char first_of(std::string_view t) { return t.empty() ? ' ' : t.front(); }

// The row of the line counter, kept on the screen.
int row_of(int counter) { return std::clamp(counter + 6, 1, last_list_row); }

bool is_exactly(shared::ExactDecimal code, int number) {
    return code == shared::ExactDecimal{number, 0} || code == shared::ExactDecimal{number, 10};
}

// The lines the criteria found for the person: pastoral dates, visits, attendance. Returns the
// extra lines written and adds the visit lines to the counter directly.
int criterion_lines(ListsRun& run, int& counter) {
    int extra = 0;
    const auto& r = run.r;
    for (int i = 2; i <= run.selection.criteria_count(); ++i) {
        const shared::ExactDecimal code = r.criterion_code[static_cast<std::size_t>(i)];
        const shared::CriterionFindings& found = run.selection.findings(i);
        if (is_exactly(code, shared::criterion::pastoral_date)) {
            for (const std::string& entry : found.pastoral_dates) {
                run.out.tab(55);
                run.out.line(run.codes.description('E', static_cast<long>(shared::number_value(entry.substr(0, 2)))) +
                             ": " + shared::date_shown(entry.substr(2, 6)));
                ++extra;
            }
        }
        if (is_exactly(code, shared::criterion::visit)) {
            for (const std::string& v : found.visits) {
                run.out.tab(7);
                run.out.line(shared::date_shown(v.substr(0, 6)) + v.substr(6));
                ++counter;
            }
        }
        if (is_exactly(code, shared::criterion::attendance) && run.selection.result(i) == 1) {
            const std::string arg = shared::left_justified(r.criterion_arg[static_cast<std::size_t>(i)], 11);
            std::string text = arg.substr(1, 2) + "/" + arg.substr(3, 2) + " thru " + arg.substr(7, 2) + "/" +
                               arg.substr(9, 2) + ":";
            bool first = true;
            for (std::size_t t = 0; t < run.codes.attendance_letters.size(); ++t) {
                if (found.attendance_counts[t] <= 0) continue;
                if (!first) text += ",";
                first = false;
                text += std::string(" ") + run.codes.attendance_letters[t] + "= " +
                        shared::right_justified(std::to_string(found.attendance_counts[t]), 2);
            }
            run.out.tab(42);
            run.out.line(text);
            ++extra;
        }
    }
    return extra;
}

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
    const auto& p = person.record;
    const int format = run.r.list_format;
    const shared::ShownAddress address = shared::shown_address(p, run.today);
    if (pause_due(run)) {
        if (run.out.pause_prompt()) {
            run.ended = true;
            return;
        }
        draw_list_heading(run);
    }
    if (format != 3) sc.locate(row_of(run.line_counter), 1);
    sc.set_colour(run.normal);
    const std::string last = trimmed(field_of(p.page1, page1::last_name));
    const std::string first = trimmed(field_of(p.page1, page1::first_name));
    const std::string initial = trimmed(field_of(p.page1, page1::middle_initial));
    run.out.text(shared::zero_padded(person.place.person, 5));
    run.out.tab(7);
    std::string name = last + ", " + first;
    if (format != 3 || !initial.empty()) name += " " + initial;
    if (format == 3) name += " (" + trimmed(field_of(p.page1, page1::title)) + ")";
    run.out.text(name);
    if (format >= 2) {
        run.out.tab(42);
        run.out.text(address.line_one);
        if (first_of(field_of(p.page2, page2::publish)) == 'Y') {
            run.out.tab(68);
            run.out.text(shared::phone_shown(field_of(p.page1, page1::home_phone)));
        }
        run.out.end_line();
        if (!shared::is_blank(address.line_two)) {
            run.out.tab(42);
            run.out.line(address.line_two);
        }
        run.out.tab(42);
        run.out.line(shared::list_city_line(address));
    }
    const auto extras = shared::extra_information(run.r, p, run.codes, run.today);
    for (const std::string& line : extras) {
        run.out.tab(55);
        run.out.line(line);
    }
    int counter = run.line_counter;
    const int found_lines = criterion_lines(run, counter);
    const int extra = static_cast<int>(extras.size()) + found_lines;
    if (format == 1 && extra == 0) run.out.end_line();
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
    counter += format + extra;
    if (format == 2 && last.size() + first.size() + initial.size() > 31) ++counter;
    if (format == 1 && extra > 0) --counter;
    run.line_counter = counter;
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
