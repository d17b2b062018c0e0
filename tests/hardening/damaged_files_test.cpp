// Damaged files in a sample church: each data file in turn truncated, emptied, overwritten with
// random bytes, grown past its size, replaced by a folder or made unreadable, and the real
// program driven through the start, the login, the master menu, member entry with a save and
// the code list of a field, SORT, the maintenance program, the special functions, inquiry/edit of
// a person, the visits of a person, a list run from the list request and attendance entry for a
// person (with the question of the exception report). Every run
// must end (normally or with its error report), never crash, hang or let an exception escape,
// and leave every other file either as it was or as the same run leaves it on sound files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <map>
#include <random>
#include <set>

#include "forked_run.hpp"
#include "kirv_sample_church.hpp"
#include "member_entry/entry_fixture.hpp"
#include "data/church_files.hpp"
#include "platform/folder_lock.hpp"
#include "platform/terminal.hpp"
#include "support/cut_points.hpp"
#include "support/harness.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::FolderFiles;

// Six persons; the files of the church as kirv-sample writes them.
const FolderFiles& sample_church() {
    static const FolderFiles files = [] {
        testing_support::TempFolder folder;
        fs::remove(folder.path());
        tools::write_sample_church(folder.path(), 6);
        FolderFiles all;
        for (const auto& entry : fs::directory_iterator(folder.path()))  // the files (the floppy folders stay out)
            if (entry.is_regular_file()) all[entry.path().filename().string()] = testing_support::read_file_bytes(entry.path());
        return all;
    }();
    return files;
}

void lay_out_church(const fs::path& folder) {
    for (const auto& [name, bytes] : sample_church()) testing_support::write_file_bytes(folder / name, bytes);
}

// A screen the run must reach on sound files. On damaged ones the user, seeing another screen
// (an error report, a question), does not type on into it: he closes the window.
platform::Script::Check expect_screen(std::string text, bool strict) {
    return [text, strict](const platform::Screen& screen) {
        for (int row = 1; row <= platform::screen_rows; ++row)
            if (screen.row_text(row).find(text) != std::string::npos) return;
        if (!strict) throw platform::TerminalGone();
        throw std::logic_error("off the script: \"" + text + "\" is not on the screen");
    };
}

// Start, login, member entry (a person saved, the occupation list of the help viewer looked at
// on the next form), SORT on the way back, the maintenance program's table A, the special
// functions, and the end of the run.
platform::Script the_run(bool strict) {
    using entry_fixture::keys;
    platform::Script s;
    s.check(expect_screen("Enter password:", strict)).type("PASTOR").key("Enter");
    s.check(expect_screen("ENTER personal info", strict)).type("1");
    s.check(expect_screen("RECORD NUMBER: 00007", strict));
    s.append(keys(entry_fixture::whole_person({.last_name = "ZIMMER", .first_name = "ANNA", .initial = "", .sex = "F", .marital = "S"})));
    s.check(expect_screen("RECORD NUMBER: 00008", strict));
    s.append(keys(entry_fixture::page_one_start({.last_name = "ZIMMER", .first_name = "PAUL", .initial = "", .sex = "M", .marital = "M", .household = "H"}) +
                  "{Enter}{Enter}{Enter}{Enter}{Enter}?"));
    s.check(expect_screen("OCCUPATION", strict)).key("Esc");
    s.check(expect_screen("occupation/profession:", strict)).keys({"Esc", "Esc"});  // the person given up, then the menu
    s.check(expect_screen("ENTER personal info", strict)).type("4");
    s.check(expect_screen("MAINTENANCE MENU", strict)).type("A2");
    s.key("Esc").key("Esc");
    s.check(expect_screen("ENTER personal info", strict)).type("6");
    s.check(expect_screen("CHANGE church profile", strict)).key("Esc");
    s.check(expect_screen("ENTER personal info", strict)).type("2");
    s.check(expect_screen("ENTER record number or name", strict)).type("1").key("Enter");
    s.check(expect_screen("Enter code of data to edit:", strict)).keys({"Esc", "Esc"});
    s.check(expect_screen("ENTER personal info", strict)).type("3");
    s.check(expect_screen("Search by Number or nAme?", strict)).type("N");
    s.check(expect_screen("Enter record number:", strict)).type("1").key("Enter");
    s.keys({"Esc", "Esc"});
    s.check(expect_screen("ENTER personal info", strict)).type("5");
    s.check(expect_screen("LISTS AND LABELS", strict)).key("Enter");
    s.keys({"Esc", "Esc"});
    s.check(expect_screen("ENTER personal info", strict)).key("Right").type("1");
    s.check(expect_screen("Enter date of attendance:", strict)).type("1230");
    s.check(expect_screen("ENTERING Worship INFORMATION", strict)).type("1").key("Enter");
    s.keys({"Esc", "Esc"});
    s.check(expect_screen("Print attendance exception report? [Y/N]:", strict)).type("N");
    s.check(expect_screen("ENTER Worship", strict)).keys({"Esc", "Enter"});
    return s;
}

struct Variant {
    std::string name;
    bool as_nobody = false;
};
// "huge": a sparse file of 40 GiB beginning with the file's own bytes, the run in 4 GiB of address
// space; "a link ...": the file moved elsewhere and a symbolic link to it in its place.
const Variant variants[] = {{"truncated"}, {"empty"}, {"random"}, {"oversized"}, {"a folder"}, {"unreadable", true},
                            {"huge"}, {"a link into the folder"}, {"a link out of the folder"}};
constexpr std::uintmax_t huge_size = std::uintmax_t{40} << 30;

std::string random_bytes(std::size_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(n, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
    return bytes;
}

// Puts the variant in place of the file; false when it means nothing for this file.
bool damage(const fs::path& file, const std::string& original, const Variant& v) {
    const auto seed = static_cast<unsigned>(std::hash<std::string>{}(file.filename().string()));
    if (v.name == "truncated") {
        if (original.size() < 2) return false;
        testing_support::write_file_bytes(file, original.substr(0, original.size() * 2 / 3 - 1));
    } else if (v.name == "empty") {
        if (original.empty()) return false;
        testing_support::write_file_bytes(file, "");
    } else if (v.name == "random") {
        testing_support::write_file_bytes(file, random_bytes(std::max<std::size_t>(original.size(), 300), seed));
    } else if (v.name == "oversized") {
        testing_support::write_file_bytes(file, original + random_bytes(original.size() * 3 + 70000, seed));
    } else if (v.name == "a folder") {
        fs::remove(file);
        fs::create_directory(file);
        testing_support::write_file_bytes(file / "inside", "x");
    } else if (v.name == "unreadable") {
        testing_support::write_file_bytes(file, original.empty() ? std::string(300, 'X') : original);
        fs::permissions(file, fs::perms::none);
    } else if (v.name == "huge") {
        testing_support::write_file_bytes(file, original.empty() ? std::string("KIRVJNL1") : original);
        fs::resize_file(file, huge_size);
    } else if (v.name == "a link into the folder" || v.name == "a link out of the folder") {
        // Kept where the link leads, under a name that is no file of the church's.
        const fs::path kept = v.name == "a link into the folder" ? file.parent_path() / "kept.bak"
                                                                : file.parent_path().parent_path() / (file.parent_path().filename().string() + ".kept");
        testing_support::write_file_bytes(kept, original);
        fs::remove(file);
        fs::create_symlink(kept, file);
    }
    return true;
}

// Puts the damaged file back to a size that can be read, and takes away what the link led to.
void undamage(const fs::path& file, const Variant& v) {
    std::error_code ec;
    fs::permissions(file, fs::perms::owner_all, ec);
    if (v.name == "huge") fs::resize_file(file, 0, ec);
    if (v.name == "a link into the folder") fs::remove(file.parent_path() / "kept.bak", ec);
    if (v.name == "a link out of the folder") fs::remove(file.parent_path().parent_path() / (file.parent_path().filename().string() + ".kept"), ec);
}

// The files that kirv's own running leaves (its lock) or that a run may write as a report.
// Attendance entry keeps the exceptions of the persons it could not record (as on a damaged
// person file) in the spool of the kind until the report is printed, which the run declines.
bool is_own_file(const std::string& name) {
    return name == platform::lock_file_name || name == "LPT1.PRN" || (name.starts_with("ATT") && name.ends_with(".SPL"));
}

// SORT builds the name and ZIP indexes afresh from the master index and the persons: damage in
// those shows in them too, and they are built again once it is restored.
bool is_built_from(const std::string& name, const std::string& damaged) {
    return (damaged == "MASFL.DAT" || damaged == "MAS.NDX") && (name == "NAM.NDX" || name == "ZIP.NDX");
}

// SYSFL.DAT without the records of the run's own state (the date, the login and the menu
// position), which a run whose window is closed leaves set.
std::string without_run_state(std::string sys) {
    for (int r : {1, 14, 27})
        if (sys.size() >= static_cast<std::size_t>(r) * 6) sys.replace(static_cast<std::size_t>(r - 1) * 6, 6, "      ");
    return sys;
}

// Every file but the damaged one and kirv's own: as before the run, or as after the sound run.
std::vector<std::string> other_files_changed(const fs::path& folder, const std::string& damaged, const FolderFiles& sound_after) {
    std::vector<std::string> changed;
    const FolderFiles after = testing_support::files_of(folder);
    std::set<std::string> names;
    for (const auto& [name, _] : after) names.insert(name);
    for (const auto& [name, _] : sample_church()) names.insert(name);
    for (const auto& name : names) {
        if (name == damaged || is_own_file(name) || is_built_from(name, damaged)) continue;
        auto bytes_in = [&](const FolderFiles& files) {
            const auto it = files.find(name);
            if (it == files.end()) return std::string();
            return name == "SYSFL.DAT" ? without_run_state(it->second) : it->second;
        };
        const std::string now = bytes_in(after);
        if (now != bytes_in(sample_church()) && now != bytes_in(sound_after)) changed.push_back(name);
    }
    return changed;
}

// The run on the sound church: it must go exactly as the script says.
const FolderFiles& sound_run_files() {
    static const FolderFiles files = [] {
        testing_support::TempFolder folder;
        lay_out_church(folder.path());
        const auto outcome = hardening::run_kirv_in_child(folder.path(), the_run(true));
        EXPECT_EQ(outcome.end, hardening::RunOutcome::End::normal) << outcome.detail;
        EXPECT_EQ(outcome.closing_message, "");
        return testing_support::files_of(folder.path());
    }();
    return files;
}

TEST(DamagedFiles, TheRunOnSoundFilesGoesAsTheScriptSays) {
    const auto& after = sound_run_files();
    EXPECT_EQ(after.at("SYSFL.DAT").substr(12, 6), "     7");  // one person more
    EXPECT_NE(after.at("NAM.NDX"), sample_church().at("NAM.NDX"));  // sorted with the new name
}

class DamagedFile : public testing::TestWithParam<std::string> {};

TEST_P(DamagedFile, EveryRunEndsAndNoOtherFileChanges) {
    const std::string name = GetParam();
    const auto& sound_after = sound_run_files();
    const auto it = sample_church().find(name);
    const std::string original = it == sample_church().end() ? std::string() : it->second;
    for (const auto& v : variants) {
        testing_support::TempFolder folder;
        lay_out_church(folder.path());
        if (!damage(folder.path() / name, original, v)) continue;
        SCOPED_TRACE(name + " " + v.name);
        const auto outcome = hardening::run_kirv_in_child(
            folder.path(), the_run(false),
            {.as_nobody = v.as_nobody, .address_space = v.name == "huge" ? std::uint64_t{4} << 30 : 0});
        if (std::getenv("KIRV_DAMAGE_LOG"))  // what each run came to, for a look at them all
            std::cerr << name << " " << v.name << ": " << hardening::end_name(outcome.end) << " | "
                      << outcome.closing_message.substr(0, outcome.closing_message.find('\n')) << "\n"
                      << (std::getenv("KIRV_DAMAGE_LOG") == std::string("screens") ? outcome.detail + "\n" : "");
        EXPECT_TRUE(outcome.end == hardening::RunOutcome::End::normal || outcome.end == hardening::RunOutcome::End::closed)
            << hardening::end_name(outcome.end) << ": " << outcome.detail;
        undamage(folder.path() / name, v);  // so that the check may read it back (unless the run removed it)
        EXPECT_EQ(other_files_changed(folder.path(), name, sound_after), std::vector<std::string>{});
    }
}

// Every file of the table of the church's files that a church's folder holds, in the sample
// church's spelling: its data, its installation and what a run keeps beside them (the journal
// that a cut action leaves, the saved list requests that the list request reads when it starts,
// the contributions programs' files). A row with "*" stands for the sample's files that fit it.
std::vector<std::string> damaged_names() {
    std::vector<std::string> names;
    for (const shared::ChurchFile& f : shared::church_files()) {
        if (f.kind == shared::ChurchFileKind::copy || f.kind == shared::ChurchFileKind::archive_disk) continue;
        bool in_sample = false;
        for (const auto& [name, _] : sample_church())
            if (shared::fits_file_name(f.name, name)) {
                names.push_back(name);
                in_sample = true;
            }
        if (!in_sample && f.star == shared::Star::none) names.emplace_back(f.name);
    }
    return names;
}

// The table knows every file of the sample church, and each of fixed-length records holds whole
// records of the row's length.
TEST(DamagedFiles, EveryFileOfTheSampleChurchIsInTheTableOfTheChurchsFiles) {
    for (const auto& [name, bytes] : sample_church()) {
        const auto rows = shared::church_files();
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const shared::ChurchFile& f) {
            return f.kind != shared::ChurchFileKind::archive_disk && shared::fits_file_name(f.name, name);
        });
        ASSERT_NE(row, rows.end()) << name;
        if (row->record_length > 0) {
            EXPECT_EQ(bytes.size() % row->record_length, 0u) << name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EachFile, DamagedFile, testing::ValuesIn(damaged_names()), [](const auto& info) {
    std::string n = info.param;
    std::replace(n.begin(), n.end(), '.', '_');
    return n;
});

}  // namespace
