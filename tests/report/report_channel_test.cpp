#include "report/report_channel.hpp"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>

#include "platform/run_error.hpp"
#include "support/file_size_limit.hpp"
#include "support/harness.hpp"

using platform::Script;
using shared::AbortState;
using shared::MemorySink;
using shared::ReportChannel;
using shared::ReportLook;
using testing_support::Harness;

namespace {

// A channel on a memory sink in the harness's session.
struct MemoryReport {
    explicit MemoryReport(Harness& h, bool printer = true, ReportLook look = {})
        : channel(shared::open_report_channel(h.session(), std::make_unique<MemorySink>(printer), look)) {}
    MemorySink& sink() { return static_cast<MemorySink&>(channel.sink()); }
    ReportChannel channel;
};

// Writes lines "LINE 1" to "LINE n"; returns the program that was started, if any.
std::string write_lines(ReportChannel& out, int n) {
    try {
        for (int i = 1; i <= n; ++i) out.line("LINE " + std::to_string(i));
    } catch (const shared::ProgramSwitch& next) {
        return next.name;
    }
    return {};
}

std::string lines_text(int from, int to) {
    std::string t;
    for (int i = from; i <= to; ++i) t += "LINE " + std::to_string(i) + "\r\n";
    return t;
}

std::string row(const Harness& h, int r) { return h.screen().row_text(r); }

}  // namespace

TEST(ReportChannel, ColumnsNumbersAndPagesFollowOneRule) {
    Harness h;
    MemoryReport r(h);
    auto& out = r.channel;
    out.new_page();
    out.text("Count =");
    out.number(12);
    out.text("of");
    out.number(345);
    out.end_line();
    out.text("A NAME THAT RUNS PAST COLUMN TEN");
    out.tab(10);  // already past: column 10 of the next line
    out.text("X");
    out.tab(15);
    out.line("Y");
    EXPECT_EQ(out.lines_on_page(), 3);
    out.new_page();
    out.line("SECOND");
    EXPECT_EQ(out.page(), 2);
    EXPECT_EQ(out.lines_on_page(), 1);
    out.close();
    EXPECT_EQ(r.sink().text(),
              "Count = 12 of 345 \r\n"
              "A NAME THAT RUNS PAST COLUMN TEN\r\n"
              "         X    Y\r\n"
              "\fSECOND\r\n");
    EXPECT_EQ(r.sink().ended(), 1);
}

TEST(ReportChannel, F1WithOtherKeysThenNContinuesWhereItStopped) {
    Harness h;
    h.keys(Script().key("F1").check([](const platform::Screen& s) {
        EXPECT_EQ(s.text_at(25, 2, 24), "Abort printing? [Y/N]: _");
        EXPECT_EQ(s.text_at(25, 28, 5), "     ");  // the indicator is gone while asking
    }));
    h.keys(Script().type("x7n"));
    MemoryReport r(h);
    r.channel.arm_abort();
    EXPECT_EQ(row(h, 25).substr(27, 22), "[F1] to abort printing");
    EXPECT_EQ(write_lines(r.channel, 4), "");
    EXPECT_EQ(r.sink().text(), lines_text(1, 4));
    EXPECT_EQ(r.channel.abort_state(), AbortState::armed);
    EXPECT_EQ(row(h, 25).substr(27, 22), "[F1] to abort printing");
    EXPECT_EQ(h.console().beeps(), 1);
    r.channel.disarm_abort();
    EXPECT_EQ(row(h, 25), std::string(80, ' '));
}

TEST(ReportChannel, F1AndYesEndsThePrinterReportWithTheAbortTextThenStartsKirv) {
    struct Case {
        bool printer;
        std::string after;
    } cases[] = {
        {true, "\r\n" + std::string(29, ' ') + "** REPORT ABORTED **\f"},
        {false, ""},  // a list file or the screen gets nothing more
    };
    for (const auto& c : cases) {
        Harness h(Script().key("F1").type("y").check([](const platform::Screen&) {}).type("SHOULD STAY"));
        MemoryReport r(h, c.printer);
        bool hook_ran = false;
        r.channel.before_leaving([&] { hook_ran = true; });
        r.channel.arm_abort();
        EXPECT_EQ(write_lines(r.channel, 5), "KIRV");
        EXPECT_EQ(r.sink().text(), lines_text(1, 1) + c.after) << c.printer;
        EXPECT_EQ(r.sink().ended(), 1);
        EXPECT_TRUE(r.channel.is_closed());
        EXPECT_TRUE(hook_ran);
        EXPECT_EQ(r.channel.abort_state(), AbortState::ended);
    }
}

// [F1] is looked for at the first line end after arming and then once every 16 lines: a key
// pressed while a list runs stops it within a screenful, and the terminal is not asked at every
// line. (The headless console hands over the next key at each look.)
TEST(ReportChannel, F1IsLookedForWithinAScreenfulOfLines) {
    Harness h(Script().type("x").key("F1").type("y"));
    MemoryReport r(h, false);
    r.channel.arm_abort();
    EXPECT_EQ(write_lines(r.channel, 200), "KIRV");
    EXPECT_EQ(r.sink().text(), lines_text(1, 17)) << "x at the first line, [F1] at the next look";
}

// A screen report that pauses when the screen is full stops at Esc: nothing more is written.
TEST(ReportChannel, EscAtAPauseWhenFullStopsTheScreenReport) {
    Harness h(Script().check([](const platform::Screen& s) {
        EXPECT_EQ(s.text_at(25, 18, 9), "-- Press ");
        EXPECT_EQ(s.text_at(1, 1, 6), "LINE 1");
        EXPECT_EQ(s.text_at(24, 1, 7), "LINE 24");
    }).key("Esc"));
    auto& sc = h.console().screen();
    sc.set_print_area(1, 24);
    sc.locate(1, 1);
    auto out = shared::open_report_channel(h.session(), shared::ReportDestination::screen, {});
    out.pause_when_full();
    EXPECT_EQ(write_lines(out, 40), "");
    EXPECT_TRUE(out.stopped());
    EXPECT_EQ(sc.text_at(24, 1, 7), "LINE 24") << "no line after the pause";
}

TEST(ReportChannel, F1IsIgnoredWhileNotArmed) {
    Harness h(Script().key("F1"));
    MemoryReport r(h);
    EXPECT_EQ(write_lines(r.channel, 2), "");
    EXPECT_EQ(r.sink().text(), lines_text(1, 2));
}

TEST(ReportChannel, PrinterFaultPromptRetriesTheFailedLineOrGivesUp) {
    struct Case {
        const char* key;
        std::string started;
        std::string printed;
    } cases[] = {
        {"Enter", "", lines_text(0, 3)},
        {"Esc", "KIRV", lines_text(0, 0)},
    };
    for (const auto& c : cases) {
        Harness h(Script()
                      .check([](const platform::Screen& s) {
                          EXPECT_EQ(s.text_at(25, 1, 66),
                                    "PRINTER FAULT!...FIX AND PRESS ANY KEY OR [ESC] TO ABORT PRINTING ");
                          EXPECT_EQ(platform::foreground_of(s.at(25, 43).attr), 10);
                          EXPECT_EQ(platform::foreground_of(s.at(25, 49).attr), 14);
                      })
                      .key(c.key));
        MemoryReport r(h);
        r.channel.arm_abort();
        r.channel.line("LINE 0");
        r.sink().fail_next_writes(platform::error_number::out_of_paper);
        EXPECT_EQ(write_lines(r.channel, 3), c.started);
        EXPECT_EQ(r.sink().text(), c.printed) << c.key;
        EXPECT_EQ(r.sink().abandoned(), c.started == "KIRV");
        EXPECT_EQ(h.console().beeps(), 1);
        if (c.started.empty()) {
            // The fault leaves the abort armed and its indicator back in place.
            EXPECT_EQ(r.channel.abort_state(), AbortState::armed);
            EXPECT_EQ(row(h, 25).substr(0, 49), std::string(27, ' ') + "[F1] to abort printing");
        }
    }
}

TEST(ReportChannel, ErrorsOutsideThePrinterFaultsPassToTheProgram) {
    for (int number : {24, 25, 27, 57, 68, 72}) EXPECT_TRUE(shared::is_printer_fault(number)) << number;
    for (int number : {53, 61, 75}) EXPECT_FALSE(shared::is_printer_fault(number)) << number;
    Harness h;
    MemoryReport r(h);
    r.sink().fail_next_writes(platform::error_number::disk_full);
    EXPECT_THROW(r.channel.line("X"), platform::RunError);
}

TEST(ReportChannel, TheRealPrinterFileIsRetriedAfterRoomIsMade) {
    Harness h;
    const auto file = h.folder() / "LPT1.PRN";
    std::filesystem::create_symlink("/dev/full", file);
    h.keys(Script()
               .check([&](const platform::Screen& s) {
                   EXPECT_EQ(s.text_at(25, 1, 14), "PRINTER FAULT!");
                   std::filesystem::remove(file);  // the disk has room again
               })
               .key("Enter"));
    auto out = shared::open_report_channel(h.session(), shared::ReportDestination::printer, {});
    out.line("FIRST");
    out.line("SECOND");
    out.close();
    EXPECT_EQ(h.bytes("LPT1.PRN"), "FIRST\r\nSECOND\r\n");
}

using testing_support::FileSizeLimit;

// A printer line is held until its end and written whole: a write cut short part way is retried
// with only its rest; after a fault that ends the program nothing of a list file is left.
TEST(ReportChannel, ALineCutShortIsSentOnlyOnceWhateverFollows) {
    {
        Harness h;
        FileSizeLimit limit(8);
        h.keys(Script()
                   .check([&](const platform::Screen& s) {
                       EXPECT_EQ(s.text_at(25, 1, 14), "PRINTER FAULT!");
                       EXPECT_EQ(h.bytes("LPT1.PRN"), "FIRST LI");
                       limit.lift();
                   })
                   .key("Enter"));
        auto out = shared::open_report_channel(h.session(), shared::ReportDestination::printer, {});
        out.text("FIRST");
        out.tab(7);
        out.line("LINE");
        out.line("SECOND");
        out.close();
        EXPECT_EQ(h.bytes("LPT1.PRN"), "FIRST LINE\r\nSECOND\r\n");
        EXPECT_TRUE(h.console().script_done());
    }
    {
        Harness h;
        FileSizeLimit limit(8);
        {
            auto out = shared::open_report_channel(h.session(), shared::ReportDestination::file, {}, "LIST.TXT");
            out.text("FIRST");
            try {
                // A list file is written in large pieces: the fault comes when it is written.
                out.line(" LINE");
                out.close();
                ADD_FAILURE() << "a full disk passed";
            } catch (const platform::RunError& e) {
                EXPECT_EQ(e.number(), platform::error_number::disk_full);
            }
            limit.lift();  // room again, but the program is already leaving with the error
        }
        // The list that failed is no file at all: neither under its name nor as the new file.
        EXPECT_FALSE(std::filesystem::exists(h.folder() / "LIST.TXT"));
        for (const auto& e : std::filesystem::directory_iterator(h.folder()))
            EXPECT_EQ(e.path().filename().string().find("LIST.TXT"), std::string::npos) << e.path();
    }
}

TEST(ReportChannel, ListFileAndScreenDestinations) {
    Harness h;
    testing_support::write_file_bytes(h.folder() / "LIST.TXT", "OLD CONTENT THAT IS LONGER");
    {
        auto out = shared::open_report_channel(h.session(), shared::ReportDestination::file, {}, "LIST.TXT");
        out.text("AB");
        out.tab(5);
        out.line("C");
        out.close();
    }
    EXPECT_EQ(h.bytes("LIST.TXT"), "AB  C\r\n");

    auto& screen = h.session().screen();
    screen.locate(3, 1);
    auto out = shared::open_report_channel(h.session(), shared::ReportDestination::screen, {});
    out.text("ONE");
    out.tab(10);
    out.line("TWO");
    EXPECT_EQ(row(h, 3).substr(0, 12), "ONE      TWO");
    EXPECT_EQ(screen.cursor_row(), 4);
    out.form_feed();
    EXPECT_EQ(row(h, 3), std::string(80, ' '));
    EXPECT_EQ(screen.cursor_row(), 1);
}

TEST(ReportChannel, ListFilesAndThePrinterTakeUtf8OrCp437AsTheSettingSays) {
    struct Row {
        platform::TextEncoding encoding;
        const char* name;  // "José Ñúñez" as the file holds it
    } rows[] = {
        {platform::TextEncoding::utf8, "Jos\xc3\xa9 \xc3\x91\xc3\xba\xc3\xb1" "ez"},
        {platform::TextEncoding::cp437, "Jos\x82 \xa5\xa3\xa4" "ez"},
    };
    for (const auto& row : rows) {
        Harness h;
        h.settings().output_encoding = row.encoding;
        for (auto where : {shared::ReportDestination::file, shared::ReportDestination::printer}) {
            auto out = shared::open_report_channel(h.session(), where, {}, "LIST.TXT");
            out.line("SMITH, JOHN");
            out.text("Jos\x82 \xa5\xa3\xa4" "ez");  // the report's own text is CP437
            out.tab(20);                             // columns count letters, not bytes
            out.line("|");
            out.form_feed();
            out.close();
        }
        for (const char* file : {"LIST.TXT", "LPT1.PRN"})
            EXPECT_EQ(h.bytes(file), "SMITH, JOHN\r\n" + std::string(row.name) + std::string(9, ' ') + "|\r\n\f")
                << file << (row.encoding == platform::TextEncoding::utf8 ? " in UTF-8" : " in CP437");
    }
}

TEST(ReportChannel, PausePromptAbortsOnEscOnly) {
    Harness h(Script().key("Enter").key("Esc"));
    MemoryReport r(h, false);
    EXPECT_FALSE(r.channel.pause_prompt());
    const std::string prompt = "-- Press \x11\xC4\xD9 to continue or [ESC] to abort --";
    EXPECT_EQ(row(h, 25).substr(17, prompt.size()), prompt);
    EXPECT_TRUE(r.channel.pause_prompt());
}

TEST(ReportChannel, FatalErrorScreenWaitsForTheSpaceBar) {
    struct Case {
        int number;
        std::vector<std::string> rows;
    } cases[] = {
        {75,
         {"ERROR NUMBER 75 IN LINE open list ", "...", "PROBABLE CAUSE: the file named may not be opened or written, or is a link",
          "PRESS [SPACE] TO CONTINUE"}},
        {53, {"ERROR NUMBER 53 IN LINE open list ", "...PRESS [SPACE] TO CONTINUE"}},
    };
    for (const auto& c : cases) {
        Harness h(Script().type("x").key("Enter").check([](const platform::Screen&) {}).type(" "));
        h.session().screen().locate(5, 1);
        shared::show_fatal_error(h.session(), platform::RunError(c.number, "open list"), {});
        EXPECT_TRUE(h.console().script_done());
        for (std::size_t i = 0; i < c.rows.size(); ++i)
            EXPECT_EQ(row(h, 6 + static_cast<int>(i)).substr(0, c.rows[i].size()), c.rows[i]) << c.number;
        EXPECT_EQ(row(h, 5), std::string(80, ' '));  // the empty line
    }
}

TEST(ReportChannel, AFailedPrintCommandGetsTheWholeReportAgainOnRetry) {
    testing_support::TempFolder dir;
    const auto folder = dir.path();
    testing_support::write_file_bytes(folder / "print.sh",
                                      "if [ -f \"$1/on\" ]; then cat > \"$1/job\"; else cat > /dev/null; exit 1; fi\n");
    platform::Settings settings;
    settings.printer_command = "sh \"" + (folder / "print.sh").string() + "\" \"" + folder.string() + "\"";
    platform::Printer printer(folder, settings);
    Harness h(Script()
                  .check([&](const platform::Screen& s) {
                      EXPECT_EQ(s.text_at(25, 1, 14), "PRINTER FAULT!");
                      testing_support::write_file_bytes(folder / "on", "");  // the printer switched on
                  })
                  .key("Enter"));
    shared::Session session(h.block(), h.console(), settings, folder, printer, h.session().programs);
    auto out = shared::open_report_channel(session, shared::ReportDestination::printer, {});
    out.line("FIRST");
    out.line("SECOND");
    out.close();
    EXPECT_EQ(testing_support::read_file_bytes(folder / "job"), "FIRST\r\nSECOND\r\n");
    EXPECT_TRUE(h.console().script_done());
}

namespace {

// A session whose printer is the print command `command` (run in `folder`).
struct CommandPrinter {
    CommandPrinter(Harness& h, const std::filesystem::path& folder, const std::string& command, int timeout = 60)
        : settings(with_command(command, timeout)), printer(folder, settings),
          session(h.block(), h.console(), settings, folder, printer, h.session().programs) {}
    static platform::Settings with_command(const std::string& command, int timeout) {
        platform::Settings s;
        s.printer_command = command;
        s.printer_timeout = timeout;
        return s;
    }
    platform::Settings settings;
    platform::Printer printer;
    shared::Session session;
};

// The report "FIRST" to a print command; the program started after it, if any.
std::string print_first(shared::Session& session) {
    try {
        auto out = shared::open_report_channel(session, shared::ReportDestination::printer, {});
        out.line("FIRST");
        out.close();
    } catch (const shared::ProgramSwitch& next) {
        return next.name;
    }
    return {};
}

}  // namespace

// Keys typed while the print command prints the report are dropped: the program finds none
// waiting when the job has ended.
TEST(ReportChannel, KeysTypedWhileThePrintCommandRunsAreDropped) {
    testing_support::TempFolder dir;
    Harness h(Script().key("Esc").type("x").check([](const platform::Screen&) {}).type("k"));
    CommandPrinter p(h, dir.path(), "sh -c \"sleep 1; cat > '" + (dir.path() / "job").string() + "'\"");
    EXPECT_EQ(print_first(p.session), "");
    EXPECT_EQ(testing_support::read_file_bytes(dir.path() / "job"), "FIRST\r\n");
    EXPECT_EQ(h.console().steps_taken(), 2u) << "Esc and x were read while the job ran";
    EXPECT_EQ(h.console().read_key().ch, 'k');
}

// [F1] while the print command runs asks as during the report: N waits on for the job, Y stops
// it and returns to the master menu.
TEST(ReportChannel, F1WhileThePrintCommandRunsAsksWhetherToAbort) {
    for (const bool stop : {false, true}) {
        testing_support::TempFolder dir;
        const auto job = dir.path() / "job";
        Harness h(Script()
                      .key("F1")
                      .check([](const platform::Screen& s) { EXPECT_EQ(s.text_at(25, 2, 24), "Abort printing? [Y/N]: _"); })
                      .type(stop ? "y" : "n"));
        CommandPrinter p(h, dir.path(), "sh -c \"sleep 2; cat > '" + job.string() + "'\"");
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(print_first(p.session), stop ? "KIRV" : "") << stop;
        EXPECT_TRUE(h.console().script_done()) << stop;
        EXPECT_EQ(std::filesystem::exists(job), !stop) << stop;
        if (stop) {
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1900));
        }
    }
}

// The printer-fault line shows, on the row above, what the print command said of its failure
// (or that it did not end in time); the row is given back after the key.
TEST(ReportChannel, ThePrinterFaultTellsWhatThePrintCommandSaid) {
    struct Case {
        std::string command;
        int timeout;
        std::string told;
    } cases[] = {
        {"sh -c \"echo 'lp: The printer or class does not exist' >&2; exit 1\"", 60,
         "lp: The printer or class does not exist"},
        {"sleep 30", 1, "The print command did not end within 1 second"},
    };
    for (const auto& c : cases) {
        testing_support::TempFolder dir;
        Harness h(Script()
                      .check([&](const platform::Screen& s) {
                          EXPECT_EQ(s.text_at(25, 1, 14), "PRINTER FAULT!") << c.command;
                          EXPECT_EQ(s.text_at(24, 1, static_cast<int>(c.told.size())), c.told) << c.command;
                      })
                      .key("Esc"));
        h.session().screen().write_cells(24, 1, "THE PROGRAM'S ROW 24", 7);
        CommandPrinter p(h, dir.path(), c.command, c.timeout);
        EXPECT_EQ(print_first(p.session), "KIRV") << c.command;
        EXPECT_EQ(h.screen().text_at(24, 1, 20), "THE PROGRAM'S ROW 24") << c.command;
    }
}
