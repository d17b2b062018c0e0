// What krvatt prints: the list of names not found, the exception reports, the attendance report.
// Each report is written through the shared report channel; the ones that take a channel are
// the layouts alone, so that they can be tried on an in-memory sink.
#pragma once

#include <string>
#include <vector>

#include "attendance/attendance_run.hpp"
#include "attendance/grid.hpp"
#include "report/report_channel.hpp"

namespace attendance {

// The channel of krvatt's printed reports on the session's printer.
shared::ReportChannel open_printer(AttendanceRun& run);

// "MATCH NOT FOUND FOR FOLLOWING ENTRIES:" and the names under their dates, then a form feed.
void print_names_not_found(shared::ReportChannel& out, const std::vector<QueuedName>& names);
void print_names_not_found(AttendanceRun& run, const std::vector<QueuedName>& names);

// The exception report of one kind from its spool lines; today is MMDDYY.
void print_exception_report(shared::ReportChannel& out, const std::string& today, const std::string& kind_name,
                            const shared::ExceptionSpool& spool);

// At the program end: the exception reports of the kinds whose spool holds lines, asked for once
// a run; the spools are deleted when they were printed and no reprint is wanted.
void print_exception_reports(AttendanceRun& run);

// The attendance report of the persons start to end (their grids), after the range prompt.
void print_attendance_report(AttendanceRun& run);

// The layout of the attendance report: page heading, and one person's block.
class AttendanceReport {
public:
    AttendanceReport(shared::ReportChannel& out, const AttendanceRun& run) : out_(out), run_(run) {}
    // The first page heading, printed also when no person of the range is on file.
    void begin() { heading(); }
    void person(const AttPerson& p, const AttendanceGrid& grid);
    void finish();

private:
    void heading();
    void new_page_when_full();
    void half(const AttendanceGrid& grid, int half);

    shared::ReportChannel& out_;
    const AttendanceRun& run_;
    int lines_ = 0;
    int page_ = 0;
};

}  // namespace attendance
