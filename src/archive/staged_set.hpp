// A set of data files written in a staging folder beside the live data and swapped in as a
// whole: each live file is renamed into a backup folder and the staged one renamed in its place,
// and the backups go only when every file has been swapped. A swap that fails part way puts the
// live files back, so the live data is either the old set or the new one, never a mixture.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "shared/record_file.hpp"

namespace archive {

class StagedSet {
public:
    // Makes the (emptied) staging folder in the data folder.
    explicit StagedSet(std::filesystem::path data_folder);
    // Removes what is still staged: an abandoned set never reaches the live data.
    ~StagedSet();
    StagedSet(const StagedSet&) = delete;
    StagedSet& operator=(const StagedSet&) = delete;

    // A new, empty file of the set under its live name (with its prefix).
    shared::RecordFile create(std::string_view name, std::size_t length);
    const std::filesystem::path& folder() const { return staging_; }

    // Swaps every staged file in for the live file of the same name (found without regard to
    // case). Throws RunError; the live files are then as they were.
    void swap_in();

    // True when a backup folder still holds live files: a swap was cut short (the machine went
    // off), and those files must not be thrown away by the next one.
    static bool earlier_swap_cut_short(const std::filesystem::path& data_folder);

    static constexpr const char* staging_name = "RETRIEVE.NEW";
    static constexpr const char* backup_name = "RETRIEVE.OLD";

private:
    void discard() noexcept;

    std::filesystem::path data_folder_;
    std::filesystem::path staging_;
    std::vector<std::string> names_;
};

}  // namespace archive
