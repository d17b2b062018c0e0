// What the attendance tests share: a church of a few persons written straight into the files,
// two attendance kinds, krvatt started as the attendance menu starts it, and the attendance
// files read back.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "member_entry/entry_fixture.hpp"
#include "data/attendance_files.hpp"
#include "runner/colours.hpp"
#include "data/index_files.hpp"
#include "data/person_record.hpp"
#include "records/record_file.hpp"
#include "data/system_file.hpp"
#include "records/text.hpp"
#include "records/journal.hpp"
#include "records/write_seam.hpp"
#include "support/harness.hpp"

namespace attendance_fixture {

using entry_fixture::keys;

// A main or overflow record holding the dates, with the link.
inline std::string att_record(const std::vector<std::string>& dates, std::string_view link = "") {
    std::string r(253, ' ');
    for (std::size_t i = 0; i < dates.size(); ++i) r.replace(4 * i, 4, dates[i]);
    r.replace(248, 5, shared::right_justified(link, 5));
    return r;
}

// n weekly dates from January 1st: 0101, 0108, ...
inline std::vector<std::string> weekly(int n, int month = 1, int day = 1) {
    static constexpr int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    std::vector<std::string> dates;
    for (int i = 0; i < n; ++i) {
        dates.push_back(shared::zero_padded(month, 2) + shared::zero_padded(day, 2));
        day += 7;
        if (day > lengths[month - 1]) day -= lengths[month - 1], ++month;
        if (month > 12) month = 1;
    }
    return dates;
}

class AttendanceFixture {
public:
    testing_support::Harness h;

    AttendanceFixture() {
        auto& b = h.block();
        shared::set_key_constants(b);
        b.colours = shared::ColourTable::installed_default();
        b.mono_display = shared::colour_segment;
        b.today = "021526";
        b.attendance_types = {"Worship        Wwor", "Communion      Ccom", std::string(19, ' ')};
        b.attendance_type_count = 2;
        h.stub_programs({"KIRV"});
    }

    // Adds a person with the next number in the slot of the same number.
    long add_person(std::string_view last, std::string_view first, std::string_view initial = " ") {
        const long n = ++h.block().person_count;
        std::string page1(345, ' ');
        shared::set(page1, shared::page1::record_number, shared::record_number_text(n));
        shared::set(page1, shared::page1::status, "A");
        shared::set(page1, shared::page1::last_name, last);
        shared::set(page1, shared::page1::first_name, first);
        shared::set(page1, shared::page1::middle_initial, initial);
        auto masfl = shared::open_record_file(h.folder(), "MASFL.DAT", 345);
        masfl.write(2 * n - 1, page1);
        masfl.write(2 * n, std::string(345, ' '));
        auto mas = shared::open_record_file(h.folder(), "MAS.NDX", 9);
        shared::write_master_entry(mas, n, shared::MasterEntry{n, 2 * n - 1, 0, 0, ' '});
        names_.push_back({shared::make_name_key(last, first, initial), n});
        std::sort(names_.begin(), names_.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
        auto nam = shared::open_record_file(h.folder(), "NAM.NDX", 9);
        for (std::size_t i = 0; i < names_.size(); ++i) nam.write(static_cast<long>(i) + 1, shared::name_entry_record(names_[i]));
        return n;
    }
    void delete_person(long n) {
        auto mas = shared::open_record_file(h.folder(), "MAS.NDX", 9);
        shared::mark_person_deleted(mas, n);
    }

    // The attendance menu's choice: c = 1..n enter kind c, n + 1 display/edit, n + 2 print.
    void choose(int c) {
        shared::open_system_file(h.folder()).write_left(27, "2" + std::to_string(c));
    }

    static std::string file_of(int kind, char which) {
        const std::string code = kind == 1 ? "wor" : kind == 2 ? "com" : "chr";
        return which == 'S' ? "ATT" + code + ".SPL" : "ATT" + code + std::string(1, which) + ".DAT";
    }
    void write_main(int kind, long slot, const std::string& record) {
        shared::open_record_file(h.folder(), file_of(kind, '1'), 253).write(slot, record);
    }
    void write_overflow(int kind, long r, const std::string& record) {
        shared::open_record_file(h.folder(), file_of(kind, 'O'), 253).write(r, record);
    }
    std::string main_record(int kind, long slot) const { return record(file_of(kind, '1'), 253, slot); }
    std::string overflow_record(int kind, long r) const { return record(file_of(kind, 'O'), 253, r); }
    std::string spool_record(int kind, long r) const { return record(file_of(kind, 'S'), 55, r); }
    // The dates a person's main record holds (its valid prefix).
    std::vector<std::string> main_dates(int kind, long slot) const {
        std::string r = main_record(kind, slot);
        return r.empty() ? std::vector<std::string>{} : shared::valid_prefix(r);
    }
    std::string system_record(int n) const { return shared::open_system_file(h.folder()).read_record(n); }
    std::string printed() const {
        return std::filesystem::exists(h.file("LPT1.PRN")) ? h.bytes("LPT1.PRN") : std::string();
    }

    std::string record(std::string_view file, std::size_t length, long n) const {
        if (!std::filesystem::exists(h.file(file))) return {};
        const std::string bytes = h.bytes(file);
        const std::size_t at = static_cast<std::size_t>(n - 1) * length;
        return at + length <= bytes.size() ? bytes.substr(at, length) : std::string();
    }

    // Runs krvatt with the keys; every key must be used by the time it starts KIRV.
    void run(std::string_view text) { run(keys(text)); }
    void run(const platform::Script& script) {
        h.keys(script);
        h.run("krvatt");
        EXPECT_TRUE(h.console().script_done()) << "keys were left over; the screen was:\n" << h.screen().dump();
        EXPECT_EQ(h.session().current_program, "KIRV");
    }
    const platform::Screen& screen() const { return h.screen(); }

private:
    std::vector<shared::NameEntry> names_;
};

// A check step that expects text at (row, col).
inline platform::Script expect_text(int row, int col, std::string text) {
    platform::Script s;
    s.check([=](const platform::Screen& screen) {
        EXPECT_EQ(screen.text_at(row, col, static_cast<int>(text.size())), text) << screen.dump();
    });
    return s;
}

// A check step that expects the colours of scheme 2 (attendance): the foreground of role
// `role` on the scheme's background at (row, col).
inline platform::Script expect_role(int row, int col, int role) {
    platform::Script s;
    s.check([=](const platform::Screen& screen) {
        const auto table = shared::ColourTable::installed_default();
        EXPECT_EQ(screen.at(row, col).attr, table.on(shared::scheme::lists, role, shared::role::background))
            << "at " << row << "," << col << "\n" << screen.dump();
    });
    return s;
}

}  // namespace attendance_fixture
