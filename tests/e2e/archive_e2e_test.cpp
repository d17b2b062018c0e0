// The yearly archive through a real terminal: a sample church of 300 archived from the special
// functions onto its drive folder, and retrieved into another installation whose drive A is that
// folder; the data files of both are then the same.
#include <gtest/gtest.h>

#include <fstream>

#include "kirv_sample_church.hpp"
#include "platform/file_names.hpp"
#include "platform/settings.hpp"
#include "data/attendance_files.hpp"
#include "data/attendance_kinds.hpp"
#include "support/harness.hpp"
#include "kirv_login.hpp"
#include "tmux_session.hpp"

using testing_support::TmuxSession;

namespace {

namespace fs = std::filesystem;

std::string bytes_of(const fs::path& folder, std::string_view name) {
    return testing_support::read_file_bytes(platform::resolve_file(folder, name));
}

// Each key is sent only after its screen has appeared, so that it cannot reach an earlier prompt.
// The caller is left at the special functions menu.
void log_in_to_special_functions(TmuxSession& kirv) {
    ASSERT_TRUE(testing_support::log_in(kirv, tools::sample_master_password));
    ASSERT_TRUE(kirv.wait_for("ENTER personal info"));
    kirv.send_text("6");
    ASSERT_TRUE(kirv.wait_for("ARCHIVE personal information"));
}

// Inserts each blank disk with [SPACE] and labels it with [ENTER].
void write_disks(TmuxSession& kirv, int disks) {
    // The count must match what the program asks for: with one disk too few here, the next wait
    // would meet a disk prompt instead of the menu.
    for (int d = 0; d < disks; ++d) {
        ASSERT_TRUE(kirv.wait_for("Insert blank disk")) << "disk " << d + 1;
        kirv.send_text(" ");
        ASSERT_TRUE(kirv.wait_for("Label as")) << "disk " << d + 1;
        kirv.send_key("Enter");
    }
}

// Inserts each disk asked for with [ENTER].
void read_disks(TmuxSession& kirv, int disks) {
    for (int d = 0; d < disks; ++d) {
        ASSERT_TRUE(kirv.wait_for("into drive 'A'")) << "disk " << d + 1;
        kirv.send_key("Enter");
    }
}

void leave_special_functions_and_kirv(TmuxSession& kirv) {
    ASSERT_TRUE(kirv.wait_for("Special functions"));
    kirv.send_key("Escape");
    ASSERT_TRUE(testing_support::leave_kirv(kirv));
}

}  // namespace

TEST(ArchiveThroughTmux, AChurchOf300ArchivedAndRetrievedIntoAnotherInstallation) {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    testing_support::TempFolder from, to;
    // The target starts with 40 other persons, so equal files at the end can only come from the
    // retrieval, which has to replace these and grow the files to 300.
    tools::write_sample_church(from.path(), 300);
    tools::write_sample_church(to.path(), 40);
    // This folder is the link between the two installations: the first writes its disks here, and
    // the second gets the same path as its drive A.
    fs::create_directories(from.path() / "floppy" / "A");
    platform::Settings settings = platform::Settings::load(to.path() / platform::settings_file_name);
    settings.drive_a = (from.path() / "floppy" / "A").string();
    // The temporary stream is closed at the end of this statement, so the settings are on disk
    // before kirv starts in that folder.
    std::ofstream(to.path() / platform::settings_file_name) << settings.to_ini();

    {
        // The block ends this session before the second one starts reading the disks.
        TmuxSession kirv({.command = {KIRV_BINARY}, .folder = from.path(), .environment = {}});
        log_in_to_special_functions(kirv);
        kirv.send_text("4");
        ASSERT_TRUE(kirv.wait_for("Enter letter of destination floppy drive [A/B]: A"));
        kirv.send_key("Enter");
        write_disks(kirv, 4);
        leave_special_functions_and_kirv(kirv);
    }
    {
        TmuxSession kirv({.command = {KIRV_BINARY}, .folder = to.path(), .environment = {}});
        log_in_to_special_functions(kirv);
        kirv.send_text("5");
        ASSERT_TRUE(kirv.wait_for("Enter year of archived data:"));
        kirv.send_text("2026");
        ASSERT_TRUE(kirv.wait_for("Enter letter of source floppy drive [A/B]: A"));
        kirv.send_key("Enter");
        read_disks(kirv, 4);
        // The count of 300 is the source's, not the 40 the target held before.
        ASSERT_TRUE(kirv.wait_for("The archive of 2026 is now the live data: 300 persons."));
        kirv.send_key("Enter");
        leave_special_functions_and_kirv(kirv);
    }

    for (const char* name : {"MASFL.DAT", "MVIS.DAT", "SVIS.DAT", "POTFL.DAT", "MAS.NDX", "NAM.NDX", "ZIP.NDX",
                             "ENV.NDX", "ENVNY.NDX", "MAINTFL.DAT", "church.dat", "KIRV1.VER", "attdefn.dat"})
        EXPECT_EQ(bytes_of(to.path(), name), bytes_of(from.path(), name)) << name;
    // SYSFL.DAT is compared record by record instead of whole, because two of its records
    // legitimately differ between the runs.
    const std::string sys_from = bytes_of(from.path(), "SYSFL.DAT"), sys_to = bytes_of(to.path(), "SYSFL.DAT");
    for (int n = 2; n <= 40; ++n)
        if (n != 14 && n != 27) {  // who is logged in and the menu item chosen belong to the run
            // Records are six characters long and counted from 1, so record 2 starts at offset 6
            // and record 40 at offset 234.
            EXPECT_EQ(sys_to.substr((n - 1) * 6, 6), sys_from.substr((n - 1) * 6, 6)) << "SYSFL.DAT record " << n;
        }
    const auto kinds = shared::read_attendance_kinds(from.path());
    // The kinds are taken from the source, so a kind that did not arrive in the target shows up as
    // a difference. Main records are compared through the dates read from them, the overflow file
    // byte for byte.
    for (const auto& kind : kinds) {
        const std::string code = shared::attendance_file_code(kind);
        const auto a = shared::open_attendance_files(from.path(), "", code);
        const auto b = shared::open_attendance_files(to.path(), "", code);
        // With 300 persons the slots run from 1 to 300. A difference ends the test at once, so
        // that one fault does not give a message for each later slot.
        for (long slot = 1; slot <= 300; ++slot)
            ASSERT_EQ(shared::read_dates(b, slot), shared::read_dates(a, slot)) << code << " slot " << slot;
        EXPECT_EQ(bytes_of(to.path(), shared::attendance_overflow_file_name(code)),
                  bytes_of(from.path(), shared::attendance_overflow_file_name(code)))
            << code;
    }
}
