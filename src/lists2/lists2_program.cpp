// krvlst2: start, the visit of the persons in the order asked, the end of the list and the
// "More lists?" question.
#include "lists2/lists2_program.hpp"

#include "lists2/lists2_run.hpp"
#include "lists2/typeset_directory.hpp"
#include "platform/run_error.hpp"
#include "data/church_file.hpp"
#include "runner/colours.hpp"
#include "data/index_files.hpp"
#include "data/person_record.hpp"
#include "lists/scan_orders.hpp"
#include "screen/screen_routines.hpp"
#include "data/system_file.hpp"
#include "records/text.hpp"

namespace lists2 {

using shared::ReportDestination;

// Positions count from 0 and any other character falls back, so "  32LY" gives margin 3, two lines
// between, phones at the left and work phones printed. A record of blanks gives margin 1 but no
// lines between, which is not the struct's own default of 1.
DirectorySettings directory_settings_of(std::string_view record) {
    const std::string r = shared::left_justified(record, 6);
    DirectorySettings d;
    d.margin = r[2] >= '1' && r[2] <= '9' ? r[2] - '0' : 1;  // a margin of 0 (or none) counts as 1
    d.lines_between = r[3] >= '0' && r[3] <= '9' ? r[3] - '0' : 0;
    d.phones_left = r[4] == 'L';
    d.work_phones = r[5] == 'Y';
    return d;
}

DirectorySettings read_directory_settings(const shared::Session& s) {
    const auto sys = shared::open_system_file(s.folder, s.block.data_prefix);
    return directory_settings_of(shared::blanks_for_zeros(sys.read_record(shared::sysrec::directory_settings)));
}

DirectoryTitle directory_title(const shared::Session& s) {
    return DirectoryTitle{shared::church_name_shown(s.folder, s.block.program_prefix),
                          shared::trim_field(shared::read_church_address(s.folder, s.block.program_prefix).city_line),
                          shared::date_shown(s.block.today)};
}

// The channel is moved into `out` before the body runs, so the body may ask it for its sink. The
// directory fields are filled only for a directory run; a screen list keeps their defaults.
ListsRun::ListsRun(shared::Session& session, shared::ReportChannel channel)
    : shared::ListRunFiles(session),
      out(std::move(channel)) {
    const auto& c = s.block.colours;
    normal = c.on(shared::scheme::lists, shared::role::normal, shared::role::background);
    bright = c.on(shared::scheme::lists, shared::role::highlight, shared::role::background);
    rule = c.on(shared::scheme::lists, shared::role::lines, shared::role::background);
    if (r.show_directory) {
        directory = read_directory_settings(s);
        const DirectoryTitle title = directory_title(s);
        church_name = title.church_name;
        church_city_line = title.city_line;
        // The cast is unchecked. It holds because open_channel hands the channel a
        // TypesetDirectory under the same two conditions, a directory and PDF output, so the two
        // tests must change together. The channel owns the sink; `typeset` only points at it.
        if (r.output_kind == shared::output_report_pdf) typeset = static_cast<TypesetDirectory*>(&out.sink());
    }
}

bool ListsRun::on_screen() const { return r.output_kind == shared::output_screen; }

namespace {

// A list that is not a directory goes to the screen whatever output kind the request names. Of the
// directory kinds, what is neither screen nor printer counts as a file; the PDF never arrives here
// because open_channel takes it first.
ReportDestination destination_of(const shared::ListRequest& r) {
    if (!r.show_directory || r.output_kind == shared::output_screen) return ReportDestination::screen;
    return r.output_kind == shared::output_printer ? ReportDestination::printer : ReportDestination::file;
}

// The channel of the run: the typeset directory is its own destination.
shared::ReportChannel open_channel(shared::Session& s, const shared::ReportLook& look) {
    const auto& r = s.block.list_request;
    if (!r.show_directory || r.output_kind != shared::output_report_pdf)
        return shared::open_report_channel(s, destination_of(r), look, r.output_file_name);
    // The sink needs its title and settings at construction, before there is a ListsRun to take
    // them from, so they are read here and once more by the ListsRun constructor.
    return shared::open_report_channel(
        s,
        std::make_unique<TypesetDirectory>(shared::open_list_file(s, r.output_file_name), s.settings.pdf_paper,
                                           directory_title(s), read_directory_settings(s)),
        look);
}

// Used on both ways out of a run: as the channel's before_leaving hook and in the handler of
// run_lists2.
void clear_restart_mark(shared::Session& s) { s.block.list_request.restart_mark = {}; }

// The person in its turn: the status filter, then the directory or the criteria.
void take_person(ListsRun& run, const shared::ScannedPerson& person, std::vector<shared::CollectedEntry>* collected) {
    if (!shared::admit_person(run.r, person.record)) return;
    if (run.r.show_directory) {
        const std::string_view include = shared::field_of(person.record.page2, shared::page2::include);
        // A character comparison: '0', '1', '2' and a blank pass, while '3' and above keep the
        // person out of the directory.
        if (include.empty() || include[0] >= '3') return;
        // A sorted run stores just the key and the person number here. Whether he gets an entry is
        // asked in the second pass of visit_persons, in sorted order.
        if (collected) {
            collected->push_back({shared::order_key(run.r.list_order.first_decimal(), person.record, run.today),
                                  person.place.person});
            return;
        }
        if (gets_directory_entry(run, person)) write_directory_entry(run, person);
        return;
    }
    if (!run.selection.test(person)) return;
    // Counted before the order is looked at, so a count-only run still has its total, and a sorted
    // run counts in the first pass and not again when the entries are shown.
    ++run.count;
    const int order = shared::scan_order(run.r);
    if (order == shared::scan::count_only) return;
    if (collected) {
        collected->push_back(
            {shared::order_key(run.r.list_order.first_decimal(), person.record, run.today), person.place.person});
        return;
    }
    show_person(run, person);
}

// Unsorted runs write each person as he is met. Sorted runs go through the persons twice: the
// first pass gathers keys and numbers, the second looks each person up again in key order and
// writes him.
void visit_persons(ListsRun& run) {
    const auto order = shared::visiting_order(run.r, run.s.folder, run.s.block, run.persons);
    const bool sorted = shared::scan_order(run.r) == shared::scan::sorted;
    std::vector<shared::CollectedEntry> collected;
    if (sorted && !run.r.show_directory) run.s.screen().write_cells(21, 26, "Searching and sorting...", run.bright);
    for (long n : order) {
        // show_person sets `ended` when Esc is given at a pause, so the flag is tested before
        // every look-up, here and in the second pass.
        if (run.ended) return;
        const auto person = run.persons.look_up(n);
        // The pointer is the switch between the two ways: null means write now, otherwise collect.
        if (person) take_person(run, *person, sorted ? &collected : nullptr);
    }
    if (!sorted) return;
    shared::shell_sort(collected);
    // Wipes the notice with as many blanks as it has characters, 24, so nothing of it stays among
    // the entries.
    if (!run.r.show_directory) run.s.screen().write_cells(21, 26, std::string(24, ' '), run.normal);
    for (const auto& e : collected) {
        if (run.ended) return;
        const auto person = run.persons.look_up(e.person);
        if (!person) continue;
        if (run.r.show_directory) {
            if (gets_directory_entry(run, *person)) write_directory_entry(run, *person);
        } else {
            // The selection's findings belong to the person last tested: test him again.
            run.selection.test(*person);
            show_person(run, *person);
        }
    }
}

void run_list(shared::Session& s, const shared::ReportLook& look) {
    const auto& r = s.block.list_request;
    auto channel = open_channel(s, look);
    // The hook must be set before the next line moves the channel into the run. It holds a
    // reference to the session, which therefore has to outlive the channel.
    channel.before_leaving([&s] { clear_restart_mark(s); });
    ListsRun run(s, std::move(channel));
    run.out.arm_abort(false);
    if (!r.show_directory) draw_list_heading(run);
    // Format 3 is left out of the line-counter pauses of show_person, so the channel itself is
    // told to pause when the screen fills.
    if (!r.show_directory && r.list_format == 3) run.out.pause_when_full();
    visit_persons(run);
    // The directory is closed even when the visit was ended early, whereas a screen list ended
    // with Esc gets no count line.
    if (r.show_directory) end_directory(run);
    else if (!run.ended) write_count_line(run);
    run.out.disarm_abort();
    run.out.close();
}

}  // namespace

// Returns without a question when the block is not filled. On a RunError the run and its channel
// are already destroyed by the time the handler starts, which is why it works with the session and
// the look alone; `look` is made before the try so that the handler can use it. Other exception
// types pass through.
void run_lists2(shared::Session& s) {
    if (!shared::block_filled(s)) return;
    const shared::ReportLook look = shared::report_look(s, shared::scheme::lists);
    try {
        run_list(s, look);
    } catch (const platform::RunError& e) {
        clear_restart_mark(s);
        shared::leave_after_fatal_error(s, e, look);
    }
    shared::ask_more_lists(s, "More lists? ");
}

}  // namespace lists2
