// Attendance entry through a real terminal on a sample church: two persons by number and one by
// name for one date, typed into krvatt from the attendance menu; the dates land in the worship
// file and the exception report comes out on the printer file. And the first Sundays of a new
// year: one question to erase January for every kind, and no weekly attender reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "attendance/exception_check.hpp"
#include "kirv_sample_church.hpp"
#include "platform/file_names.hpp"
#include "data/attendance_files.hpp"
#include "data/index_files.hpp"
#include "data/person_files.hpp"
#include "data/system_file.hpp"
#include "records/text.hpp"
#include "support/harness.hpp"
#include "kirv_login.hpp"
#include "tmux_session.hpp"

using testing_support::TmuxSession;

namespace {

// A person as the files showed him at one moment; it does not follow later changes, which lets a
// test compare before and after.
struct Sampled {
    std::string last_name;
    std::string first_name;
    std::vector<std::string> dates;  // worship before the run
};

// MAS.NDX turns the person number into a place, whose slot, not the number itself, selects the
// attendance record. The person must be on file, since the place and the record are used without a
// check. The 100 lies above the 40 and 60 persons the tests create.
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
    // Read before kirv starts, because both the expected exceptions and the check for exactly one
    // added date need the dates as they were.
    const Sampled before[] = {sampled(folder.path(), 1), sampled(folder.path(), 2), sampled(folder.path(), 3)};
    TmuxSession kirv({.command = {KIRV_BINARY}, .folder = folder.path(), .environment = {}});

    ASSERT_TRUE(testing_support::log_in(kirv, tools::sample_master_password));
    ASSERT_TRUE(kirv.wait_for("ENTER personal info"));
    kirv.send_key("Right");
    ASSERT_TRUE(kirv.wait_for("ENTER Worship"));
    kirv.send_key("Enter");
    ASSERT_TRUE(kirv.wait_for("Enter date of attendance: __/__"));
    // The fourth digit completes the date; no Enter is sent.
    kirv.send_text("1230");
    ASSERT_TRUE(kirv.wait_for("ENTERING Worship INFORMATION  (DEC 30)"));
    for (const char* number : {"1", "2"}) {
        kirv.send_text(number);
        kirv.send_key("Enter");
        // The screen shows the number with five digits, so "1" is awaited as "00001" and the last
        // name. The digit also picks the sample: '2' - '1' = 1, the second element. This works for
        // one-digit numbers only.
        ASSERT_TRUE(kirv.wait_for("0000" + std::string(number) + " " + before[number[0] - '1'].last_name));
    }
    // The third person goes in by last and first name at the same prompt that took the numbers.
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
    // The same check the program uses decides which of the three must be reported, so the test
    // does not depend on particular persons in the sample.
    std::vector<long> exceptions;
    for (long n = 1; n <= 3; ++n)
        if (attendance::check_attendance(before[n - 1].dates, {}, "1230", month_days)) exceptions.push_back(n);
    // The report question is expected only when somebody is an exception; otherwise the menu
    // should follow directly.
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
        // One more date than before, with 1230 as the last, shows that the entry was appended once
        // and that no earlier date was dropped.
        ASSERT_EQ(after.size(), before[n - 1].dates.size() + 1) << n;
        EXPECT_EQ(after.back(), "1230") << n;
    }
    // Without an exception the report steps above would have been passed over, and the checks
    // below would have nothing to find.
    ASSERT_FALSE(exceptions.empty()) << "the sample gives no exception on 12/30";
    const std::string printed = testing_support::read_file_bytes(platform::resolve_file(folder.path(), "LPT1.PRN"));
    EXPECT_NE(printed.find("Worship ATTENDANCE EXCEPTION REPORT"), std::string::npos) << printed;
    EXPECT_NE(printed.find(" 12/30: "), std::string::npos) << printed;
    for (long n : exceptions)
        EXPECT_NE(printed.find(shared::zero_padded(n, 5) + "  " + before[n - 1].last_name), std::string::npos) << printed;
    // Once the restart question is answered N, the spool file must be gone.
    EXPECT_FALSE(std::filesystem::exists(platform::resolve_file(folder.path(), "ATTwor.SPL")));
}

namespace {

// Person n's dates of a kind (main record and overflow), and those left when January is erased.
std::vector<std::string> all_dates(const std::filesystem::path& folder, long n, const char* code) {
    const auto mas = shared::open_record_file(folder, "MAS.NDX", shared::master_entry_length);
    const auto place = shared::locate_person(mas, 1000, n);
    return shared::read_dates(shared::open_attendance_files(folder, "", code), place->slot);
}
std::vector<std::string> without_january(const std::filesystem::path& folder, long n, const char* code) {
    std::vector<std::string> dates = all_dates(folder, n, code);
    // Dates are MMDD text, so the prefix "01" selects January of whatever year.
    std::erase_if(dates, [](const std::string& d) { return d.starts_with("01"); });
    return dates;
}

bool ends_weekly_through_december(const std::vector<std::string>& dates) {
    const std::vector<std::string> last_six = {"1122", "1129", "1206", "1213", "1220", "1227"};
    // The size is tested first because dates.end() - 6 is valid only with at least six dates. The
    // list must end exactly with the six Sundays, so a date after 1227 or a missed week rules the
    // person out.
    return dates.size() >= 6 && dates.size() < 62 && std::equal(last_six.begin(), last_six.end(), dates.end() - 6);
}

::testing::AssertionResult enter_numbers(TmuxSession& kirv, const std::vector<long>& numbers,
                                         const std::vector<Sampled>& persons) {
    // Waiting for each person's line before typing the next number keeps the entries apart. Person
    // n is at index n - 1, so the list must start with person 1 and have no gaps. A failed wait is
    // handed back, so the caller's ASSERT_TRUE stops the test with its message.
    for (long n : numbers) {
        kirv.send_text(std::to_string(n));
        kirv.send_key("Enter");
        if (auto shown = kirv.wait_for(shared::zero_padded(n, 5) + " " + persons[static_cast<std::size_t>(n - 1)].last_name);
            !shown)
            return shown;
    }
    return ::testing::AssertionSuccess();
}

// The login on a date typed (MMDDYY) and worship entry opened from the attendance menu.
::testing::AssertionResult worship_on(TmuxSession& kirv, const std::string& mmddyy) {
    if (auto shown = testing_support::log_in(kirv, tools::sample_master_password, mmddyy); !shown) return shown;
    // For example 010327 is awaited as 01/03/27, which shows that the program took the typed date
    // before Enter moves on.
    const std::string date = mmddyy.substr(0, 2) + "/" + mmddyy.substr(2, 2) + "/" + mmddyy.substr(4, 2);
    if (auto shown = kirv.wait_for("Current date: " + date); !shown) return shown;
    kirv.send_key("Enter");
    if (auto shown = kirv.wait_for("ENTER personal info"); !shown) return shown;
    kirv.send_key("Right");
    if (auto shown = kirv.wait_for("ENTER Worship"); !shown) return shown;
    kirv.send_key("Enter");
    return kirv.wait_for("Enter date of attendance: __/__");
}

// Esc at the person prompt and at the date prompt.
::testing::AssertionResult end_entry(TmuxSession& kirv) {
    kirv.send_key("Escape");
    if (auto shown = kirv.wait_for("Enter date of attendance: __/__"); !shown) return shown;
    // Nothing is awaited after the second Escape, because the next screen depends on the entries:
    // the exception report question or the menu. The caller waits for the one it expects.
    kirv.send_key("Escape");
    return ::testing::AssertionSuccess();
}

}  // namespace

// A church's first Sundays of January: worship and church school for 01/03 with one question to
// erase January, whose Y keeps both kinds' new dates; then worship on 01/10, whose exception report
// names the one who was away since before Christmas and none of the weekly attenders.
TEST(AttendanceThroughTmux, TheFirstSundaysOfJanuaryEraseOnceAndGiveNoFalseExceptions) {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    testing_support::TempFolder folder;
    constexpr long persons = 60;
    tools::write_sample_church(folder.path(), persons);
    const std::string month_days = attendance::month_days_of_year("010327");
    std::vector<Sampled> sample;
    for (long n = 1; n <= persons; ++n) sample.push_back(sampled(folder.path(), n));
    // Weekly worshippers through December (their church school gives no exception either), and
    // one whose worship stopped in December.
    std::vector<long> weekly;
    long away = 0;
    for (long n = 1; n <= persons; ++n) {
        // January is left out because the run erases it; the persons have to be judged on the
        // dates that the program will still see.
        const auto worship = without_january(folder.path(), n, "wor");
        if (ends_weekly_through_december(worship)) {
            // Three persons are enough. Church school is checked as well because the same persons
            // are entered there for 01/03, and an exception would bring up a report question that
            // the run does not answer.
            if (weekly.size() < 3 && !attendance::check_attendance(without_january(folder.path(), n, "chr"), {}, "0103", month_days))
                weekly.push_back(n);
        } else if (away == 0 && worship.size() >= 6 && worship.size() < 62 && worship.back() >= "1201" &&
                   worship.back() <= "1213" && attendance::check_attendance(worship, {}, "0110", month_days)) {
            // The first match is kept. His last worship lies from 12/01 to 12/13, which plain text
            // comparison can tell because MMDD has a fixed width. Being in the else branch, he can
            // never also be one of the weekly worshippers.
            away = n;
        }
    }
    // Both groups come out of the generated sample, so a sample lacking either must fail here
    // instead of leaving later checks with nothing to prove.
    ASSERT_FALSE(weekly.empty()) << "the sample has no weekly worshipper through December";
    ASSERT_NE(away, 0) << "the sample has nobody away since December";

    {
        TmuxSession kirv({.command = {KIRV_BINARY}, .folder = folder.path(), .environment = {}});
        ASSERT_TRUE(worship_on(kirv, "010327"));
        kirv.send_text("0103");
        ASSERT_TRUE(kirv.wait_for("Erase all previous entries for JAN? [Y/N]: _"));
        // The question names the kinds that hold January dates, which tells the user what a Y will
        // erase.
        ASSERT_TRUE(kirv.wait_for("Dates of JAN on file: Worship"));
        kirv.send_text("Y");
        ASSERT_TRUE(kirv.wait_for("ENTERING Worship INFORMATION  (JAN 03)"));
        ASSERT_TRUE(enter_numbers(kirv, weekly, sample));
        ASSERT_TRUE(end_entry(kirv));
        // Arriving at the menu without a report question shows that no weekly worshipper counted
        // as an exception on 01/03, although his last date before it was 1227.
        ASSERT_TRUE(kirv.wait_for("ENTER Church school"));
        // Church school is two items below Worship, where the cursor still stands.
        kirv.send_key("Down");
        kirv.send_key("Down");
        kirv.send_key("Enter");
        ASSERT_TRUE(kirv.wait_for("Enter date of attendance: __/__"));
        kirv.send_text("0103");
        ASSERT_TRUE(kirv.wait_for("ENTERING Church school INFORMATION  (JAN 03)"));  // nothing asked
        // The heading alone could appear after a question, so the screen is also searched for one.
        // Asking again could erase the worship dates just entered.
        EXPECT_EQ(kirv.capture().find("Erase all"), std::string::npos);
        ASSERT_TRUE(enter_numbers(kirv, weekly, sample));
        ASSERT_TRUE(end_entry(kirv));
        ASSERT_TRUE(kirv.wait_for("ENTER Church school"));
        ASSERT_TRUE(testing_support::leave_kirv(kirv));
    }
    // Last January went from both kinds; this one's first Sunday stayed in both.
    for (long n : weekly)
        for (const char* code : {"wor", "chr"}) {
            const auto dates = all_dates(folder.path(), n, code);
            ASSERT_FALSE(dates.empty()) << n << " " << code;
            // New dates go to the end in order of entry, so 0103 follows 1227. Exactly one January
            // date means that the old ones are gone and the new one survived the church school
            // entry.
            EXPECT_EQ(dates.back(), "0103") << n << " " << code;
            EXPECT_EQ(std::count_if(dates.begin(), dates.end(), [](const std::string& d) { return d.starts_with("01"); }), 1)
                << n << " " << code;
        }
    EXPECT_EQ(shared::open_system_file(folder.path()).read_record(2), "012027");

    std::vector<long> second_sunday = weekly;
    second_sunday.push_back(away);
    {
        TmuxSession kirv({.command = {KIRV_BINARY}, .folder = folder.path(), .environment = {}});
        ASSERT_TRUE(worship_on(kirv, "011027"));
        kirv.send_text("0110");
        // January now holds 0103, yet the heading must come straight after the date: the month is
        // not offered for erasing a second time.
        ASSERT_TRUE(kirv.wait_for("ENTERING Worship INFORMATION  (JAN 10)"));
        ASSERT_TRUE(enter_numbers(kirv, second_sunday, sample));
        ASSERT_TRUE(end_entry(kirv));
        // The one who was away is enough to bring up this question, in contrast to the session on
        // 01/03.
        ASSERT_TRUE(kirv.wait_for("Print attendance exception report? [Y/N]: _"));
        kirv.send_text("Y");
        ASSERT_TRUE(kirv.wait_for("Restart printing of report? [Y/N]: _"));
        kirv.send_text("N");
        ASSERT_TRUE(kirv.wait_for("ENTER Worship"));
        ASSERT_TRUE(testing_support::leave_kirv(kirv));
    }
    const std::string printed = testing_support::read_file_bytes(platform::resolve_file(folder.path(), "LPT1.PRN"));
    EXPECT_NE(printed.find(" 01/10/27          Worship ATTENDANCE EXCEPTION REPORT"), std::string::npos) << printed;
    // Number and last name together identify a line, so another person with the same last name
    // cannot be taken for this one.
    const auto line_of = [&](long n) { return shared::zero_padded(n, 5) + "  " + sample[static_cast<std::size_t>(n - 1)].last_name; };
    EXPECT_NE(printed.find(" 01/10: " + line_of(away)), std::string::npos) << printed;
    // The weekly worshippers were entered in the same session as the one away, so their absence
    // here comes from the check and not from a missing entry.
    for (long n : weekly) EXPECT_EQ(printed.find(line_of(n)), std::string::npos) << n << "\n" << printed;
}
