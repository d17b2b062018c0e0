// KIRV.JNL as any journal: the input is the journal without its checksums (the target adds one
// after each segment, so that inputs reach the rollback and not only the checksum test), beside two files it
// may name; every start rolls it back. A journal that does not parse is removed unread; one that
// does puts its old bytes back. Either way no journal is left and no file outside the folder is
// touched.
#include <cstdlib>

#include "fuzz_target.hpp"
#include "platform/run_error.hpp"
#include "records/journal.hpp"
#include "support/harness.hpp"

namespace fuzzing {

void journal_file(std::string_view input) {
    const auto parts = split_files(input, 3);
    testing_support::TempFolder outer;
    const auto folder = outer.path() / "church";
    std::filesystem::create_directory(folder);
    put_file(folder, shared::journal_file_name, journal_with_checksum(std::string(parts[0])));
    put_file(folder, "MASFL.DAT", parts[1]);
    put_file(folder, "SYSFL.DAT", parts[2]);
    try {
        (void)shared::roll_back_unfinished_action(folder);
        if (std::filesystem::exists(folder / shared::journal_file_name)) std::abort();  // left for every start
    } catch (const platform::RunError&) {
        // a journal that cannot be put back stays for the next start, which tells its error
    }
    for (const auto& entry : std::filesystem::directory_iterator(outer.path()))
        if (entry.path() != folder) std::abort();  // written outside the data folder
}

}  // namespace fuzzing

KIRV_FUZZ_ENTRY(fuzzing::journal_file)
