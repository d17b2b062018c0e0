// KIRV.JNL as any journal: the input is the records of a log (or an undo journal of an earlier
// version) without what makes them whole (the target adds it, so that inputs reach the making of
// the records and not only the checksum test), beside two files they may name; every start makes
// the records again (or rolls the undo journal back). Whatever it holds, no action is left in it
// afterwards and no file outside the folder is touched.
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
    bool huge = false;
    const std::string_view body = without_huge_mark(parts[0], huge);
    put_file(folder, shared::journal_file_name, journal_with_checksums(std::string(body)) + std::string(huge ? huge_mark : ""));
    put_file(folder, "MASFL.DAT", parts[1]);
    put_file(folder, "SYSFL.DAT", parts[2]);
    try {
        (void)shared::recover_cut_action(folder);
        if (shared::journal_holds_actions(folder)) std::abort();  // left for every start
    } catch (const platform::RunError&) {
        // a journal whose actions cannot be made or put back stays for the next start, which tells its error
    }
    for (const auto& entry : std::filesystem::directory_iterator(outer.path()))
        if (entry.path() != folder) std::abort();  // written outside the data folder
}

}  // namespace fuzzing

KIRV_FUZZ_ENTRY(fuzzing::journal_file)
