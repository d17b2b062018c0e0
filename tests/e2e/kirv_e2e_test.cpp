// The real kirv in a real terminal: a new installation's first start, the login, the master
// menu and the special functions, typed through tmux.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "installation.hpp"
#include "kirv_login.hpp"
#include "main/kirv_scripts.hpp"
#include "platform/file_names.hpp"
#include "platform/folder_lock.hpp"
#include "support/harness.hpp"
#include "tmux_session.hpp"

using testing_support::TmuxSession;

namespace {

// Splits the path again because resolve_file takes the folder and the file name separately.
std::string bytes_of(const std::filesystem::path& file) {
    return testing_support::read_file_bytes(platform::resolve_file(file.parent_path(), file.filename().string()));
}

// Records are six bytes and count from 1, so record 14 starts at byte 13 * 6 = 78. A file shorter
// than that makes substr throw.
std::string system_record(const std::filesystem::path& folder, int n) {
    return bytes_of(folder / "SYSFL.DAT").substr(static_cast<std::size_t>(n - 1) * 6, 6);
}

// The real kirv started in `folder` without a terminal (a session of its own, its input and
// output /dev/null): its exit status, and what it told on its error output.
struct Ended {
    int status = -1;
    std::string told;
};

Ended run_without_terminal(const std::filesystem::path& folder) {
    const std::filesystem::path told = folder.parent_path() / (folder.filename().string() + ".told");
    const pid_t child = ::fork();
    if (child == 0) {
        ::setsid();
        const int null = ::open("/dev/null", O_RDWR);
        const int err = ::open(told.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (null < 0 || err < 0 || ::chdir(folder.c_str()) != 0) ::_exit(100);
        ::dup2(null, 0), ::dup2(null, 1), ::dup2(err, 2);
        ::execl(KIRV_BINARY, "kirv", static_cast<char*>(nullptr));
        ::_exit(101);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) return {};
    Ended ended{WIFEXITED(status) ? WEXITSTATUS(status) : -1, testing_support::read_file_bytes(told)};
    std::filesystem::remove(told);
    return ended;
}

}  // namespace

// Every refusal to start that comes before the terminal is taken ends with status 1 and says why.
TEST(KirvWithoutTmux, EveryRefusalBeforeTheTerminalEndsWithStatus1) {
    {
        testing_support::TempFolder folder;  // no church
        const Ended e = run_without_terminal(folder.path());
        EXPECT_EQ(e.status, 1);
        EXPECT_NE(e.told.find("this folder holds no church"), std::string::npos) << e.told;
    }
    {
        testing_support::TempFolder folder;  // another kirv holds the folder
        tools::install_church(folder.path(), "FIRST CHURCH OF SPRINGFIELD");
        const platform::FolderLock other(folder.path());
        ASSERT_TRUE(other.held());
        const Ended e = run_without_terminal(folder.path());
        EXPECT_EQ(e.status, 1);
        EXPECT_NE(e.told.find("kirv: "), std::string::npos) << e.told;
    }
    {
        testing_support::TempFolder folder;  // a church, but no terminal to run in
        tools::install_church(folder.path(), "FIRST CHURCH OF SPRINGFIELD");
        const Ended e = run_without_terminal(folder.path());
        EXPECT_EQ(e.status, 1);
        EXPECT_NE(e.told.find("needs a terminal"), std::string::npos) << e.told;
    }
}

// The lock is the folder's: a second kirv is refused while the first runs, even once the lock
// file is removed (a new file would have been a new lock, and the second start would have made
// the first one's journal over again).
TEST(KirvThroughTmux, ASecondKirvIsRefusedAfterTheLockFileIsRemoved) {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    testing_support::TempFolder folder;
    tools::install_church(folder.path(), "FIRST CHURCH OF SPRINGFIELD");
    kirv_scripts::install(folder.path());
    TmuxSession kirv({.command = {KIRV_BINARY}, .folder = folder.path(), .environment = {}});
    ASSERT_TRUE(kirv.wait_for("Enter password:"));
    ASSERT_TRUE(std::filesystem::remove(folder.path() / "KIRV.LCK"));
    const Ended second = run_without_terminal(folder.path());
    EXPECT_EQ(second.status, 1);
    EXPECT_NE(second.told.find("another kirv is already running on this data folder"), std::string::npos) << second.told;
    kirv.send_key("Escape");
}

TEST(KirvThroughTmux, NewInstallationLoginMenuAndAttendanceKinds) {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    testing_support::TempFolder folder;
    tools::install_church(folder.path(), "FIRST CHURCH OF SPRINGFIELD");
    TmuxSession kirv({.command = {KIRV_BINARY}, .folder = folder.path(), .environment = {}});

    ASSERT_TRUE(kirv.wait_for("CHURCH PROFILE"));
    ASSERT_TRUE(kirv.wait_for("FIRST CHURCH OF SPRINGFIELD"));
    kirv.send_text("100 MAIN STREET");
    kirv.send_key("Enter");
    kirv.send_text("SPRINGFIELD OH 45501");
    kirv.send_key("Enter");
    // Sent without Enter: these answers fill their fields, and the next text already belongs to
    // the field after them.
    kirv.send_text("52LYY");
    kirv.send_text("BAPTISM DAY");
    kirv.send_key("Enter");
    kirv.send_text("TALENT");
    kirv.send_key("Enter");
    // One run of keys answers all the remaining fields, each moving on when full. PASTOR among
    // them becomes the password used at the login below and is found in record 15 at the end.
    kirv.send_text("NYYYNN01N2026PASTORGIVINGLEDGER");
    ASSERT_TRUE(kirv.wait_for("All information correct? [Y/N]: Y"));
    kirv.send_key("Enter");

    ASSERT_TRUE(kirv.wait_for("Enter password:"));
    ASSERT_TRUE(kirv.wait_for("Kirvanta  (Ver. 5.0)"));
    // The six letters fill the password field, so the date prompt follows without Enter.
    kirv.send_text("PASTOR");
    ASSERT_TRUE(kirv.wait_for("Current date:"));
    kirv.send_key("Enter");

    ASSERT_TRUE(kirv.wait_for("MEMBERSHIP    ATTENDANCE    CONTRIBUTIONS"));
    ASSERT_TRUE(kirv.wait_for("ENTER personal info"));
    // Read while kirv is still running: record 14 is set during the session and must be blank
    // again after a normal end, as checked below.
    EXPECT_EQ(system_record(folder.path(), 14), "1     ");
    kirv.send_text("6");
    ASSERT_TRUE(kirv.wait_for("Special functions"));
    kirv.send_text("3");
    ASSERT_TRUE(kirv.wait_for("Attendance identification"));
    kirv.send_text("worship");
    kirv.send_key("Enter");
    // The letter and the three-letter code fill their fields, so only the name before them needs
    // Enter.
    kirv.send_text("w");
    kirv.send_text("wor");
    // Three fields for each of two kinds make six Enters.
    for (int i = 0; i < 6; ++i) kirv.send_key("Enter");  // the other two kinds as they are
    ASSERT_TRUE(kirv.wait_for("DEFINE attendance"));
    kirv.send_key("Escape");
    // Back at the master menu, Right opens the attendance menu, which must show the new name in
    // the same run, without a restart.
    kirv.send_key("Right");
    ASSERT_TRUE(kirv.wait_for("ENTER worship"));
    ASSERT_TRUE(testing_support::leave_kirv(kirv));

    // tmux reports 0 when the pane is off the alternate screen, so kirv has given the terminal
    // back as it found it.
    EXPECT_EQ(kirv.format("#{alternate_on}"), "0");
    EXPECT_EQ(kirv.exit_status(), 0) << "a normal end";
    EXPECT_EQ(system_record(folder.path(), 21), "KIRV  ");
    EXPECT_EQ(system_record(folder.path(), 15), "PASTOR");
    for (int r : {1, 14, 27}) EXPECT_EQ(system_record(folder.path(), r), "      ") << r;
    // The name is padded to 15 characters, then come the letter and the code, 15 + 1 + 3 = 19. The
    // code typed as "wor" is stored in capitals, while the name and the letter keep their case.
    EXPECT_EQ(bytes_of(folder.path() / "attdefn.dat").substr(0, 19), "worship        wWOR");
}

// Runs the job program in an empty folder: it must end with status 0, show nothing and leave no
// file behind.
TEST(KirvThroughTmux, AJobProgramStartedOnItsOwnPrintsNothing) {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    testing_support::TempFolder folder;
    TmuxSession krvinp({.command = {KRVINP_LINK}, .folder = folder.path(), .environment = {}});
    EXPECT_EQ(krvinp.exit_status(), 0);
    const std::string pane = krvinp.capture();
    // tmux adds its own "Pane is dead" line, so only the text before it counts, and that may hold
    // nothing but blanks and newlines.
    EXPECT_EQ(pane.substr(0, pane.find("Pane is dead")).find_first_not_of(" \n"), std::string::npos) << pane;
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST(KirvThroughTmux, ARefusalToStartEndsWithStatus1AndItsMessageBrokenBetweenWords) {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    testing_support::TempFolder folder;
    testing_support::write_file_bytes(folder.path() / "MASFL.DAT", std::string(690, 'X'));  // persons, no SYSFL.DAT
    TmuxSession kirv({.command = {KIRV_BINARY}, .folder = folder.path(), .environment = {}});
    EXPECT_EQ(kirv.exit_status(), 1);
    // The message is broken between words at column 80.
    const std::string pane = kirv.capture();
    // Found only if these words stand unbroken on one line, so a break in the middle of them fails
    // here.
    const auto second_line = pane.find("exist; restore it from a backup");
    ASSERT_NE(second_line, std::string::npos) << pane;
    // The phrase must also begin its line, which puts the break just before "exist". Testing for 0
    // first keeps the index from going below the start of the text.
    EXPECT_TRUE(second_line == 0 || pane[second_line - 1] == '\n') << pane;
}

// CONTRIBUTIONS is not part of this installation: chosen with its password, it says so on the
// bottom row and the master menu stays; the next key goes on in it.
TEST(KirvThroughTmux, ContributionsChosenSaysItIsNotInstalledAndTheMenuStays) {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    testing_support::TempFolder folder;
    tools::install_church(folder.path(), "FIRST CHURCH OF SPRINGFIELD");
    kirv_scripts::install(folder.path());
    TmuxSession kirv({.command = {KIRV_BINARY}, .folder = folder.path(), .environment = {}});

    ASSERT_TRUE(testing_support::log_in(kirv, kirv_scripts::master_password));
    ASSERT_TRUE(kirv.wait_for("ENTER personal info"));
    kirv.send_key("Right");
    kirv.send_key("Right");
    ASSERT_TRUE(kirv.wait_for("PRINT/display statements"));
    kirv.send_text("3");  // REPORTS
    ASSERT_TRUE(kirv.wait_for("Password:"));
    kirv.send_text("GIVING");
    ASSERT_TRUE(kirv.wait_for("Contributions are not part of this installation"));
    ASSERT_TRUE(kirv.wait_for("PRINT/display statements"));
    kirv.send_key("Down");
    ASSERT_TRUE(kirv.wait_for("Kirvanta"));
    kirv.send_key("Left");
    kirv.send_key("Left");
    ASSERT_TRUE(kirv.wait_for("ENTER personal info"));  // back on MEMBERSHIP
    ASSERT_TRUE(testing_support::leave_kirv(kirv));
    EXPECT_EQ(kirv.exit_status(), 0) << "a normal end";
}
