// Files of 40 GiB (sparse: the disk holds only their first bytes) where the archive programs read
// whole files, each run in 4 GiB of address space: the archive stops at a live file with its
// numbered error, the retrieval refuses a set with such a file as damaged; nothing crashes.
#include <gtest/gtest.h>

#include "archive_fixture.hpp"
#include "support/limited_child.hpp"

namespace {

using archive_fixture::Church;
namespace fs = std::filesystem;

constexpr std::uintmax_t huge = std::uintmax_t{40} << 30;

void make_huge(const fs::path& file) { fs::resize_file(file, huge); }

// The message a box shows, or what it lacks.
std::string box_shows(const platform::Screen& s, archive_fixture::BoxInside inside, const std::string& wanted) {
    const std::string message = archive_fixture::box_message(s, inside);
    return message.find(wanted) == std::string::npos ? "the box shows \"" + message + "\", not \"" + wanted + "\"" : "";
}

}  // namespace

TEST(HugeArchiveFiles, ALiveFileOf40GiBStopsTheArchiveWithItsNumberedErrorNamingIt) {
    Church c(10);
    make_huge(c.h.file("MASFL.DAT"));
    const std::string found = testing_support::in_limited_child(testing_support::four_gib, [&] {
        std::string wrong = "the box was never shown";
        platform::Script keys;
        keys.key("Enter");  // the live files are read before the first disk is asked for
        keys.check([&](const platform::Screen& s) {
            wrong = box_shows(s, archive_fixture::archive_inside, "*ERROR 62 IN LINE read MASFL.DAT: 40 GiB, more than 10 MiB");
        });
        keys.type(" ");
        c.run("krvarchm", keys);
        return wrong;
    });
    EXPECT_EQ(found, "");
    EXPECT_EQ(fs::file_size(c.h.file("MASFL.DAT")), huge);
}

TEST(HugeArchiveFiles, ADiskFileOf40GiBRefusesTheSetAsDamagedAndLeavesTheLiveChurch) {
    Church from(8);
    from.run("krvarchm", archive_fixture::archive_keys(4));
    for (const char* file : {"NAM.NDX", "LISTREQ.DAT"}) {
        SCOPED_TRACE(file);
        const fs::path on_disk = from.volume("MEMBERSHIP SYSTEM DISK (2026)") / file;
        const std::string kept = testing_support::read_file_bytes(on_disk);
        make_huge(on_disk);
        Church to(5);
        to.h.settings().drive_a = from.drive().string();
        const auto before = archive_fixture::folder_bytes(to.h.folder());
        const std::string found = testing_support::in_limited_child(testing_support::four_gib, [&] {
            std::string wrong = "the box was never shown";
            platform::Script keys = archive_fixture::retrieve_keys_to_summary(1);
            keys.check([&](const platform::Screen& s) {
                wrong = box_shows(s, archive_fixture::retrieve_inside,
                                  std::string(file) + " is 40 GiB, more than a disk of a set holds (error 62). Nothing was retrieved.");
            });
            keys.type(" ");
            to.run("krvretm", keys);
            return wrong;
        });
        EXPECT_EQ(found, "");
        EXPECT_EQ(archive_fixture::folder_bytes(to.h.folder()), before);
        testing_support::write_file_bytes(on_disk, kept);
    }
}
