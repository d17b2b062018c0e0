// Times kirv-import: a roster of 16,000 persons in 5,000-odd households, as a spreadsheet saves
// one (households by last name and address, roles worked out, phones, dates, envelopes, a column
// it leaves aside), entered into a church fresh from kirv-setup, durable (the action's syncs
// included), three runs each on a new church. Beside it the dry run of the same file, which
// reads and checks everything and writes nothing. Goal: the import under 1 s.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/system_file.hpp"
#include "installation.hpp"
#include "records/text.hpp"
#include "roster_import.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr long roster_size = 16000;
// Odd, so that the element at runs / 2 of a sorted list is the true median: index 1 of three.
constexpr int runs = 3;

const char* const last_names[] = {"ABBOTT", "BAKER",  "CLARK",  "DAVIS",   "EVANS",  "FOSTER", "GREEN",
                                  "HARRIS", "IRWIN",  "JONES",  "KELLY",   "LEWIS",  "MILLER", "NELSON",
                                  "OWENS",  "PARKER", "QUINN",  "ROBERTS", "SMITH",  "TURNER", "UNDERWOOD",
                                  "VAUGHN", "WALKER", "YOUNG",  "ZIMMER"};
// Both lists of first names need eight entries, since roster() picks with % 8 written out; a
// shorter list would be read past its end. The last names are counted by std::size and can grow
// freely.
const char* const men[] = {"JOHN", "PAUL", "MARK", "DAVID", "JAMES", "PETER", "LUKE", "ADAM"};
const char* const women[] = {"MARY", "ANNA", "RUTH", "SARAH", "JANE", "LOIS", "EVE", "GRACE"};

// Households of one to five: a couple with children mostly, a single now and then.
std::string roster() {
    std::ostringstream out;
    out << "Last Name,First Name,MI,Address,City,State,Zip,Home Phone,Birth Date,Member Since,Envelope,Sex,"
           "Marital Status,Email\r\n";
    long written = 0, household = 0, envelope = 0;
    while (written < roster_size) {
        // The 25 last names come round again, but the house number does not: households 0 and 25
        // are both ABBOTT, at 100 and 125 MAIN STREET, so name and address together tell
        // households apart.
        const std::string last = last_names[household % std::size(last_names)];
        const std::string address = std::to_string(100 + household) + " MAIN STREET";
        const std::string phone = "(937) 5" + shared::zero_padded(household % 100, 2) + "-" + shared::zero_padded(household % 10000, 4);
        // The sizes repeat as 1, 3, 5, 2, 4, which is 15 persons in five households. The minimum
        // cuts the last household short, so the file has exactly roster_size rows: 5,333
        // households hold 15,999 persons and the next is cut from two to one.
        const long size = std::min<long>(roster_size - written, 1 + (household * 7) % 5);
        for (long k = 0; k < size; ++k, ++written) {
            const bool child = k >= 2;
            // A household of five is thus man, woman, girl, boy, girl. The first names are offset
            // by k, so no two in a household are alike.
            const bool woman = k == 1 || (child && k % 2 == 0);
            const std::string first = woman ? women[(household + k) % 8] : men[(household + k) % 8];
            const int year = child ? 2005 + static_cast<int>(k) : 1960 + static_cast<int>(household % 30);
            out << last << "," << first << "," << static_cast<char>('A' + written % 26) << "," << address
                << ",SPRINGFIELD,OH,455" << shared::zero_padded(household % 100, 2) << "," << phone << ","
                << shared::zero_padded(1 + written % 12, 2) << "/" << shared::zero_padded(1 + written % 28, 2) << "/" << year
                << "," << (child ? "" : "06/01/1999") << "," << (child ? "" : std::to_string(++envelope)) << ","
                << (woman ? "F" : "M") << "," << (child ? "S" : "M") << ",x" << written << "@example.org\r\n";
        }
        ++household;
    }
    return out.str();
}

struct Run {
    double seconds = 0;
    int status = 0;
    std::string said;
};

// The clock covers only the import call; its messages go to a string, so no terminal output is
// timed.
Run time_import(const fs::path& church, const fs::path& file, bool dry_run) {
    std::ostringstream said;
    const auto start = Clock::now();
    const int status = tools::import_roster({church, file, dry_run, false, "010526"}, said);
    Run r;
    r.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    r.status = status;
    r.said = said.str();
    return r;
}

}  // namespace

int main() {
    // mkdtemp replaces the X's in place, so pattern holds the real folder name afterwards.
    std::string pattern = (fs::temp_directory_path() / "kirv-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return 1;
    const fs::path root = pattern;
    const fs::path file = root / "roster.csv";
    {
        // The unnamed stream is closed at the end of this statement, so the whole roster is in the
        // file before an import opens it.
        std::ofstream(file, std::ios::binary) << roster();
    }
    std::vector<double> imports, dry_runs;
    int failed = 0;
    for (int i = 0; i < runs; ++i) {
        const fs::path church = root / ("church" + std::to_string(i));
        tools::install_church(church, "FIRST CHURCH OF SPRINGFIELD");
        ::sync();
        // The dry run goes first, while the church is still empty; the real import then fills it.
        const Run dry = time_import(church, file, true);
        const Run real = time_import(church, file, false);
        // Read back from the church's own file, so a status of 0 alone does not pass a run.
        const long persons = static_cast<long>(shared::open_system_file(church).read_number(shared::sysrec::person_count));
        if (dry.status != 0 || real.status != 0 || persons != roster_size) {
            std::printf("run %d failed (%ld persons entered):\n%s\n", i + 1, persons, real.said.substr(0, 2000).c_str());
            ++failed;
        }
        dry_runs.push_back(dry.seconds);
        imports.push_back(real.seconds);
        std::printf("run %d: dry run %.3f s, import %.3f s\n", i + 1, dry.seconds, real.seconds);
    }
    std::sort(imports.begin(), imports.end());
    std::sort(dry_runs.begin(), dry_runs.end());
    std::printf("kirv-import of %ld rows into a new church, durable: median %.3f s (goal: under 1 s); dry run %.3f s\n",
                roster_size, imports[runs / 2], dry_runs[runs / 2]);
    // With an error code the removal does not throw on a file system error, and the result below
    // stands.
    std::error_code ec;
    fs::remove_all(root, ec);
    return failed == 0 && imports[runs / 2] < 1.0 ? 0 : 1;
}
