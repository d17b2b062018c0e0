/*
 * Sends report text to a file or to a print command and checks what arrives and which fault is
 * raised. write() adds text to the current report and end_report() finishes it, so output is
 * examined only after that call. With no usable command the text goes to a file in the data
 * folder.
 */
#include "platform/printer.hpp"

#include <gtest/gtest.h>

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
    // Line ends and the form feed must reach the file unchanged, and the second report follows
    // directly with no separator added.
    printer.write("first\r\n\f");
    printer.end_report();
    printer.write("second\r\n");
    printer.end_report();
    EXPECT_EQ(read_file_bytes(dir.path() / "LPT1.PRN"), "first\r\n\fsecond\r\n");
}

TEST(Printer, APrintCommandOfBlanksIsNoCommand) {
    // Blanks, quoted blanks and an empty pair of quotes name no program to run, so the text must
    // go to the file instead.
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
    // Quotes keep the path, with its spaces and semicolon, one argument of tee.
    settings.printer_command = "tee \"" + out.string() + "\"";
    Printer printer(dir.path(), settings);
    printer.write("line one\r\n");
    printer.write("line two\r\n");
    // Writing alone starts no job: both lines are held until end_report and go out together, not
    // as one job each.
    EXPECT_FALSE(std::filesystem::exists(out));
    printer.end_report();
    EXPECT_EQ(read_file_bytes(out), "line one\r\nline two\r\n");
}

TEST(Printer, FailuresArePrinterFaults) {
    // Each case leads to a different error number: false runs but exits with a failure, the second
    // command does not exist, and /dev/full refuses data as a full disk would.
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
        // An empty file entry leaves the default in place, so only the last case redirects the
        // output.
        if (!c.file.empty()) settings.printer_file = c.file;
        Printer printer(dir.path(), settings);
        // Both calls are inside the try because a fault may show up while writing or only when the
        // report ends.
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
    // Two blanks in a row separate only once, and the quotes are removed while the blanks inside
    // them stay, giving two parts.
    EXPECT_EQ(platform::split_command("lpr  \"-P front desk\""), (std::vector<std::string>{"lpr", "-P front desk"}));
}
