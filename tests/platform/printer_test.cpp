/*
 * Follows a report from write to its end, either appended to a file or handed to a print command
 * as its input. Text is collected by write, and end_report closes the job; with a print command it
 * is also what runs it. Faults are thrown as RunError with a number for their kind, and a text
 * telling the cause can be read from the printer afterwards. The tests run real commands in
 * temporary folders, so they need a Unix system with the usual small tools.
 */
#include "platform/printer.hpp"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/run_error.hpp"
#include "support/harness.hpp"

using platform::Printer;
using platform::RunError;
using platform::Settings;
using testing_support::read_file_bytes;
using testing_support::TempFolder;

TEST(Printer, ReportsAreAppendedToTheFile) {
    TempFolder dir;
    Settings settings;
    Printer printer(dir.path(), settings);
    printer.write("first\r\n\f");
    printer.end_report();
    printer.write("second\r\n");
    printer.end_report();
    EXPECT_EQ(read_file_bytes(dir.path() / "LPT1.PRN"), "first\r\n\fsecond\r\n");
}

TEST(Printer, APrintCommandOfBlanksIsNoCommand) {
    // Blanks, blanks in quotes, and a tab with empty quotes: none of them names a program, so the
    // job must go to the file as if no command were set.
    for (const std::string command : {"   ", "\"  \"", "\t\"\""}) {
        TempFolder dir;
        Settings settings;
        settings.printer_command = command;
        Printer printer(dir.path(), settings);
        printer.write("line\r\n");
        printer.end_report();
        EXPECT_EQ(read_file_bytes(dir.path() / "LPT1.PRN"), "line\r\n") << "[" << command << "]";
    }
}

TEST(Printer, EachReportIsOneJobOfThePrintCommandRunWithoutAShell) {
    TempFolder dir;
    Settings settings;
    const auto out = dir.path() / "job; echo no shell";
    // The quotes keep the blanks and the semicolon of the file name in one argument; tee then
    // copies the job from its input into that file.
    settings.printer_command = "tee \"" + out.string() + "\"";
    Printer printer(dir.path(), settings);
    printer.write("line one\r\n");
    printer.write("line two\r\n");
    // Two writes have been made and the command has not created its file, so nothing is run before
    // the report ends.
    EXPECT_FALSE(std::filesystem::exists(out));
    printer.end_report();
    EXPECT_EQ(read_file_bytes(out), "line one\r\nline two\r\n");
}

TEST(Printer, FailuresArePrinterFaults) {
    struct Case {
        std::string command, file;
        int number;
    } cases[] = {
        {"false", "", platform::error_number::device_fault},
        {"no-such-print-command-here", "", platform::error_number::device_unavailable},
        {"", "/dev/full", platform::error_number::out_of_paper},
    };
    for (const auto& c : cases) {
        TempFolder dir;
        Settings settings;
        settings.printer_command = c.command;
        // An empty name leaves the default file in place. Writing to /dev/full always fails for
        // lack of space, which stands in for a printer out of paper.
        if (!c.file.empty()) settings.printer_file = c.file;
        Printer printer(dir.path(), settings);
        // Both calls are inside, because the fault may come while writing or only when the report
        // ends.
        try {
            printer.write("text\r\n");
            printer.end_report();
            ADD_FAILURE() << "no fault for " << c.command << c.file;
        } catch (const RunError& e) {
            EXPECT_EQ(e.number(), c.number) << c.command << c.file;
        }
    }
}

TEST(Printer, CommandLinesSplitAtBlanksWithQuotes) {
    EXPECT_EQ(platform::split_command("lp -d office"), (std::vector<std::string>{"lp", "-d", "office"}));
    // Two blanks in a row make no empty argument, and the quotes are removed while the blanks
    // between them stay.
    EXPECT_EQ(platform::split_command("lpr  \"-P front desk\""), (std::vector<std::string>{"lpr", "-P front desk"}));
}

// A print command that fails tells why: the first line it wrote to its error output, or what
// kept it from running; the fault text goes when the next job prints.
TEST(Printer, AFaultTellsWhatThePrintCommandSaid) {
    struct Case {
        std::string command, told;
    } cases[] = {
        {"sh -c \"echo 'lp: The printer or class does not exist' >&2; echo more >&2; exit 1\"",
         "lp: The printer or class does not exist"},
        {"sh -c \"exit 3\"", "The print command ended with status 3"},
        {"no-such-print-command-here", "The print command no-such-print-command-here was not found"},
    };
    for (const auto& c : cases) {
        TempFolder dir;
        Settings settings;
        settings.printer_command = c.command;
        Printer printer(dir.path(), settings);
        printer.write("text\r\n");
        // The fault text is read after the throw, so it has to outlive the failed job.
        EXPECT_THROW(printer.end_report(), RunError) << c.command;
        EXPECT_EQ(printer.fault_text(), c.told) << c.command;
    }
    TempFolder dir;
    Settings settings;
    // This command ends well without reading its input, and a job left unread is no fault by
    // itself.
    settings.printer_command = "true";
    Printer printer(dir.path(), settings);
    printer.write("text\r\n");
    printer.end_report();
    EXPECT_EQ(printer.fault_text(), "");
}

// A print command that has not ended after the timeout (one that never reads its job, too) is
// stopped and is a printer fault.
TEST(Printer, ACommandThatDoesNotEndIsStoppedAtTheTimeout) {
    // Ten bytes fit into a pipe although sleep never reads them; 1 MiB does not fit into one of
    // usual size, so the timeout must also hold while the job is still being written.
    for (const std::size_t job_size : {std::size_t{10}, std::size_t{1} << 20}) {
        TempFolder dir;
        Settings settings;
        settings.printer_command = "sleep 30";
        settings.printer_timeout = 1;
        Printer printer(dir.path(), settings);
        printer.write(std::string(job_size, 'x'));
        const auto start = std::chrono::steady_clock::now();
        try {
            printer.end_report();
            ADD_FAILURE() << "no fault";
        } catch (const RunError& e) {
            EXPECT_EQ(e.number(), platform::error_number::device_timeout);
        }
        // Well above the timeout of one second for slow machines, and well below the 30 seconds of
        // the sleep.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << job_size;
        EXPECT_EQ(printer.fault_text(), "The print command did not end within 1 second");
    }
}

// While the command runs the watch is asked again and again; false stops the job at once.
TEST(Printer, TheWatchOfARunningJobMayStopIt) {
    TempFolder dir;
    Settings settings;
    const auto out = dir.path() / "job";
    settings.printer_command = "sh -c \"sleep 30; cat > '" + out.string() + "'\"";
    Printer printer(dir.path(), settings);
    printer.write("text\r\n");
    int asked = 0;
    const auto start = std::chrono::steady_clock::now();
    // The answers are true, true, false, so the job is stopped at the third question and the watch
    // is not asked a fourth time. Stopping this way throws no fault.
    printer.end_report([&] { return ++asked < 3; });
    EXPECT_EQ(asked, 3);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    // The file would be created only after the sleep, so its absence shows that the commands
    // behind it did not run either.
    EXPECT_FALSE(std::filesystem::exists(out));
}
