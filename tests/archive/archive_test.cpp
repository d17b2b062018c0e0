// krvarchm: the disks of a set, their files and records, the prompts, and the ways it stops.
#include <gtest/gtest.h>

#include "archive_fixture.hpp"
#include "shared/attendance_files.hpp"
#include "shared/person_record.hpp"
#include "shared/record_layout.hpp"

namespace {

using archive_fixture::Church;
using archive_fixture::archive_keys;
using archive_fixture::record;
namespace fs = std::filesystem;

constexpr const char* data_1 = "MEMBERSHIP DATA # 1 (2026)";
constexpr const char* data_2 = "MEMBERSHIP DATA # 2 (2026)";
constexpr const char* system_disk = "MEMBERSHIP SYSTEM DISK (2026)";
constexpr const char* attendance_1 = "ATTENDANCE DATA # 1 (2026)";
constexpr const char* attendance_2 = "ATTENDANCE DATA # 2 (2026)";
constexpr const char* overflow = "ATTENDANCE DATA OVERFLOW (2026)";

TEST(MembershipArchive, TenPersonsWithThreeDeletedGiveOneDataDiskOfSevenRenumberedPersons) {
    Church c(10);
    c.delete_persons({2, 5, 9});
    const auto live = c.entries();
    c.run("krvarchm", archive_keys(4));

    EXPECT_EQ(archive_fixture::volumes(c.drive()),
              (std::vector<std::string>{attendance_1, overflow, data_1, system_disk}));
    const fs::path disk = c.volume(data_1);
    EXPECT_EQ(testing_support::read_file_bytes(disk / "KIRV1.VER"), "2026");
    EXPECT_EQ(fs::file_size(disk / "MASFL.DAT"), 14u * 345);
    EXPECT_EQ(fs::file_size(disk / "MVIS.DAT"), 7u * 101);

    const fs::path sys = c.volume(system_disk);
    long k = 0;
    for (long r = 1; r <= 10; ++r) {
        const auto e = shared::read_master_entry(record(sys / "MAS.NDX", 9, r));
        const auto& was = live[static_cast<std::size_t>(r - 1)];
        if (was.person == 0) {
            // Entries of persons not in use are copied unchanged.
            EXPECT_EQ(record(sys / "MAS.NDX", 9, r), shared::master_entry_record(was)) << r;
            continue;
        }
        ++k;
        EXPECT_EQ(e.page1_record, 2 * k - 1) << r;
        EXPECT_EQ(e.data_disk, '1') << r;
        EXPECT_EQ(record(disk / "MASFL.DAT", 345, 2 * k - 1), record(c.h.file("MASFL.DAT"), 345, was.page1_record));
        EXPECT_EQ(record(disk / "MASFL.DAT", 345, 2 * k), record(c.h.file("MASFL.DAT"), 345, was.page1_record + 1));
        EXPECT_EQ(record(disk / "MVIS.DAT", 101, k), record(c.h.file("MVIS.DAT"), 101, was.page1_record / 2 + 1));
    }
    EXPECT_EQ(k, 7);
    EXPECT_EQ(record(sys / "SYSFL.DAT", 6, 5), "    15");
    EXPECT_EQ(record(sys / "SYSFL.DAT", 6, 8), "     1");
    EXPECT_EQ(testing_support::read_file_bytes(sys / "MEMPRG.VER"), "KIRV");
    EXPECT_EQ(fs::file_size(sys / "MAINTFL.DAT"), 55u * 255);
    EXPECT_EQ(fs::file_size(sys / "CHURCH.DAT"), 4u * 40);
}

}  // namespace
