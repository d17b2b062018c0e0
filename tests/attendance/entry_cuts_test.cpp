// Recording an attendance and correcting a grid cut at each of their writes, by a full disk and
// by a kill: after the restart the files are those before or after the action.
#include <gtest/gtest.h>

#include "attendance/entry.hpp"
#include "attendance/exception_check.hpp"
#include "attendance_fixture.hpp"
#include "records/journal.hpp"
#include "support/cut_points.hpp"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

void record(const fs::path& folder, const char* date) {
    auto files = shared::open_attendance_files(folder, "", "wor");
    auto sys = shared::open_system_file(folder);
    shared::ExceptionSpool spool(folder, "", "wor");
    attendance::AttPerson person;
    person.number = 1;
    person.slot = 1;
    person.last_name_field = shared::left_justified("SMITH", 30);
    person.first_name_field = shared::left_justified("JOHN", 12);
    person.middle_initial = " ";
    attendance::store_attendance(folder, files, sys, spool, 1, person, date, attendance::month_days_of_year("021526"));
}

}  // namespace

TEST(AttendanceCuts, TheDateWithItsNewOverflowRecordAndItsExceptionLineStayTogether) {
    TempFolder dir;
    {
        auto files = shared::open_attendance_files(dir.path(), "", "wor");
        // A full main record of weekly dates: the next date opens an overflow record and,
        // three weeks late, is an exception.
        files.main.write(1, attendance_fixture::att_record(attendance_fixture::weekly(62)));
        shared::open_system_file(dir.path()).write_right(11, "1");
    }
    const CutRound round = cut_at_every_change(
        files_of(dir.path()), [](const fs::path& f) { record(f, "0330"); },
        [](const fs::path& f) { shared::recover_cut_action(f); }, [](const fs::path& f) { record(f, "0406"); });
    EXPECT_TRUE(round.faults.empty()) << fault_lines(round);
    EXPECT_EQ(round.undone + round.completed, round.cuts);
    EXPECT_GE(round.changes, 5);  // overflow record, link, counter, spool line, spool count
}
