// krvlst3: start, the alignment step of printer labels, the visit of the persons in the order
// asked (ZIP runs and the carrier-route presort re-sorted, order 5 collected and sorted), the
// closing lines and the "More lists/labels?" question.
#include "lists3/lists3_program.hpp"

#include "lists3/lists3_run.hpp"
#include "platform/run_error.hpp"
#include "data/church_file.hpp"
#include "runner/colours.hpp"
#include "data/index_files.hpp"
#include "lists/scan_orders.hpp"
#include "records/text.hpp"

namespace lists3 {

using shared::ReportDestination;

namespace {

bool is_label_run(const shared::ListRequest& r) { return r.output_kind.whole == 1; }

// Kinds not named here, output_csv_file among them, end as ReportDestination::file. The workbook
// and the label PDF do not get this far, since open_channel gives each a sink of its own.
ReportDestination destination_of(const shared::ListRequest& r) {
    const auto kind = r.output_kind;
    if (kind == shared::output_printer || kind == shared::output_labels_to_printer) return ReportDestination::printer;
    if (kind == shared::output_labels_on_screen) return ReportDestination::screen;
    if (kind == shared::output_report_pdf) return ReportDestination::pdf_file;
    if (kind == shared::output_spreadsheet_csv) return ReportDestination::utf8_file;
    return ReportDestination::file;
}

// The channel of the run: for labels as a PDF the sheet of labels itself is its destination.
shared::ReportChannel open_channel(shared::Session& s, const shared::ReportLook& look) {
    const auto& r = s.block.list_request;
    if (r.output_kind == shared::output_xlsx)
        return shared::open_report_channel(
            s, std::make_unique<shared::XlsxSink>(shared::open_list_file(s, r.output_file_name), "Persons"), look);
    if (r.output_kind != shared::output_label_pdf)
        return shared::open_report_channel(s, destination_of(r), look, r.output_file_name);
    return shared::open_report_channel(
        s,
        std::make_unique<shared::LabelSheetSink>(shared::open_list_file(s, r.output_file_name), sheet_stock_of(r), r.first_label, r.alignment_page != 0,
                                                 "Mailing labels - " + shared::cp437_text(shared::church_name_shown(s.folder, s.block.program_prefix))),
        look);
}

// The key is the person number; entries are read from 1 to envelope_count. emplace keeps the first
// entry when a person occurs twice, and a later one is dropped.
std::unordered_map<long, long> read_next_year_envelopes(const shared::Session& s) {
    std::unordered_map<long, long> out;
    const auto envny = shared::open_record_file(s.folder, s.block.data_prefix + shared::next_year_envelope_index_name,
                                                shared::envelope_entry_length);
    for (long k = 1; k <= s.block.envelope_count; ++k) {
        const auto e = shared::read_next_year_envelope_entry(envny.read(k));
        out.emplace(e.person, e.new_year_number);
    }
    return out;
}

void clear_restart_mark(shared::Session& s) { s.block.list_request.restart_mark = {}; }

}  // namespace

// The label sheet keeps a reference to the member out, so a run must stay where it was built: a
// copied or moved run would have a sheet still printing to the old channel.
Lists3Run::Lists3Run(shared::Session& session, shared::ReportChannel channel)
    : shared::ListRunFiles(session), out(std::move(channel)) {
    church_name = shared::church_name_shown(s.folder, s.block.program_prefix);
    // The cast is unchecked and relies on open_channel having made an XlsxSink for this same
    // output kind, so the two places must change together. The cast for the label PDF below rests
    // on the same agreement.
    if (r.output_kind == shared::output_xlsx) workbook = static_cast<shared::XlsxSink*>(&out.sink());
    labels = is_label_run(r);
    if (labels) {
        label_settings = label_settings_of(r, s.block.label_extra_lines);
        if (label_settings.output == LabelOutput::sheet_pdf) pdf_labels = static_cast<shared::LabelSheetSink*>(&out.sink());
        sheet.emplace(out, label_settings, pdf_labels);
        // Only option 3 prints these numbers; for other options the table stays empty and the
        // index file is not opened.
        if (label_settings.option == 3) next_year_envelopes = read_next_year_envelopes(s);
    }
}

namespace {

// A selected person in the final order: his label, list entry or record.
void emit(Lists3Run& run, const shared::ScannedPerson& person) {
    if (run.labels) label_person(run, person);
    else if (run.r.output_kind == shared::output_csv_file) write_csv_record(run, person);
    else if (shared::is_spreadsheet_output(run.r.output_kind)) write_spreadsheet_row(run, person);
    else print_list_entry(run, person);
}

// A person collected for a later emit: the selection's findings belong to the person last
// tested, so he is tested again.
void emit_collected(Lists3Run& run, long number) {
    const auto person = run.persons.look_up(number);
    if (!person) return;
    // The number already passed the selection in visit_persons, so the result is ignored; the call
    // is made for the findings it leaves in run.selection, which emit may use.
    run.selection.test(*person);
    emit(run, *person);
}

// A selected person is counted in the first pass and then takes one of three ways: straight to
// emit, into the ZIP runs, or into collected for the sort after the loop. The last two come back
// by person number through emit_collected.
void visit_persons(Lists3Run& run) {
    const std::vector<long> order = shared::visiting_order(run.r, run.s.folder, run.s.block, run.persons);
    // Person numbers index the table directly, so 120 persons need 121 places, 0 to 120. The max
    // keeps a negative count from becoming a huge size in the cast. The table is filled before the
    // first visit, so it also answers for persons still ahead; it marks those in the order,
    // selected or not.
    run.in_range.assign(static_cast<std::size_t>(std::max(run.s.block.person_count, 0L)) + 1, false);
    for (long n : order)
        if (n >= 0 && n < static_cast<long>(run.in_range.size())) run.in_range[static_cast<std::size_t>(n)] = true;

    // The presort wins over the scan order: it goes through the ZIP runs even when the scan order
    // asks for a sort or for a count alone.
    const bool presort = shared::is_carrier_route_presort(run.r);
    const int scan = shared::scan_order(run.r);
    const bool zip_runs = presort || scan == shared::scan::by_zip;
    const bool sorted = !presort && scan == shared::scan::sorted;
    shared::ZipRuns runs(presort, [&run](long n) { emit_collected(run, n); });
    std::vector<shared::CollectedEntry> collected;

    for (long n : order) {
        const auto person = run.persons.look_up(n);
        if (!person || !shared::admit_person(run.r, person->record) || !run.selection.test(*person)) continue;
        ++run.count;
        // Counting alone stops here: the person is in run.count for the closing line, but nothing
        // is printed for him.
        if (scan == shared::scan::count_only && !presort) continue;
        if (zip_runs) runs.add(*person);
        else if (sorted)
            collected.push_back({shared::order_key(run.r.list_order.first_decimal(), person->record, run.today), n});
        else emit(run, *person);
    }
    // This must stand before the return below, because ZIP runs are not sorted lists and leave
    // there too; persons still held in the last run have to come out first.
    runs.finish();
    if (!sorted) return;
    shared::shell_sort(collected);
    for (const auto& e : collected) emit_collected(run, e.person);
}

void run_list(shared::Session& s, const shared::ReportLook& look) {
    const auto& r = s.block.list_request;
    auto& sc = s.screen();
    if (r.output_kind == shared::output_labels_on_screen) sc.fill_rows(1, 25, look.normal);
    auto channel = open_channel(s, look);
    // Set up before anything is printed and before the channel moves into the run. The lambda
    // holds the session by reference; run_lists3 clears the mark itself when a RunError ends the
    // list.
    channel.before_leaving([&s] { clear_restart_mark(s); });
    sc.set_print_area(1, 24);
    sc.locate(24, 1);
    sc.set_colour(look.normal);
    Lists3Run run(s, std::move(channel));
    if (r.output_kind == shared::output_labels_to_printer) {
        // When the user declines, the channel is closed before the abort is armed, with no labels
        // and no closing lines; run_lists3 still goes on to its question.
        if (!align_labels(run)) {
            run.out.close();
            return;
        }
    }
    run.out.arm_abort(true);
    if (shared::is_spreadsheet_output(r.output_kind)) write_spreadsheet_headings(run);
    else if (!run.labels && r.output_kind != shared::output_csv_file) write_first_page_heading(run);
    visit_persons(run);
    // With three labels across and seven persons, the seventh label waits alone in an unfinished
    // row and would not be printed without this call. It comes before the closing lines, which
    // belong after the last label.
    if (run.labels) run.sheet->finish();
    write_closing_lines(run);
    run.out.disarm_abort();
    run.out.close();
}

}  // namespace

void run_lists3(shared::Session& s) {
    if (!shared::block_filled(s)) return;
    shared::ReportLook look = shared::report_look(s, shared::scheme::lists);
    // An aborted printed list says so on the paper; aborted printer labels do not.
    look.abort_text_to_printer = s.block.list_request.output_kind == shared::output_printer;
    // Only a RunError from the list itself is handled here; the question after the list stands
    // outside the try, so an error raised there goes on to the caller.
    try {
        run_list(s, look);
    } catch (const platform::RunError& e) {
        clear_restart_mark(s);
        shared::leave_after_fatal_error(s, e, look);
    }
    shared::ask_more_lists(s, "More lists/labels? ");
}

}  // namespace lists3
