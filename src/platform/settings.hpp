// The settings file kirv.ini in the program folder. A missing file or key keeps the built-in
// default. Lines are "key = value" under "[section]" headings; ";" and "#" begin comments.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace platform {

inline constexpr const char* default_printer_file = "LPT1.PRN";

// How text leaves for list files and the printer.
enum class TextEncoding { utf8, cp437 };

// The paper of the PDF outputs.
enum class Paper { letter, a4 };

struct Settings {
    // [display] mode = colour | mono
    bool mono_display = false;
    // [printer] file = LPT1.PRN (in the data folder, each report appended)
    std::string printer_file = default_printer_file;
    // [printer] command = lp -d office (each report one job; run without a shell). Empty: the file.
    std::string printer_command;
    // [printer] timeout = seconds after which a print command that has not ended is a printer fault
    int printer_timeout = 60;
    // [printer] format = text | pdf: what a print command gets of each report (the file stays text)
    bool printer_pdf = false;
    // [pdf] paper = letter | a4
    Paper pdf_paper = Paper::letter;
    // [drives] a = floppy/A, b = floppy/B, capacity = bytes of one disk
    std::string drive_a = "floppy/A";
    std::string drive_b = "floppy/B";
    std::int64_t disk_capacity = 1457664;
    // [defaults] state = the state offered for new addresses
    std::string default_state;
    // [defaults] area_code = the church's own area code, for phones given without one (3 digits)
    std::string default_area_code;
    // [output] encoding = utf-8 | cp437: the letters beyond ASCII in list files and on the
    // printer (ASCII text is the same in both)
    TextEncoding output_encoding = TextEncoding::utf8;

    static Settings load(const std::filesystem::path& file);
    // The text of a kirv.ini holding these settings, with comments.
    std::string to_ini() const;
};

inline constexpr const char* settings_file_name = "kirv.ini";

}  // namespace platform
