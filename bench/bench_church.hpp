// The sample church of 16,000 persons in a temporary folder, made by kirv-sample and removed at
// the end: one a benchmark program, or one that the benchmarks of one run share (church()).
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "kirv_sample_church.hpp"

namespace bench {

inline constexpr long church_size = 16000;

class BenchChurch {
public:
    BenchChurch() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kirv-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        root_ = pattern;
        tools::write_sample_church(folder(), church_size);
        // The sample is written without syncs: put it on the disk now, so that the first timed
        // syncs do not write back megabytes of the set-up.
        ::sync();
    }
    ~BenchChurch() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    BenchChurch(const BenchChurch&) = delete;
    BenchChurch& operator=(const BenchChurch&) = delete;
    // The temporary folder, for a benchmark's own files beside the church.
    std::filesystem::path root() const { return root_; }
    std::filesystem::path folder() const { return root_ / "church"; }

private:
    std::filesystem::path root_;
};

// A text as an SQL string literal, its quotes doubled.
inline std::string sql_text(std::string_view t) {
    std::string out = "'";
    for (char c : t) out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

inline const BenchChurch& church() {
    static const BenchChurch c;
    return c;
}

}  // namespace bench
