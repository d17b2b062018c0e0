// Inquiry and edit through a real terminal: a head of household of a sample church found by name
// from the master menu, his address and ZIP code changed and carried to his family; the records
// and ZIP.NDX (sorted on the way out) checked afterwards.
#include <gtest/gtest.h>

#include <string>

#include "kirv_sample_church.hpp"
#include "data/index_files.hpp"
#include "records/mbf_single.hpp"
#include "data/person_files.hpp"
#include "records/text.hpp"
#include "support/harness.hpp"
#include "kirv_login.hpp"
#include "tmux_session.hpp"

using testing_support::TmuxSession;
namespace p1 = shared::page1;

namespace {

shared::PersonRecord person(const std::filesystem::path& folder, long n) {
    auto index = shared::open_index_files(folder);
    auto persons = shared::open_person_files(folder);
    const auto place = shared::locate_person(index.mas, 1000, n);
    return place ? *shared::read_person(persons.masfl, *place) : shared::PersonRecord{};
}

// The ZIP code of person n's ZIP.NDX entry (0 when he has none).
long zip_entry_of(const std::filesystem::path& folder, long n) {
    auto index = shared::open_index_files(folder);
    for (const auto& e : shared::read_zip_index(index.zip, 1000))
        if (e.person == n) return e.code;
    return 0;
}

}  // namespace

TEST(InquiryEditThroughTmux, AHeadFoundByNameMovesAndHisFamilyMovesWithHim) {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    testing_support::TempFolder root;
    const auto folder = root.path() / "church";
    tools::write_sample_church(folder, 12);
    // Person 3 heads a household of three (his wife 4 and their child 5) at one address.
    const shared::PersonRecord head = person(folder, 3);
    ASSERT_EQ(shared::get(head.page1, p1::household), "H");
    ASSERT_EQ(shared::family_link(head.page2, 1), 4);
    const std::string last = shared::trim_field(shared::get(head.page1, p1::last_name));
    const std::string first = shared::trim_field(shared::get(head.page1, p1::first_name));
    const std::string initial = shared::get(head.page1, p1::middle_initial);
    const std::string neighbour = person(folder, 6).page1;

    TmuxSession kirv({.command = {KIRV_BINARY}, .folder = folder, .environment = {}});
    ASSERT_TRUE(testing_support::log_in(kirv, tools::sample_master_password));
    ASSERT_TRUE(kirv.wait_for("INQUIRE/EDIT personal info"));
    kirv.send_text("2");
    ASSERT_TRUE(kirv.wait_for("ENTER record number or name of desired person"));

    kirv.send_text(last);
    kirv.send_key("Enter");
    kirv.send_text(first);
    kirv.send_key("Enter");
    kirv.send_text(initial);
    ASSERT_TRUE(kirv.wait_for("'00003  " + last + ", " + first + " " + initial + "'"));
    kirv.send_text("Y");
    ASSERT_TRUE(kirv.wait_for("Enter code of data to edit:"));

    kirv.send_text("6");
    kirv.send_key("Enter");
    kirv.send_text("12 ELM STREET");
    kirv.send_key("Enter");
    kirv.send_text("10");
    kirv.send_text("45503");
    kirv.send_key("Enter");
    ASSERT_TRUE(kirv.wait_for("zip code: 45503-____"));
    kirv.send_key("Escape");
    ASSERT_TRUE(kirv.wait_for("Change address/phone number of spouse and children"));
    kirv.send_text("Y");
    ASSERT_TRUE(kirv.wait_for("ENTER record number or name of desired person"));
    kirv.send_key("Escape");
    ASSERT_TRUE(kirv.wait_for("ENTER personal info"));
    ASSERT_TRUE(testing_support::leave_kirv(kirv));

    for (long n : {3L, 4L, 5L}) {
        const std::string p = person(folder, n).page1;
        EXPECT_EQ(shared::get(p, p1::address_one), shared::left_justified("12 ELM STREET", 25)) << n;
        EXPECT_EQ(shared::get(p, p1::zip), "455030000") << n;
        EXPECT_EQ(zip_entry_of(folder, n), 45503) << n;
    }
    EXPECT_EQ(person(folder, 6).page1, neighbour);
    // ZIP.NDX came back from the sorting step in ZIP code order.
    auto index = shared::open_index_files(folder);
    const auto zips = shared::read_zip_index(index.zip, 12);
    for (std::size_t i = 1; i < zips.size(); ++i) EXPECT_LE(zips[i - 1].code, zips[i].code) << i;
}
