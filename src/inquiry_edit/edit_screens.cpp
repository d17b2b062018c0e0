// The keys of krvedi's questions.
#include <cctype>

#include "inquiry_edit/edit_run.hpp"

namespace inquiry_edit {

// Extended keys are skipped and the others upper-cased before the lookup, so `keys` must hold
// capitals; a key outside it just keeps the loop waiting.
std::uint8_t wait_for_one_of(EditRun& run, std::string_view keys) {
    for (;;) {
        const platform::Key key = run.s.console.read_key();
        if (key.extended()) continue;
        const char c = static_cast<char>(std::toupper(key.ch));
        if (keys.find(c) != std::string_view::npos) return static_cast<std::uint8_t>(c);
    }
}

}  // namespace inquiry_edit
