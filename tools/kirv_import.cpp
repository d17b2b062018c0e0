// kirv-import FOLDER FILE [--dry-run] [--skip-bad-rows] [--columns]: enters a church's roster
// from a spreadsheet's comma-separated file, families and all, in one action.
#include <chrono>
#include <csignal>
#include <iostream>
#include <string_view>
#include <vector>

#include "records/text.hpp"
#include "roster_import.hpp"

namespace {

constexpr const char* usage =
    "usage: kirv-import FOLDER FILE [--dry-run] [--skip-bad-rows]\n"
    "       kirv-import --columns\n"
    "  enters the persons of a spreadsheet's comma-separated FILE into the church in FOLDER, all or none;\n"
    "  --dry-run tells what would be entered and writes nothing, --skip-bad-rows enters the rows that\n"
    "  are not refused, --columns lists the column headings it knows\n";

// Today as MMDDYY, for who is a child by age.
std::string today() {
    const auto now = std::chrono::system_clock::now();
    const std::chrono::year_month_day d{std::chrono::floor<std::chrono::days>(now)};
    return shared::zero_padded(static_cast<unsigned>(d.month()), 2) + shared::zero_padded(static_cast<unsigned>(d.day()), 2) +
           shared::zero_padded(static_cast<int>(d.year()) % 100, 2);
}

}  // namespace

int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);  // a write past the file-size limit is then a full disk
    tools::ImportRequest request;
    std::vector<std::string_view> places;
    bool columns = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--dry-run") request.dry_run = true;
        else if (a == "--skip-bad-rows") request.skip_bad_rows = true;
        else if (a == "--columns") columns = true;
        else if (a.starts_with("--")) {
            std::cerr << "kirv-import: unknown option " << a << "\n" << usage;
            return 2;
        } else places.push_back(a);
    }
    if (columns && places.empty()) {
        std::cout << tools::columns_text();
        return 0;
    }
    if (places.size() != 2 || columns) {
        std::cerr << usage;
        return 2;
    }
    request.folder = places[0];
    request.file = places[1];
    request.today = today();
    try {
        return tools::import_roster(request, std::cout);
    } catch (const std::exception& e) {
        std::cout << "kirv-import: " << e.what() << "\n";
        return 1;
    }
}
