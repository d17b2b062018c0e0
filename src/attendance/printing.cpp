/*
 * Lays out the reports of names not found, of attendance exceptions and of attendance by month,
 * and runs the prompts that lead to the last two. Each layout writes to a report channel by
 * columns and ends with a form feed, and the two longer ones count their lines to decide when a
 * new page starts. Exception lines come from one spool per kind, and the spools stay on disk until
 * the user has declined a reprint. The attendance report instead reads a fresh grid for each
 * person in the range asked for.
 */
#include "attendance/printing.hpp"

#include "platform/file_names.hpp"
#include "runner/colours.hpp"
#include "records/file_replace.hpp"
#include "records/text.hpp"
#include "records/value_texts.hpp"

namespace attendance {

namespace {

// "####-": the whole number in 4 positions, a trailing "-" when negative.
std::string deviation_text(long deviation) {
    // The sign stands behind the number, and a blank takes its place otherwise, so the digits stay
    // in line: -20 gives "  20-" and 20 gives "  20 ".
    return shared::right_justified(std::to_string(deviation < 0 ? -deviation : deviation), 4) + (deviation < 0 ? "-" : " ");
}

// "###.#" of a value in tenths.
std::string average_text(long tenths) {
    // The sign is split off first, since -3 / 10 is 0 and would lose it: -3 gives " -0.3", 305
    // gives " 30.5".
    const long a = tenths < 0 ? -tenths : tenths;
    return shared::right_justified((tenths < 0 ? "-" : "") + std::to_string(a / 10) + "." + std::to_string(a % 10), 5);
}

// "###" of a value in halves, rounded half up.
std::string current_text(long halves) { return shared::right_justified(std::to_string((halves + 1) / 2), 3); }

// Prints seven lines, which the caller leaves out of its own count. The tab columns here belong to
// those of the entries in print_exception_report and have to move with them.
void exception_heading(shared::ReportChannel& out, const std::string& today, const std::string& kind_name, int page) {
    out.line("");
    out.tab(2);
    out.text(shared::date_shown(today));
    out.tab(20);
    out.text(kind_name + " ATTENDANCE EXCEPTION REPORT");
    out.tab(70);
    out.text("PAGE");
    out.number(page);
    out.end_line();
    out.line(std::string(79, '-'));
    out.tab(9);
    out.text("RECORD");
    out.tab(57);
    out.text("%");
    out.tab(63);
    out.text("AVERAGE");
    out.tab(72);
    out.line("CURRENT");
    out.tab(3);
    out.text("DATE");
    out.tab(9);
    out.text("NUMBER");
    out.tab(30);
    out.text("NAME");
    out.tab(55);
    out.text("OF DEV.");
    out.tab(63);
    out.text("INTERVAL");
    out.tab(72);
    out.line("INTERVAL");
    out.line(std::string(79, '-'));
    out.line("");
}

// The file is checked for content first, so a spool is opened for counting only when there is
// something in it.
bool spool_has_lines(const AttendanceRun& run, int kind) {
    const std::string name = run.s.block.program_prefix + shared::attendance_spool_file_name(run.file_code(kind));
    return shared::file_has_content(run.s.folder, name) &&
           shared::ExceptionSpool(run.s.folder, run.s.block.program_prefix, run.file_code(kind)).count() > 0;
}

void delete_spools(const AttendanceRun& run) {
    for (int k = 1; k <= run.kind_count; ++k) {
        const auto path = platform::resolve_file(
            run.s.folder, run.s.block.program_prefix + shared::attendance_spool_file_name(run.file_code(k)));
        shared::remove_file(path);
    }
}

}  // namespace

shared::ReportChannel open_printer(AttendanceRun& run) {
    return shared::open_report_channel(run.s, shared::ReportDestination::printer,
                                       shared::report_look(run.s, shared::scheme::lists));
}

void print_names_not_found(shared::ReportChannel& out, const std::vector<QueuedName>& names) {
    out.line("MATCH NOT FOUND FOR FOLLOWING ENTRIES:");
    out.line("");
    std::string previous;
    for (const QueuedName& n : names) {
        // The date is printed without ending the line, so the first name of a date shares its row.
        // Only a change from the entry before is seen, so names of one date have to stand together
        // to get a single heading.
        if (n.date != previous) {
            out.tab(5);
            out.text(shared::month_day_shown(n.date) + ":");
        }
        previous = n.date;
        out.tab(13);
        out.line(shared::left_justified(n.last_name, 30) + shared::trim_field(n.first_name + "  "));
    }
    out.form_feed();
}

void print_names_not_found(AttendanceRun& run, const std::vector<QueuedName>& names) {
    auto out = open_printer(run);
    print_names_not_found(out, names);
    out.close();
}

void print_exception_report(shared::ReportChannel& out, const std::string& today, const std::string& kind_name,
                            const shared::ExceptionSpool& spool) {
    int page = 1;
    int lines = 0;
    exception_heading(out, today, kind_name, page);
    std::string previous;
    for (long i = 1; i <= spool.count(); ++i) {
        const shared::SpoolLine line = spool.line(i);
        // Tested before an entry is started, so one that begins at 50 lines still goes on this
        // page with its blank line and date. A date that runs over the page break is not printed
        // again on the new page.
        if (lines > 50) {
            out.form_feed();
            exception_heading(out, today, kind_name, ++page);
            lines = 0;
        }
        if (i == 1 || line.date != previous) {
            out.line("");
            out.tab(2);
            out.text(shared::month_day_shown(line.date) + ":");
            ++lines;
        }
        previous = line.date;
        out.tab(9);
        out.text(shared::zero_padded(line.person, 5));
        out.tab(16);
        out.text(shared::name_shown(line.last_name, line.first_name, line.middle_initial));
        out.tab(55);
        out.text(deviation_text(line.deviation));
        out.tab(64);
        out.text(average_text(line.average_tenths));
        out.tab(73);
        out.line(current_text(line.current_halves));
        ++lines;
    }
    out.form_feed();
}

// Works in rounds: each prints the kinds that have spool lines, closes the channel and offers a
// restart. Wanting a restart leaves the spools in place, so the next round reads the same lines
// again; declining it deletes them. With no lines in any kind nothing is asked.
void print_exception_reports(AttendanceRun& run) {
    auto& b = run.s.block;
    std::optional<shared::ReportChannel> out;
    for (;;) {
        bool printed = false;
        for (int k = 1; k <= run.kind_count; ++k) {
            if (!spool_has_lines(run, k)) continue;
            // The answer is kept in the common block, so one yes covers the other kinds and the
            // reprint rounds. A no returns before a printer channel has been opened and keeps the
            // spools.
            if (!b.exception_report_agreed) {
                // The question gets its row to itself: the grid, or another screen, may stand there.
                run.clear_row(19);
                const bool yes = run.ask_yes_no(19, 1, "Print attendance exception report? ");
                run.clear_row(19);
                if (!yes) return;
                b.exception_report_agreed = 1;
            }
            // One channel serves all kinds of a round and is opened at the first kind that prints.
            // The reset after the round makes the next one open a new channel.
            if (!out) out.emplace(open_printer(run));
            const shared::ExceptionSpool spool(run.s.folder, b.program_prefix, run.file_code(k));
            print_exception_report(*out, b.today, run.kind_name(k), spool);
            printed = true;
        }
        // Only a round that printed something offers a reprint, and only once the round is out:
        // a print command gets its job when the channel closes, and the user judges the sheets.
        if (!printed || !b.exception_report_agreed) break;
        out->close();
        out.reset();
        run.clear_row(19);
        const bool again = run.ask_yes_no(19, 1, "Restart printing of report? ");
        run.clear_row(19);
        if (!again) {
            delete_spools(run);
            return;
        }
    }
    if (out) out->close();
}

// ---- The attendance report ----

void AttendanceReport::heading() {
    // The form feed ends the page before, so the first page goes without one.
    if (page_ > 0) out_.form_feed();
    ++page_;
    out_.tab(1);
    out_.text(shared::date_shown(run_.s.block.today));
    out_.tab(32);
    out_.text("ATTENDANCE REPORT");
    out_.tab(70);
    out_.text("PAGE");
    out_.number(page_);
    out_.end_line();
    out_.line(std::string(79, '='));
    out_.line("");
    lines_ = 3;
}

void AttendanceReport::new_page_when_full() {
    if (lines_ > 55) heading();
}

// A month is 11 columns wide, its bar at 11j - 6: 5, 16 and so on to 60, with the closing bar at
// 71. A day of kind k starts at 11j + 3k - 7, so in the first month the three kinds stand at 7, 10
// and 13, and the last digit falls under the kind's letter at 8, 11 or 14.
void AttendanceReport::half(const AttendanceGrid& grid, int half) {
    const int first = 6 * half - 5;
    out_.tab(5);
    out_.text("|");
    for (int m = first; m < first + 6; ++m) out_.text("    " + run_.month_name(m) + "   |");
    out_.end_line();
    out_.tab(5);
    out_.text("|");
    for (int m = first; m < first + 6; ++m) {
        std::string cell = "  ";
        // A kind not in use gets a blank for its letter, so the cell keeps its 10 characters and
        // the bars stay in line.
        for (int k = 1; k <= 3; ++k) cell += std::string(1, k <= run_.kind_count ? run_.kind_identifier(k) : ' ') + (k < 3 ? "  " : " ");
        out_.text(cell + "|");
    }
    out_.end_line();
    out_.tab(5);
    out_.line("|" + std::string(65, '-') + "|");
    lines_ += 5;
    // The first row is printed in any case; after that the loop stops at the first row without a
    // day, which is enough because days are packed from the top.
    for (int r = 1; r <= grid_rows && (r == 1 || grid.row_used(half, r)); ++r) {
        // A table may break between two rows; the new page then gets the page heading but not the
        // month names again.
        new_page_when_full();
        for (int j = 1; j <= 6; ++j) {
            out_.tab(11 * j - 6);
            out_.text("|");
            for (int k = 1; k <= 3; ++k) {
                const int d = grid.day(k, first + j - 1, r);
                if (d == 0) continue;
                out_.tab(11 * j + 3 * k - 7);
                out_.text(shared::right_justified(std::to_string(d), 2));
            }
        }
        out_.tab(71);
        out_.line("|");
        ++lines_;
    }
    out_.tab(5);
    out_.line(std::string(67, '-'));
    ++lines_;
}

void AttendanceReport::person(const AttPerson& p, const AttendanceGrid& grid) {
    new_page_when_full();
    out_.tab(10);
    out_.line("RECORD NUMBER: " + p.number_text + "     NAME: " + p.last_name + ", " + p.first_name);
    out_.line("");
    out_.tab(5);
    out_.line(std::string(67, '-'));
    for (int h = 1; h <= 2; ++h) {
        // Looking at row 1 is enough to tell whether a half has days, as they are packed from the
        // top. A half without any is left out, and a person without dates gets just the name and
        // the rule.
        bool first_row = false;
        for (int k = 1; k <= 3; ++k)
            for (int m = 6 * h - 5; m <= 6 * h; ++m) first_row = first_row || grid.day(k, m, 1) != 0;
        if (first_row) half(grid, h);
    }
    out_.line("");
    out_.line("");
    out_.line("");
    lines_ += 3;
}

void AttendanceReport::finish() { out_.form_feed(); }

namespace {

struct Range {
    long start = 0;
    long end = 0;
};

// Both ends are included in the range. Esc leaves only at START; at END it asks for both numbers
// again, as does a number above the person count or an END below START.
std::optional<Range> ask_range(AttendanceRun& run) {
    const long count = run.s.block.person_count;
    for (;;) {
        run.clear_row(21);
        run.put(21, 2, "Enter range of records to print: START: _____  END: _____");
        // Columns 42 and 54 are where the underscores of the prompt begin, so a change to its text
        // moves them.
        const FieldValue start = read_field(run, AttField{21, 42, 5, 1, FieldKind::number});
        if (start.end == FieldEnd::escape) return std::nullopt;
        if (start.end != FieldEnd::accepted || start.number() > count) continue;
        const FieldValue end = read_field(run, AttField{21, 54, 5, 1, FieldKind::number});
        if (end.end != FieldEnd::accepted || end.number() < start.number() || end.number() > count) continue;
        return Range{start.number(), end.number()};
    }
}

}  // namespace

void print_attendance_report(AttendanceRun& run) {
    const auto range = ask_range(run);
    if (!range) return;
    auto out = open_printer(run);
    out.arm_abort();
    AttendanceReport report(out, run);
    report.begin();
    // A number for which read_person gives nothing is passed over. The grid is read by the
    // person's slot, not by the number n.
    for (long n = range->start; n <= range->end; ++n)
        if (const auto p = run.read_person(n)) report.person(*p, fill_grid(run, p->slot));
    report.finish();
    out.disarm_abort();
    out.close();
}

}  // namespace attendance
