// krvarchm: the disks of a set, their files and records, the prompts, and the ways it stops.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>

#include "archive/archive_set.hpp"
#include "archive_fixture.hpp"
#include "data/attendance_files.hpp"
#include "data/person_record.hpp"
#include "records/record_layout.hpp"
#include "records/text.hpp"

namespace {

using namespace std::string_literals;

using archive_fixture::Church;
using archive_fixture::archive_keys;
using archive_fixture::record;
namespace fs = std::filesystem;

// Drives krvarchm from the keyboard to KIRV's restart and judges it by what it leaves on disk and
// on screen. A test builds a Church, adjusts its data or settings, scripts the keys, runs the
// program, then reads the volume folders under the drive back byte by byte. Whatever the live
// files are compared with has to be captured before the run, and settings or deletions have to be
// in place before that. The keys must match the number of disks exactly where Church::run is used,
// since it fails on keys left over.
constexpr const char* data_1 = "MEMBERSHIP DATA # 1 (2026)";
// The labels double as folder names in the drive, so spacing and case count. Their year is the
// archive_year that fill_block puts in the block; changing it there means changing all of these.
constexpr const char* data_2 = "MEMBERSHIP DATA # 2 (2026)";
constexpr const char* system_disk = "MEMBERSHIP SYSTEM DISK (2026)";
constexpr const char* attendance_1 = "ATTENDANCE DATA # 1 (2026)";
constexpr const char* attendance_2 = "ATTENDANCE DATA # 2 (2026)";
constexpr const char* overflow = "ATTENDANCE DATA OVERFLOW (2026)";
// At 73 characters this does not fit the 60 columns of the archive box. The tests therefore look
// for it in box_message, which joins rows 12 and 13 with a blank.
constexpr const char* drive_refused = "Drive A: is the data folder or holds it - name another folder in kirv.ini";

// Four disks are expected, one each for data, system, attendance and overflow, hence
// archive_keys(4). With 7 of 10 persons left, MASFL.DAT has two 345-byte pages for each, 14
// records, and MVIS.DAT one 101-byte record for each, 7.
TEST(MembershipArchive, TenPersonsWithThreeDeletedGiveOneDataDiskOfSevenRenumberedPersons) {
    Church c(10);
    c.delete_persons({2, 5, 9});
    for (int k = 1; k <= 3; ++k) {
        // Setting the next free overflow record to 1 and emptying the overflow file go together:
        // the counter and the file must agree that no overflow record is in use, or the overflow
        // disk would have more to hold than the last check allows.
        auto sys = c.system();
        shared::save_next_free_overflow(sys, k, 1);
        fs::resize_file(c.h.file("ATT" + c.kind_code(k) + "O.DAT"), 0);
    }
    // Read after the deletions, so deleted persons already show as person 0, and in index order,
    // so entry r here pairs with record r of the archived MAS.NDX.
    const auto live = c.entries();
    c.run("krvarchm", archive_keys(4));

    EXPECT_EQ(archive_fixture::volumes(c.drive()),
              (std::vector<std::string>{attendance_1, overflow, data_1, system_disk}));
    // Every member's record is on the disks: for their owner only.
    for (const auto& label : archive_fixture::volumes(c.drive())) {
        // The mask drops special bits such as setgid, which a folder can inherit from its parent,
        // so that only the read, write and execute bits are compared.
        EXPECT_EQ(fs::status(c.volume(label)).permissions() & fs::perms::all, fs::perms::owner_all) << label;
        for (const auto& f : fs::directory_iterator(c.volume(label)))
            EXPECT_EQ(f.status().permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write)
                << f.path();
    }
    const fs::path disk = c.volume(data_1);
    EXPECT_EQ(testing_support::read_file_bytes(disk / "KIRV1.VER"), "2026");
    EXPECT_EQ(fs::file_size(disk / "MASFL.DAT"), 14u * 345);
    EXPECT_EQ(fs::file_size(disk / "MVIS.DAT"), 7u * 101);

    const fs::path sys = c.volume(system_disk);
    // Counts the persons in use in index order, which is also the order of their records on the
    // disk. The k-th one has pages 2k-1 and 2k: the first has records 1 and 2, the seventh 13 and
    // 14.
    long k = 0;
    for (long r = 1; r <= 10; ++r) {
        const auto e = shared::read_master_entry(record(sys / "MAS.NDX", 9, r));
        const auto& was = live[static_cast<std::size_t>(r - 1)];
        if (was.person == 0) {
            // Entries of persons not in use are copied unchanged.
            EXPECT_EQ(record(sys / "MAS.NDX", 9, r), shared::master_entry_record(was)) << r;
            continue;
        }
        ++k;
        EXPECT_EQ(e.page1_record, 2 * k - 1) << r;
        EXPECT_EQ(e.data_disk, '1') << r;
        EXPECT_EQ(record(disk / "MASFL.DAT", 345, 2 * k - 1), record(c.h.file("MASFL.DAT"), 345, was.page1_record));
        EXPECT_EQ(record(disk / "MASFL.DAT", 345, 2 * k), record(c.h.file("MASFL.DAT"), 345, was.page1_record + 1));
        // The live page-1 record is odd, so halving it with truncation and adding 1 gives the
        // visit record: page 5 gives 5 / 2 + 1 = 3. On the disk the visit record is simply k.
        EXPECT_EQ(record(disk / "MVIS.DAT", 101, k), record(c.h.file("MVIS.DAT"), 101, was.page1_record / 2 + 1));
    }
    EXPECT_EQ(k, 7);
    // Record 5 is the next free MASFL.DAT record, one past the 14 written. Record 8 is the number
    // of data disks; the split membership below expects 2 there.
    EXPECT_EQ(record(sys / "SYSFL.DAT", 6, 5), "    15");
    EXPECT_EQ(record(sys / "SYSFL.DAT", 6, 8), "     1");
    EXPECT_EQ(testing_support::read_file_bytes(sys / "MEMPRG.VER"), "KIRV");
    EXPECT_EQ(fs::file_size(sys / "MAINTFL.DAT"), 55u * 255);
    EXPECT_EQ(fs::file_size(sys / "CHURCH.DAT"), 4u * 40);
    // No overflow record in use: the overflow disk holds only its .VER file and the set stamp.
    auto overflow_files = archive_fixture::folder_bytes(c.volume(overflow));
    // The stamp's contents are not compared, only its presence: erase returns 1 if the file was
    // there, and removing it lets the rest be matched exactly.
    EXPECT_EQ(overflow_files.erase("SETSTAMP.DAT"), 1u);
    EXPECT_EQ(overflow_files, (std::map<std::string, std::string>{{"ATTENDO.VER", "2026"}}));
}

TEST(MembershipArchive, AttendanceDisksHoldThePersonNumberAndTheValidDatesOfEachKind) {
    Church c(10);
    c.delete_persons({1});
    // Blank slots clear any dates the sample church came with, so that only the dates written
    // below can be archived. The loop starts at 2 because write_slots needs a person on file, and
    // person 1 has just been deleted.
    for (long p = 2; p <= 10; ++p) c.write_slots(p, 1, "");
    for (long p = 2; p <= 10; ++p) c.write_slots(p, 2, "");
    c.write_slots(3, 1, "01050112");
    c.write_slots(4, 1, "010513990119");   // a bad slot: the dates before it are kept
    c.write_slots(5, 1, "AB120105");       // nothing valid: not archived
    c.write_slots(6, 2, "0301    0308");   // a blank slot ends the dates
    c.undefine_kind(3);
    c.run("krvarchm", archive_keys(4));

    const fs::path disk = c.volume(attendance_1);
    // Expected are 28 bytes: the year, then six fields of a two-byte count, low byte first, and
    // two blanks. The s suffix on the literals is needed because a plain C string would end at the
    // first zero byte.
    const std::string version = testing_support::read_file_bytes(disk / "ATTEND1.VER");
    // Year; counts of kinds 1 to 3; no kind continues.
    EXPECT_EQ(version, "2026"s + "\x02\0  "s + "\x01\0  "s + "\0\0  "s + "\0\0  \0\0  \0\0  "s);
    // Bytes 0 and 1 hold the person number in binary, and the 248 after them are 62 slots of four
    // characters. The rest of the 255-byte record is not looked at.
    const auto person_and_slots = [](const std::string& rec) {
        return std::to_string(shared::get_int16(rec, 0)) + ":" + shared::trim_field(rec.substr(2, 248));
    };
    // Records follow each other without gaps, since person 5 has none, and they carry the numbers
    // given to write_slots, even though person 1 is deleted.
    EXPECT_EQ(person_and_slots(record(disk / "ATTWOR.DAT", 255, 1)), "3:01050112");
    EXPECT_EQ(person_and_slots(record(disk / "ATTWOR.DAT", 255, 2)), "4:0105");
    EXPECT_EQ(fs::file_size(disk / "ATTWOR.DAT"), 2u * 255);
    EXPECT_EQ(person_and_slots(record(disk / "ATTCOM.DAT", 255, 1)), "6:0301");
    // The undefined kind: a count of 0 and an empty file.
    EXPECT_EQ(fs::file_size(disk / "ATTCHR.DAT"), 0u);
}

TEST(MembershipArchive, AMembershipLargerThanADiskIsSplitBetweenPersons) {
    Church c(30);
    // Two pages for each of 30 persons would come to 30 * 690 = 20700 bytes, more than this
    // capacity before any visits are counted, so a second data disk is unavoidable.
    c.h.settings().disk_capacity = 17000;
    const auto live = c.entries();
    platform::Script keys;
    // The check stands between [SPACE] and [ENTER], the only moment the label prompt is up. That
    // prompt has two blanks before the year, while the folder name has one. The loop afterwards
    // answers for the four disks that follow the first.
    keys.key("Enter").type(" ").check([](const platform::Screen& s) {
        EXPECT_EQ(s.text_at(13, 30, 29), "Remove disk from drive 'A'...");
        EXPECT_EQ(s.text_at(14, 17, 55), "Label as \"MEMBERSHIP DATA # 1  (2026)\"...press  [ENTER]");
    });
    keys.key("Enter");
    for (int d = 0; d < 4; ++d) keys.type(" ").key("Enter");
    c.run("krvarchm", keys);

    const fs::path sys = c.volume(system_disk);
    long on_first = 0, on_second = 0;
    for (long r = 1; r <= c.person_count(); ++r) {
        const auto e = shared::read_master_entry(record(sys / "MAS.NDX", 9, r));
        const auto& was = live[static_cast<std::size_t>(r - 1)];
        if (was.person == 0) continue;
        if (e.data_disk == '1') {
            // Disks are filled in index order, so once an entry is on disk 2 no later one may be
            // on disk 1. The record numbers start again on each disk: the first person on disk 2
            // has page-1 record 1.
            ASSERT_EQ(on_second, 0) << "entry " << r << " comes back to disk 1";
            EXPECT_EQ(e.page1_record, 2 * ++on_first - 1);
        } else {
            ASSERT_EQ(e.data_disk, '2');
            EXPECT_EQ(e.page1_record, 2 * ++on_second - 1);
            EXPECT_EQ(record(c.volume(data_2) / "MASFL.DAT", 345, e.page1_record + 1),
                      record(c.h.file("MASFL.DAT"), 345, was.page1_record + 1));
        }
    }
    ASSERT_GT(on_first, 0);
    ASSERT_GT(on_second, 0);
    // Disk 1 may end with the page-1 record of the person who did not fit.
    const auto size_1 = static_cast<long>(fs::file_size(c.volume(data_1) / "MASFL.DAT"));
    // With 20 persons on disk 1, for example, the file may have 13800 bytes, or 14145 with the
    // extra page. The index counts only whole persons, so that page belongs to nobody.
    EXPECT_GE(size_1, on_first * 690);
    EXPECT_LE(size_1, on_first * 690 + 345);
    EXPECT_EQ(testing_support::read_file_bytes(c.volume(data_2) / "KIRV2.VER"), "2026");
    // The next free record is that of the last data disk, not a total over both.
    EXPECT_EQ(shared::number_value(record(sys / "SYSFL.DAT", 6, 5)), 2 * on_second + 1);
    EXPECT_EQ(record(sys / "SYSFL.DAT", 6, 8), "     2");
}

TEST(MembershipArchive, ScreensOfTheDriveAndTheFirstDiskThenEscAbortsBeforeAnyDiskIsTouched) {
    Church c(5);
    // folder_bytes takes only the files directly in the data folder, so the drive folder below it
    // does not enter the comparison; volumes looks at that separately.
    const auto before = archive_fixture::folder_bytes(c.h.folder());
    platform::Script keys;
    // This folder is not created by the test; only its text on row 21 matters, as the run goes to
    // drive A.
    c.h.settings().drive_b = "/media/office/STICK/kirv-archive";
    keys.check([&](const platform::Screen& s) {
        EXPECT_EQ(s.text_at(19, 2, 49), "Enter letter of destination floppy drive [A/B]: A");
        EXPECT_EQ(shared::trim_field(s.text_at(20, 2, 78)), "A = " + c.drive().string());
        EXPECT_EQ(shared::trim_field(s.text_at(21, 2, 78)), "B = /media/office/STICK/kirv-archive");
        EXPECT_EQ(s.cursor_row(), 19);
        // The prompt begins in column 2 and is 49 wide, so column 50 is its last character: the
        // cursor rests on the offered A.
        EXPECT_EQ(s.cursor_col(), 50);
    });
    keys.key("Enter").check([](const platform::Screen& s) {
        EXPECT_EQ(s.text_at(11, 35, 20), " Membership archive ");
        // The fill character shows that the background has been painted over the prompt again.
        EXPECT_EQ(s.text_at(19, 2, 60), std::string(60, '\xB0'));
        EXPECT_EQ(shared::trim_field(s.text_at(20, 2, 78)), "");  // the drive folders go with the prompt
        EXPECT_EQ(s.text_at(13, 16, 48), "Insert blank disk into drive 'A'...press [SPACE]");
        EXPECT_EQ(s.text_at(14, 20, 41), "any files present on disk will be erased!");
        EXPECT_EQ(s.text_at(15, 20, 46), "Disk will become: \"MEMBERSHIP DATA # 1 (2026)\"");
        // "Disk will become: " takes 18 columns from column 20, so column 38 is the opening quote
        // of the label, compared here with the plain text before it.
        EXPECT_NE(s.at(15, 38).attr, s.at(15, 20).attr);  // the label stands out
    });
    keys.key("Esc");
    c.run("krvarchm", keys);
    EXPECT_EQ(c.h.screen().text_at(13, 30, 25), "**  ARCHIVING ABORTED  **");
    EXPECT_EQ(c.h.screen().text_at(14, 27, 30), "-- RETURNING TO MASTER MENU --");
    EXPECT_TRUE(archive_fixture::volumes(c.drive()).empty());
    EXPECT_EQ(archive_fixture::folder_bytes(c.h.folder()), before);
}

TEST(MembershipArchive, TheDriveLetterChosenOrEnterForA) {
    for (const auto& [key, drive] : {std::pair{"Enter", "A"}, {"b", "B"}, {"B", "B"}}) {
        Church c(3);
        c.h.settings().drive_b = (c.h.folder() / "floppy" / "B").string();
        fs::create_directories(c.h.folder() / "floppy" / "B");
        platform::Script keys;
        // A letter answers the prompt by itself, without Enter, in either case. The x after it
        // therefore arrives at the prompt for the first disk, which waits for [SPACE].
        if (std::string(key) == "Enter") keys.key("Enter"); else keys.type(key);
        keys.type("x").type(" ").key("Enter");  // other keys are ignored
        for (int d = 0; d < 3; ++d) keys.type(" ").key("Enter");
        keys.check([](const platform::Screen&) {});
        c.h.keys(keys);
        c.h.run("krvarchm");
        EXPECT_EQ(archive_fixture::volumes(c.h.folder() / "floppy" / drive).size(), 4u) << key;
        EXPECT_EQ(archive_fixture::volumes(c.h.folder() / "floppy" / (std::string(drive) == "A" ? "B" : "A")).size(), 0u) << key;
    }
}

TEST(MembershipArchive, PreparingADiskErasesOnlyTheSetsFilesInItsOwnVolume) {
    Church c(4);
    const fs::path own = c.volume(data_1), other = c.volume("MEMBERSHIP DATA # 1 (2025)");
    fs::create_directories(own / "keep");
    fs::create_directories(other);
    // The name is in lower case to show that set files are recognised whatever their case.
    // KIRV7.VER below belongs to another disk number of the set, and must go even though this disk
    // writes only KIRV1.VER.
    testing_support::write_file_bytes(own / "masfl.dat", "stale");
    testing_support::write_file_bytes(own / "KIRV7.VER", "1999");
    testing_support::write_file_bytes(own / "NOTES.TXT", "the secretary's notes");
    testing_support::write_file_bytes(own / "keep" / "MASFL.DAT", "kept");
    testing_support::write_file_bytes(other / "MASFL.DAT", "last year");
    // A link with a set file's name must not lead the disk's writes into the live data (with a
    // person deleted, the disk's records differ from the live ones).
    c.delete_persons({1});
    const std::string live_mvis = c.h.bytes("MVIS.DAT");
    // If the link were followed, the three visit records of the persons left would land in the
    // live file of four. It has to be removed as a link and a real file created in its place.
    fs::create_symlink(c.h.file("MVIS.DAT"), own / "MVIS.DAT");
    c.run("krvarchm", archive_keys(4));
    EXPECT_EQ(c.h.bytes("MVIS.DAT"), live_mvis);
    EXPECT_FALSE(fs::is_symlink(own / "MVIS.DAT"));

    const auto files = archive_fixture::folder_bytes(own);
    // Either spelling may remain, but only one of them, and with new contents.
    EXPECT_EQ(files.count("masfl.dat") + files.count("MASFL.DAT"), 1u);
    EXPECT_NE(files.count("MASFL.DAT") ? files.at("MASFL.DAT") : files.at("masfl.dat"), "stale");
    EXPECT_EQ(files.count("KIRV7.VER"), 0u);
    EXPECT_EQ(files.at("NOTES.TXT"), "the secretary's notes");
    EXPECT_EQ(testing_support::read_file_bytes(own / "keep" / "MASFL.DAT"), "kept");
    EXPECT_EQ(testing_support::read_file_bytes(other / "MASFL.DAT"), "last year");
}

// What preparing a disk may remove: the files of every disk of a set (docs/files.md, "Archive
// disks"), as the table of the church's files gives them, and nothing else.
TEST(MembershipArchive, TheSetsFilesAreTheFilesOfEveryKindOfDisk) {
    std::set<std::string> expected = {"MASFL.DAT", "MVIS.DAT",    "SVIS.DAT",    "POTFL.DAT",   "MAS.NDX",
                                      "NAM.NDX",   "ZIP.NDX",     "ENV.NDX",     "SYSFL.DAT",   "MAINTFL.DAT",
                                      "CHURCH.DAT", "ATTDEFN.DAT", "LISTREQ.DAT", "MEMPRG.VER",  "ATTENDO.VER",
                                      "SETSTAMP.DAT", "ATTWOR.DAT", "ATTCOM.DAT", "ATTCHR.DAT", "ATTWORO.DAT",
                                      "ATTCOMO.DAT", "ATTCHRO.DAT"};
    for (int n = 1; n <= 9; ++n) {
        expected.insert("KIRV" + std::to_string(n) + ".VER");
        expected.insert("ATTEND" + std::to_string(n) + ".VER");
    }
    // Names are folded to upper case before they are compared. A set swallows repeats, so the
    // count at the end is needed to find a name listed twice, also one that differs only in case.
    std::set<std::string> names;
    for (const std::string& name : archive::archive_set_names()) names.insert(shared::upper_case(name));
    EXPECT_EQ(names, expected);
    EXPECT_EQ(names.size(), archive::archive_set_names().size()) << "a name twice";
}

// The ways an archive stops: what the box shows, and the live data as it was.
TEST(MembershipArchive, StopsWithAMessageAndLeavesTheLiveDataAlone) {
    // The two numbers steer the keys: disks_before gives the pairs of [SPACE] and [ENTER] to send
    // first, and at_prepare adds one more [SPACE] when the stop comes only after a disk is
    // inserted.
    struct Case {
        const char* what;
        std::function<void(Church&)> setup;
        int disks_before;  // disks prepared and finished before the stop
        bool at_prepare;   // the stop comes when a disk is inserted (not at the drive prompt)
        std::string shown;
    };
    // The capacities follow from the record sizes. One person's pages need 690 bytes, so 600
    // cannot hold anyone. At 1400 one person fits with his visits (791) but two do not (1582), so
    // ten persons need ten disks and the stop comes after the ninth.
    const std::vector<Case> cases = {
        {"drive folder is the data folder", [](Church& c) { c.h.settings().drive_a = c.h.folder().string(); }, 0, false,
         drive_refused},
        {"drive folder holds the data folder",
         [](Church& c) { c.h.settings().drive_a = c.h.folder().parent_path().string(); }, 0, false, drive_refused},
        {"drive folder missing", [](Church& c) { c.h.settings().drive_a = (c.h.folder() / "nowhere").string(); }, 0,
         true, "*ERROR 71 (DISK NOT READY) IN LINE drive A..."},
        {"a disk that cannot hold one person", [](Church& c) { c.h.settings().disk_capacity = 600; }, 0, true,
         "*ERROR 61 IN LINE"},
        {"a tenth data disk", [](Church& c) { c.h.settings().disk_capacity = 1400; }, 9, false,
         "The membership needs more than 9 disks"},
    };
    for (const auto& k : cases) {
        Church c(10);
        k.setup(c);
        // Taken after setup, so that nothing a case changes itself is counted as the program's
        // doing.
        const auto before = archive_fixture::folder_bytes(c.h.folder());
        platform::Script keys;
        keys.key("Enter");
        for (int d = 0; d < k.disks_before; ++d) keys.type(" ").key("Enter");
        if (k.at_prepare) keys.type(" ");
        keys.check([&](const platform::Screen& s) {
            EXPECT_NE(archive_fixture::box_message(s, archive_fixture::archive_inside).find(k.shown), std::string::npos)
                << k.what << "\n" << s.dump();
            EXPECT_EQ(s.text_at(14, 28, 25), "PRESS [SPACE] TO CONTINUE") << k.what;
        });
        keys.type(" ");
        c.run("krvarchm", keys);
        EXPECT_EQ(c.h.screen().text_at(13, 30, 25), "**  ARCHIVING ABORTED  **") << k.what;
        EXPECT_EQ(archive_fixture::folder_bytes(c.h.folder()), before) << k.what;
    }
}

// A volume folder that leads elsewhere is refused before its disk is erased or written: a link
// to the data folder, to a folder that holds it, or to a folder outside the drive.
TEST(MembershipArchive, AVolumeFolderThatIsALinkIsRefusedAndNothingIsErasedOrWritten) {
    // The data folder in a folder of the test's own, so that the folder holding it is not /tmp.
    testing_support::TempFolder outer;
    const char* tmpdir = std::getenv("TMPDIR");
    // Copied at once, because setenv may invalidate what getenv returned. Later the pointer serves
    // only to tell whether the variable was set at all.
    const std::string tmpdir_was = tmpdir ? tmpdir : "";
    ::setenv("TMPDIR", outer.path().c_str(), 1);
    // Created after TMPDIR is changed, so it lies inside outer; being declared later, it is also
    // destroyed first.
    testing_support::TempFolder elsewhere;
    testing_support::write_file_bytes(elsewhere.path() / "MASFL.DAT", "the records of another church");
    // Functions rather than paths, because each round has its own Church and its data folder is
    // not known until then.
    const std::vector<std::pair<const char*, std::function<fs::path(const Church&)>>> targets = {
        {"the data folder", [](const Church& c) { return c.h.folder(); }},
        {"a folder holding it", [](const Church& c) { return c.h.folder().parent_path(); }},
        {"a folder outside the drive", [&](const Church&) { return elsewhere.path(); }},
    };
    for (const auto& [what, target] : targets) {
        SCOPED_TRACE(what);
        Church c(6);
        c.delete_persons({2});
        // The link stands in for the second disk. The first is therefore finished normally, and
        // the refusal must come at the second [SPACE]. With person 2 deleted the archived index
        // differs from the live one, so a write through the link would show.
        fs::create_directory_symlink(target(c), c.volume(system_disk));
        const auto data_before = archive_fixture::folder_bytes(c.h.folder());
        const auto target_before = archive_fixture::folder_bytes(target(c));
        platform::Script keys;
        keys.key("Enter").type(" ").key("Enter").type(" ").check([](const platform::Screen& s) {
            EXPECT_NE(archive_fixture::box_message(s, archive_fixture::archive_inside).find(drive_refused),
                      std::string::npos)
                << s.dump();
        });
        keys.type(" ");
        c.run("krvarchm", keys);
        EXPECT_EQ(c.h.screen().text_at(13, 30, 25), "**  ARCHIVING ABORTED  **");
        EXPECT_EQ(archive_fixture::folder_bytes(c.h.folder()), data_before);
        EXPECT_EQ(archive_fixture::folder_bytes(target(c)), target_before);
    }
    // Later tests in this process depend on the old value coming back. Checks in this test should
    // stay EXPECT, since a failing ASSERT would return before this line.
    if (tmpdir) ::setenv("TMPDIR", tmpdir_was.c_str(), 1);
    else ::unsetenv("TMPDIR");
}

}  // namespace
