// What the archive tests share: a sample church in a harness folder with its drive folder, the
// block as KIRV leaves it, the keys of a whole archive or retrieval, and the files read back.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "kirv_sample_church.hpp"
#include "platform/headless.hpp"
#include "data/attendance_files.hpp"
#include "data/attendance_kinds.hpp"
#include "runner/colours.hpp"
#include "data/index_files.hpp"
#include "records/record_file.hpp"
#include "data/system_file.hpp"
#include "support/harness.hpp"

namespace archive_fixture {

namespace fs = std::filesystem;

// The block as KIRV hands it to the archive programs of the church in `folder`: year 2026.
inline void fill_block(shared::CommonBlock& b, const fs::path& folder) {
    shared::set_key_constants(b);
    b.colours = shared::ColourTable::installed_default();
    b.mono_display = shared::colour_segment;
    b.current_year = "2026";
    b.archive_year = "2026";
    b.today = "122326";
    b.attendance_types = shared::read_attendance_kinds(folder);
}

// A church in a harness, ready for krvarchm or krvretm; KIRV stands in as a program that ends
// the run. The drive folder A is floppy/A in the data folder unless a test names another.
struct Church {
    testing_support::Harness h;

    explicit Church(long persons = 0) {
        if (persons > 0) tools::write_sample_church(h.folder(), persons);
        fill_block(h.block(), h.folder());
        fs::create_directories(drive());
        h.stub_programs({"KIRV"});
    }

    fs::path drive() const { return h.folder() / "floppy" / "A"; }
    fs::path volume(std::string_view label) const { return drive() / std::string(label); }

    // Runs the program with the keys; every key must have been used when KIRV is started.
    void run(std::string_view program, const platform::Script& keys) {
        h.keys(keys);
        h.run(program);
        EXPECT_TRUE(h.console().script_done()) << "keys were left over; the screen was:\n" << h.screen().dump();
        EXPECT_EQ(h.session().current_program, "KIRV");
    }

    // Runs the program with more keys than it may need (a set whose number of disks the test
    // finds out afterwards).
    void run_with_spare_keys(std::string_view program, const platform::Script& keys) {
        h.keys(keys);
        h.run(program);
        EXPECT_EQ(h.session().current_program, "KIRV");
    }

    shared::SystemFile system() const { return shared::open_system_file(h.folder()); }
    long person_count() const { return static_cast<long>(system().read_number(shared::sysrec::person_count)); }
    std::vector<shared::MasterEntry> entries() const {
        return shared::read_master_index(shared::open_record_file(h.folder(), "MAS.NDX", 9), person_count());
    }
    // The file code of kind k as the church defines it.
    std::string kind_code(int k) { return shared::attendance_file_code(h.block().attendance_types[k - 1]); }
    // Gives person p (on file) `count` dates of kind k, so that more than 62 need an overflow
    // record; the next free overflow record in SYSFL.DAT follows.
    void give_dates(long p, int k, int count) {
        auto files = shared::open_attendance_files(h.folder(), "", kind_code(k));
        auto sys = system();
        long next = shared::next_free_overflow(sys, k);
        std::vector<std::string> dates;
        for (int i = 0; i < count; ++i) {
            const int month = 1 + i / 28, day = 1 + i % 28;
            dates.push_back((month < 10 ? "0" : "") + std::to_string(month) + (day < 10 ? "0" : "") + std::to_string(day));
        }
        const auto place = shared::locate_person(shared::open_record_file(h.folder(), "MAS.NDX", 9), person_count(), p);
        shared::store_dates(files, place->slot, dates, next);
        shared::save_next_free_overflow(sys, k, next);
    }
    // Writes the main attendance record of person p (on file), kind k, with these slots.
    void write_slots(long p, int k, const std::string& slots) {
        auto files = shared::open_attendance_files(h.folder(), "", kind_code(k));
        std::string rec(253, ' ');
        rec.replace(0, slots.size(), slots);
        const auto place = shared::locate_person(shared::open_record_file(h.folder(), "MAS.NDX", 9), person_count(), p);
        files.main.write(place->slot, rec);
    }
    // Leaves kind k undefined.
    void undefine_kind(int k) { h.block().attendance_types[k - 1] = std::string(19, ' '); }
    // Defines the church's attendance kinds anew (attdefn.dat and the block, as KIRV reads them).
    void define_kinds(const shared::AttendanceKinds& kinds) {
        shared::write_attendance_kinds(h.folder(), "", kinds);
        h.block().attendance_types = kinds;
    }

    // Marks persons as no longer in use, as inquiry/edit deletes them.
    void delete_persons(std::initializer_list<long> persons) {
        auto mas = shared::open_record_file(h.folder(), "MAS.NDX", 9);
        for (long p : persons) shared::mark_person_deleted(mas, p);
    }
};

// Keys of a whole archive: the drive (Enter: A), then [SPACE] and [ENTER] for each disk.
inline platform::Script archive_keys(int disks) {
    platform::Script s;
    s.key("Enter");
    for (int d = 0; d < disks; ++d) s.type(" ").key("Enter");
    return s;
}

// Keys of a retrieval up to its summary: the drive, then a key for each disk asked for.
inline platform::Script retrieve_keys_to_summary(int disks) {
    platform::Script s;
    s.key("Enter");
    for (int d = 0; d < disks; ++d) s.key("Enter");
    return s;
}

// Keys of a whole retrieval: up to the summary, and Enter there.
inline platform::Script retrieve_keys(int disks) { return retrieve_keys_to_summary(disks).key("Enter"); }

// Record n of a file (empty past its end).
inline std::string record(const fs::path& file, std::size_t length, long n) {
    const std::string bytes = testing_support::read_file_bytes(file);
    const std::size_t at = static_cast<std::size_t>(n - 1) * length;
    return at < bytes.size() ? bytes.substr(at, length) : std::string();
}

// Every file of a folder (not below it) with its bytes.
inline std::map<std::string, std::string> folder_bytes(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.is_regular_file()) files[e.path().filename().string()] = testing_support::read_file_bytes(e.path());
    return files;
}

// The inside of a box's rows where its messages stand: first column and width.
struct BoxInside {
    int col, width;
};
inline constexpr BoxInside archive_inside{15, 60};
inline constexpr BoxInside retrieve_inside{4, 73};

// The message a box shows on rows 12 and 13, its lines joined by a blank.
inline std::string box_message(const platform::Screen& s, BoxInside inside) {
    std::string text;
    for (int row : {12, 13}) {
        std::string line = s.text_at(row, inside.col, inside.width);
        line.erase(0, line.find_first_not_of(' '));
        line.erase(line.find_last_not_of(' ') + 1);
        if (line.empty()) continue;
        if (!text.empty()) text += ' ';
        text += line;
    }
    return text;
}

// The names of the volume folders in a drive.
inline std::vector<std::string> volumes(const fs::path& drive) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(drive))
        if (e.is_directory()) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace archive_fixture
