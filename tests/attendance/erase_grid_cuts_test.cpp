// Erasing a month of a kind and writing one person's corrected grid back, each cut at every
// write by a full disk and by a kill: after the restart the files are those before or after.
#include <gtest/gtest.h>

#include "attendance/attendance.hpp"
#include "attendance_fixture.hpp"
#include "platform/printer.hpp"
#include "records/journal.hpp"
#include "runner/runner.hpp"
#include "support/cut_points.hpp"
#include "support/person_store.hpp"

using namespace attendance_fixture;
using namespace testing_support;
namespace fs = std::filesystem;

namespace {

// The menu krvatt goes back to: it ends the run here.
void back_to_the_menu(shared::Session&) {}
const shared::ProgramEntry programs[] = {{"krvatt", attendance::run_attendance}, {"KIRV", back_to_the_menu}};

// krvatt run headless on a given folder with the fixture's block and the keys.
struct OfficeRun {
    OfficeRun(const fs::path& folder, const shared::CommonBlock& b, std::string_view text)
        : block(b), console(keys(text)), printer(folder, settings), session(block, console, settings, folder, printer, programs) {}
    platform::Settings settings;
    shared::CommonBlock block;
    platform::HeadlessConsole console;
    platform::Printer printer;
    shared::Session session;
};

void run_krvatt(const fs::path& folder, const shared::CommonBlock& block, std::string_view text) {
    OfficeRun run(folder, block, text);
    try {
        shared::run_programs(run.session, "krvatt");
    } catch (const platform::ScriptRanDry&) {
    }
}

void restart(const fs::path& folder) { shared::recover_cut_action(folder); }

// A church of three persons saved as the programs save them, with attendance files written by
// `fill` and krvatt's menu choice; the block is the attendance fixture's with the church's counters.
struct AttendanceChurch {
    FolderFiles files;
    shared::CommonBlock block;
};
template <class Fill>
AttendanceChurch attendance_church(int choice, Fill fill) {
    PersonStore store;
    store.add("SMITH", "JOHN");
    store.add("SMITH", "MARY", "", 'F');
    store.add("TAYLOR", "ANN", "", 'F');
    const auto& dir = store.dir.path();
    const auto write = [&](int kind, char which, long n, const std::string& record) {
        shared::open_record_file(dir, AttendanceFixture::file_of(kind, which), 253).write(n, record);
    };
    fill(write);
    // The spools as an earlier entry run leaves them: entry saves the count again as it ends.
    for (const char* code : {"wor", "com"}) shared::ExceptionSpool(dir, "", code).save_count();
    auto sys = shared::open_system_file(dir);
    sys.write_right(11, "2");
    sys.write_left(27, "2" + std::to_string(choice));
    AttendanceFixture f;
    shared::CommonBlock block = f.h.block();
    const shared::CommonBlock& counted = store.block;
    block.person_count = counted.person_count;
    return {files_of(dir), block};
}

}  // namespace

TEST(AttendanceCuts, ErasingAMonthOfEveryKindIsUndoneOrDoneWhole) {
    // February in a full main record and in its overflow record, in two more persons, and in the
    // second kind; the month remembered in SYSFL.DAT goes with them.
    const auto church = attendance_church(1, [](const auto& write) {
        write(1, '1', 1, att_record(weekly(62), "1"));
        write(1, 'O', 1, att_record({"0212", "0219", "0305"}, "0"));
        write(1, '1', 2, att_record({"0201", "0301"}, "0"));
        write(1, '1', 3, att_record({"0108", "0222"}, "0"));
        write(2, '1', 1, att_record({"0201", "0301"}, "0"));
    });
    const auto erase_february = [&](const fs::path& folder) { run_krvatt(folder, church.block, "0205Y{Esc}{Esc}"); };
    const CutRound round = cut_at_every_change(church.files, erase_february, restart, erase_february);
    EXPECT_TRUE(round.faults.empty()) << fault_lines(round);
    EXPECT_EQ(round.undone + round.completed, round.cuts);
    EXPECT_GE(round.changes, 7);  // journal, four main records, an overflow record, SYSFL.DAT, commit
}

// Three kinds, the month in each: a cut anywhere, by a full disk, a kill or a power cut, leaves
// every kind erased or none (one action for them all and the month remembered), never the first
// erased and the rest not.
TEST(AttendanceCuts, ErasingAMonthOfThreeKindsLeavesAllErasedOrNone) {
    auto church = attendance_church(1, [](const auto& write) {
        write(1, '1', 1, att_record({"0201", "0208", "0301"}, "0"));
        write(2, '1', 2, att_record({"0214", "0301"}, "0"));
        write(3, '1', 3, att_record({"0207", "0221"}, "0"));
    });
    church.block.attendance_types[2] = "Church school  Schr";
    church.block.attendance_type_count = 3;
    const auto erase_february = [&](const fs::path& folder) { run_krvatt(folder, church.block, "0205Y{Esc}{Esc}"); };
    {
        // Uncut, February goes from all three kinds.
        TempFolder dir;
        lay_out(dir.path(), church.files);
        erase_february(dir.path());
        for (const char* file : {"ATTWOR1.DAT", "ATTCOM1.DAT", "ATTCHR1.DAT"}) {
            const std::string dates = read_file_bytes(dir.path() / file);
            EXPECT_FALSE(dates.empty()) << file;
            EXPECT_EQ(dates.find("02"), std::string::npos) << file;
        }
    }
    const CutRound round = cut_at_every_change(church.files, erase_february, restart, erase_february);
    EXPECT_TRUE(round.faults.empty()) << fault_lines(round);
    EXPECT_EQ(round.undone + round.completed, round.cuts);
    EXPECT_GT(round.power_cuts, 0);
    EXPECT_GT(round.undone, 0);
    EXPECT_GT(round.completed, 0);
}

TEST(AttendanceCuts, AGridWrittenBackIsUndoneOrDoneWhole) {
    // Both kinds of the person are written, the first with its overflow record.
    const auto church = attendance_church(3, [](const auto& write) {
        write(1, '1', 1, att_record(weekly(62), "1"));
        write(1, 'O', 1, att_record({"1203", "1210"}, "0"));
        write(2, '1', 1, att_record({"0301"}, "0"));
    });
    // Row 1 of March: the worship day becomes 4.
    const auto correct = [&](const fs::path& folder) {
        run_krvatt(folder, church.block, "1{Enter}3,1{Enter}4{Enter}{Enter}{Esc}{Esc}");
    };
    const CutRound round = cut_at_every_change(church.files, correct, restart, correct);
    EXPECT_TRUE(round.faults.empty()) << fault_lines(round);
    EXPECT_EQ(round.undone + round.completed, round.cuts);
    EXPECT_GE(round.changes, 4);  // journal, the two kinds' main records and the overflow record
}
