// The kirv executable: picks the program from the name it was started under (KIRV, or one of the
// job programs through a link) and runs the suite on the installation in the current folder.
#include <csignal>
#include <filesystem>
#include <iostream>
#include <optional>
#include <span>

#include "main/kirv_main.hpp"
#include "platform/folder_lock.hpp"
#include "platform/printer.hpp"
#include "platform/settings.hpp"
#include "platform/terminal.hpp"
#include "programs.hpp"
#include "records/journal.hpp"
#include "records/text.hpp"

namespace {

// A message for the terminal after the run, each line broken between words at 80 columns, so
// that a long one does not wrap in the middle of a word.
void tell(std::string_view message) {
    for (std::size_t start = 0; start <= message.size();) {
        std::size_t end = message.find('\n', start);
        if (end == std::string_view::npos) end = message.size();
        for (const std::string& line : shared::lines_of_words(message.substr(start, end - start), 80))
            std::cerr << line << "\n";
        start = end + 1;
    }
}

constexpr std::string_view usage = "usage: kirv [--help | --version]\n";

// The answer to kirv's options, given before anything in the folder or on the terminal is
// touched: the exit status after --help or --version, or 2 for anything else; nothing when
// there are none and the suite runs.
std::optional<int> answer_options(std::span<char*> arguments) {
    if (arguments.empty()) return std::nullopt;
    bool help = false;
    for (const std::string_view argument : arguments) {
        if (argument == "--help") {
            help = true;
        } else if (argument != "--version") {
            std::cerr << "kirv: unknown option " << argument << "\n" << usage;
            return 2;
        }
    }
    if (help)
        std::cout << usage
                  << "Runs the membership suite on the church whose files are in the current folder.\n"
                     "A new church's folder is made with  kirv-setup FOLDER \"CHURCH NAME\",  a sample\n"
                     "church with  kirv-sample FOLDER N.  The terminal needs 80 columns and 24 rows.\n"
                     "  --help     show this help and end\n"
                     "  --version  show the version and end\n"
                     "More in the manual page: man kirv\n";
    else
        std::cout << "kirv " KIRV_VERSION "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    std::string name = fs::path(argv[0]).filename().string();
    if (!shared::find_program(suite_programs(), name)) {
        // A job program started on its own has an empty common block and ends at once.
        if (is_suite_program_name(name)) return 0;
        name = "KIRV";
    }
    if (const auto status = answer_options(std::span(argv + 1, static_cast<std::size_t>(argc - 1)))) return *status;
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);  // a write past the file-size limit is then a full disk

    std::error_code ec;
    const fs::path folder = fs::current_path(ec);
    if (ec) {
        tell("kirv: the current folder cannot be read");
        return 1;
    }
    auto settings = platform::Settings::load(folder / platform::settings_file_name);
    const bool is_main = shared::find_program(suite_programs(), name)->name == std::string_view("KIRV");
    const auto terminal = platform::look_up_terminal(platform::TerminalEnvironment::of_this_process());
    if (is_main) {
        // Told before the lock file or the terminal is touched, so that nothing is created.
        if (const auto line = main_program::no_church_line(folder)) {
            std::cerr << *line << "\n";
            return 1;
        }
        // A terminal that cannot place the cursor (dumb) is told so before anything is touched.
        if (!terminal.addressable) {
            std::cerr << platform::unusable_terminal_line(terminal) << "\n";
            return 1;
        }
    }
    // Without colours the screens take the monochrome attributes, as on a monochrome display.
    if (terminal.colours == 0) settings.mono_display = true;
    std::optional<platform::FolderLock> lock;
    if (is_main) {
        lock.emplace(folder);
        if (!lock->held()) {
            tell("kirv: " + lock->why_not_held());
            return 1;
        }
        shared::checkpoint_when_stopped(folder);
    }

    platform::TerminalConsole console(terminal);
    platform::Printer printer(folder, settings);
    shared::CommonBlock block;
    shared::Session session{block, console, settings, folder, printer, suite_programs()};
    int status = 1;
    try {
        status = shared::run_programs(session, name);
    } catch (const platform::NoTerminal& e) {
        console.restore();
        tell(std::string("kirv: ") + e.what());
        return 1;
    } catch (const platform::UnusableTerminal& e) {
        console.restore();
        tell(e.what());
        return 1;
    } catch (const platform::TerminalGone&) {
        console.restore();
        return 1;
    }
    console.restore();
    if (!session.closing_message.empty()) tell(session.closing_message);
    return status;
}
