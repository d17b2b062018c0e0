// The church's files reached only as themselves: what a start refuses in their places (a link,
// a journal that is a folder or cannot be read, a file where kirv's own folders go), and the
// church's file that an output named by the user would write (after following every link), so
// that a list, the printer file or a disk never lands on one. Both ask the table of the
// church's files (church_files.hpp).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace shared {

// The line that refuses the start when a file of the church in `folder` is a symbolic link (the
// installation's text files kirv.ini and lscreen.dat, which kirv only reads, and the printer
// file `printer_file`, which may lead to a printer, aside), when RETRIEVE.NEW or RETRIEVE.OLD is
// a link or no folder, or when the journal KIRV.JNL is a folder or cannot be read and written;
// it names the file and says what to do, then `again` ("start kirv again"). Nothing when every
// one is as it should be.
std::optional<std::string> church_file_in_the_way(const std::filesystem::path& folder, std::string_view printer_file = {},
                                                  std::string_view again = "start kirv again");

// The church's file that writing `path` would write, after following every link: the name of
// the file in `folder` that is the same file (device and inode), or the name itself when it is,
// in any case and in any folder, one of the church's file names. `except` (the printer file,
// which the printer may write) is not counted. Nothing when it is none.
std::optional<std::string> church_file_behind(const std::filesystem::path& folder, const std::filesystem::path& path,
                                              std::string_view except = {});

}  // namespace shared
