// MAINTFL.DAT as any bytes: every table read, its counts and descriptions, the help viewer's
// lists, and the maintenance program's tag check.
#include "fuzz_target.hpp"
#include "help_viewer/help_lists.hpp"
#include "platform/run_error.hpp"
#include "data/code_tables.hpp"
#include "support/harness.hpp"

namespace fuzzing {

void code_file(std::string_view input) {
    testing_support::TempFolder folder;
    put_file(folder.path(), shared::code_file_name, input);
    try {
        auto file = shared::open_code_file(folder.path());
        const std::string counts = file.read_counts();
        for (const char letter : shared::code_table_letters) {
            const auto table = file.read_table(letter);
            (void)shared::table_count(counts, letter);
            for (int n = 0; n <= 100; ++n) (void)file.description(letter, n);
            for (const auto& slot : table.slots) (void)shared::group_term(slot);
            (void)help_viewer::code_list_items(file, letter);
        }
        (void)file.initialise_if_new();
    } catch (const platform::RunError&) {
    }
}

}  // namespace fuzzing

KIRV_FUZZ_ENTRY(fuzzing::code_file)
