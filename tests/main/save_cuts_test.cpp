// The saving paths of the main program cut at each of their writes, by a full disk and by a
// kill, on a small sample church: after the restart the files are those before or after the
// action, consistent, and the next save is accepted.
#include <gtest/gtest.h>

#include "kirv_scripts.hpp"
#include "data/index_files.hpp"
#include "data/church_profile.hpp"
#include "main/kirv_run.hpp"
#include "main/attendance_definitions.hpp"
#include "main/school_year.hpp"
#include "programs.hpp"
#include "records/journal.hpp"
#include "data/person_files.hpp"
#include "support/cut_points.hpp"
#include "support/file_checks.hpp"
#include "support/harness.hpp"
#include "installation.hpp"
#include "kirv_sample_church.hpp"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

FolderFiles sample_church() {
    TempFolder dir;
    tools::write_sample_church(dir.path(), 120);
    return files_of(dir.path());
}

// A church as kirv-setup leaves it: the first profile is yet to be given.
FolderFiles new_installation() {
    TempFolder dir;
    tools::install_church(dir.path(), "FIRST CHURCH");
    return files_of(dir.path());
}

void restart(const fs::path& folder) {
    shared::recover_cut_action(folder);
    shared::finish_envelope_replacement(folder, "");
}

void one_more(const fs::path& folder) { save_person_in(folder, "ZIMMER", "ZOE", 'F'); }

// A special function of the main program on a session over the folder, given its keys.
void special_function(const fs::path& folder, platform::Script keys, void (*function)(main_program::KirvRun&)) {
    shared::CommonBlock block;
    platform::Settings settings;
    platform::HeadlessConsole console(std::move(keys));
    platform::Printer printer(folder, settings);
    shared::Session session(block, console, settings, folder, printer, suite_programs());
    shared::read_counters(shared::open_system_file(folder), block);
    main_program::KirvRun run{session, main_program::Level::full, false, {}};
    function(run);
}

// ADVANCE year in school confirmed with Enter.
void advance(const fs::path& folder) {
    special_function(folder, platform::Script{}.key("Enter"), main_program::advance_school_year);
}

// DEFINE attendance as the user does it: Delete on the first kind, whose place the second takes,
// then Enter through the three slots; the kinds move up and their overflow counters with them.
void define_attendance(const fs::path& folder) {
    platform::Script keys;
    keys.key("Delete");
    for (int i = 0; i < 9; ++i) keys.key("Enter");
    special_function(folder, std::move(keys), main_program::define_attendance);
}

std::string all(const std::vector<std::string>& faults) {
    std::string out;
    for (const auto& f : faults) out += f + "\n";
    return out;
}

}  // namespace

TEST(SaveCuts, EveryActionOfTheMainProgramIsDoneWholeOrUndoneWhereverItIsCut) {
    const FolderFiles church = sample_church();
    const FolderFiles installation = new_installation();
    const main_program::ChurchProfile profile = kirv_scripts::typed_profile();
    const struct {
        const char* name;
        const FolderFiles& before;
        FolderStep action;
        long at_least;  // changes: the log, its place and the files the action changes
    } actions[] = {
        {"ADVANCE", church, advance, 4},
        {"DEFINE attendance", church, define_attendance, 3},
        {"CHANGE church profile", church, [&](const fs::path& f) { main_program::save_church_profile(f, profile); }, 3},
        {"the first church profile", installation, [&](const fs::path& f) { main_program::save_first_profile(f, profile); }, 9},
    };
    for (const auto& a : actions) {
        const CutRound round = cut_at_every_change(a.before, a.action, restart, one_more);
        EXPECT_TRUE(round.faults.empty()) << a.name << ":\n" << all(round.faults);
        EXPECT_GE(round.changes, a.at_least) << a.name;
        EXPECT_EQ(round.undone + round.completed, round.cuts) << a.name;
        RecordProperty(a.name, std::to_string(round.changes) + " changes, " + std::to_string(round.cuts) + " cuts, " + std::to_string(round.undone) + " undone, " + std::to_string(round.completed) + " completed");
    }
}
