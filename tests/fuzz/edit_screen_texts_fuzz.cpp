// lscreen.dat as any bytes: the three pages' texts read and shown where the entry forms put them.
#include "fuzz_target.hpp"
#include "platform/run_error.hpp"
#include "screen/edit_screen_texts.hpp"
#include "support/harness.hpp"

namespace fuzzing {

void edit_screen_texts(std::string_view input) {
    testing_support::Harness h;
    put_file(h.folder(), shared::edit_screen_file_name, input);
    try {
        const auto texts = shared::read_edit_screen_texts(h.folder());
        for (int page = 1; page <= 3; ++page) shared::show_edit_screen_text(h.session(), texts, page, platform::Attribute{});
    } catch (const platform::RunError&) {
    }
}

}  // namespace fuzzing

KIRV_FUZZ_ENTRY(fuzzing::edit_screen_texts)
