// The visitation editor through a real terminal on a sample church: a visit recorded for a
// member and one for a shut-in, found from the master menu; MVIS.DAT and SVIS.DAT checked.
#include <gtest/gtest.h>

#include <string>

#include "kirv_sample_church.hpp"
#include "platform/file_names.hpp"
#include "data/index_files.hpp"
#include "data/person_files.hpp"
#include "data/person_record.hpp"
#include "data/system_file.hpp"
#include "data/visit_files.hpp"
#include "support/harness.hpp"
#include "kirv_login.hpp"
#include "tmux_session.hpp"

using testing_support::TmuxSession;

namespace {

// Person 0 in either place means that nobody fitting was found; choose_persons loops on that value
// and the test asserts on it before it types anything.
struct Chosen {
    shared::PersonPlace member;
    shared::PersonPlace shut_in;
};

// The first person who is not a shut-in and the first shut-in with a shut-in record.
Chosen choose_persons(const std::filesystem::path& folder) {
    const auto index = shared::open_index_files(folder);
    const auto persons = shared::open_person_files(folder);
    const auto sys = shared::open_system_file(folder);
    const long count = static_cast<long>(sys.read_number(shared::sysrec::person_count));
    Chosen c;
    // Person numbers run from 1 to the count in the system file; the loop ends early once both
    // places are filled.
    for (long n = 1; n <= count && (c.member.person == 0 || c.shut_in.person == 0); ++n) {
        const auto place = shared::locate_person(index.mas, count, n);
        if (!place) continue;
        const auto record = shared::read_person(persons.masfl, *place);
        const bool shut_in = shared::get(record->page1, shared::page1::shut_in) == "Y";
        // A shut-in without a shut-in record is passed over, because the test reads SVIS.DAT at
        // that record number and record 0 has no bytes in the file.
        if (shut_in && place->shut_in_record > 0 && c.shut_in.person == 0) c.shut_in = *place;
        if (!shut_in && c.member.person == 0) c.member = *place;
    }
    return c;
}

// Records have a fixed length and are numbered from 1: record 3 of 101 bytes starts at byte 202. A
// number past the end of the file makes substr throw instead of giving an empty record.
std::string record_of(const std::filesystem::path& folder, std::string_view name, std::size_t length, long n) {
    const std::string bytes = testing_support::read_file_bytes(platform::resolve_file(folder, name));
    return bytes.substr(static_cast<std::size_t>(n - 1) * length, length);
}

// From the visit screen: the first empty visit of a list opened by its code, nature 1,
// visitor 1, the date; then back to the search question.
void record_visit(TmuxSession& t, int code, std::string_view date) {
    t.send_text(std::to_string(code));
    // Enter follows a one-digit code only; after two digits the next thing sent is already the
    // nature of the visit.
    if (code < 10) t.send_key("Enter");
    ASSERT_TRUE(t.wait_for("EDIT DATA"));
    t.send_text("1");
    t.send_text("1");
    t.send_text(date);
    ASSERT_TRUE(t.wait_for("Enter code of data to be edited"));
    t.send_key("Escape");
    ASSERT_TRUE(t.wait_for("Search by Number or nAme?"));
}

// The number after the last listed visit: three visits give 4, an empty list gives 1.
int first_empty(std::string_view visits) { return static_cast<int>(shared::visit_list(visits).size()) + 1; }

}  // namespace

// Both visit fields are copied before the program runs, and the expected fields are those copies
// with one visit set. Comparing whole fields therefore also shows that the visits already there
// were left alone.
TEST(VisitationThroughTmux, AVisitForAMemberAndOneForAShutIn) {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    testing_support::TempFolder folder;
    tools::write_sample_church(folder.path(), 300);
    const Chosen c = choose_persons(folder.path());
    ASSERT_NE(c.member.person, 0);
    ASSERT_NE(c.shut_in.person, 0);
    const std::string member_before = shared::get(
        record_of(folder.path(), "MVIS.DAT", 101, shared::member_visit_record(c.member.page1_record)), shared::mvis::visits);
    const std::string shut_in_before =
        shared::get(record_of(folder.path(), "SVIS.DAT", 103, c.shut_in.shut_in_record), shared::svis::visits);
    const int member_code = first_empty(member_before);
    // On the screen the shut-in visits are numbered after the member visits, from 14 on: with two
    // visits stored, the first empty one is 3 and its code 16.
    const int shut_in_code = first_empty(shut_in_before) + 13;
    // Codes 1 to 12 are member visits and 14 to 25 shut-in visits. A full list would give 13 or
    // 26, so the test stops here before such a code is typed.
    ASSERT_LE(member_code, 12);
    ASSERT_LE(shut_in_code, 25);

    TmuxSession kirv({.command = {KIRV_BINARY}, .folder = folder.path(), .environment = {}});
    ASSERT_TRUE(testing_support::log_in(kirv, tools::sample_master_password));
    ASSERT_TRUE(kirv.wait_for("EDIT visitation"));
    kirv.send_text("3");
    ASSERT_TRUE(kirv.wait_for("Search by Number or nAme?"));

    kirv.send_text("N");
    kirv.send_text(std::to_string(c.member.person));
    kirv.send_key("Enter");
    ASSERT_TRUE(kirv.wait_for("Enter code of data to be edited"));
    record_visit(kirv, member_code, "120526");

    kirv.send_text("N");
    kirv.send_text(std::to_string(c.shut_in.person));
    kirv.send_key("Enter");
    ASSERT_TRUE(kirv.wait_for("SHUT-IN:"));
    record_visit(kirv, shut_in_code, "121826");

    kirv.send_key("Escape");
    ASSERT_TRUE(kirv.wait_for("EDIT visitation"));
    // The program is left before either file is read again, so the checks see what it stored by
    // the time it ended.
    ASSERT_TRUE(testing_support::leave_kirv(kirv));

    std::string member_after = member_before;
    // The same nature, visitor and date that record_visit typed for the member.
    shared::set_visit(member_after, member_code, {'1', '1', "120526"});
    const std::string mvis = record_of(folder.path(), "MVIS.DAT", 101, shared::member_visit_record(c.member.page1_record));
    EXPECT_EQ(shared::get(mvis, shared::mvis::record_number), shared::record_number_text(c.member.person));
    EXPECT_EQ(shared::get(mvis, shared::mvis::visits), member_after);

    std::string shut_in_after = shut_in_before;
    // set_visit takes the place in the shut-in's own list, so the 13 added for the screen comes
    // off again.
    shared::set_visit(shut_in_after, shut_in_code - 13, {'1', '1', "121826"});
    const std::string svis = record_of(folder.path(), "SVIS.DAT", 103, c.shut_in.shut_in_record);
    EXPECT_EQ(shared::get(svis, shared::svis::visits), shut_in_after);
}
