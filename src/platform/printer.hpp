// The printer LPT1:. Either a file in the data folder to which each report is appended, or a
// print command (run without a shell) that gets each report as one job. Failures become the
// printer-fault error numbers, so that the programs' retry prompt works for real.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/settings.hpp"

namespace platform {

class Printer {
public:
    Printer(std::filesystem::path data_folder, const Settings& settings);
    ~Printer();
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    // Sends text as it stands (form feeds and line ends included). Throws RunError on a fault;
    // a retry after the fault repeats the same call, and only what did not get out is sent.
    void write(std::string_view text);
    // Asked again and again while a print command prints a job: true to wait on, false to stop
    // the job (the user gave it up).
    using JobWatch = std::function<bool()>;

    // Ends the report: closes the file, or hands the job to the print command and waits for it
    // to end, asking `watch` between times. A command that fails, or has not ended after the
    // timeout of the settings, is a printer fault (it is stopped); a job the watch stopped is
    // dropped without a fault.
    void end_report(const JobWatch& watch = {});
    // Drops the report after a fault the user gave up on: nothing more is sent, the next
    // report starts afresh.
    void abandon_report();

    bool to_command() const { return !command_.empty(); }
    // The printer file the reports are appended to (when there is no print command).
    const std::filesystem::path& file() const { return file_; }
    // What the print command said of the last fault, for the user: the first line it wrote to
    // its error output, or what kept it from running or ending. Empty after a job that printed.
    const std::string& fault_text() const { return fault_text_; }
    // The print command takes each report as one PDF ([printer] format = pdf); the file stays text.
    bool pdf_jobs() const { return to_command() && pdf_; }

private:
    void run_job(const JobWatch& watch);

    std::filesystem::path file_;
    std::string command_;
    int timeout_seconds_;
    std::string fault_text_;
    bool pdf_ = false;
    int fd_ = -1;
    std::string job_;
    std::size_t sent_of_failed_write_ = 0;  // bytes of a failed write that did get out
};

// Splits a command line into words at blanks; double quotes group words. No shell is involved.
std::vector<std::string> split_command(std::string_view command);

}  // namespace platform
