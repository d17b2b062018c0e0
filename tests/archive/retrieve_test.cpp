// krvretm: a set read back as the live data, checked record by record against the church it
// was archived from; the disks it asks for, and the live data untouched when it stops.
#include <gtest/gtest.h>

#include "archive_fixture.hpp"
#include "shared/attendance_files.hpp"
#include "shared/person_record.hpp"
#include "shared/record_layout.hpp"
#include "shared/visit_files.hpp"

namespace {

using archive_fixture::Church;
using archive_fixture::archive_keys;
using archive_fixture::record;
using archive_fixture::retrieve_keys;
namespace fs = std::filesystem;

// A small church archived onto two membership data disks: persons deleted, two attendance
// kinds (the third undefined), one person with an overflow record.
struct ArchivedChurch {
    Church from{37};
    ArchivedChurch() {
        from.delete_persons({3, 4, 17, 30});
        from.undefine_kind(3);
        from.give_dates(6, 1, 70);
        from.h.settings().disk_capacity = 20000;
        from.run("krvarchm", archive_keys(disks));
    }
    static constexpr int disks = 2 + 1 + 1 + 1;
};

// Every person, visit, envelope and attendance date of `from` is in `to`, renumbered from 1 on
// one data disk.
void expect_same_church(Church& from, Church& to, int kinds) {
    const auto was = from.entries();
    const auto now = to.entries();
    ASSERT_EQ(now.size(), was.size());
    const auto masfl = [](Church& c, long n) { return record(c.h.file("MASFL.DAT"), 345, n); };
    const auto mvis = [](Church& c, long n) { return record(c.h.file("MVIS.DAT"), 101, n); };
    std::vector<shared::AttendanceFiles> att_from, att_to;
    for (int k = 1; k <= kinds; ++k) {
        att_from.push_back(shared::open_attendance_files(from.h.folder(), "", from.kind_code(k)));
        att_to.push_back(shared::open_attendance_files(to.h.folder(), "", to.kind_code(k)));
    }
    long k = 0;
    for (std::size_t i = 0; i < was.size(); ++i) {
        const auto& a = was[i];
        const auto& b = now[i];
        if (a.person == 0) {
            EXPECT_EQ(shared::master_entry_record(b), shared::master_entry_record(a)) << "entry " << i + 1;
            continue;
        }
        ++k;
        ASSERT_EQ(b.page1_record, 2 * k - 1) << "entry " << i + 1;
        EXPECT_EQ(b.data_disk, '1');
        EXPECT_EQ(masfl(to, b.page1_record), masfl(from, a.page1_record));
        EXPECT_EQ(masfl(to, b.page1_record + 1), masfl(from, a.page1_record + 1));
        EXPECT_EQ(mvis(to, k), mvis(from, a.page1_record / 2 + 1));
        const std::string page1 = masfl(from, a.page1_record);
        if (shared::get(page1, shared::page1::shut_in) == "Y" && a.shut_in_record > 0) {
            ASSERT_GT(b.shut_in_record, 0);
            EXPECT_EQ(record(to.h.file("SVIS.DAT"), 103, b.shut_in_record),
                      record(from.h.file("SVIS.DAT"), 103, a.shut_in_record));
        }
        if (shared::get(page1, shared::page1::status) == "P" && a.potential_record > 0) {
            ASSERT_GT(b.potential_record, 0);
            EXPECT_EQ(record(to.h.file("POTFL.DAT"), 180, b.potential_record),
                      record(from.h.file("POTFL.DAT"), 180, a.potential_record));
        }
        for (int kind = 0; kind < kinds; ++kind)
            EXPECT_EQ(shared::read_dates(att_to[kind], k), shared::read_dates(att_from[kind], a.page1_record / 2 + 1))
                << "person " << a.person << " kind " << kind + 1;
    }
    EXPECT_EQ(fs::file_size(to.h.file("MASFL.DAT")), static_cast<std::uintmax_t>(2 * k * 345));
    const long envelopes = static_cast<long>(from.system().read_number(shared::sysrec::envelope_count));
    for (long e = 1; e <= envelopes; ++e) {
        const std::string entry = record(from.h.file("ENV.NDX"), 49, e);
        EXPECT_EQ(record(to.h.file("ENV.NDX"), 49, e), entry);
        const auto ny = shared::read_next_year_envelope_entry(record(to.h.file("ENVNY.NDX"), 49, e));
        const auto env = shared::read_envelope_entry(entry);
        EXPECT_EQ(ny.person, env.person);
        EXPECT_EQ(ny.number, env.number);
        EXPECT_EQ(ny.new_year_number, env.number);
    }
    for (const char* file : {"NAM.NDX", "ZIP.NDX", "MAINTFL.DAT", "church.dat"})
        EXPECT_EQ(testing_support::read_file_bytes(to.h.file(file)).substr(0, 100),
                  testing_support::read_file_bytes(from.h.file(file)).substr(0, 100))
            << file;
    EXPECT_EQ(to.system().read_record(shared::sysrec::next_person_slot), std::string(6 - std::to_string(k + 1).size(), ' ') + std::to_string(k + 1));
    EXPECT_EQ(to.system().read_record(shared::sysrec::data_disk), "     1");
    EXPECT_EQ(to.system().read_record(shared::sysrec::today), "122326");
    for (int n : {2, 3, 4, 9, 10, 11, 12, 13, 15, 16, 30})
        EXPECT_EQ(to.system().read_record(n), from.system().read_record(n)) << "SYSFL.DAT record " << n;
}

TEST(MembershipRetrieve, RoundTripIntoAFolderHoldingAnotherChurchGivesBackEveryRecord) {
    ArchivedChurch set;
    Church to(55);
    to.h.settings().drive_a = set.from.drive().string();
    to.run("krvretm", retrieve_keys(ArchivedChurch::disks));
    expect_same_church(set.from, to, 2);
    // The kind that was not archived holds nothing of the church that was there before.
    EXPECT_EQ(fs::file_size(to.h.file("ATT" + to.kind_code(3) + "1.DAT")), 0u);
    EXPECT_FALSE(fs::exists(to.h.folder() / "RETRIEVE.NEW"));
    EXPECT_FALSE(fs::exists(to.h.folder() / "RETRIEVE.OLD"));
}

}  // namespace
