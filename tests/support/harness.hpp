// Test support: a fresh installation folder, and a whole run of the suite on the headless
// console with a key script.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless.hpp"
#include "platform/printer.hpp"
#include "platform/settings.hpp"
#include "runner/runner.hpp"

namespace testing_support {

// A temporary folder, removed with everything in it when the object goes.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

std::string read_file_bytes(const std::filesystem::path& file);
void write_file_bytes(const std::filesystem::path& file, std::string_view bytes);

// Keys as text with named keys in braces: "SMITH{Enter}{F1}". "{wait}" holds back what follows
// until the program next waits for a key (the report channel reads keys between lines).
platform::Script key_script(std::string_view text);

// One run of the suite: its own folder, block, headless console, printer and session.
class Harness {
public:
    explicit Harness(platform::Script script = {}, platform::Date today = {2026, 12, 22});

    // Adds keys to the script (checks given here may use the harness itself).
    Harness& keys(const platform::Script& more) {
        console_.append(more);
        return *this;
    }

    // Stands in for the named programs with one that ends the run at once, so that a test sees
    // which program was started (session().current_program) and the block it was given.
    Harness& stub_programs(std::initializer_list<std::string_view> names);

    // Runs programs from `first` until the run ends. A script that runs dry fails the test with
    // the screen it stopped on. Returns the runner's exit status (-1 when the script ran dry).
    int run(std::string_view first = "KIRV");

    const std::filesystem::path& folder() const { return folder_.path(); }
    // A file of the folder, found without regard to case (as the programs find it).
    std::filesystem::path file(std::string_view name) const;
    std::string bytes(std::string_view name) const { return read_file_bytes(file(name)); }

    platform::HeadlessConsole& console() { return console_; }
    const platform::Screen& screen() const { return console_.screen(); }
    shared::CommonBlock& block() { return block_; }
    shared::Session& session() { return session_; }
    platform::Settings& settings() { return settings_; }

private:
    TempFolder folder_;
    platform::Settings settings_;
    shared::CommonBlock block_;
    platform::HeadlessConsole console_;
    platform::Printer printer_;
    shared::Session session_;
    std::vector<shared::ProgramEntry> programs_;
};

}  // namespace testing_support
