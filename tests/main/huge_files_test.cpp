// Files of 40 GiB (sparse: the disk holds only their first bytes) where a start of KIRV reads a
// file whole, each start in 4 GiB of address space: the journal of the versions before and the
// swap list of a retrieval end the start with error 62 naming the file, the settings and the
// screen texts are read as far as they can hold anything; nothing crashes.
#include <gtest/gtest.h>

#include "kirv_scripts.hpp"
#include "platform/run_error.hpp"
#include "platform/settings.hpp"
#include "records/staged_set.hpp"
#include "screen/edit_screen_texts.hpp"
#include "support/limited_child.hpp"

using testing_support::Harness;
namespace fs = std::filesystem;

namespace {
constexpr std::uintmax_t huge = std::uintmax_t{40} << 30;
}  // namespace

TEST(HugeFilesAtTheStart, AJournalOrASwapListOf40GiBEndsTheStartWithError62NamingIt) {
    struct Case {
        const char* file;  // in the data folder
        const char* head;
        const char* said;
    } cases[] = {
        {"KIRV.JNL", "KIRVJNL1", "kirv: error 62 in line read KIRV.JNL: 40 GiB, more than 256 MiB"},
        {"RETRIEVE.OLD/SWAP.LST", "Retrieval of archived data\n", "kirv: error 62 in line read SWAP.LST: 40 GiB, more than 64 KiB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Harness h;
        kirv_scripts::install(h.folder());
        const fs::path file = h.folder() / c.file;
        fs::create_directories(file.parent_path());
        testing_support::write_sparse_file(file, c.head, huge);
        const std::string found = testing_support::in_limited_child(testing_support::four_gib, [&]() -> std::string {
            const int status = h.run();
            if (status != platform::error_number::input_past_end) return "the start ended with status " + std::to_string(status);
            if (h.session().closing_message != c.said) return "the start said: " + h.session().closing_message;
            return "";
        });
        EXPECT_EQ(found, "");
        EXPECT_EQ(fs::file_size(file), huge) << "kept for the user to look at";
    }
}

TEST(HugeFilesAtTheStart, TheSettingsAndTheScreenTextsAreReadAsFarAsTheyCanHoldAnything) {
    testing_support::TempFolder dir;
    testing_support::write_sparse_file(dir.path() / "kirv.ini", "[display]\nmode = mono\n", huge);
    shared::write_edit_screen_texts(dir.path());
    const std::string texts = testing_support::read_file_bytes(dir.path() / "lscreen.dat");
    testing_support::write_sparse_file(dir.path() / "lscreen.dat", texts, huge);
    const std::string found = testing_support::in_limited_child(testing_support::four_gib, [&]() -> std::string {
        if (!platform::Settings::load(dir.path() / "kirv.ini").mono_display) return "kirv.ini: its first lines were not read";
        if (shared::read_edit_screen_texts(dir.path()) != shared::built_in_edit_screen_texts()) return "lscreen.dat: its lines were not read";
        return "";
    });
    EXPECT_EQ(found, "");
}
