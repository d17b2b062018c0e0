// The report channel: the one way every report reaches the screen, the printer or a file. It
// keeps the column rule, counts lines and pages, polls [F1] between lines (the abort states),
// shows the printer-fault prompt and repeats the write that failed, and offers the pause prompt
// of screen reports and the fatal error screen. An in-memory sink stands in for the printer in
// tests of report layouts.
//
// A report program opens one channel per run, writes through it, and closes it at the end:
//     auto out = shared::open_report_channel(s, shared::ReportDestination::printer, look);
//     out.arm_abort();
//     out.text("Count ="); out.number(12); out.tab(30); out.line("NAME");
//     out.disarm_abort();
//     out.close();
// After [F1] and "Y", an Esc at the printer-fault prompt, or a fatal error the channel ends the
// report and starts KIRV itself (the ProgramSwitch unwinds the program, closing its files).
//
// Keys pressed while the abort is armed are read between lines, every 16th: [F1] asks, others
// are dropped. So are the keys pressed while a print command prints the report, where [F1] asks
// whether to stop the job. Headless scripts therefore put a check step before the keys meant for
// after a report.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/run_error.hpp"
#include "platform/screen.hpp"
#include "runner/runner.hpp"

namespace shared {

// A PDF file is set as the printer would print the report (pdf_report.hpp).
// A UTF-8 file takes text that is UTF-8 already, as it stands, whatever [output] encoding says.
enum class ReportDestination { screen, printer, file, pdf_file, utf8_file };

enum class AbortState { not_armed, armed, asking, ended };

// Where a report's text goes. Writes throw platform::RunError on a fault; a retry repeats the
// same call. A sink may hold text back until the next flush or end, which then send it.
class ReportSink {
public:
    virtual ~ReportSink() = default;
    // Sends text as it stands: "\r\n" ends a line, "\f" (12) starts a new sheet or clears the screen.
    virtual void write(std::string_view text) = 0;
    // Sends what the sink holds back; a retry after a fault sends only what did not get out.
    virtual void flush() {}
    // The print column (1-based) at which the next character goes.
    virtual int column() const = 0;
    // Sends what is held back and ends the report (closes the file, hands the job to the print
    // command).
    virtual void end() = 0;
    // end(), asking `watch` again and again while a print command prints the job: false stops
    // the job (it is dropped, no fault).
    virtual void end_watched(const std::function<bool()>& watch) {
        (void)watch;
        end();
    }
    // What the printer said of its last fault, for the user (the first line a print command
    // wrote to its error output); empty when it said nothing.
    virtual std::string fault_text() const { return {}; }
    // Drops the report after a fault the user gave up on, or one that ends the program; nothing
    // more is sent (text held back is dropped too).
    virtual void abandon() {}
    // True for the printer (and a stand-in for it), which gets the abort text after "Y".
    virtual bool is_printer() const { return false; }
};

// A sink that keeps the text in memory, for tests; it can fail on purpose.
class MemorySink : public ReportSink {
public:
    explicit MemorySink(bool printer = true) : printer_(printer) {}
    void write(std::string_view text) override;
    int column() const override;
    void end() override { ++ended_; }
    void abandon() override { abandoned_ = true; }
    bool is_printer() const override { return printer_; }

    // The next `times` writes fail with run-time error `number` and send nothing.
    void fail_next_writes(int number, int times = 1) {
        fail_number_ = number;
        fail_times_ = times;
    }
    const std::string& text() const { return text_; }
    int ended() const { return ended_; }
    bool abandoned() const { return abandoned_; }

private:
    bool printer_;
    std::string text_;
    int fail_number_ = 0;
    int fail_times_ = 0;
    int ended_ = 0;
    bool abandoned_ = false;
};

// The wording, places and colours of a program's bottom-row texts while it reports.
struct ReportLook {
    int bottom_row = 25;           // abort indicator, abort question and printer-fault prompt
    int indicator_col = 28;
    std::string indicator_key = "[F1] ";
    std::string indicator_text = "to abort printing";
    int clear_col = 1;             // the part of the bottom row that disarming blanks
    int clear_width = 79;
    std::string question = "Abort printing? ";
    int prompt_scheme = 2;         // colour scheme of the "[Y/N]: _" prompt
    platform::Attribute normal = 7;
    platform::Attribute highlight = 15;
    // After "Y" the printer gets an empty line, "** REPORT ABORTED **" at column 30 and a form feed.
    bool abort_text_to_printer = true;
};

// The look of the list programs' reports in a colour scheme: normal and highlight on its background.
ReportLook report_look(const Session& s, int scheme);

// Error classes: the printer faults offer a retry; every other error is fatal.
bool is_printer_fault(int error_number);

class ReportChannel {
public:
    ReportChannel(Session& s, std::unique_ptr<ReportSink> sink, ReportLook look);
    // Ends a report still open (an error unwinding the program); its own errors are dropped.
    ~ReportChannel();
    ReportChannel(ReportChannel&&) noexcept;
    ReportChannel(const ReportChannel&) = delete;
    ReportChannel& operator=(const ReportChannel&) = delete;
    ReportChannel& operator=(ReportChannel&&) = delete;

    // Writes text at the current column (no line end).
    void text(std::string_view s);
    // Moves to column col with blanks; a line already past it continues at col of the next line.
    void tab(int col);
    // A number on its own: the sign blank, the digits and one blank after (" 12 ").
    void number(long long n);
    // Ends the line and sends it, counts it on the page, and every 16th line answers a waiting
    // [F1] while armed.
    void end_line();
    // text, then the line end.
    void line(std::string_view s);
    // A form feed: a new sheet on the printer, a cleared screen; the page's line count is 0.
    void form_feed();
    // Begins a page: nothing before the first, a form feed before every later one.
    void new_page();

    int column() const;
    // Lines ended since the last form feed.
    int lines_on_page() const { return lines_on_page_; }
    // The page number: 0 before the first new_page.
    int page() const { return page_; }

    // Enables [F1] and, when shown, draws the abort indicator (the bottom row cleared first).
    void arm_abort(bool show_indicator = true);
    // Disables [F1] and clears the bottom row.
    void disarm_abort();
    AbortState abort_state() const { return state_; }
    // Looks for a waiting [F1] now (the channel also does so every 16th line end).
    void check_for_abort();
    // A step of a report that ends no line (a label on a sheet, a household typeset, a row of a
    // workbook): [F1] is looked for as after a line.
    void end_step();

    // Screen reports: "-- Press <Enter> to continue or [ESC] to abort --" at row 25; true for Esc.
    bool pause_prompt();
    // Screen reports: from now on the pause prompt comes whenever the print area is full of lines
    // written since the last pause, before a line end would scroll one of them away unseen. Esc
    // there stops the report: nothing more is written, and stopped() tells the program.
    void pause_when_full();
    bool stopped() const { return stopped_; }

    // Ends the report normally (a printer fault here gets the prompt and the retry too).
    void close();
    // On the printer: hands what was printed so far over as a job of its own, so that a print
    // command prints it now (the alignment labels); the report goes on. Elsewhere nothing.
    void send_job();
    bool is_closed() const { return closed_; }
    // Runs just before the channel starts KIRV after an abort or an abandoned fault (the list
    // programs clear their restart field there).
    void before_leaving(std::function<void()> hook) { before_leaving_ = std::move(hook); }

    // The sink, for tests (a MemorySink when one was given).
    ReportSink& sink() { return *sink_; }

private:
    template <typename Operation>
    void with_retry(Operation&& op);
    void send(std::string_view text);
    void pause_before_scroll();
    void draw_indicator();
    void clear_bottom_row();
    bool printer_fault_prompt();
    bool abort_question();
    void ask_abort();
    void end_report();
    std::function<bool()> job_watch();
    [[noreturn]] void leave_for_main();

    Session* s_;
    std::unique_ptr<ReportSink> sink_;
    ReportLook look_;
    AbortState state_ = AbortState::not_armed;
    bool indicator_shown_ = false;
    bool closed_ = false;
    bool failed_fatally_ = false;  // a fault outside the printer faults is ending the program
    bool job_stopped_ = false;     // [F1] and "Y" stopped the print command's job
    int lines_on_page_ = 0;
    int page_ = 0;
    int lines_since_look_ = 0;  // for [F1]
    bool pause_when_full_ = false;
    int first_unseen_row_ = 0;  // the screen row of the first line written since the last pause
    bool stopped_ = false;      // Esc at a pause when full
    std::function<void()> before_leaving_;
};

// Opens the channel on a destination: the console, the printer of the session, or the named
// file (at list_file_path; created or truncated), as text or as PDF on the paper of the
// settings. A print command with [printer] format = pdf gets each report as one PDF.
ReportChannel open_report_channel(Session& s, ReportDestination where, const ReportLook& look,
                                  std::string_view file_name = {});
// Where a list file of the given name goes: "~/" begins in the user's home folder, an absolute
// name stands as it is, any other name is taken in the installation folder.
std::filesystem::path list_file_path(const Session& s, std::string_view name);
// A channel on a sink of the caller's (a MemorySink in tests).
ReportChannel open_report_channel(Session& s, std::unique_ptr<ReportSink> sink, const ReportLook& look);

// The fatal error screen at the cursor: "ERROR NUMBER n IN LINE place", "...", for error 75 the
// line of its probable cause, "PRESS [SPACE] TO CONTINUE"; waits for the space bar. The caller then
// closes its files and starts KIRV (leave_after_fatal_error does both).
void show_fatal_error(Session& s, const platform::RunError& e, const ReportLook& look);
// show_fatal_error, then KIRV.
[[noreturn]] void leave_after_fatal_error(Session& s, const platform::RunError& e, const ReportLook& look);

}  // namespace shared
