// krvatt: program start, the function chosen in the attendance menu, the exception reports at
// the end, and the error handler.
#include "attendance/attendance.hpp"

#include "attendance/attendance_run.hpp"
#include "attendance/correction.hpp"
#include "attendance/entry.hpp"
#include "attendance/exception_check.hpp"
#include "attendance/printing.hpp"
#include "platform/run_error.hpp"
#include "runner/colours.hpp"
#include "report/report_channel.hpp"
#include "records/text.hpp"
#include "records/value_texts.hpp"

namespace attendance {

namespace {

constexpr const char* month_name_text = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";

// The second character of SYSFL.DAT record 27: 1 to n enter kind c, n + 1 display and correct,
// n + 2 the attendance report.
int chosen_function(const AttendanceRun& run) {
    const std::string r = run.sys.read_record(shared::sysrec::menu_position);
    return r.size() >= 2 && r[1] >= '0' && r[1] <= '9' ? r[1] - '0' : 0;
}

void run_function(AttendanceRun& run, int choice) {
    const int n = run.kind_count;
    if (choice >= 1 && choice <= n) {
        enter_attendance(run, choice);
    } else if (choice == n + 1) {
        correct_attendance(run);
    } else if (choice == n + 2) {
        print_attendance_report(run);
    }
}

// The names still waiting, shown when matching them failed too.
void show_names_left(AttendanceRun& run) {
    auto& screen = run.s.screen();
    screen.set_colour(run.normal());
    screen.new_line();
    screen.print("NAMES NOT RECORDED:");
    for (const QueuedName& q : run.queue) {
        screen.new_line();
        screen.print(shared::month_day_shown(q.date) + " " + shared::trim_field(q.last_name) + ", " +
                     shared::trim_field(q.first_name));
    }
}

// A run-time error: the names typed are matched first (nothing typed is lost), then the error
// screen; the spool count is saved before KIRV starts.
void handle_error(AttendanceRun& run, const platform::RunError& e) {
    const auto look = shared::report_look(run.s, shared::scheme::lists);
    if (run.entering && !run.queue.empty()) {
        try {
            process_queued_names(run);
        } catch (const platform::RunError&) {
            show_names_left(run);
        }
    }
    shared::show_fatal_error(run.s, e, look);
    if (run.entering && run.spool) {
        try {
            run.spool->save_count();
        } catch (const platform::RunError&) {
        }
    }
}

}  // namespace

void run_attendance(shared::Session& s) {
    if (!shared::block_filled(s)) return;
    s.block.month_names = month_name_text;
    try {
        AttendanceRun run(s);
        run.month_days = month_days_of_year(s.block.today);
        s.screen().show_cursor(true);
        // The menu bar stays; the pull-down list and the shade below it give way to the
        // attendance screens.
        run.clear_rows(4, 24);
        try {
            run_function(run, chosen_function(run));
            print_exception_reports(run);
        } catch (const platform::RunError& e) {
            handle_error(run, e);
        }
    } catch (const platform::RunError& e) {
        // A file of the run could not be opened (an attendance file that is a folder, unreadable
        // or not whole): nothing was typed yet, the error screen is all there is to show.
        shared::show_fatal_error(s, e, shared::report_look(s, shared::scheme::lists));
    }
    shared::start_program(s, "KIRV");
}

}  // namespace attendance
