// Bringing data of older versions up to 5.0.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "kirv_scripts.hpp"
#include "main/conversion.hpp"
#include "platform/run_error.hpp"
#include "records/write_seam.hpp"
#include "records/record_layout.hpp"
#include "records/text.hpp"
#include "data/system_file.hpp"
#include "support/cut_points.hpp"
#include "support/power_cuts.hpp"
#include "support/harness.hpp"

using platform::Screen;
using platform::Script;
using testing_support::Harness;
using namespace kirv_scripts;
using testing_support::write_file_bytes;

namespace {

// An old person record: bytes that show where each part goes, a title code and a school year.
std::string old_person(char title, std::string school) {
    // Byte i holds the letter 'A' + i % 26, so a part copied from the wrong offset shows: offset
    // 25 holds Z, offset 35 holds J. The school year must have two characters, since it replaces
    // the two at 111 and the record must stay 362 long.
    std::string r;
    for (int i = 0; i < 362; ++i) r += static_cast<char>('A' + i % 26);
    r[9] = title;
    r.replace(111, 2, school);
    return r;
}

// A version 3 installation: two persons, two envelopes, and the contribution files.
void old_installation(Harness& h, std::string version) {
    auto sys = shared::open_system_file(h.folder());
    sys.write_left(21, "KIRV");
    sys.write_left(15, "PASTOR");
    sys.write_right(10, "1990");
    sys.write_right(3, "2");
    sys.write_right(4, "2");
    sys.write_right(5, "3");
    sys.write_left(30, version);
    sys.write_left(36, "old");
    // Half-way ("CONVRT") stage A has converted the persons, the code file and the chart of
    // accounts, which has its monthly amounts.
    const bool half_done = version == "CONVRT";
    // The person file must agree with the mark: 2 x 690 bytes when half-way, 2 x 362 when old.
    if (half_done) {
        write_file_bytes(h.folder() / "masfl.dat", main_program::converted_person(old_person('4', "05")) +
                                                       main_program::converted_person(old_person('9', "00")));
    } else {
        write_file_bytes(h.folder() / "masfl.dat", old_person('4', "05") + old_person('9', "00"));
    }
    // Record 1 carries the number of records, itself included: 3 for a header and two accounts. An
    // old record is 158 + 8 + 10 = 176 bytes; with twelve amounts of 8 in place of the one it is
    // 158 + 96 + 10 = 264.
    std::string accounts = shared::left_justified("     3", half_done ? 264 : 176);
    accounts += shared::left_justified("100000CASH", 158) + (half_done ? std::string(96, '1') : "  1200.5") + "0123456789";
    accounts += shared::left_justified("200000INCOME", 158) + (half_done ? std::string(96, '2') : "      25") + "ABCDEFGHIJ";
    write_file_bytes(h.folder() / "ACCOUNTS.DAT", accounts);
    // 53 blank records of 255 bytes. In the old layout the counts stand in record 53 (offset 52 x
    // 255) and the tag KIRV in record 54, which the replace at the very end of the string begins
    // and the resize fills up.
    std::string codes(53 * 255, ' ');
    codes.replace(52 * 255, 20, " 1 2 3 4 5 6 7 8 9 1");
    codes.replace(53 * 255, 4, "KIRV");
    codes.resize(54 * 255, ' ');
    if (half_done) {  // the counts in record 54, the tag in record 55
        // The counts move down one record and gain two characters, "00", which makes 22 instead of
        // 20; they overwrite the tag there, so it is appended again as record 55.
        codes.replace(52 * 255, 20, std::string(20, ' '));
        codes.replace(53 * 255, 22, " 1 2 3 4 5 6 7 8 9 100");
        codes += shared::left_justified("KIRV", 255);
    }
    write_file_bytes(h.folder() / "MAINTFL.DAT", codes);
    // Two entries of 4 + 23 = 27 bytes; the x and y fillers show whether the rest of each entry
    // survives.
    write_file_bytes(h.folder() / "ENV.NDX", "0042" + std::string(23, 'x') + "0007" + std::string(23, 'y'));
    // Records of 13 bytes: a header whose first five characters count the slips, here 1, and then
    // that one slip.
    write_file_bytes(h.folder() / "DEPSLIP.SPL", "    1AAAAAAAA" "BBBBBBBBBBBBB");
    // Records of 95 bytes. The header's last five characters count the records, itself included,
    // so 2 means one member record.
    write_file_bytes(h.folder() / "MEMCON.DAT", std::string(90, ' ') + "    2" + std::string(90, 'g') + "  123");
}

// Every file of the folder by name.
std::map<std::string, std::string> folder_bytes(const Harness& h) {
    std::map<std::string, std::string> files;
    for (const auto& f : std::filesystem::directory_iterator(h.folder()))
        files[f.path().filename().string()] = testing_support::read_file_bytes(f.path());
    return files;
}

// The names of the files that differ between two folders (or stand in one only).
std::string files_that_differ(const std::map<std::string, std::string>& a, const std::map<std::string, std::string>& b) {
    // The first pass finds names missing from b or with other bytes, the second those standing in
    // b alone. An empty result therefore means equal folders, and otherwise the failure message
    // lists the names.
    std::string names;
    for (const auto& [name, bytes] : a)
        if (!b.count(name) || b.at(name) != bytes) names += name + " ";
    for (const auto& [name, bytes] : b)
        if (!a.count(name)) names += name + " ";
    return names;
}

Script login() { return std::move(Script{}.type(kirv_scripts::master_password).key("Enter")); }

// Confirm the warning, establish the contribution and the accounting password.
Script confirm_with_password() {
    // Each password has six characters and fills its field, so no Enter follows it; the space
    // after it confirms.
    return std::move(Script{}.key("Enter").type("GIVING").type(" ").type("LEDGER").type(" "));
}

}  // namespace

// The checks cover the 690 new bytes without a gap and use up all 362 old ones. The one-byte title
// code becomes four letters, so what followed it at 10 now begins at 13; widened fields are filled
// with blanks, and the new ones hold blanks or zeros.
TEST(Conversion, APersonRecordInTheNewLayout) {
    const std::string old = old_person('4', "05");
    const std::string r = main_program::converted_person(old);
    ASSERT_EQ(r.size(), 690u);
    EXPECT_EQ(r.substr(0, 9), old.substr(0, 9));
    EXPECT_EQ(r.substr(9, 4), "MRS ");
    EXPECT_EQ(r.substr(13, 30), old.substr(10, 15) + std::string(15, ' '));
    EXPECT_EQ(r.substr(43, 12), old.substr(25, 10) + "  ");
    EXPECT_EQ(r.substr(55, 26), old.substr(35, 26));
    EXPECT_EQ(r.substr(81, 25), std::string(25, ' '));
    EXPECT_EQ(r.substr(106, 50), old.substr(61, 50));
    // School year 05 becomes 17: twelve is added.
    EXPECT_EQ(r.substr(156, 2), "17");
    EXPECT_EQ(r.substr(158, 68), old.substr(113, 68));
    EXPECT_EQ(r.substr(226, 12), std::string(12, '0'));
    EXPECT_EQ(r.substr(238, 107), std::string(107, ' '));
    EXPECT_EQ(r.substr(345, 27), old.substr(181, 27));
    EXPECT_EQ(r.substr(372, 12), std::string(12, '0'));
    EXPECT_EQ(r.substr(384, 36), old.substr(208, 36));
    EXPECT_EQ(r.substr(420, 36), std::string(36, '0'));
    EXPECT_EQ(r.substr(456, 118), old.substr(244, 118));
    EXPECT_EQ(r.substr(574, 116), std::string(114, ' ') + "10");

    // Twelve is added to the years 01, 05 and 11 (13, 17 and 23), while 00 and a blank year stay
    // as they are. Title code 9 gives four blanks.
    struct Case {
        char title;
        std::string school, new_title, new_school;
    } cases[] = {{'1', "00", "MR  ", "00"}, {'2', "  ", "MISS", "  "}, {'7', "11", "HON ", "23"}, {'9', "01", "    ", "13"}};
    for (const auto& c : cases) {
        const std::string n = main_program::converted_person(old_person(c.title, c.school));
        EXPECT_EQ(n.substr(9, 4), c.new_title) << c.title;
        EXPECT_EQ(n.substr(156, 2), c.new_school) << c.school;
    }
}

// Walks through the longest path: warning, two passwords, the report of the count, then the main
// program. Each check sits between the keys, so it sees the screen as it stands when the next key
// is awaited.
TEST(Conversion, DataOlderThan4RunsStagesAAndC) {
    Harness h;
    old_installation(h, "");
    h.keys(login())
        .keys(Script{}.check([](const Screen& s) {
            EXPECT_EQ(s.text_at(12, 24, 32), "WARNING: You should have backups");
            EXPECT_EQ(s.text_at(14, 10, 61), "This routine will convert from current version to version 5.0");
            EXPECT_EQ(s.text_at(15, 21, 38), " [ENTER] to continue or [ESC] to abort");
        }))
        .keys(Script{}.key("Enter").type("GIVING").type(" "))
        .keys(Script{}.check([](const Screen& s) {
            EXPECT_EQ(s.text_at(22, 2, 40), "** ESTABLISH ACCOUNTING PASSWORD: ______");
            EXPECT_EQ(s.text_at(13, 1, 80), std::string(80, ' '));  // the contribution password's screen is gone
        }))
        .keys(Script{}.type("LEDGER").check([](const Screen& s) {
            EXPECT_EQ(s.text_at(24, 18, 41), "[SPACE] to confirm accounting password...");
            EXPECT_NE(s.at(24, 18).attr, s.at(24, 26).attr);  // the key name in the highlight colour
        }))
        .keys(Script{}.type(" "))
        .keys(Script{}.check([](const Screen& s) {
            EXPECT_EQ(s.text_at(13, 17, 32), "Total records converted =  2 ...");
            EXPECT_EQ(s.text_at(13, 49, 19), "[SPACE] to continue");
        }))
        .keys(Script{}.type("x").type(" "))
        .keys(kirv_scripts::exit_kirv());
    EXPECT_EQ(h.run(), 0);
    EXPECT_TRUE(h.console().script_done());

    // System file records are six bytes, so a longer word is spread over neighbours:
    // "confirmation" fills 36 and 37. The "old" that the fixture put into 36 must be overwritten.
    struct Expect {
        int record;
        std::string bytes;
    } expected[] = {{30, "5.0   "}, {31, "YY11LY"}, {32, "YYYN  "}, {33, "GIVING"}, {16, "LEDGER"}, {22, "  1990"}, {23, "  1990"},
                    {24, "0     "}, {34, "      "}, {36, "confir"}, {37, "mation"}, {38, "      "}};
    for (const auto& e : expected) EXPECT_EQ(record(h, e.record), e.bytes) << "record " << e.record;

    const std::string persons = h.bytes("MASFL.DAT");
    ASSERT_EQ(persons.size(), 2u * 690);
    EXPECT_EQ(persons.substr(9, 4), "MRS ");
    EXPECT_EQ(persons.substr(690 + 9, 4), "    ");
    EXPECT_EQ(persons.substr(156, 2), "17");
    // The name used while the new person file is built may not be left behind.
    EXPECT_FALSE(std::filesystem::exists(h.folder() / "MASFL.NEW"));

    const std::string accounts = h.bytes("ACCOUNTS.DAT");
    ASSERT_EQ(accounts.size(), 3u * 267);
    std::string monthly;
    // The old yearly amount is spread over twelve months in whole numbers: 1200.5 / 12 gives 100,
    // and 25 / 12 gives 2. Each takes 8 characters, 96 in all.
    for (int m = 0; m < 12; ++m) monthly += "     100";
    EXPECT_EQ(accounts.substr(267 + 158, 96 + 10 + 3), monthly + "0123456789M00");
    EXPECT_EQ(accounts.substr(2 * 267 + 158, 8), "       2");
    // The header record gets the same three closing characters as the accounts, which brings every
    // record from 264 to 267 bytes.
    EXPECT_EQ(accounts.substr(264, 3), "M00");

    // Record 53 is blank afterwards, the counts stand in 54 and the tag in 55, the same places
    // that the half-way fixture uses.
    const std::string codes = h.bytes("MAINTFL.DAT");
    EXPECT_EQ(codes.substr(52 * 255, 255), std::string(255, ' '));
    EXPECT_EQ(codes.substr(53 * 255, 22), " 1 2 3 4 5 6 7 8 9 100");
    EXPECT_EQ(codes.substr(54 * 255, 4), "KIRV");

    // Each entry keeps its 27 bytes and gains "A" and 21 zeros: 27 + 22 = 49.
    EXPECT_EQ(h.bytes("ENV.NDX"), "0042" + std::string(23, 'x') + "A" + std::string(21, '0') + "0007" +
                                      std::string(23, 'y') + "A" + std::string(21, '0'));
    // The second index keeps only the envelope number 0042; zeros stand where the first index has
    // the x filler.
    EXPECT_EQ(h.bytes("ENVNY.NDX").substr(0, 49), "004200" + std::string(21, '0') + "A" + std::string(21, '0'));
    // The length 17 (13 old bytes and 4 new) is given because the text contains zero bytes, at
    // which a plain C string would end.
    EXPECT_EQ(h.bytes("DEPSLIP.SPL"), std::string("    1AAAAAAAA\0\0\x0f\x27", 17) + std::string("BBBBBBBBBBBBB\0\0\x0f\x27", 17));
    const std::string members = h.bytes("MEMCON.DAT");
    ASSERT_EQ(members.size(), 2u * 131);
    // The count moves to the end of the longer record, 126 + 5 = 131 bytes. In the member record
    // the run of g is cut to 15 and blanks follow.
    EXPECT_EQ(members.substr(0, 131), std::string(126, ' ') + "    2");
    EXPECT_EQ(members.substr(131, 21), std::string(15, 'g') + std::string(6, ' '));
    // Three entries of 19 characters: a name of 15, a letter and a short form of three.
    EXPECT_EQ(h.bytes("attdefn.dat"), "worship        wworcommunion      ccomchurch school  schr");
}

// The layout of the files decides, not the mark: with everything already converted, a lost or
// strange mark is set to 5.0 again and nothing else may change. The first run makes the converted
// files that the loop then starts from.
TEST(Conversion, FilesInTheNewLayoutUnderAnotherVersionMarkAreLeftAsTheyAre) {
    Harness h;
    old_installation(h, "");
    h.keys(login()).keys(confirm_with_password()).keys(Script{}.type(" ")).keys(kirv_scripts::exit_kirv());
    ASSERT_EQ(h.run(), 0);
    // The church changes its settings and kinds in 5.0; then the version mark is lost.
    for (auto [r, text] : {std::pair{31, "NY55RN"}, {32, "NNNY"}, {36, "BAPTIS"}, {37, "M DAY"}, {22, "2031"}})
        set_record(h, r, text);
    // Same length as the file the conversion writes, 19 + 38 = 57, but with the church's own
    // entry; writing the defaults again would show.
    write_file_bytes(h.file("attdefn.dat"), "choir          cCHR" + std::string(38, ' '));
    // A save cut short left a person and an envelope entry beyond the counts.
    write_file_bytes(h.file("masfl.dat"), h.bytes("masfl.dat") + std::string(690, 'N'));
    // The files are now longer than their counts say (3 x 690 and 3 x 49 bytes for two each), yet
    // must still be recognised as converted and keep the surplus.
    write_file_bytes(h.file("ENV.NDX"), h.bytes("ENV.NDX") + std::string(49, 'E'));
    for (const char* mark : {"", "3.1", "XYZ"}) {
        set_record(h, 30, mark);
        std::map<std::string, std::string> before;
        for (const auto& f : std::filesystem::directory_iterator(h.folder())) before[f.path().filename()] = h.bytes(f.path().filename().string());
        h.keys(login()).keys(kirv_scripts::exit_kirv());  // no conversion screen
        ASSERT_EQ(h.run(), 0) << mark;
        EXPECT_TRUE(h.console().script_done()) << mark;
        EXPECT_EQ(record(h, 30), "5.0   ") << mark;
        // The mark is blanked both in the file and in the copy taken before, so the comparison of
        // SYSFL.DAT covers its other bytes. Record 30 begins at 29 x 6.
        set_record(h, 30, "");
        before["SYSFL.DAT"].replace(29 * 6, 6, "      ");
        for (const auto& [name, bytes] : before) EXPECT_EQ(h.bytes(name), bytes) << mark << ": " << name;
    }
}

// The stage for half-way data has a warning of its own, which is how the test tells that stage A
// was passed over.
TEST(Conversion, HalfDoneDataRunStagesBAndC) {
    Harness h;
    old_installation(h, "CONVRT");
    h.keys(login())
        .keys(Script{}.check([](const Screen& s) {
            EXPECT_EQ(s.text_at(13, 11, 59), "WARNING: This routine will convert all files to version 5.0");
        }))
        .keys(Script{}.key("Enter").key("Enter"))  // an empty password starts the stage again
        .keys(confirm_with_password())
        .keys(kirv_scripts::exit_kirv());
    EXPECT_EQ(h.run(), 0);
    EXPECT_TRUE(h.console().script_done());
    EXPECT_EQ(record(h, 30), "5.0   ");
    EXPECT_EQ(record(h, 33), "GIVING");
    EXPECT_EQ(h.bytes("masfl.dat").size(), 2u * 690);  // stage A is not run again
    EXPECT_EQ(h.bytes("ENV.NDX").size(), 2u * 49);
}

// Marked half-way, yet the person file still holds the old records (one restored from before the
// conversion, say): stage A converts it, then the work of stage B follows, and kirv starts.
TEST(Conversion, HalfDoneMarkOnAnOldPersonFileConvertsIt) {
    Harness h;
    old_installation(h, "CONVRT");
    const std::string old_persons = old_person('4', "05") + old_person('9', "00");
    // Only the person file goes back to the old layout, 724 bytes instead of 1380; the accounts
    // and codes stay as stage A leaves them.
    write_file_bytes(h.folder() / "masfl.dat", old_persons);
    h.keys(login())
        .keys(Script{}.check([](const Screen& s) {
            EXPECT_EQ(s.text_at(12, 24, 32), "WARNING: You should have backups");
        }))
        .keys(confirm_with_password())
        .keys(Script{}.check([](const Screen& s) {
            EXPECT_EQ(s.text_at(13, 17, 32), "Total records converted =  2 ...");
        }))
        .keys(Script{}.type(" "))
        .keys(kirv_scripts::exit_kirv());
    EXPECT_EQ(h.run(), 0);
    EXPECT_TRUE(h.console().script_done());
    EXPECT_EQ(h.session().closing_message, "");
    EXPECT_EQ(record(h, 30), "5.0   ");
    EXPECT_EQ(h.bytes("masfl.dat"), main_program::converted_person(old_persons.substr(0, 362)) +
                                        main_program::converted_person(old_persons.substr(362)));
    // Entries of 49 bytes show that the work of stage B was done in the same run.
    EXPECT_EQ(h.bytes("ENV.NDX").size(), 2u * 49);
    // These accounts had their monthly amounts already, so they only grow from 264 to 267 bytes
    // and are not split a second time.
    EXPECT_EQ(h.bytes("ACCOUNTS.DAT").size(), 3u * 267);
}

// No key for a warning or a password is in the script, so a conversion screen would upset the run.
TEST(Conversion, Version4RunsStageCWithoutAScreen) {
    Harness h;
    old_installation(h, "4.0");
    h.keys(login()).keys(kirv_scripts::exit_kirv());
    EXPECT_EQ(h.run(), 0);
    EXPECT_EQ(record(h, 30), "5.0   ");
    EXPECT_EQ(record(h, 36) + record(h, 37), "confirmation");
    // The entries keep their 27 bytes: widening the envelope index does not belong to stage C.
    EXPECT_EQ(h.bytes("ENV.NDX").size(), 2u * 27);
}

// Esc is tried at the warning, in the first password, in the second and at the last confirmation.
// Even a contribution password already confirmed may not be stored, so nothing is written before
// the last space.
TEST(Conversion, EscAbandonsWithoutAVersionMark) {
    for (auto abandon : {Script{}.key("Esc"), Script{}.key("Enter").key("Esc"), Script{}.key("Enter").type("GIVING").key("Esc"),
                         Script{}.key("Enter").type("GIVING").type(" ").type("LEDGER").key("Esc")}) {
        Harness h;
        old_installation(h, "");
        const std::string persons = h.bytes("masfl.dat");
        h.keys(login()).keys(abandon);
        EXPECT_EQ(h.run(), 0);
        EXPECT_TRUE(h.console().script_done());
        EXPECT_EQ(record(h, 30), "      ");
        EXPECT_TRUE(shared::is_blank(record(h, 33)));
        EXPECT_TRUE(shared::is_blank(record(h, 16)));
        EXPECT_EQ(h.bytes("masfl.dat"), persons);
    }
}

TEST(Conversion, APersonFileOfNeitherLayoutIsLeftAlone) {
    Harness h;
    old_installation(h, "");
    // 500 bytes are neither two old records (724) nor two new ones (1380).
    write_file_bytes(h.folder() / "masfl.dat", std::string(500, 'Z'));
    h.keys(login()).keys(confirm_with_password());
    EXPECT_EQ(h.run(), platform::error_number::input_past_end);
    EXPECT_EQ(h.bytes("masfl.dat"), std::string(500, 'Z'));
    EXPECT_EQ(record(h, 30), "      ");
    EXPECT_NE(h.session().closing_message.find("convert masfl.dat"), std::string::npos);
}

// One file at a time is made unfit, in the order in which the screens would otherwise come only
// later: the refusal must arrive straight after the login, name the file, and leave the others
// byte for byte as they were.
TEST(Conversion, AFileThatFitsNeitherLayoutStopsItBeforeAnythingChanges) {
    struct Case {
        const char* file;
        std::function<void(Harness&)> make;
    } cases[] = {
        {"masfl.dat", [](Harness& h) { write_file_bytes(h.folder() / "masfl.dat", std::string(3 * 362, 'P')); }},
        {"ENV.NDX", [](Harness& h) { write_file_bytes(h.folder() / "ENV.NDX", std::string(3 * 27, '0')); }},  // one entry more
        {"ACCOUNTS.DAT", [](Harness& h) {
             write_file_bytes(h.folder() / "ACCOUNTS.DAT", shared::left_justified("     3", 4 * 176));  // one record more
         }},
        {"MEMCON.DAT", [](Harness& h) {
             write_file_bytes(h.folder() / "MEMCON.DAT", std::string(90, ' ') + "    3" + std::string(95, 'g'));  // one less
         }},
        {"DEPSLIP.SPL", [](Harness& h) {
             // 17 records of 13 bytes whose header counts 12 slips: 13 x 17 bytes, yet no converted file
             write_file_bytes(h.folder() / "DEPSLIP.SPL", "   12" + std::string(8, 'A') + std::string(16 * 13, 'B'));
         }},
        {"MAINTFL.DAT", [](Harness& h) { write_file_bytes(h.folder() / "MAINTFL.DAT", std::string(54 * 255, 'C')); }},
    };
    for (const auto& c : cases) {
        Harness h;
        old_installation(h, "");
        c.make(h);
        auto before = folder_bytes(h);
        h.keys(login());
        EXPECT_EQ(h.run(), platform::error_number::input_past_end) << c.file;
        EXPECT_TRUE(h.console().script_done()) << c.file << ": no conversion screen";
        EXPECT_EQ(h.session().closing_message, std::string("kirv: error 62 in line convert ") + c.file);
        auto after = folder_bytes(h);
        // A mark set here would make the next start take the data for converted or half-way.
        EXPECT_EQ(record(h, 30), "      ") << c.file;
        EXPECT_TRUE(shared::is_blank(record(h, 33)) && shared::is_blank(record(h, 31))) << c.file;
        before.erase("SYSFL.DAT");  // the login and the end of the run write there
        after.erase("SYSFL.DAT");
        EXPECT_EQ(files_that_differ(after, before), "") << c.file;
    }
}

namespace {

// The version 3 installation of the cut tests: its MEMCON.DAT has 131 records (a size that 131
// records of the new layout would have too).
void old_installation_of_131_members(Harness& h) {
    // 131 records of 95 bytes make 12445 bytes, which are also 95 whole records of 131.
    // Divisibility cannot tell the layouts apart here, so a cut run is tested where a mistake is
    // easiest.
    old_installation(h, "");
    std::string members = std::string(90, ' ') + "  131";
    // 88 + 7 = 95 bytes a record; the number at the end makes each one different, so records lost
    // or doubled could be told apart in the old file.
    for (int r = 2; r <= 131; ++r) members += std::string(88, 'g') + shared::right_justified(std::to_string(r), 7);
    write_file_bytes(h.folder() / "MEMCON.DAT", members);
}

void whole_conversion(Harness& h) {
    h.keys(login()).keys(confirm_with_password()).keys(Script{}.type(" ")).keys(kirv_scripts::exit_kirv());
}

// The keys of the next run after a cut: the screens of the stage the version mark and the files
// call for (a stage B screen takes the keys of stage A, the last space falling on the menu).
void keys_after_cut(Harness& h) {
    // Read from the files the cut left, before the next run changes them. The mark fills its six
    // characters with blanks, hence starts_with for the short ones, while CONVRT fills them all.
    const std::string version = record(h, 30);
    if (version.starts_with("5.0") || version.starts_with("4.0")) {
        h.keys(login()).keys(kirv_scripts::exit_kirv());
    } else if (version == "CONVRT") {
        h.keys(login()).keys(confirm_with_password()).keys(kirv_scripts::exit_kirv());
    } else {
        whole_conversion(h);
    }
}

// The conversion of the 131 members uncut: the changes it makes and the files it leaves.
struct UncutConversion {
    long changes = 0;
    std::map<std::string, std::string> files;
};

// Gives both cut tests their measure: how many changes there are to cut at, and the bytes every
// resumed run must end in.
UncutConversion uncut_conversion() {
    Harness whole;
    old_installation_of_131_members(whole);
    UncutConversion uncut;
    // The installation is laid out before the counting begins, so change 1 is the first one of the
    // run itself. The cut tests build the same installation and type the same keys, so their
    // numbers k match.
    uncut.changes = testing_support::changes_made_by([&] {
        whole_conversion(whole);
        EXPECT_EQ(whole.run(), 0);
    });
    uncut.files = folder_bytes(whole);
    return uncut;
}

}  // namespace

TEST(Conversion, StoppedBeforeAnyOfItsWritesAndRenamesTheNextRunEndsInTheSameBytes) {
    const auto [changes, expected] = uncut_conversion();
    ASSERT_EQ(expected.at("MEMCON.DAT").size(), 131u * 131);
    // The last of the 131 records, at offset 131 x 130, shows that the conversion reached the end
    // of the file.
    ASSERT_EQ(expected.at("MEMCON.DAT").substr(131 * 130, 21), std::string(15, 'g') + std::string(6, ' '));
    // Guards against a count near zero, with which the loops below would pass having tried hardly
    // anything.
    ASSERT_GT(changes, 30);
    // Killed before change k, or a full disk from change k on (the run ends with its report).
    for (const bool killed : {true, false}) {
        for (long k = 1; k <= changes; ++k) {
            const std::string where = (killed ? "killed before change " : "disk full from change ") + std::to_string(k);
            // Each cut starts from a fresh old installation, so no cut builds on the traces of an
            // earlier one.
            Harness cut;
            old_installation_of_131_members(cut);
            if (killed) {
                ASSERT_TRUE(testing_support::killed_at_change(k, [&] {
                    whole_conversion(cut);
                    cut.run();
                })) << where;
            } else {
                // Armed after the installation is written, or its own writes would use up the
                // count.
                shared::write_seam::arm(k, shared::write_seam::Cut::fail);
                whole_conversion(cut);
                const int status = cut.run();
                // Reset before the assertion, which leaves the test when it fails, and before the
                // next run, whose writes must succeed.
                shared::write_seam::reset();
                ASSERT_EQ(status, platform::error_number::disk_full) << where;
            }
            // A new harness given only the files: what the next run knows of the cut it must read
            // from disk.
            Harness next;  // the next start, on the files the cut left
            for (const auto& [name, bytes] : folder_bytes(cut)) write_file_bytes(next.folder() / name, bytes);
            keys_after_cut(next);
            EXPECT_EQ(next.run(), 0) << where;
            EXPECT_TRUE(next.console().script_done()) << where;
            EXPECT_EQ(files_that_differ(folder_bytes(next), expected), "") << where;
        }
    }
}

// The power cut at each change of the conversion (and just after it): whatever the disk holds
// then (each file with or without its writes since its last sync, the folder with or without its
// entries since its last sync), the next run ends in the same bytes as a conversion never cut.
TEST(Conversion, CutByAPowerCutAtAnyChangeTheNextRunEndsInTheSameBytes) {
    const auto [changes, expected] = uncut_conversion();
    long states = 0;
    // One more than the number of changes: the last round cuts the power after the final change,
    // when writes may still lack their sync.
    for (long k = 1; k <= changes + 1; ++k) {
        Harness cut;
        old_installation_of_131_members(cut);
        const auto power_cut = testing_support::power_cut_at_change(k, cut.folder(), [&] {
            whole_conversion(cut);
            cut.run();
        });
        ASSERT_TRUE(power_cut.reached) << k;
        // One cut can leave several disks, depending on which unsynced writes and folder entries
        // arrived; each is resumed on its own.
        for (const auto& state : power_cut.states) {
            const std::string where = "power cut at change " + std::to_string(k) + " (" + state.name + ")";
            Harness next;
            testing_support::lay_out_image(next.folder(), state.image);
            keys_after_cut(next);
            EXPECT_EQ(next.run(), 0) << where;
            EXPECT_TRUE(next.console().script_done()) << where;
            EXPECT_EQ(files_that_differ(folder_bytes(next), expected), "") << where;
            ++states;
        }
    }
    // There are changes + 1 cuts, so this fails if they give less than one state each on average.
    EXPECT_GT(states, changes);
    RecordProperty("power cuts", std::to_string(changes + 1) + " cuts, " + std::to_string(states) + " states");
}
