// A set of data files written in a staging folder beside the live data and swapped in as a
// whole (a retrieved archive). Before the first rename a swap list, synced, names every file;
// every live file then gets a second name in a backup folder, on the disk before the staged file
// is renamed in its place; the list goes only once the data folder with the new names is on the
// disk, and the backups after it. A swap that fails part way puts the live files back at once;
// one cut short (the machine went off) is put back by roll_back_cut_swap at the next start. So
// the live data is the old set or the new one, never a mixture, whichever folder's entries a
// power cut keeps. The folders are never reached through a link. The swap list's layout is in
// docs/files.md.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "records/record_file.hpp"

namespace shared {

inline constexpr const char* staging_folder_name = "RETRIEVE.NEW";
inline constexpr const char* backup_folder_name = "RETRIEVE.OLD";
inline constexpr const char* swap_list_name = "SWAP.LST";
inline constexpr const char* swap_list_copy_name = "SWAP.TMP";
// The second name an old file gets in the data folder while it is put back.
inline constexpr const char* swap_back_name = "RETRIEVE.TMP";
// The action a swap list names: the retrieval is the one that swaps a set in.
inline constexpr const char* retrieval_action_name = "Retrieval of archived data";

class StagedSet {
public:
    // Puts back a swap cut short, then makes the (emptied) staging folder in the data folder.
    StagedSet(std::filesystem::path data_folder, std::string action);
    // Removes what is still staged: an abandoned set never reaches the live data.
    ~StagedSet();
    StagedSet(const StagedSet&) = delete;
    StagedSet& operator=(const StagedSet&) = delete;

    // A new, empty file of the set under its live name. A set names each live file once: a name
    // staged already (in any case spelling) is a logic error (std::logic_error).
    RecordFile create(std::string_view name, std::size_t length);
    // The staging folder, where the staged files lie until the swap.
    const std::filesystem::path& folder() const { return staging_; }

    // Swaps every staged file in for the live file of the same name (found without regard to
    // case). Throws RunError; the live files are then as they were. Two staged files that find
    // one live file are a logic error, thrown before the first rename.
    void swap_in();

private:
    std::filesystem::path data_folder_;
    std::filesystem::path staging_;
    std::string action_;
    std::vector<std::string> names_;
};

// Puts back the live files of a swap that was cut short and removes the staging and backup
// folders. Returns the name of the action undone; empty when there was none (a swap that had
// finished only leaves backups, which go). A link or a file in the place of either folder is
// error 75 naming it, and nothing is removed; a swap list longer than any is error 62.
std::string roll_back_cut_swap(const std::filesystem::path& data_folder);

}  // namespace shared
