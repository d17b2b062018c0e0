// krvlst3's labels: the settings of the request, the alignment rows before the printer run, the
// label of a person with his names, address and option texts, and the combining of couples.
#include "lists3/lists3_run.hpp"
#include "data/person_record.hpp"
#include "lists/scan_orders.hpp"
#include "screen/screen_routines.hpp"
#include "records/text.hpp"

namespace lists3 {

using shared::field_of;
using shared::first_of;
using shared::ScannedPerson;
using shared::PersonView;
namespace page1 = shared::page1;
namespace page2 = shared::page2;

namespace {

// The fields are copied into strings because the spouse's record, looked up in label_person_of, is
// gone once that function returns, while the label still needs his names.
LabelName name_of(const PersonView& p) {
    LabelName n;
    n.configuration = static_cast<int>(shared::number_value(field_of(p.page2, page2::address_configuration)));
    n.title = std::string(field_of(p.page1, page1::title));
    n.first_name = std::string(field_of(p.page1, page1::first_name));
    n.nickname = std::string(field_of(p.page2, page2::nickname));
    n.last_name = std::string(field_of(p.page1, page1::last_name));
    n.sex = first_of(field_of(p.page2, page2::sex));
    return n;
}

// A household-code criterion in the request: every person keeps his own label.
bool asks_household(const shared::ListRequest& r) {
    // Entries 0 and 1 are not looked at. The second bound keeps a count larger than the array from
    // reading past its end.
    for (int i = 2; i <= r.criteria_count && i < static_cast<int>(r.criterion_code.size()); ++i)
        if (r.criterion_code[static_cast<std::size_t>(i)].whole == shared::criterion::household) return true;
    return false;
}

// The spouse's own label serves the couple: the spouse is married to him on file, not
// terminated, a head of household, and will be labelled himself (visited by the run, admitted
// and selected). When both are heads the one whose name sorts first keeps the label.
bool spouse_label_serves(Lists3Run& run, const ScannedPerson& person) {
    const PersonView& p = person.record;
    if (first_of(field_of(p.page1, page1::marital_status)) != 'M') return false;
    const auto spouse = run.persons.look_up_text(field_of(p.page2, page2::family_link(shared::relation::spouse)));
    // A link that leads to no record or back to the person himself must not count, or his label
    // would be dropped with no other to replace it.
    if (!spouse || spouse->place.person == person.place.person) return false;
    const PersonView& sp = spouse->record;
    if (first_of(field_of(sp.page2, page2::termination)) != '0') return false;
    if (first_of(field_of(sp.page1, page1::household)) != 'H') return false;
    const auto n = static_cast<std::size_t>(spouse->place.person);
    // A number beyond the end of `in_range` counts as not visited, so the person then keeps his
    // own label.
    if (n >= run.in_range.size() || !run.in_range[n]) return false;
    // This tests the spouse with the run's one selection, whose findings afterwards belong to the
    // spouse and no longer to the person being labelled.
    if (!shared::admit_person(run.r, sp) || !run.selection.test(*spouse)) return false;
    // Without this tie-break two heads of household would each give way to the other and the
    // couple would get no label. If John's name sorts before Mary's, John gets false and keeps the
    // label, while Mary gets true and is dropped. A person who is not a head gives way without
    // comparison.
    if (first_of(field_of(p.page1, page1::household)) == 'H' &&
        shared::name_run_string(p, person.place.person) < shared::name_run_string(sp, spouse->place.person))
        return false;
    return true;
}

}  // namespace

// An unknown sheet falls back to the first stock in the list, so the caller always has a stock;
// the list must not be empty.
const shared::LabelSheetStock& sheet_stock_of(const shared::ListRequest& r) {
    const shared::LabelSheetStock* stock = shared::label_sheet_stock(r.label_sheet);
    return stock ? *stock : shared::label_sheet_stocks().front();
}

// `labels_across` carries two settings: its whole part is the number of labels side by side, its
// first decimal the option line. So 2.4 means two across, with "TO THE PARENTS OF:" as the option
// text. Output kinds not named in the chain go to the printer.
LabelSettings label_settings_of(const shared::ListRequest& r, int extra_lines) {
    LabelSettings s;
    const auto kind = r.output_kind;
    s.output = kind == shared::output_labels_on_screen ? LabelOutput::screen
               : kind == shared::output_label_file_csv ? LabelOutput::csv_file
               : kind == shared::output_label_file     ? LabelOutput::printer_file
               : kind == shared::output_label_pdf      ? LabelOutput::sheet_pdf
                                                       : LabelOutput::printer;
    // LabelSheet's print_row has just three column positions, so more than 3 across would index
    // past them, and a value below 1 is raised to 1.
    s.across = std::clamp(r.labels_across.whole, 1, 3);
    s.option = r.labels_across.first_decimal();
    s.column_2 = r.label_column_2;
    s.column_3 = r.label_column_3;
    if (s.output == LabelOutput::sheet_pdf) {
        // The sheet decides: the lines are made for its labels' width.
        const shared::LabelSheetStock& stock = sheet_stock_of(r);
        s.across = stock.across;
        s.column_2 = stock.column_2;
        s.column_3 = stock.column_3;
    }
    // Not only spacing: the value 5 also lets the second address line appear on narrow labels.
    s.extra_lines = extra_lines;
    s.individual = r.individual_labels == 2;
    return s;
}

LabelPerson label_person_of(const Lists3Run& run, const ScannedPerson& person) {
    const PersonView& p = person.record;
    const shared::ShownAddress a = shared::shown_address(p, run.today);
    LabelPerson l;
    l.name = name_of(p);
    l.address_one = a.line_one;
    l.address_two = a.line_two;
    l.city = a.city;
    l.state = a.state;
    l.zip = a.zip;
    l.home_phone = std::string(field_of(p.page1, page1::home_phone));
    l.envelope = std::string(field_of(p.page1, page1::envelope));
    l.carrier_route = std::string(field_of(p.page2, page2::carrier_route));
    // A person without an entry keeps the number unset, and the option line for it then stays
    // empty.
    if (const auto e = run.next_year_envelopes.find(person.place.person); e != run.next_year_envelopes.end())
        l.next_year_envelope = e->second;
    const std::string_view link = field_of(p.page2, page2::family_link(shared::relation::spouse));
    // The link and the spouse's record are kept apart because name_lines treats them differently.
    // With configuration 7 or 8 and couples allowed, no link at all gives the "MR" or "MRS" form
    // with a supplied title, while a link whose record is not found gives the single form.
    l.spouse_linked = shared::whole_number_of(link) > 0;
    if (const auto spouse = run.persons.look_up_text(link)) l.spouse = name_of(spouse->record);
    return l;
}

// Returns true when S is pressed and false on Esc, so the caller can tell whether to print. Each
// ENTER prints the alignment rows and asks again, as often as the paper needs it.
bool align_labels(Lists3Run& run) {
    auto& sc = run.s.screen();
    const auto& c = run.s.block.colours;
    const platform::Attribute normal = c.on(shared::scheme::lists, shared::role::normal, shared::role::background);
    for (;;) {
        sc.fill_rows(25, 25, normal);
        sc.locate(25, 2);
        sc.set_colour(normal);
        shared::choice_text(run.s, " [ENTER] to align labels or [S] to start printing ", shared::scheme::lists);
        // Other keys are passed over here without drawing the prompt again; only ENTER leaves this
        // inner loop for the outer one.
        for (;;) {
            const platform::Key k = run.s.console.read_key();
            if (k.is(platform::escape)) return false;
            // An extended key is ruled out first, so its code cannot be taken for the letter S.
            const bool start = !k.extended() && shared::upper_case(static_cast<char>(k.ch)) == 'S';
            if (!start && !k.is(platform::enter)) continue;
            sc.write_cells(25, 2, std::string(70, ' '), normal);
            if (start) return true;
            run.sheet->print_alignment_rows();
            run.out.send_job();  // printed now, also through a print command
            break;
        }
    }
}

void label_person(Lists3Run& run, const ScannedPerson& person) {
    // The request's own settings are tested first, which spares the look-up of the spouse when
    // labels are not combined. A person dropped in favour of the spouse is taken off the count
    // again, so he must have been counted before this call.
    if (!run.label_settings.individual && !asks_household(run.r) && spouse_label_serves(run, person)) {
        --run.count;
        return;
    }
    run.sheet->add(label_person_of(run, person));
}

}  // namespace lists3
