// The sample church of 16,000 persons that the benchmarks of one run share, made by kirv-sample
// in a temporary folder and removed at the end.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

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
    }
    ~BenchChurch() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    BenchChurch(const BenchChurch&) = delete;
    BenchChurch& operator=(const BenchChurch&) = delete;
    std::filesystem::path folder() const { return root_ / "church"; }

private:
    std::filesystem::path root_;
};

inline const BenchChurch& church() {
    static const BenchChurch c;
    return c;
}

}  // namespace bench
