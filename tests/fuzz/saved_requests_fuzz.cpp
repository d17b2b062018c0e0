// LISTREQ.DAT as any bytes: the saved list requests read, written back as text and read again
// (which must give the same), and a request saved under a name the file may already hold.
#include <cstdlib>

#include "fuzz_target.hpp"
#include "list_request/saved_requests.hpp"
#include "platform/run_error.hpp"
#include "support/harness.hpp"

namespace fuzzing {

void saved_requests(std::string_view input) {
    testing_support::TempFolder folder;
    put_file(folder.path(), shared::saved_requests_file_name, input);
    try {
        const auto requests = list_request::read_saved_requests(folder.path());
        const std::string text = list_request::saved_requests_text(requests);
        if (list_request::saved_requests_text(list_request::parse_saved_requests(text)) != text) std::abort();
        list_request::SavedRequest saved;
        saved.name = requests.empty() ? std::string("CHRISTMAS CARDS") : requests.front().name;
        list_request::save_request(folder.path(), "", saved);
    } catch (const platform::RunError&) {
    }
}

}  // namespace fuzzing

KIRV_FUZZ_ENTRY(fuzzing::saved_requests)
