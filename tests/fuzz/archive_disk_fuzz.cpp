// The files of an archive's disks as any bytes: the set of a small church (archived once) with
// the input's parts in place of its system disk's SYSFL.DAT, MAS.NDX, NAM.NDX and ENV.NDX, its
// data disk's MASFL.DAT and MVIS.DAT and its first attendance disk's ATTEND1.VER and ATTWOR.DAT
// (an empty part keeps the archived file; the year of the set is put back into the parts that
// carry it, so that inputs reach past the question whether it is the disk asked for), retrieved
// into another church. The retrieval must end, and the church is then either as it was or one
// that every start takes: a damaged set is never swapped in.
#include <cstdlib>

#include "archive/archive_fixture.hpp"
#include "data/start_checks.hpp"
#include "data/system_file.hpp"
#include "fuzz_target.hpp"

namespace fuzzing {

namespace {

namespace fs = std::filesystem;

// The set, archived once for the process.
const archive_fixture::Church& archived_set() {
    static archive_fixture::Church from(6);
    static const bool made = [] {
        from.run("krvarchm", archive_fixture::archive_keys(4));
        return true;
    }();
    (void)made;
    return from;
}

void put_year(std::string& part, std::size_t at) {
    if (part.size() >= at + 4 && !part.starts_with(link_mark)) part.replace(at, 4, "2026");
}

bool takes_the_church(const fs::path& folder) {
    const auto sys = shared::open_system_file(folder);
    return shared::has_installation_tag(sys) && !shared::counter_fault(folder, "") && !shared::master_index_fault(folder, "") &&
           !shared::person_file_fault(folder, "", "");
}

}  // namespace

void archive_disk(std::string_view input) {
    const archive_fixture::Church& from = archived_set();
    testing_support::TempFolder drive;
    fs::copy(from.drive(), drive.path(), fs::copy_options::recursive);
    struct Place {
        const char* disk;
        const char* file;
        std::size_t year_at;  // where the part carries the year; npos: nowhere
    };
    constexpr auto none = std::string::npos;
    const Place places[] = {
        {"MEMBERSHIP SYSTEM DISK (2026)", "SYSFL.DAT", 54}, {"MEMBERSHIP SYSTEM DISK (2026)", "MAS.NDX", none},
        {"MEMBERSHIP SYSTEM DISK (2026)", "NAM.NDX", none},  {"MEMBERSHIP SYSTEM DISK (2026)", "ENV.NDX", none},
        {"MEMBERSHIP DATA # 1 (2026)", "MASFL.DAT", none},   {"MEMBERSHIP DATA # 1 (2026)", "MVIS.DAT", none},
        {"ATTENDANCE DATA # 1 (2026)", "ATTEND1.VER", 0},    {"ATTENDANCE DATA # 1 (2026)", "ATTWOR.DAT", none},
    };
    const auto parts = split_files(input, std::size(places));
    for (std::size_t i = 0; i < std::size(places); ++i) {
        std::string part(parts[i]);
        if (places[i].year_at != none) put_year(part, places[i].year_at);
        put_file(drive.path() / places[i].disk, places[i].file, part);
    }
    archive_fixture::Church to(4);
    to.h.settings().drive_a = drive.path().string();
    const auto before = archive_fixture::folder_bytes(to.h.folder());
    platform::Script keys = archive_fixture::retrieve_keys_to_summary(4);
    keys.key("Enter").type(" ").key("Esc").key("Esc");
    to.h.keys(keys);
    try {
        to.h.run("krvretm");
    } catch (const platform::ScriptRanDry&) {
    }
    if (archive_fixture::folder_bytes(to.h.folder()) != before && !takes_the_church(to.h.folder())) std::abort();
}

}  // namespace fuzzing

KIRV_FUZZ_ENTRY(fuzzing::archive_disk)
