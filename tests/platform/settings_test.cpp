/*
 * Checks how settings are read from an ini file and written back to one. The tests put a kirv.ini
 * into a temporary folder, load it and compare the fields; the first one loads with no file there
 * at all. A value that cannot be used gives the default or an empty string, not an error. Where a
 * Settings object is written with to_ini() and loaded again, writer and reader are held to the
 * same format.
 */
#include "platform/settings.hpp"

#include <gtest/gtest.h>

#include "support/harness.hpp"

using platform::Settings;

TEST(Settings, MissingFileAndKeysKeepTheDefaults) {
    testing_support::TempFolder dir;
    Settings s = Settings::load(dir.path() / "kirv.ini");
    EXPECT_FALSE(s.mono_display);
    EXPECT_EQ(s.printer_file, "LPT1.PRN");
    EXPECT_EQ(s.disk_capacity, 1457664);
    EXPECT_EQ(s.printer_timeout, 60);
}

TEST(Settings, ThePrintCommandsTimeoutIsAWholeNumberOfSeconds) {
    // Zero, a negative number and a word all fall back to 60, the same value that a missing file
    // gives.
    for (const auto& [text, seconds] : {std::pair{"5", 5}, {"600", 600}, {"0", 60}, {"-3", 60}, {"soon", 60}}) {
        testing_support::TempFolder dir;
        testing_support::write_file_bytes(dir.path() / "kirv.ini", std::string("[printer]\ntimeout = ") + text + "\n");
        EXPECT_EQ(Settings::load(dir.path() / "kirv.ini").printer_timeout, seconds) << text;
    }
}

TEST(Settings, ReadsSectionsKeysAndComments) {
    testing_support::TempFolder dir;
    // "[Display]" and "Mono" must be recognised with their capitals, and the command must lose its
    // trailing comment together with the two spaces before the # sign.
    testing_support::write_file_bytes(dir.path() / "kirv.ini",
                                      "; comment\n[Display]\nmode = Mono\n[printer]\ncommand = lp -d office  # the office printer\n"
                                      "[drives]\ncapacity = 720000\na = /media/a\n[defaults]\nstate = OHIO\narea_code = 937\n");
    Settings s = Settings::load(dir.path() / "kirv.ini");
    EXPECT_TRUE(s.mono_display);
    EXPECT_EQ(s.printer_command, "lp -d office");
    EXPECT_EQ(s.disk_capacity, 720000);
    EXPECT_EQ(s.drive_a, "/media/a");
    // The file says OHIO and the field holds OH, so a loaded state need not equal the text in the
    // file.
    EXPECT_EQ(s.default_state, "OH");
    EXPECT_EQ(s.default_area_code, "937");
}

TEST(Settings, AnAreaCodeThatIsNotThreeDigitsIsNone) {
    testing_support::TempFolder dir;
    // Each value breaks the three-digit form in its own way: too short, too long, a letter inside,
    // and brackets around good digits.
    for (const char* value : {"93", "9375", "9a7", "(937)"}) {
        testing_support::write_file_bytes(dir.path() / "kirv.ini", std::string("[defaults]\narea_code = ") + value + "\n");
        EXPECT_EQ(Settings::load(dir.path() / "kirv.ini").default_area_code, "") << value;
    }
}

TEST(Settings, WrittenDefaultsReadBackTheSame) {
    testing_support::TempFolder dir;
    Settings original;
    original.printer_command = "lp";
    // 90 differs from the default of 60, so a timeout that to_ini() dropped would show up here.
    // drive_b is left alone and checks that an untouched default survives the round trip too.
    original.printer_timeout = 90;
    original.default_area_code = "217";
    testing_support::write_file_bytes(dir.path() / "kirv.ini", original.to_ini());
    Settings s = Settings::load(dir.path() / "kirv.ini");
    EXPECT_EQ(s.printer_command, "lp");
    EXPECT_EQ(s.printer_timeout, 90);
    EXPECT_EQ(s.drive_b, original.drive_b);
    EXPECT_EQ(s.default_area_code, "217");
}

TEST(Settings, TheOutputEncodingIsUtf8UnlessCp437IsAsked) {
    struct Row {
        const char* ini;
        platform::TextEncoding encoding;
    } rows[] = {
        {"", platform::TextEncoding::utf8},
        {"[output]\nencoding = CP437\n", platform::TextEncoding::cp437},
        {"[output]\nencoding = utf-8\n", platform::TextEncoding::utf8},
        {"[output]\nencoding = latin1\n", platform::TextEncoding::utf8},  // unknown: the default
    };
    for (const auto& row : rows) {
        testing_support::TempFolder dir;
        testing_support::write_file_bytes(dir.path() / "kirv.ini", row.ini);
        EXPECT_EQ(Settings::load(dir.path() / "kirv.ini").output_encoding, row.encoding) << row.ini;
    }
    // The same round trip for the encoding, with the value that is not the default, since a lost
    // key would read back as utf8 and pass unnoticed.
    Settings cp437;
    cp437.output_encoding = platform::TextEncoding::cp437;
    testing_support::TempFolder dir;
    testing_support::write_file_bytes(dir.path() / "kirv.ini", cp437.to_ini());
    EXPECT_EQ(Settings::load(dir.path() / "kirv.ini").output_encoding, platform::TextEncoding::cp437) << "written back";
}
