// Where the attendance kinds of a retrieved set go, and the file codes their files take in the
// live folder (docs/files.md, "Archive disks").
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "data/attendance_kinds.hpp"

namespace archive {

// Archived kind k goes into live kind k: its files keep that kind's file code, so that no dates
// of the church that was there stay behind, and it brings its archived name and identifier. An
// archived kind with no live kind at its place comes with its whole definition, under its own
// file code unless a live kind or an earlier kind of the set has it (then the first free one of
// WOR, COM, CHR, AT1 to AT9). So every kind of the set has files of its own. A live kind whose
// place the archive leaves empty leaves the definitions; its files are replaced by empty ones.
class RetrievedKinds {
public:
    // `archived`: the definitions the system disk carries; none on a disk of an older archive,
    // whose kinds are taken to be the live ones, and "attendance-k" for a kind that has dates
    // in the set but no live kind.
    RetrievedKinds(const shared::AttendanceKinds& live, std::optional<shared::AttendanceKinds> archived);

    // Places kind k (1 to 3, in this order); `has_dates` tells whether the set holds attendance of
    // it (asked only of an older archive). Returns the file code of its files; empty when the
    // set has no kind k.
    std::string place(int k, bool has_dates);
    // The file code kind k was given (empty: none).
    const std::string& code(int k) const { return codes_.at(static_cast<std::size_t>(k - 1)); }

    // Records 1 to 3 of the set's attdefn.dat.
    const shared::AttendanceKinds& definitions() const { return set_; }
    // The names of the set's kinds, in order.
    std::vector<std::string> names() const;
    // The file codes of live kinds that no kind of the set took.
    std::vector<std::string> left_live_codes() const;

private:
    bool taken(const std::string& code, int k) const;
    std::string free_code(const std::string& wanted, int k) const;

    shared::AttendanceKinds live_;
    std::optional<shared::AttendanceKinds> archived_;
    std::array<std::string, 3> live_codes_;
    shared::AttendanceKinds set_;
    std::array<std::string, 3> codes_;
};

}  // namespace archive
