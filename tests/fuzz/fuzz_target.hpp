// The fuzz targets: each is one function over the bytes of an input. Built with the fuzzer
// engine (KIRV_FUZZ) a target's file is the engine's entry point; in the ordinary build the
// replay test calls every target on each input kept under tests/fuzz (seeds and crashes).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace fuzzing {

// An input that holds several files: the parts between the separators, as many as `count`
// (missing parts are empty; a part past `count` stays in the last one).
inline constexpr std::string_view file_separator = "--kirv-file--";
std::vector<std::string_view> split_files(std::string_view input, std::size_t count);

// A journal's bytes with what makes them whole. A body that begins "KIRVJNL1" is an undo journal
// of an earlier version: it is cut into segments at each segment_separator (the first holds the
// head), and each segment is followed by the checksum of everything before it (FNV-1a of 64
// bits, little-endian). Any other body is the records of a log, cut at each segment_separator:
// each record gets its mark, length, generation and place before it and its checksum after it,
// behind a header and a place that come before every record, as the journal layout has it.
inline constexpr std::string_view segment_separator = "--kirv-segment--";
std::string journal_with_checksums(std::string body);

// Writes a part as a file of the folder (an empty part leaves the file out: a missing file). A
// part "--kirv-link--TARGET" puts a symbolic link to TARGET there instead; a part that ends in
// "--kirv-huge--" is written without it and grown to 40 GiB (sparse: only its bytes are on the
// disk), as a damaged file may be.
inline constexpr std::string_view link_mark = "--kirv-link--";
inline constexpr std::string_view huge_mark = "--kirv-huge--";
inline constexpr std::uintmax_t huge_size = std::uintmax_t{40} << 30;
void put_file(const std::filesystem::path& folder, std::string_view name, std::string_view bytes);
// The part without its huge mark, and whether it had one.
std::string_view without_huge_mark(std::string_view part, bool& huge);
// Splits the input into one part for each name and writes each part as that file.
void put_files(const std::filesystem::path& folder, std::string_view input, std::initializer_list<std::string_view> names);

// The targets, by the family of data they read.
void key_decoder(std::string_view input);       // any byte stream from a terminal
void input_field(std::string_view input);       // a field descriptor and random key bytes
void settings_file(std::string_view input);     // kirv.ini
void installation_files(std::string_view input);  // church.dat, lcolor.dat, attdefn.dat
void system_file(std::string_view input);       // SYSFL.DAT (with MAS.NDX for the start checks)
void person_files(std::string_view input);      // SYSFL.DAT, MAS.NDX, MASFL.DAT, POTFL.DAT
void index_files(std::string_view input);       // the five indexes, then SORT over them
void code_file(std::string_view input);         // MAINTFL.DAT
void visit_files(std::string_view input);       // MAS.NDX, MVIS.DAT, SVIS.DAT
void attendance_files(std::string_view input);  // a kind's main and overflow files, SYSFL.DAT
void journal_file(std::string_view input);      // KIRV.JNL (its checksums made right) and two files it names
void old_data(std::string_view input);          // an older version's files, through the conversion
void church_run(std::string_view input);        // a church's main files under the whole program
void exception_spool(std::string_view input);   // a kind's ATTccc.SPL, through its report
void edit_screen_texts(std::string_view input); // lscreen.dat
void saved_requests(std::string_view input);    // LISTREQ.DAT
void archive_disk(std::string_view input);      // the files of a set's disks, through the retrieval

struct Target {
    std::string_view name;
    void (*run)(std::string_view);
};
inline constexpr Target targets[] = {
    {"key_decoder", key_decoder},   {"input_field", input_field},   {"settings_file", settings_file},
    {"installation_files", installation_files}, {"system_file", system_file}, {"person_files", person_files},
    {"index_files", index_files},   {"code_file", code_file},       {"visit_files", visit_files},
    {"attendance_files", attendance_files}, {"journal_file", journal_file},
    {"old_data", old_data},         {"church_run", church_run},
    {"exception_spool", exception_spool}, {"edit_screen_texts", edit_screen_texts}, {"saved_requests", saved_requests},
    {"archive_disk", archive_disk},
};

}  // namespace fuzzing

#ifdef KIRV_FUZZ_ENGINE
#define KIRV_FUZZ_ENTRY(target)                                                          \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { \
        target(std::string_view(reinterpret_cast<const char*>(data), size));             \
        return 0;                                                                        \
    }
#else
#define KIRV_FUZZ_ENTRY(target)
#endif
