// Printed lists and list files of krvlst3: the page heading with the church name, date, criteria
// and column headings; the list entry with a new page when the page is full, for every person of
// format 3 when asked, and at each change of year in school; the comma-separated record; the
// rule and count line at the end.
#include "lists3/lists3_run.hpp"
#include "lists/person_detail.hpp"
#include "data/person_record.hpp"
#include "records/text.hpp"
#include "records/value_texts.hpp"

namespace lists3 {

using shared::field_of;
namespace page1 = shared::page1;
namespace page2 = shared::page2;

namespace {

constexpr int page_full = 55;  // a new page is begun before an entry once the page has more lines

// A field without its trailing blanks (and the zero bytes of a record never written).
std::string_view trimmed_view(std::string_view t) {
    while (!t.empty() && (t.back() == ' ' || t.back() == '\0')) t.remove_suffix(1);
    return t;
}

bool page_per_person(const Lists3Run& run) {
    return run.r.start_position.hundredths != 0 && run.r.list_format == 3;
}

void page_heading(Lists3Run& run, bool first_page) {
    run.out.new_page();
    const int width = static_cast<int>(run.church_name.size());
    run.out.tab(std::max(1, 40 - width / 2));
    run.out.line(run.church_name);
    run.out.tab(2);
    run.out.text(shared::date_shown(run.today));
    const shared::CriteriaHeading h = shared::criteria_heading(run.r);
    run.out.tab(shared::criteria_title_column);
    run.out.text(h.title);
    run.out.tab(73);
    if (first_page) {
        run.out.text("Page 1");
    } else {
        run.out.text("Page");
        run.out.number(run.out.page());
    }
    run.out.end_line();
    run.out.end_line();
    for (const std::string& line : h.lines) run.out.line(line);
    run.out.line(std::string(79, '-'));
    const int format = run.r.list_format;
    if (format != 3) {
        run.out.text("Number");
        run.out.tab(16);
        run.out.text("Name");
        if (format == 2) {
            run.out.tab(first_page ? 44 : 50);
            run.out.text("Address");
            run.out.tab(first_page ? 64 : 68);
            run.out.text("Phone number");
        }
        run.out.end_line();
    }
    run.out.end_line();
    run.line_counter = run.criteria_lines() + 5 + (format == 2 ? 1 : 0);
}

bool new_page_due(Lists3Run& run, const shared::PersonView& p) {
    bool due = page_per_person(run) || (run.r.list_format != 3 && run.line_counter > page_full);
    if (run.r.show_school_year > 1) {
        const std::string year(field_of(p.page1, page1::school_year));
        // The first person begins no page of his own: the first page is his grade's.
        if (run.school_year_printed && *run.school_year_printed != year) due = true;
        run.school_year_printed = year;
    }
    return due;
}

}  // namespace

void write_first_page_heading(Lists3Run& run) {
    if (!page_per_person(run)) page_heading(run, true);
}

void print_list_entry(Lists3Run& run, const shared::ScannedPerson& person) {
    if (new_page_due(run, person.record)) page_heading(run, false);
    run.line_counter += shared::write_list_entry(run.out, run, person, shared::ListWording::printed);
    if (run.r.list_format == 3) shared::write_person_detail(run.out, person, run.persons, run.codes, run.potfl, true);
}

void write_csv_record(Lists3Run& run, const shared::ScannedPerson& person) {
    const shared::PersonView& p = person.record;
    // Most persons have no alternate address in its period: their fields are taken as they stand.
    std::optional<shared::ShownAddress> alternate;
    if (shared::alternate_address_applies(p, run.today)) alternate = shared::shown_address(p, run.today);
    const auto address = [&](std::string_view regular, const std::string shared::ShownAddress::*shown) {
        return alternate ? std::string_view((*alternate).*shown) : regular;
    };
    const std::string_view phone = field_of(p.page1, page1::home_phone);
    const std::string_view fields[] = {
        trimmed_view(field_of(p.page1, page1::last_name)),
        trimmed_view(field_of(p.page1, page1::first_name)),
        trimmed_view(field_of(p.page1, page1::middle_initial)),
        trimmed_view(address(field_of(p.page1, page1::address_one), &shared::ShownAddress::line_one)),
        trimmed_view(address(field_of(p.page1, page1::address_two), &shared::ShownAddress::line_two)),
        trimmed_view(address(field_of(p.page1, page1::city), &shared::ShownAddress::city)),
        address(field_of(p.page1, page1::state), &shared::ShownAddress::state),
        address(field_of(p.page1, page1::zip), &shared::ShownAddress::zip).substr(0, 5),
        trimmed_view(field_of(p.page2, page2::nickname)),
    };
    std::string& record = run.record;
    record.clear();
    for (std::string_view f : fields) {
        shared::append_csv_field(record, f);
        record += ',';
    }
    shared::append_csv_field(record, shared::phone_shown(phone));
    record += ',';
    run.out.line(record);
}

namespace {

void write_spreadsheet_cells(Lists3Run& run, const std::vector<std::string>& cells) {
    if (run.workbook) {
        run.workbook->add_row(cells);
        run.out.end_step();
    } else {
        run.out.line(shared::spreadsheet_csv_row(cells));
    }
}

}  // namespace

void write_spreadsheet_headings(Lists3Run& run) {
    if (!run.workbook) run.out.text(shared::utf8_byte_order_mark);
    write_spreadsheet_cells(run, shared::spreadsheet_headings(run.r, run.codes));
}

void write_spreadsheet_row(Lists3Run& run, const shared::ScannedPerson& person) {
    write_spreadsheet_cells(run, shared::spreadsheet_row(run.r, run.codes, person, run.persons, run.potfl, run.today));
}

void write_closing_lines(Lists3Run& run) {
    const auto kind = run.r.output_kind;
    if (shared::is_spreadsheet_output(run.r.output_kind)) return;
    if (kind == shared::output_labels_on_screen || kind == shared::output_labels_to_printer ||
        kind == shared::output_label_pdf) {
        auto& sc = run.s.screen();
        // On the screen the rule follows the last label; for the printer the screen is empty.
        const int row = kind == shared::output_labels_on_screen ? std::min(sc.cursor_row() + (sc.cursor_col() > 1), 24)
                                                                : run.line_counter + 6;
        sc.write_cells(row, 1, std::string(79, '-'),
                       platform::make_attribute(4, platform::background_of(run.s.block.colours.on(
                                                       shared::scheme::lists, shared::role::normal,
                                                       shared::role::background))));
        return;
    }
    run.out.tab(1);
    run.out.line(std::string(79, '-'));
    run.out.text("Count =");
    run.out.number(run.count);
    run.out.text("of");
    run.out.number(run.s.block.person_count);
    run.out.form_feed();
    run.out.end_line();
}

}  // namespace lists3
