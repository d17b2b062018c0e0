// The installation step of kirv-setup: a folder and settings for the owner only, and never over
// a church that is there already.
#include "installation.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "data/church_file.hpp"
#include "support/harness.hpp"

namespace {

// Keeps the permission bits with setuid, setgid and sticky, and drops the file type. A path that
// cannot be read gives 0, which matches no expected mode.
unsigned mode_of(const std::filesystem::path& p) {
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0) return 0;
    return st.st_mode & 07777;
}

}  // namespace

TEST(KirvSetup, TheFolderAndTheSettingsAreTheOwnersWhateverTheUmask) {
    // Mask 0277 is the hard case: it would cut a requested 0700 down to 0500 and 0600 down to
    // 0400, so passing the mode at creation is not enough.
    for (mode_t mask : {0000, 0022, 0277}) {
        testing_support::TempFolder dir;
        const auto church = dir.path() / "church";
        // The mask belongs to the whole process, so it is put back before the checks run.
        const mode_t before = ::umask(mask);
        tools::install_church(church, "FIRST CHURCH");
        ::umask(before);
        EXPECT_EQ(mode_of(church), 0700u) << "umask " << mask;
        EXPECT_EQ(mode_of(church / "kirv.ini"), 0600u) << "umask " << mask;
        EXPECT_EQ(shared::church_name_shown(church, ""), "FIRST CHURCH") << "umask " << mask;
    }
}

TEST(KirvSetup, AFolderThatHoldsAChurchIsRefused) {
    testing_support::TempFolder dir;
    tools::install_church(dir.path(), "FIRST CHURCH");
    // Read before the second call, to show that the refused installation left the first church's
    // name in place.
    const std::string name_before = testing_support::read_file_bytes(dir.path() / "CHURCH.DAT");
    EXPECT_THROW(tools::install_church(dir.path(), "SECOND CHURCH"), std::runtime_error);
    EXPECT_EQ(testing_support::read_file_bytes(dir.path() / "CHURCH.DAT"), name_before);
}

// lscreen.dat is the installation's own file once written (a church may have changed its texts):
// what kirv-setup writes stays byte for byte what installations already hold, whatever is added
// to the person pages the texts are made from.
TEST(KirvSetup, TheScreenTextsOfInquiryEditAreWrittenAsInstallationsHoldThem) {
    testing_support::TempFolder dir;
    tools::install_church(dir.path() / "church", "FIRST CHURCH");
    EXPECT_EQ(testing_support::read_file_bytes(dir.path() / "church" / "lscreen.dat"),
              testing_support::read_file_bytes(std::string(KIRV_GOLDEN_DIR) + "/lscreen.dat"));
}
