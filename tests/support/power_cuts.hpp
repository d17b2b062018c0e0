// Power cuts through the record-file layer's write seam: an action run in a forked child that is
// stopped before its k-th change as the machine losing power would stop it, and what the disk may
// hold then. A file keeps what was on the disk at its last sync, with or without all the writes
// made to it since; a folder keeps its entries as at its last sync (files made, renamed or
// removed since are as they were then), or all its entries of now. The folder's files at the
// start count as on the disk. Usable over any action, its folder and subfolders.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace testing_support {

// A folder and its subfolders as the disk may hold them: each file under its path within the
// folder ("RETRIEVE.OLD/MASFL.DAT"), each subfolder under its path and a trailing '/'.
using FolderImage = std::map<std::string, std::string>;

struct PowerCut {
    struct State {
        FolderImage image;
        std::string name;  // which files and folders lost their changes since their last sync
    };
    bool reached = false;       // false: the action failed in the child before the cut
    int unsynced = 0;           // files and folders with changes not on the disk at the cut
    std::vector<State> states;  // every state the disk may hold, each once
};

// Up to this many files and folders with changes not on the disk, every subset of them lost is
// tried; beyond it, all lost, all kept, and each one alone lost and alone kept.
inline constexpr int every_subset_up_to = 4;

// Runs `prelude` (uncut: an earlier action whose writes may still be unsynced) and then `action`
// over `folder` in a forked child, cut by a power cut before the action's k-th change; a k past
// its last change cuts the power just after it returns. The folder itself is left as the child
// left it; the states say what a start may find.
PowerCut power_cut_at_change(long k, const std::filesystem::path& folder, const std::function<void()>& action,
                             const std::function<void()>& prelude = {});

// Writes an image into an empty folder.
void lay_out_image(const std::filesystem::path& folder, const FolderImage& image);

}  // namespace testing_support
