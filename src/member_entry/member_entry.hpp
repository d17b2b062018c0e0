// krvinp, member entry: new persons are entered on a form of two pages (three for a potential
// member), saved with their index entries and family links, and an empty form follows with
// the family's last name and address kept, until Esc on the first field returns to the
// master menu.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "runner/runner.hpp"

namespace member_entry {

// The program: ends silently on an empty block; started again by the help viewer it resumes
// the field whose code list was shown.
void run_member_entry(shared::Session& s);

// The free room of a data folder's file system, in bytes, and its allocation block.
struct DiskRoom {
    std::uintmax_t available = 0;
    std::uintmax_t block_size = 4096;
};
// The room of the file system that holds folder; nothing when it cannot be asked.
std::optional<DiskRoom> disk_room(const std::filesystem::path& folder);
// True when a save fits: every record it can add, each in a block of its own file.
bool room_for_save(const DiskRoom& room);

}  // namespace member_entry
