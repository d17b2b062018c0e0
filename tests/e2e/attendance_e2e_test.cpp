// Attendance entry through a real terminal on a sample church: two persons by number and one by
// name for one date, typed into krvatt from the attendance menu; the dates land in the worship
// file and the exception report comes out on the printer file.
#include <gtest/gtest.h>

#include <string>

#include "attendance/exception_check.hpp"
#include "kirv_sample_church.hpp"
#include "platform/file_names.hpp"
#include "data/attendance_files.hpp"
#include "data/index_files.hpp"
#include "data/person_files.hpp"
#include "records/text.hpp"
#include "support/harness.hpp"
#include "kirv_login.hpp"
#include "tmux_session.hpp"

using testing_support::TmuxSession;

namespace {

struct Sampled {
    std::string last_name;
    std::string first_name;
    std::vector<std::string> dates;  // worship before the run
};

Sampled sampled(const std::filesystem::path& folder, long n) {
    const auto mas = shared::open_record_file(folder, "MAS.NDX", shared::master_entry_length);
    const auto masfl = shared::open_record_file(folder, "MASFL.DAT", shared::person_record_length);
    const auto place = shared::locate_person(mas, 100, n);
    const auto person = shared::read_person(masfl, *place);
    const auto files = shared::open_attendance_files(folder, "", "wor");
    return {shared::trim_field(shared::get(person->page1, shared::page1::last_name)),
            shared::trim_field(shared::get(person->page1, shared::page1::first_name)), shared::read_dates(files, place->slot)};
}

}  // namespace

TEST(AttendanceThroughTmux, ThreePersonsForOneDateAndTheirExceptionReport) {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    testing_support::TempFolder folder;
    tools::write_sample_church(folder.path(), 40);
    const Sampled before[] = {sampled(folder.path(), 1), sampled(folder.path(), 2), sampled(folder.path(), 3)};
    TmuxSession kirv({.command = {KIRV_BINARY}, .folder = folder.path(), .environment = {}});

    ASSERT_TRUE(testing_support::log_in(kirv, tools::sample_master_password));
    ASSERT_TRUE(kirv.wait_for("ENTER personal info"));
    kirv.send_key("Right");
    ASSERT_TRUE(kirv.wait_for("ENTER Worship"));
    kirv.send_key("Enter");
    ASSERT_TRUE(kirv.wait_for("Enter date of attendance: __/__"));
    kirv.send_text("1230");
    ASSERT_TRUE(kirv.wait_for("ENTERING Worship INFORMATION  (DEC 30)"));
    for (const char* number : {"1", "2"}) {
        kirv.send_text(number);
        kirv.send_key("Enter");
        ASSERT_TRUE(kirv.wait_for("0000" + std::string(number) + " " + before[number[0] - '1'].last_name));
    }
    kirv.send_text(before[2].last_name);
    kirv.send_key("Enter");
    kirv.send_text(before[2].first_name);
    kirv.send_key("Enter");
    ASSERT_TRUE(kirv.wait_for(before[2].last_name + ", " + before[2].first_name));
    kirv.send_key("Escape");
    ASSERT_TRUE(kirv.wait_for("Enter date of attendance: __/__"));
    kirv.send_key("Escape");

    // The checks the program makes, on the dates as they stood.
    const std::string month_days = attendance::month_days_of_year("122326");
    std::vector<long> exceptions;
    for (long n = 1; n <= 3; ++n)
        if (attendance::check_attendance(before[n - 1].dates, {}, "1230", month_days)) exceptions.push_back(n);
    if (!exceptions.empty()) {
        ASSERT_TRUE(kirv.wait_for("Print attendance exception report? [Y/N]: _"));
        kirv.send_text("Y");
        ASSERT_TRUE(kirv.wait_for("Restart printing of report? [Y/N]: _"));
        kirv.send_text("N");
    }
    ASSERT_TRUE(kirv.wait_for("ENTER Worship"));
    ASSERT_TRUE(testing_support::leave_kirv(kirv));

    for (long n = 1; n <= 3; ++n) {
        const auto after = sampled(folder.path(), n).dates;
        ASSERT_EQ(after.size(), before[n - 1].dates.size() + 1) << n;
        EXPECT_EQ(after.back(), "1230") << n;
    }
    ASSERT_FALSE(exceptions.empty()) << "the sample gives no exception on 12/30";
    const std::string printed = testing_support::read_file_bytes(platform::resolve_file(folder.path(), "LPT1.PRN"));
    EXPECT_NE(printed.find("Worship ATTENDANCE EXCEPTION REPORT"), std::string::npos) << printed;
    EXPECT_NE(printed.find(" 12/30: "), std::string::npos) << printed;
    for (long n : exceptions)
        EXPECT_NE(printed.find(shared::zero_padded(n, 5) + "  " + before[n - 1].last_name), std::string::npos) << printed;
    EXPECT_FALSE(std::filesystem::exists(platform::resolve_file(folder.path(), "ATTwor.SPL")));
}
