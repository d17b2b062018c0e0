// kirv's command line, on the real executable: --version and --help answer and end without
// touching the folder it was started in; anything else is refused with status 2.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "installation.hpp"
#include "support/harness.hpp"

namespace {

struct Answer {
    // Stays -1 when kirv did not exit by itself, a value that no expected status equals.
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the built kirv with the arguments (plain words) in the folder, input from /dev/null.
Answer run_kirv(const std::filesystem::path& folder, const std::string& arguments) {
    // The captured streams lie in a folder of their own; inside the church they would count as new
    // files in the comparison of names.
    testing_support::TempFolder streams;
    // The arguments stand outside the quotes, so the shell splits "--help --version" into two
    // words, while the quoted paths stay whole even with blanks in them. Through exec kirv takes
    // the shell's place, so the status is its own: death by a signal is seen as such and not as an
    // exit status made up by the shell.
    const std::string command = "cd '" + folder.string() + "' && exec '" KIRV_BINARY "' " + arguments +
                                " </dev/null >'" + (streams.path() / "out").string() + "' 2>'" +
                                (streams.path() / "err").string() + "'";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, testing_support::read_file_bytes(streams.path() / "out"),
            testing_support::read_file_bytes(streams.path() / "err")};
}

std::set<std::string> names_in(const std::filesystem::path& folder) {
    std::set<std::string> names;
    // Goes into subfolders too, and keeps the names relative to the folder.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        names.insert(entry.path().lexically_relative(folder).string());
    return names;
}

}  // namespace

TEST(KirvCommandLine, AnswersOrRefusesWithoutTouchingTheChurch) {
    // An empty out or err matches any output in the starts_with checks; the test of the other
    // stream below, chosen by status, is what demands silence. "--version --colour" shows that one
    // unknown option refuses the whole line before the version is printed.
    struct Case {
        const char* arguments;
        int status;
        const char* out;  // what stdout begins with
        const char* err;  // what stderr begins with
    } cases[] = {
        {"--version", 0, "kirv " KIRV_VERSION "\n", ""},
        {"--help", 0, "usage: kirv [--help | --version]\n", ""},
        {"--help --version", 0, "usage: kirv", ""},
        {"--colour", 2, "", "kirv: unknown option --colour\n"},
        {"--version --colour", 2, "", "kirv: unknown option --colour\n"},
        {"-h", 2, "", "kirv: unknown option -h\n"},
        {"church", 2, "", "kirv: unknown option church\n"},
    };
    testing_support::TempFolder dir;
    const auto church = dir.path() / "church";
    tools::install_church(church, "FIRST CHURCH");
    const auto files_before = names_in(church);
    for (const Case& c : cases) {
        const Answer answer = run_kirv(church, c.arguments);
        EXPECT_EQ(answer.status, c.status) << c.arguments;
        EXPECT_TRUE(answer.out.starts_with(c.out)) << c.arguments << ": " << answer.out;
        EXPECT_TRUE(answer.err.starts_with(c.err)) << c.arguments << ": " << answer.err;
        if (c.status == 0) EXPECT_EQ(answer.err, "") << c.arguments;
        else EXPECT_EQ(answer.out, "") << c.arguments;
        // Checked after each case, so that a file made or removed is reported with the arguments
        // that did it.
        EXPECT_EQ(names_in(church), files_before) << c.arguments;
    }
}

TEST(KirvCommandLine, VersionIsOneLineAndHelpShortAlsoWhereNoChurchIs) {
    testing_support::TempFolder empty;
    const Answer version = run_kirv(empty.path(), "--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "kirv " KIRV_VERSION "\n");
    const Answer help = run_kirv(empty.path(), "--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_LE(std::count(help.out.begin(), help.out.end(), '\n'), 12) << help.out;
    EXPECT_NE(help.out.find("kirv-setup"), std::string::npos) << help.out;
    // Neither run may have started an installation in the empty folder.
    EXPECT_TRUE(std::filesystem::is_empty(empty.path()));
}
