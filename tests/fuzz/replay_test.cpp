// Every input kept for the fuzz targets, replayed by the ordinary test run: the seeds (small
// files of a sample church and of the tests) and every input that ever made a target crash,
// under tests/fuzz/seeds/TARGET and tests/fuzz/crashes/TARGET.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "fuzz_target.hpp"
#include "records/journal.hpp"
#include "support/harness.hpp"

namespace fuzzing {
// A target's name as the test shows it.
void PrintTo(const Target& target, std::ostream* out) { *out << target.name; }
}  // namespace fuzzing

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> kept_inputs(std::string_view target, std::string_view kind) {
    std::vector<fs::path> files;
    const fs::path folder = fs::path(KIRV_FUZZ_INPUTS) / kind / target;
    if (fs::is_directory(folder))
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

class FuzzInputs : public testing::TestWithParam<fuzzing::Target> {};

TEST_P(FuzzInputs, EveryKeptInputRunsThrough) {
    const auto target = GetParam();
    const auto seeds = kept_inputs(target.name, "seeds");
    EXPECT_FALSE(seeds.empty()) << "no seeds for " << target.name;
    for (const auto& kind : {"seeds", "crashes"})
        for (const auto& file : kept_inputs(target.name, kind)) {
            SCOPED_TRACE(file.string());
            target.run(testing_support::read_file_bytes(file));
        }
}

TEST(FuzzInputs, FilesOfAnInputSplitAtTheSeparator) {
    const auto parts = fuzzing::split_files("a--kirv-file--bc--kirv-file--d--kirv-file--e", 3);
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0], "a");
    EXPECT_EQ(parts[1], "bc");
    EXPECT_EQ(parts[2], "d--kirv-file--e");
    EXPECT_EQ(fuzzing::split_files("x", 3), (std::vector<std::string_view>{"x", "", ""}));
}

// Undo journals of an earlier version for the journal target whose sums match but whose values
// cannot be: a region at an offset that overflows (the rollback overflowed, failed and left the
// journal for every start), a file of a negative size. They are removed unread and the files stay
// as they are.
TEST(DamagedJournal, ImpossibleValuesAreRemovedUnread) {
    for (const auto* name : {"region-at-the-largest-offset", "negative-old-size"}) {
        SCOPED_TRACE(name);
        const std::string input =
            testing_support::read_file_bytes(fs::path(KIRV_FUZZ_INPUTS) / "crashes" / "journal_file" / name);
        const auto parts = fuzzing::split_files(input, 3);
        testing_support::TempFolder folder;
        fuzzing::put_file(folder.path(), shared::journal_file_name, fuzzing::journal_with_checksums(std::string(parts[0])));
        fuzzing::put_file(folder.path(), "MASFL.DAT", parts[1]);
        fuzzing::put_file(folder.path(), "SYSFL.DAT", parts[2]);
        EXPECT_EQ(shared::recover_cut_action(folder.path()), std::nullopt);
        EXPECT_FALSE(fs::exists(folder.path() / shared::journal_file_name));
        EXPECT_EQ(testing_support::read_file_bytes(folder.path() / "MASFL.DAT"), parts[1]);
        EXPECT_EQ(testing_support::read_file_bytes(folder.path() / "SYSFL.DAT"), parts[2]);
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzInputs, testing::ValuesIn(fuzzing::targets),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
