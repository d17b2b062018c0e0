// Replacing a data file as a whole (a conversion, a sorted index): the new version is written
// complete under a temporary name, synced, and renamed over the old file, which is never deleted
// first. A cut at any moment leaves either the old file or the new one.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace shared {

// Checkpoints the folder's journal, syncs `fresh` and renames it over `target` (then syncs the
// folder). Termination signals wait until it is done. Throws RunError on failure; the old file then stays as it was.
void replace_file(const std::filesystem::path& fresh, const std::filesystem::path& target);

// Writes `text` as the new file `fresh` (made anew for its owner only, never through a link or
// over another name of a file), then replaces `target` with it as replace_file does. A write
// that fails removes `fresh` and throws RunError at `location`; `target` stays as it was.
void replace_file_with_text(const std::filesystem::path& fresh, const std::filesystem::path& target,
                            std::string_view text, const std::string& location);

// Puts the folder's entries (a new file, a rename) on the disk.
void sync_folder(const std::filesystem::path& folder);

// Removes a file this system made (a temporary copy, a printed spool, a journal); nothing when
// absent. The folder's journal is checkpointed first.
void remove_file(const std::filesystem::path& path);

}  // namespace shared
