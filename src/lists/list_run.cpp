#include "lists/list_run.hpp"

#include "runner/colours.hpp"
#include "data/person_record.hpp"
#include "screen/screen_routines.hpp"
#include "records/text.hpp"

namespace shared {

ListRunFiles::ListRunFiles(Session& session)
    : s(session),
      r(session.block.list_request),
      today(left_justified(session.block.today, 6)),
      mas(open_record_file(s.folder, s.block.data_prefix + master_index_name, master_entry_length)),
      masfl(open_record_file(s.folder, s.block.program_prefix + person_file_name, person_record_length)),
      potfl(open_record_file(s.folder, s.block.program_prefix + potential_file_name, potential_record_length)),
      persons(mas, masfl, s.block.person_count),
      sources(open_selection_sources(s.folder, s.block, r)),
      selection(r, sources, persons),
      codes(read_list_codes(s.folder, s.block)) {}

namespace {


bool is_exactly(ExactDecimal code, int number) {
    return code == ExactDecimal{number, 0} || code == ExactDecimal{number, 10};
}

// The lines the criteria found for the person: pastoral dates, visits, attendance. Returns the
// extra lines written; the visit lines are counted in visit_lines.
int criterion_lines(ReportChannel& out, ListRunFiles& f, int& visit_lines) {
    int extra = 0;
    const auto& r = f.r;
    for (int i = 2; i <= f.selection.criteria_count(); ++i) {
        const ExactDecimal code = r.criterion_code[static_cast<std::size_t>(i)];
        const CriterionFindings& found = f.selection.findings(i);
        if (is_exactly(code, criterion::pastoral_date)) {
            for (const std::string& entry : found.pastoral_dates) {
                out.tab(55);
                out.line(f.codes.description('E', static_cast<long>(number_value(entry.substr(0, 2)))) + ": " +
                         date_shown(entry.substr(2, 6)));
                ++extra;
            }
        }
        if (is_exactly(code, criterion::visit)) {
            for (const std::string& v : found.visits) {
                out.tab(7);
                out.line(date_shown(v.substr(0, 6)) + v.substr(6));
                ++visit_lines;
            }
        }
        if (is_exactly(code, criterion::attendance) && f.selection.result(i) == 1) {
            const std::string arg = left_justified(r.criterion_arg[static_cast<std::size_t>(i)], 11);
            std::string text = arg.substr(1, 2) + "/" + arg.substr(3, 2) + " thru " + arg.substr(7, 2) + "/" +
                               arg.substr(9, 2) + ":";
            bool first = true;
            for (std::size_t t = 0; t < f.codes.attendance_letters.size(); ++t) {
                if (found.attendance_counts[t] <= 0) continue;
                if (!first) text += ",";
                first = false;
                text += std::string(" ") + f.codes.attendance_letters[t] + "= " +
                        right_justified(std::to_string(found.attendance_counts[t]), 2);
            }
            out.tab(42);
            out.line(text);
            ++extra;
        }
    }
    return extra;
}

}  // namespace

int write_list_entry(ReportChannel& out, ListRunFiles& f, const ScannedPerson& person, ListWording wording) {
    const auto& p = person.record;
    const int format = f.r.list_format;
    const ShownAddress address = shown_address(p, f.today);
    const std::string last = without_trailing_blanks(field_of(p.page1, page1::last_name));
    const std::string first = without_trailing_blanks(field_of(p.page1, page1::first_name));
    const std::string initial = without_trailing_blanks(field_of(p.page1, page1::middle_initial));
    if (wording == ListWording::printed) out.tab(1);
    out.text(zero_padded(person.place.person, 5));
    out.tab(7);
    std::string name = last + ", " + first;
    if (format != 3 || !initial.empty()) name += " " + initial;
    if (format == 3) name += " (" + without_trailing_blanks(field_of(p.page1, page1::title)) + ")";
    out.text(name);
    if (format >= 2) {
        out.tab(42);
        out.text(address.line_one);
        if (first_of(field_of(p.page2, page2::publish)) == 'Y') {
            out.tab(68);
            out.text(phone_shown(field_of(p.page1, page1::home_phone)));
        }
        out.end_line();
        if (!is_blank(address.line_two)) {
            out.tab(42);
            out.line(address.line_two);
        }
        out.tab(42);
        out.line(list_city_line(address));
    }
    const auto extras = extra_information(f.r, p, f.codes, f.today,
                                          wording == ListWording::printed ? ExtraWording::printed : ExtraWording::screen);
    for (const std::string& line : extras) {
        out.tab(55);
        out.line(line);
    }
    int visit_lines = 0;
    const int extra = static_cast<int>(extras.size()) + criterion_lines(out, f, visit_lines);
    // Visit lines end the name line themselves (their column lies left of it).
    if (format == 1 && extra == 0 && visit_lines == 0) out.end_line();
    if (format == 3) return 3 + extra;
    int growth = format + extra + visit_lines;
    // The second address line is a line of its own: counted, the next person does not write over
    // the city line.
    if (format == 2 && !is_blank(address.line_two)) ++growth;
    if (format == 2 && last.size() + first.size() + initial.size() > 31) ++growth;
    if (format == 1 && extra > 0) --growth;
    return growth;
}

void ask_more_lists(Session& s, std::string_view question) {
    auto& sc = s.screen();
    sc.reset_print_area();
    const auto& c = s.block.colours;
    const platform::Attribute normal = c.on(scheme::lists, role::normal, role::background);
    sc.fill_rows(25, 25, normal);
    sc.write_cells(25, 1, question, normal);
    sc.locate(25, 1 + static_cast<int>(question.size()));
    sc.set_colour(normal);
    choice_text(s, "[Y/N]: _", scheme::lists);
    for (;;) {
        const char k = upper_case(static_cast<char>(s.console.read_key().ch));
        if (k == 'Y') {
            s.block.list_request.restart_mark = {};
            s.block.list_request.show_directory = 0;
            start_program(s, "krvlst");
        }
        if (k == 'N') {
            s.block.list_request.restart_mark = {};
            sc.fill_rows(25, 25, normal);
            sc.write_cells(25, 25, "-- RETURNING TO MASTER MENU --",
                           platform::make_attribute(15, platform::background_of(normal)));
            s.console.present();
            start_program(s, "KIRV");
        }
    }
}

}  // namespace shared
