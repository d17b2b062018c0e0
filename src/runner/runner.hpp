// The runner: one CommonBlock for the whole run, and the programs of the suite as modules. A
// program hands on with start_program(name): it ends (its files close as their objects go out of
// scope) and the runner starts the named one with the same block.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/console.hpp"
#include "platform/printer.hpp"
#include "platform/settings.hpp"
#include "runner/common_block.hpp"

namespace shared {

struct Session;
using ProgramMain = void (*)(Session&);

struct ProgramEntry {
    std::string_view name;
    ProgramMain main;
};

// Everything a running program may use: the block, the console, the settings, the folder of the
// installation (programs and data), the printer, and the runner's own memory.
struct Session {
    Session(CommonBlock& b, platform::Console& c, const platform::Settings& st, std::filesystem::path f,
            platform::Printer& p, std::span<const ProgramEntry> table)
        : block(b), console(c), settings(st), folder(std::move(f)), printer(p), programs(table) {}

    CommonBlock& block;
    platform::Console& console;
    const platform::Settings& settings;
    std::filesystem::path folder;
    platform::Printer& printer;
    std::span<const ProgramEntry> programs;

    // How many programs this run has started; 1 while the first one runs.
    int programs_started = 0;
    // The name of the program that runs now.
    std::string current_program;
    // Screen images kept between programs under their names (menu.bin, spec.bin, help.bin).
    std::map<std::string, platform::ScreenImage> images;
    // A line to print on the normal terminal after the run (an error report).
    std::string closing_message;
    // The status the run ends with: 0 after a normal end, 1 after a refusal to start, the error
    // number after a run-time error that ended it.
    int exit_status = 0;

    platform::Screen& screen() { return console.screen(); }
    bool fresh_start() const { return programs_started == 1; }
};

// Thrown by start_program; caught only by the runner.
struct ProgramSwitch {
    std::string name;
};
// Thrown by end_run; caught only by the runner.
struct RunEnded {};

// The program of the table whose name matches without regard to case.
const ProgramEntry* find_program(std::span<const ProgramEntry> programs, std::string_view name);

// Ends the current program and starts the named one. A name that is not part of the build is
// run-time error 53 of the calling program.
[[noreturn]] void start_program(Session& session, std::string_view name);
// Ends the run.
[[noreturn]] void end_run();

// Runs programs from `first` until one ends the run; returns the exit status.
int run_programs(Session& session, std::string_view first);

// The start guard of every program but KIRV: false for a block that was never filled.
inline bool block_filled(const Session& session) { return session.block.key_enter != 0; }

}  // namespace shared
