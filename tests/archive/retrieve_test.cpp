// krvretm: a set read back as the live data, checked record by record against the church it
// was archived from; the disks it asks for, and the live data untouched when it stops.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "archive_fixture.hpp"
#include "data/attendance_files.hpp"
#include "data/attendance_kinds.hpp"
#include "data/person_record.hpp"
#include "records/record_layout.hpp"
#include "records/staged_set.hpp"
#include "records/text.hpp"
#include "data/visit_files.hpp"

namespace {

using archive_fixture::Church;
using archive_fixture::archive_keys;
using archive_fixture::record;
using archive_fixture::retrieve_keys;
namespace fs = std::filesystem;

// A small church archived onto two membership data disks: persons deleted, two attendance
// kinds (the third undefined), one person with an overflow record.
struct ArchivedChurch {
    Church from{37};
    ArchivedChurch() {
        // Four persons leave gaps in the numbering, so records that were only copied across would
        // land in other places than the renumbered ones expect_same_church looks for.
        from.delete_persons({3, 4, 17, 30});
        from.undefine_kind(3);
        from.give_dates(6, 1, 70);
        // This capacity is what forces a second data disk. A person takes two 345-byte records in
        // MASFL.DAT, so the 33 persons left of 37 need 33 * 690 = 22770 bytes, more than the 20000
        // one disk may hold. Raising it, or using fewer persons, changes the number of disks and
        // breaks the key scripts built on `disks`.
        from.h.settings().disk_capacity = 20000;
        from.run("krvarchm", archive_keys(disks));
    }
    // In the order a retrieval asks for them: the system disk, data disks 1 and 2, attendance disk
    // 1 and the attendance overflow disk. Tests derive the number of Enter keys from this, so it
    // must agree with the persons and the capacity set in the constructor.
    static constexpr int disks = 2 + 1 + 1 + 1;
};

// Every person, visit, envelope and attendance date of `from` is in `to`, renumbered from 1 on
// one data disk.
void expect_same_church(Church& from, Church& to, int kinds) {
    const auto was = from.entries();
    const auto now = to.entries();
    // The loop below indexes both lists with one i, so unequal sizes must stop here. An ASSERT
    // leaves only this function; the calling test runs on.
    ASSERT_EQ(now.size(), was.size());
    const auto masfl = [](Church& c, long n) { return record(c.h.file("MASFL.DAT"), 345, n); };
    const auto mvis = [](Church& c, long n) { return record(c.h.file("MVIS.DAT"), 101, n); };
    std::vector<shared::AttendanceFiles> att_from, att_to;
    for (int k = 1; k <= kinds; ++k) {
        // The codes are taken from each church separately, because the same kind may have another
        // code, and so another file name, on the two sides. Kind k ends up at index k - 1 of both
        // vectors.
        att_from.push_back(shared::open_attendance_files(from.h.folder(), "", from.kind_code(k)));
        att_to.push_back(shared::open_attendance_files(to.h.folder(), "", to.kind_code(k)));
    }
    // Counts the persons in use as the loop goes. After a retrieval it gives the place of a
    // person's records: pages 2k - 1 and 2k of MASFL.DAT and record k of MVIS.DAT.
    long k = 0;
    for (std::size_t i = 0; i < was.size(); ++i) {
        const auto& a = was[i];
        const auto& b = now[i];
        // An empty entry keeps its position in the index but owns no records, so the entry itself
        // is compared and k does not advance.
        if (a.person == 0) {
            EXPECT_EQ(shared::master_entry_record(b), shared::master_entry_record(a)) << "entry " << i + 1;
            continue;
        }
        ++k;
        // If entries 3 and 4 are empty, entry 5 is the third person in use: k = 3, page 1 is
        // record 5 and page 2 is record 6. A wrong number stops the comparison here, since the
        // reads that follow depend on it.
        ASSERT_EQ(b.page1_record, 2 * k - 1) << "entry " << i + 1;
        EXPECT_EQ(b.data_disk, '1');
        EXPECT_EQ(masfl(to, b.page1_record), masfl(from, a.page1_record));
        EXPECT_EQ(masfl(to, b.page1_record + 1), masfl(from, a.page1_record + 1));
        // Page 1 has an odd record number, so integer division gives the person's slot in the
        // files with one record per person: page 1 at record 9 means slot 9 / 2 + 1 = 5. In `from`
        // the slots still have gaps, in `to` the slot is simply k.
        EXPECT_EQ(mvis(to, k), mvis(from, a.page1_record / 2 + 1));
        const std::string page1 = masfl(from, a.page1_record);
        // The shut-in record counts only if page 1 marks the person as shut in and the index
        // points to a record. A number left in the index without the mark is not followed. The new
        // number may differ from the old one, so the contents are compared and not the numbers.
        if (shared::get(page1, shared::page1::shut_in) == "Y" && a.shut_in_record > 0) {
            ASSERT_GT(b.shut_in_record, 0);
            EXPECT_EQ(record(to.h.file("SVIS.DAT"), 103, b.shut_in_record),
                      record(from.h.file("SVIS.DAT"), 103, a.shut_in_record));
        }
        // The same rule for the potential member's record: status P on page 1 and a record number
        // above zero, then a comparison by content.
        if (shared::get(page1, shared::page1::status) == "P" && a.potential_record > 0) {
            ASSERT_GT(b.potential_record, 0);
            EXPECT_EQ(record(to.h.file("POTFL.DAT"), 180, b.potential_record),
                      record(from.h.file("POTFL.DAT"), 180, a.potential_record));
        }
        for (int kind = 0; kind < kinds; ++kind)
            EXPECT_EQ(shared::read_dates(att_to[kind], k), shared::read_dates(att_from[kind], a.page1_record / 2 + 1))
                << "person " << a.person << " kind " << kind + 1;
    }
    // The exact size shows that nothing follows the last person, such as records of the church
    // that was replaced. With 33 persons in use it is 66 * 345 = 22770 bytes.
    EXPECT_EQ(fs::file_size(to.h.file("MASFL.DAT")), static_cast<std::uintmax_t>(2 * k * 345));
    const long envelopes = static_cast<long>(from.system().read_number(shared::sysrec::envelope_count));
    // ENV.NDX has to come back byte for byte, while ENVNY.NDX is checked against values worked out
    // from it: the same person and number, with the present number standing as the new year's
    // number too.
    for (long e = 1; e <= envelopes; ++e) {
        const std::string entry = record(from.h.file("ENV.NDX"), 49, e);
        EXPECT_EQ(record(to.h.file("ENV.NDX"), 49, e), entry);
        const auto ny = shared::read_next_year_envelope_entry(record(to.h.file("ENVNY.NDX"), 49, e));
        const auto env = shared::read_envelope_entry(entry);
        EXPECT_EQ(ny.person, env.person);
        EXPECT_EQ(ny.number, env.number);
        EXPECT_EQ(ny.new_year_number, env.number);
    }
    // The comparison covers the first 100 bytes of each file; substr takes a shorter file whole.
    for (const char* file : {"NAM.NDX", "ZIP.NDX", "MAINTFL.DAT", "church.dat"})
        EXPECT_EQ(testing_support::read_file_bytes(to.h.file(file)).substr(0, 100),
                  testing_support::read_file_bytes(from.h.file(file)).substr(0, 100))
            << file;
    // The next free slot follows the last person and is right-aligned in a six-character record:
    // with 33 persons in use it reads four blanks and 34.
    EXPECT_EQ(to.system().read_record(shared::sysrec::next_person_slot), std::string(6 - std::to_string(k + 1).size(), ' ') + std::to_string(k + 1));
    EXPECT_EQ(to.system().read_record(shared::sysrec::data_disk), "     1");
    // The date and the data disk number above are compared with fixed values and not with `from`,
    // because they describe the church as it stands after the retrieval.
    EXPECT_EQ(to.system().read_record(shared::sysrec::today), "122326");
    for (int n : {2, 3, 4, 9, 10, 15, 16, 30})
        EXPECT_EQ(to.system().read_record(n), from.system().read_record(n)) << "SYSFL.DAT record " << n;
    // The overflow counters must match the archive, or the next overflow record handed out could
    // be one that already holds dates.
    for (int k = 1; k <= kinds; ++k)
        EXPECT_EQ(to.system().read_record(shared::overflow_counter_base + k),
                  from.system().read_record(shared::overflow_counter_base + k))
            << "overflow counter of kind " << k;
}

// Runs krvretm with keys that stop it: the retrieval is aborted and the live folder is as it was.
void expect_stopped_with_the_live_data_untouched(Church& to, const platform::Script& keys) {
    // The snapshot is taken just before the run, so whatever a caller puts into the live folder
    // beforehand counts as live data that must survive.
    const auto before = archive_fixture::folder_bytes(to.h.folder());
    to.run("krvretm", keys);
    EXPECT_EQ(to.h.screen().text_at(13, 24, 33), "**  ARCHIVE RETRIEVAL ABORTED  **");
    EXPECT_EQ(archive_fixture::folder_bytes(to.h.folder()), before);
    EXPECT_FALSE(fs::exists(to.h.folder() / "RETRIEVE.NEW"));
}

TEST(MembershipRetrieve, RoundTripIntoAFolderHoldingAnotherChurchGivesBackEveryRecord) {
    ArchivedChurch set;
    // More persons than the archive holds, so that records of the replaced church left behind
    // would make the files too long and fail the size check in expect_same_church.
    Church to(55);
    to.h.settings().drive_a = set.from.drive().string();
    to.run("krvretm", retrieve_keys(ArchivedChurch::disks));
    // Two kinds are compared, since ArchivedChurch undefines the third before it archives.
    expect_same_church(set.from, to, 2);
    // The kind that was not archived holds nothing of the church that was there before.
    EXPECT_EQ(fs::file_size(to.h.file("ATT" + to.kind_code(3) + "1.DAT")), 0u);
    EXPECT_FALSE(fs::exists(to.h.folder() / "RETRIEVE.NEW"));
    EXPECT_FALSE(fs::exists(to.h.folder() / "RETRIEVE.OLD"));
}

// The month attendance entry last erased goes with the year's attendance: the retrieved year asks
// nothing for its first week of December, although the church it replaced had not erased it.
TEST(MembershipRetrieve, TheMonthLastErasedComesBackWithTheAttendance) {
    Church from(12);
    {
        // The braces end the life of `sys` before the archive program runs on the same folder.
        auto sys = from.system();
        shared::save_erased_month(sys, {2026, 12});
    }
    from.run("krvarchm", archive_keys(4));
    Church to(8);
    {
        auto sys = to.system();
        // A month unlike the archived one, so the check after the run can tell a value that was
        // brought back from one that merely stayed.
        shared::save_erased_month(sys, {2025, 1});
    }
    to.h.settings().drive_a = from.drive().string();
    to.run("krvretm", retrieve_keys(4));
    // Month first, then the four-digit year: {2026, 12} is stored as 122026.
    EXPECT_EQ(to.system().read_record(shared::sysrec::erased_month), "122026");

    // krvatt is started directly here and not through the menu, so the test itself fills in the
    // block values and the menu position before the run.
    auto& b = to.h.block();
    b.attendance_type_count = 3;
    b.person_count = to.person_count();
    to.system().write_left(shared::sysrec::menu_position, "21");
    // The date typed must lead straight to the entry screen for DEC 06. A question about erasing
    // the month would stand in its place if the old church's month had survived.
    to.run("krvatt", platform::Script{}.type("1206").check([](const platform::Screen& s) {
        EXPECT_EQ(s.text_at(9, 20, 38), "ENTERING Worship INFORMATION  (DEC 06)") << s.dump();
    }).key("Esc").key("Esc"));
}

// The labels of the disks a retrieval asks for, in order, each time the prompt is shown.
struct AskedFor {
    // Filled while the script runs: the checks hold a pointer to this object, so it must outlive
    // the run that uses the script.
    std::vector<std::string> labels;
    platform::Script keys(int prompts) {
        platform::Script s;
        // This Enter accepts the source drive letter; each prompt for a disk then gets one check
        // followed by one Enter.
        s.key("Enter");
        for (int i = 0; i < prompts; ++i)
            s.check([this](const platform::Screen& screen) {
                 const std::string row = screen.row_text(13);
                 // Takes the text between the first two quotes of the row. With no quote, open + 1
                 // wraps round to 0 and the whole row is recorded, so an unexpected screen shows
                 // up in the comparison of the labels. A prompt shown twice is recorded twice.
                 const auto open = row.find('"'), close = row.find('"', open + 1);
                 labels.push_back(open == std::string::npos ? row : row.substr(open + 1, close - open - 1));
             }).key("Enter");
        return s;
    }
};

TEST(MembershipRetrieve, AsksForTheDataDiskOfEachPersonAndTheAttendanceDiskWhereAKindContinues) {
    // Three kinds on a disk a little larger than the system disk's files: the second kind
    // continues on attendance disk 2, and the third follows it there.
    Church from(37);
    from.delete_persons({3, 4, 17, 30});
    // Each person in use gets attendance in all three kinds, so that every kind has enough records
    // to fill its share of the attendance disks.
    for (const auto& e : from.entries())
        if (e.person > 0)
            for (int k = 1; k <= 3; ++k) from.write_slots(e.person, k, "01040111");
    // Both counts enter the capacity set below. The fixed parts come to 14556 bytes, of which the
    // last 50 are the margin; each index entry adds 9 + 9 + 8 = 26 bytes and each envelope 49. A
    // file added to the system disk, or a changed record length, has to be added to that sum.
    const long pc = from.person_count();
    const long envelopes = static_cast<long>(from.system().read_number(shared::sysrec::envelope_count));
    // MAINTFL.DAT, SYSFL.DAT, CHURCH.DAT, MEMPRG.VER, the indexes, ATTDEFN.DAT and the set stamp.
    from.h.settings().disk_capacity =
        55 * 255 + 40 * 6 + 4 * 40 + 4 + pc * (9 + 9 + 8) + envelopes * 49 + 3 * 19 + 20 + 50;
    platform::Script keys;
    keys.key("Enter");
    // Ten rounds are more than this set needs. The number of disks follows from the capacity, so
    // the script offers spare keys and run_with_spare_keys is used in place of run.
    for (int d = 0; d < 10; ++d) keys.type(" ").key("Enter");
    from.run_with_spare_keys("krvarchm", keys);
    const fs::path att_1 = from.volume("ATTENDANCE DATA # 1 (2026)");
    // These four assertions fix the layout the test depends on: two data disks, and a second kind
    // running from attendance disk 1 to disk 2. If a change of the sample data alters the layout,
    // they fail here and not in the list of labels.
    ASSERT_TRUE(fs::exists(from.volume("MEMBERSHIP DATA # 2 (2026)") / "KIRV2.VER"));
    ASSERT_FALSE(fs::exists(from.volume("MEMBERSHIP DATA # 3 (2026)")));
    // The length 4 is given because the expected bytes contain a zero; built from the literal
    // alone, the string would end after its first byte.
    ASSERT_EQ(record(att_1 / "ATTEND1.VER", 4, 6), std::string("\x01\0  ", 4)) << "kind 2 continues";
    ASSERT_FALSE(fs::exists(from.volume("ATTENDANCE DATA # 3 (2026)")));

    Church to(10);
    to.h.settings().drive_a = from.drive().string();
    AskedFor asked;
    // Six prompts are one system disk, two data disks, two attendance disks and the overflow disk.
    // The last Enter closes the summary.
    to.run("krvretm", asked.keys(6).key("Enter"));
    EXPECT_EQ(asked.labels, (std::vector<std::string>{
                                "MEMBERSHIP SYSTEM DISK (2026)", "MEMBERSHIP DATA # 1 (2026)", "MEMBERSHIP DATA # 2 (2026)",
                                "ATTENDANCE DATA # 1 (2026)", "ATTENDANCE DATA # 2 (2026)",
                                "ATTENDANCE DATA OVERFLOW (2026)"}));
    EXPECT_EQ(to.h.screen().text_at(11, 6, 19), "The archive of 2026");
    expect_same_church(from, to, 3);
}

TEST(MembershipRetrieve, EscAtTheSecondDataDiskLeavesTheLiveFolderAsItWas) {
    ArchivedChurch set;
    Church to(20);
    to.h.settings().drive_a = set.from.drive().string();
    platform::Script keys;
    // This check runs before a key is sent, so it sees the prompt for the drive letter with its
    // default still in place.
    keys.check([](const platform::Screen& s) {
        EXPECT_EQ(s.text_at(19, 2, 44), "Enter letter of source floppy drive [A/B]: A");
    });
    // The single characters checked are the upper left and lower right corners of a double-line
    // box in code page 437, which pins down the size and position of the box.
    keys.key("Enter").check([](const platform::Screen& s) {
        EXPECT_EQ(s.text_at(11, 31, 22), " Membership retrieval ");
        EXPECT_EQ(s.text_at(11, 3, 1), "\xC9");
        EXPECT_EQ(s.text_at(15, 77, 1), "\xBC");
    });
    // The two Enters hand over the system disk and data disk 1. The retrieval has therefore
    // already read part of the set when Esc comes, and that part must leave no trace.
    keys.key("Enter").key("Enter").check([](const platform::Screen& s) {
        EXPECT_EQ(s.text_at(13, 6, 67), "Insert \"MEMBERSHIP DATA # 2 (2026)\" into drive 'A'...press  [ENTER]");
    });
    keys.key("Esc");
    expect_stopped_with_the_live_data_untouched(to, keys);
}

// A disk of another year is refused and asked for again; the right one is then taken.
TEST(MembershipRetrieve, ADiskOfAnotherYearIsAskedForAgain) {
    ArchivedChurch set;
    struct Case {
        const char* label;
        const char* file;
        std::size_t offset;  // of the year in the file
        int disks_before;
    };
    // SYSFL.DAT is made of 6-byte records, so offset 54 is the start of record 10, (10 - 1) * 6.
    // The other three files begin with the year. The cases follow the order of the prompts; data
    // disk 2 comes between the second and the third, hence the step from 1 to 3.
    for (const Case& k : {Case{"MEMBERSHIP SYSTEM DISK (2026)", "SYSFL.DAT", 54, 0},
                          Case{"MEMBERSHIP DATA # 1 (2026)", "KIRV1.VER", 0, 1},
                          Case{"ATTENDANCE DATA # 1 (2026)", "ATTEND1.VER", 0, 3},
                          Case{"ATTENDANCE DATA OVERFLOW (2026)", "ATTENDO.VER", 0, 4}}) {
        const fs::path file = set.from.volume(k.label) / k.file;
        const std::string right = testing_support::read_file_bytes(file);
        std::string wrong = right;
        // Four characters replace four, so the file keeps its size and it is the year that gets
        // the disk refused.
        wrong.replace(k.offset, 4, "2025");
        testing_support::write_file_bytes(file, wrong);

        Church to(8);
        to.h.settings().drive_a = set.from.drive().string();
        // The keys cover the disks taken before and one more, which offers the wrong disk. For
        // data disk 1 that is two: the system disk is accepted, then data disk 1 is refused.
        platform::Script keys = archive_fixture::retrieve_keys_to_summary(k.disks_before + 1);
        keys.check([&](const platform::Screen& s) {
            EXPECT_NE(s.row_text(13).find(k.label), std::string::npos) << k.label;
            EXPECT_EQ(s.text_at(14, 6, 21), "That is not the disk ") << k.label;
            // The check runs while the program waits at the repeated prompt, so the file changes
            // in the middle of the run and the next Enter reads the corrected disk.
            testing_support::write_file_bytes(file, right);  // the right disk goes in
        });
        keys.key("Enter");
        // The Enter above hands over the corrected disk, these the ones after it. For data disk 1
        // the loop runs d = 2, 3, 4, so with the system disk all five are accounted for.
        for (int d = k.disks_before + 1; d < ArchivedChurch::disks; ++d) keys.key("Enter");
        keys.key("Enter");  // the summary
        to.run("krvretm", keys);
        EXPECT_EQ(testing_support::read_file_bytes(to.h.file("KIRV1.VER")), "2026") << k.label;
        EXPECT_EQ(to.person_count(), set.from.person_count()) << k.label;
    }
}

// A set whose files are cut short (a damaged stick) is refused whole before anything is swapped,
// as a start refuses a damaged church: the disk and its file are named, the live church stays as
// it was.
TEST(MembershipRetrieve, ADamagedSetIsRefusedWithTheLiveChurchAsItWas) {
    const auto cut_to = [](const fs::path& file, std::uintmax_t size) { fs::resize_file(file, size); };
    const auto cut_half_the_files = [&](const fs::path& volume) {
        // The disk's own marks (its year, its stamp) stay, or it is not taken for the disk asked for.
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(volume))
            if (e.path().extension() != ".VER" && e.path().filename() != "SETSTAMP.DAT") files.push_back(e.path());
        // A directory is listed in no fixed order. Sorting makes the loop below cut the same files
        // on each run, beginning with the first and taking every second one.
        std::sort(files.begin(), files.end());
        for (std::size_t i = 0; i < files.size(); i += 2) cut_to(files[i], fs::file_size(files[i]) / 2);
    };
    // Each case damages one disk of a fresh set and says after how many disks the refusal appears.
    // Files cut short are found as soon as their own disk is read, while the blank installation
    // tag comes to light after the whole set has been read.
    struct Case {
        const char* what;
        const char* label;
        std::function<void(const fs::path&)> damage;
        int disks_read;   // up to the damaged one
        const char* shown;  // in the box
    } cases[] = {
        {"SYSFL.DAT cut to 121 of its 240 bytes", "MEMBERSHIP SYSTEM DISK (2026)",
         [&](const fs::path& v) { cut_to(v / "SYSFL.DAT", 121); }, 1, "SYSFL.DAT holds 121 bytes"},
        {"half the system disk's files cut short", "MEMBERSHIP SYSTEM DISK (2026)", cut_half_the_files, 1, "is damaged"},
        {"half a data disk's files cut short", "MEMBERSHIP DATA # 2 (2026)", cut_half_the_files, 3, "is damaged"},
        {"an attendance file cut short", "ATTENDANCE DATA # 1 (2026)",
         [&](const fs::path& v) { cut_to(v / "ATTWOR.DAT", fs::file_size(v / "ATTWOR.DAT") - 100); }, 4, "ATTWOR.DAT holds"},
        {"a blank year in the system file", "MEMBERSHIP SYSTEM DISK (2026)",
         [&](const fs::path& v) {
             std::string sys = testing_support::read_file_bytes(v / "SYSFL.DAT");
             // Record 21 starts at (21 - 1) * 6 = 120. Six blanks replace six bytes, so the file
             // keeps its 240 bytes and a check of sizes alone would not notice the damage.
             sys.replace(120, 6, "      ");  // record 21, the installation tag
             testing_support::write_file_bytes(v / "SYSFL.DAT", sys);
         },
         ArchivedChurch::disks, "installation tag"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new set for each case, because the damage is never undone.
        ArchivedChurch set;
        c.damage(set.from.volume(c.label));
        Church to(8);
        to.h.settings().drive_a = set.from.drive().string();
        platform::Script keys = archive_fixture::retrieve_keys_to_summary(c.disks_read);
        keys.check([&](const platform::Screen& screen) {
            const std::string message = archive_fixture::box_message(screen, archive_fixture::retrieve_inside);
            EXPECT_NE(message.find("is damaged"), std::string::npos) << message;
            EXPECT_NE(message.find(c.shown), std::string::npos) << message;
            EXPECT_NE(message.find("Nothing was retrieved."), std::string::npos) << message;
        });
        // The space closes the message box; the helper then checks the aborted screen and the
        // untouched folder.
        keys.type(" ");
        expect_stopped_with_the_live_data_untouched(to, keys);
    }
}

TEST(MembershipRetrieve, AnAttendanceRecordOfAPersonNotOnFileIsSkipped) {
    ArchivedChurch set;
    const fs::path file = set.from.volume("ATTENDANCE DATA # 1 (2026)") / "ATTWOR.DAT";
    std::string bytes = testing_support::read_file_bytes(file);
    // The first two bytes of an attendance record hold the person's number. The first record's
    // owner is remembered, because that person is the one who loses the dates.
    const long owner = shared::get_int16(bytes, 0);
    // Person 3 was deleted by ArchivedChurch, so the record now belongs to nobody in the index.
    // The file's size stays right and the set is not refused as damaged.
    shared::set_int16(bytes, 0, 3);  // a deleted person
    testing_support::write_file_bytes(file, bytes);

    Church to(8);
    to.h.settings().drive_a = set.from.drive().string();
    to.run("krvretm", retrieve_keys(ArchivedChurch::disks));
    const auto kind_1_to = shared::open_attendance_files(to.h.folder(), "", to.kind_code(1));
    const auto kind_1_from = shared::open_attendance_files(set.from.h.folder(), "", set.from.kind_code(1));
    const auto was = set.from.entries();
    const auto now = to.entries();
    for (std::size_t i = 0; i < now.size(); ++i) {
        if (was[i].person == 0) continue;
        const auto dates = shared::read_dates(kind_1_to, now[i].page1_record / 2 + 1);
        // The former owner comes out with no dates, and the others keep theirs: one skipped record
        // must not shift or drop those that follow.
        if (was[i].person == owner) EXPECT_TRUE(dates.empty());
        else EXPECT_EQ(dates, shared::read_dates(kind_1_from, was[i].page1_record / 2 + 1)) << "person " << i + 1;
    }
}

TEST(MembershipRetrieve, ARefusedOrMissingDriveStopsWithItsMessageAndLeavesTheLiveData) {
    struct Case {
        const char* what;
        // A function and not a path, since the folder it depends on belongs to the church created
        // inside the loop.
        std::function<fs::path(const Church&)> drive;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"the data folder", [](const Church& c) { return c.h.folder(); },
         "Drive A: is the data folder or holds it - name another folder in kirv.ini"},
        {"missing", [](const Church& c) { return c.h.folder() / "nowhere"; }, "*ERROR 71 (DISK NOT READY) IN LINE drive A..."},
    };
    for (const auto& k : cases) {
        Church to(6);
        to.h.settings().drive_a = k.drive(to).string();
        const auto before = archive_fixture::folder_bytes(to.h.folder());
        platform::Script keys;
        keys.key("Enter");
        // The data folder is refused as soon as the drive letter is entered. A missing drive is
        // noticed when the first disk is to be read, so that case needs one more Enter to reach
        // its message.
        if (k.shown.starts_with("*ERROR")) keys.key("Enter");  // the system disk is asked for first
        keys.check([&](const platform::Screen& s) {
            EXPECT_NE(archive_fixture::box_message(s, archive_fixture::retrieve_inside).find(k.shown), std::string::npos)
                << k.what << "\n" << s.dump();
            EXPECT_EQ(s.text_at(14, 28, 25), "PRESS [SPACE] TO CONTINUE") << k.what;
        });
        keys.type(" ");
        to.run("krvretm", keys);
        EXPECT_EQ(to.h.screen().text_at(13, 24, 33), "**  ARCHIVE RETRIEVAL ABORTED  **") << k.what;
        EXPECT_EQ(archive_fixture::folder_bytes(to.h.folder()), before) << k.what;
    }
}

TEST(MembershipRetrieve, ASwapCutShortIsPutBackAtTheNextStartOfKirv) {
    testing_support::Harness h;
    tools::write_sample_church(h.folder(), 6);
    const std::string masfl = h.bytes("MASFL.DAT");
    // Cut after MASFL.DAT went into the backup and its new version took its place, and after a
    // file the folder did not have was swapped in.
    const fs::path backup = h.folder() / shared::backup_folder_name;
    fs::create_directories(backup);
    fs::create_directories(h.folder() / shared::staging_folder_name);
    // A rename and not a copy: the old file now exists in the backup alone, so the final
    // comparison can succeed only if the start moves it back.
    fs::rename(h.file("MASFL.DAT"), backup / "MASFL.DAT");
    testing_support::write_file_bytes(h.folder() / "MASFL.DAT", "another year");
    testing_support::write_file_bytes(h.folder() / "KIRV9.VER", "2025");
    // The first line is the title that the start shows in its message. In the lines after it, 1
    // marks a file whose old version lies in the backup and has to return, and 0 a file the folder
    // did not have, which has to be removed.
    testing_support::write_file_bytes(backup / shared::swap_list_name,
                                      "Retrieval of archived data\n1\tMASFL.DAT\tMASFL.DAT\n0\tKIRV9.VER\tKIRV9.VER\n");
    h.keys(platform::Script{}
               .check([](const platform::Screen& s) {
                   EXPECT_EQ(s.text_at(24, 2, 69), "Retrieval of archived data: cut short when kirv last ran, and undone.");
               })
               .key("Enter")
               .type(tools::sample_master_password)
               .key("Enter")
               .key("Esc")
               .key("Enter"));
    EXPECT_EQ(h.run(), 0);
    EXPECT_EQ(h.bytes("MASFL.DAT"), masfl);
    EXPECT_FALSE(fs::exists(h.folder() / "KIRV9.VER"));
    EXPECT_FALSE(fs::exists(backup));
    // Both work folders must be gone as well, so that the next start finds nothing left to undo.
    EXPECT_FALSE(fs::exists(h.folder() / shared::staging_folder_name));
}

// ---- A set told whole ----

constexpr const char* system_disk = "MEMBERSHIP SYSTEM DISK (2026)";
constexpr const char* data_disk_1 = "MEMBERSHIP DATA # 1 (2026)";
constexpr const char* set_stamp_file = "SETSTAMP.DAT";

// Archived twice, the second archive (a person deleted since) stopped: at the system disk, so
// that the drive holds its data disk beside the system and attendance disks of the first; or by
// a failure while data disk 1 was written, which leaves that disk half rewritten.
TEST(MembershipRetrieve, ADiskOfAnotherArchiveOfTheYearIsRefusedBeforeAnythingIsWritten) {
    struct Stop {
        const char* what;
        // Runs after the first archive is complete, so its settings affect the second archive
        // alone.
        std::function<void(Church&)> setup;
        platform::Script keys;
    };
    // Archiving writes the data disks before the system disk, the reverse of the order in which a
    // retrieval reads them. The first script can therefore stop at the system disk with data disk
    // 1 already replaced. In the second, a capacity of 600 bytes is less than the 690 that one
    // person's two pages need, so the write to data disk 1 fails.
    const std::vector<Stop> stops = {
        {"Esc at the system disk", [](Church&) {},
         platform::Script{}.key("Enter").type(" ").key("Enter").check([](const platform::Screen& s) {
             EXPECT_NE(s.row_text(15).find(system_disk), std::string::npos) << s.dump();
         }).key("Esc")},
        {"a failed write on data disk 1", [](Church& c) { c.h.settings().disk_capacity = 600; },
         platform::Script{}.key("Enter").type(" ").check([](const platform::Screen& s) {
             EXPECT_NE(s.row_text(13).find("*ERROR 61"), std::string::npos) << s.dump();
         }).type(" ")},
    };
    for (const auto& stop : stops) {
        SCOPED_TRACE(stop.what);
        Church from(12);
        from.run("krvarchm", archive_keys(4));
        // Makes the second archive differ from the first although both are of the same year, so
        // the year alone cannot tell their disks apart.
        from.delete_persons({5});
        stop.setup(from);
        from.run("krvarchm", stop.keys);
        // The mix of disks exists only if the second archive really stopped; a completed one would
        // have left a consistent set on the drive.
        ASSERT_EQ(from.h.screen().text_at(13, 30, 25), "**  ARCHIVING ABORTED  **");

        Church to(8);
        to.h.settings().drive_a = from.drive().string();
        // Two disks are offered: the system disk of the first archive, which is accepted, and data
        // disk 1 of the second, which is refused by its stamp.
        platform::Script keys = archive_fixture::retrieve_keys_to_summary(2);
        keys.check([](const platform::Screen& s) {
            EXPECT_NE(s.row_text(13).find(data_disk_1), std::string::npos) << s.dump();
            EXPECT_EQ(s.text_at(14, 6, 42), "That disk is from another archive of 2026.") << s.dump();
        });
        keys.key("Esc");
        expect_stopped_with_the_live_data_untouched(to, keys);
    }
}

// Every disk carries the set's stamp; a set without stamps (an older archive) is taken by its
// year, but a stamp missing on some disks only is another set.
TEST(MembershipRetrieve, ASetWithoutStampsIsTakenByItsYearAndHalfAStampedSetIsNot) {
    ArchivedChurch set;
    std::vector<fs::path> disks;
    for (const auto& label : archive_fixture::volumes(set.from.drive())) disks.push_back(set.from.volume(label));
    for (const auto& disk : disks) {
        ASSERT_TRUE(fs::exists(disk / set_stamp_file)) << disk;
        EXPECT_EQ(testing_support::read_file_bytes(disk / set_stamp_file),
                  testing_support::read_file_bytes(set.from.volume(system_disk) / set_stamp_file));
    }
    {
        // The system disk is read first and sets what is expected of the rest. Without a stamp
        // there, the stamped data disk 1 no longer belongs to the same set.
        fs::remove(set.from.volume(system_disk) / set_stamp_file);
        Church to(8);
        to.h.settings().drive_a = set.from.drive().string();
        platform::Script keys = archive_fixture::retrieve_keys_to_summary(2);
        keys.check([](const platform::Screen& s) {
            EXPECT_EQ(s.text_at(14, 6, 42), "That disk is from another archive of 2026.") << s.dump();
        });
        keys.key("Esc");
        expect_stopped_with_the_live_data_untouched(to, keys);
    }
    // The system disk has already lost its stamp above; fs::remove merely returns false for a file
    // that is not there.
    for (const auto& disk : disks) fs::remove(disk / set_stamp_file);
    Church to(8);
    to.h.settings().drive_a = set.from.drive().string();
    to.run("krvretm", retrieve_keys(ArchivedChurch::disks));
    expect_same_church(set.from, to, 2);
}

// ---- Kinds that travel with their data ----

std::string kind_name(const std::string& definition) { return shared::trim_field(shared::get(definition, shared::attkind::name)); }

// Every date of every kind of `from`, person by person, under the kind of the same name in `to`.
void expect_every_kind_under_its_name(Church& from, Church& to) {
    // Read from the folder after the retrieval, since the kinds may stand in another order there
    // than in `from`, or have other codes.
    const auto kinds_to = shared::read_attendance_kinds(to.h.folder());
    const auto was = from.entries();
    const auto now = to.entries();
    ASSERT_EQ(now.size(), was.size());
    for (int k = 1; k <= 3; ++k) {
        const std::string name = kind_name(from.h.block().attendance_types[k - 1]);
        // A blank name is an undefined kind, which has nothing to look for.
        if (name.empty()) continue;
        const auto found = std::find_if(kinds_to.begin(), kinds_to.end(),
                                        [&](const std::string& d) { return kind_name(d) == name; });
        ASSERT_NE(found, kinds_to.end()) << "no kind named " << name;
        const auto att_from = shared::open_attendance_files(from.h.folder(), "", from.kind_code(k));
        // The file code comes from the definition that was found and not from position k. A kind
        // that is second in the archive may be first here, and its dates must be read from its own
        // files.
        const auto att_to = shared::open_attendance_files(to.h.folder(), "", shared::attendance_file_code(*found));
        long dates = 0;
        for (std::size_t i = 0; i < was.size(); ++i) {
            if (was[i].person == 0) continue;
            const auto archived = shared::read_dates(att_from, was[i].page1_record / 2 + 1);
            dates += static_cast<long>(archived.size());
            EXPECT_EQ(shared::read_dates(att_to, now[i].page1_record / 2 + 1), archived)
                << name << ", person " << was[i].person;
        }
        // Without this, a kind that is empty on both sides would compare equal throughout and the
        // test would prove nothing about it.
        EXPECT_GT(dates, 0) << name;
    }
}

TEST(MembershipRetrieve, IntoAChurchOfTwoKindsEveryArchivedKindComesBackUnderItsOwnName) {
    Church from(12);
    from.give_dates(6, 2, 70);  // an overflow record of the second kind
    from.run("krvarchm", archive_keys(4));
    // A definition has 19 characters, with the name at the front and the code at the end. The
    // first church lacks Worship and has Communion in first place, where the archive has it
    // second; the second church lacks Communion and writes its codes in capitals. In both,
    // matching kinds by position would put dates under the wrong name.
    const std::vector<std::pair<const char*, shared::AttendanceKinds>> churches = {
        {"codes as stored", {"Communion      Ccom", "Church school  Schr", std::string(19, ' ')}},
        {"codes in capitals", {"Worship        WWOR", "Church school  SCHR", std::string(19, ' ')}},
    };
    for (const auto& [what, kinds] : churches) {
        SCOPED_TRACE(what);
        Church to(9);
        to.define_kinds(kinds);
        to.h.settings().drive_a = from.drive().string();
        to.run("krvretm", retrieve_keys(4));
        EXPECT_EQ(to.h.screen().row_text(13).find("ABORTED"), std::string::npos) << to.h.screen().dump();
        expect_every_kind_under_its_name(from, to);
        // The three kinds of the archive and no more: a kind known on both sides must not be
        // listed twice.
        EXPECT_EQ(shared::count_attendance_kinds(shared::read_attendance_kinds(to.h.folder())), 3);
    }
}

// DEFINE attendance blanks the overflow counter of a kind deleted and defined again; the
// overflow file still holds its persons' dates.
TEST(MembershipRetrieve, AKindDefinedAgainKeepsItsOverflowDatesThroughArchiveAndRetrieval) {
    Church from(10);
    from.give_dates(6, 1, 91);
    // Blanks the counter while the overflow record of person 6 stays in the file, so the archive
    // cannot rely on the counter to know how many records there are.
    from.system().write_left(shared::overflow_counter_base + 1, "");
    from.run("krvarchm", archive_keys(4));
    Church to(7);
    to.h.settings().drive_a = from.drive().string();
    to.run("krvretm", retrieve_keys(4));
    expect_every_kind_under_its_name(from, to);
    const auto att = shared::open_attendance_files(to.h.folder(), "", to.kind_code(1));
    // Looks the person up in the retrieved index, whose records are 9 bytes long, because the slot
    // may have changed with the renumbering.
    const auto place = shared::locate_person(shared::open_record_file(to.h.folder(), "MAS.NDX", 9), to.person_count(), 6);
    ASSERT_TRUE(place);
    EXPECT_EQ(shared::read_dates(att, place->slot).size(), 91u);
    // The counter hands out no record the overflow file already holds.
    EXPECT_GT(shared::next_free_overflow(to.system(), 1), 1);
}

// ---- What a retrieval replaces, told at its end ----

TEST(MembershipRetrieve, EndsWithASummaryAndBringsTheSavedListRequestsOfTheArchive) {
    Church from(12);
    testing_support::write_file_bytes(from.h.folder() / "LISTREQ.DAT", "request=CHOIR PHONE LIST\norder=2.00\nend\n");
    from.run("krvarchm", archive_keys(4));
    Church to(5);
    // A different request in the live church, so the last check can tell replacing the file from
    // keeping it or joining the two.
    testing_support::write_file_bytes(to.h.folder() / "LISTREQ.DAT", "request=CHRISTMAS CARDS\nend\n");
    to.h.settings().drive_a = from.drive().string();
    long in_use = 0;
    // Adds 1 for each entry in use; empty entries do not count as persons in the summary.
    for (const auto& e : from.entries()) in_use += e.person > 0;
    // Stops short of the Enter that closes the summary, so the check still finds it on the screen.
    platform::Script keys = archive_fixture::retrieve_keys_to_summary(4);
    keys.check([&](const platform::Screen& s) {
        const std::string persons = "The archive of 2026 is now the live data: " + std::to_string(in_use) + " persons.";
        // Reads just as many columns as the expected sentence has, whatever the number of digits
        // in the count; the rows below are read 70 wide and trimmed instead.
        EXPECT_EQ(s.text_at(11, 6, static_cast<int>(persons.size())), persons) << s.dump();
        EXPECT_EQ(shared::trim_field(s.text_at(12, 6, 70)), "Attendance kinds: Worship, Communion, Church school");
        EXPECT_EQ(shared::trim_field(s.text_at(13, 6, 70)),
                  "The passwords and the church profile are now those of the archive.");
        EXPECT_EQ(shared::trim_field(s.text_at(14, 6, 70)), "The saved list requests are those of the archive.");
        EXPECT_NE(s.row_text(16).find("[ENTER]"), std::string::npos);
    });
    keys.key("Enter");
    to.run("krvretm", keys);
    EXPECT_EQ(to.h.bytes("LISTREQ.DAT"), "request=CHOIR PHONE LIST\norder=2.00\nend\n");
}

}  // namespace
