/*
 * Prints the entries of a list and, when asked to, offers the user another list. ListRunFiles
 * opens the files and builds the selection that the entries draw on. write_list_entry prints a
 * person's name, address, extra information and, through criterion_lines, what the criteria found,
 * and returns the number of lines to count for him. ask_more_lists hands control to another
 * program according to the key.
 */
#include "lists/list_run.hpp"

#include "runner/colours.hpp"
#include "data/person_record.hpp"
#include "screen/screen_routines.hpp"
#include "records/text.hpp"
#include "records/value_texts.hpp"

namespace shared {

// Members are initialised in the order the class declares them, whatever the order here. persons
// needs mas and masfl, and selection needs r, sources and persons, so these must be declared
// first.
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

// The lines the criteria found for the person (pastoral dates, visits, attendance), as each
// criterion of the table prints them.
PrintedLines criterion_lines(ReportChannel& out, ListRunFiles& f) {
    PrintedLines lines;
    // The selection numbers its criteria from 2, and the same i indexes the codes, the arguments,
    // the results and the findings. A criterion is passed over when its number is not in the
    // table, it has nothing to print, its code is negated or it does not hold for the person: 21
    // and 21.1 print, 21.2 does not.
    for (int i = 2; i <= f.selection.criteria_count(); ++i) {
        const auto at = static_cast<std::size_t>(i);
        const Criterion* c = criterion_of(f.r.criterion_code[at].whole);
        if (!c || !c->print || !prints_findings(f.r.criterion_code[at]) || f.selection.result(i) != 1) continue;
        c->print(out, {f.selection.findings(i), f.r.criterion_arg[at], f.codes}, lines);
    }
    return lines;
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
    // Format 3 leaves out a missing initial; the other formats add the blank even then, so their
    // name is always three characters longer than its parts.
    if (format != 3 || !initial.empty()) name += " " + initial;
    if (format == 3) name += " (" + without_trailing_blanks(field_of(p.page1, page1::title)) + ")";
    out.text(name);
    if (format >= 2) {
        out.tab(42);
        out.text(address.line_one);
        // The telephone number is printed only for a person whose publish field says Y.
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
    // In format 1 the name line is still open here, so the first of these lines lands on it, at
    // column 55.
    const auto extras = extra_information(f.r, p, f.codes, f.today,
                                          wording == ListWording::printed ? ExtraWording::printed : ExtraWording::screen);
    for (const std::string& line : extras) {
        out.tab(55);
        out.line(line);
    }
    const PrintedLines found = criterion_lines(out, f);
    const int extra = static_cast<int>(extras.size()) + found.extra;
    const int visit_lines = found.visits;
    // Visit lines end the name line themselves (their column lies left of it).
    if (format == 1 && extra == 0 && visit_lines == 0) out.end_line();
    if (format == 3) return 3 + extra;
    // The format number doubles as the base count: format 1 has the name line, format 2 the name
    // line and the city line.
    int growth = format + extra + visit_lines;
    // The second address line is a line of its own: counted, the next person does not write over
    // the city line.
    if (format == 2 && !is_blank(address.line_two)) ++growth;
    // From column 7, 32 characters and the three added ones reach column 41, which leaves no gap
    // before the address at 42; such a name counts one line more.
    if (format == 2 && last.size() + first.size() + initial.size() > 31) ++growth;
    // The first extra line shares the name line: two extra lines give 1 + 2 - 1 = 2.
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
    // The prompt follows straight on: after a question of 30 characters it starts in column 31.
    sc.locate(25, 1 + static_cast<int>(question.size()));
    sc.set_colour(normal);
    choice_text(s, "[Y/N]: _", scheme::lists);
    // The loop has no break or return. Keys other than Y and N, in either case, are read past
    // without a message, and those two set the request block before they call start_program.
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
            // Shows the message before the next program is started.
            s.console.present();
            start_program(s, "KIRV");
        }
    }
}

}  // namespace shared
