// A church's main files as any bytes under the whole program: SYSFL.DAT, the master and name
// indexes, the person file, the code file and attdefn.dat, with the other files of a sound
// installation, and KIRV driven with fixed keys through the login, member entry (a person saved,
// a code list looked at), SORT, the maintenance program and the special functions. The run must
// end, with or without its error report; nothing may escape the programs.
#include "fuzz_target.hpp"
#include "member_entry/entry_fixture.hpp"
#include "main/kirv_scripts.hpp"
#include "support/harness.hpp"

namespace fuzzing {

namespace {

platform::Script church_keys() {
    using entry_fixture::keys;
    platform::Script s = keys("PASTOR{Enter}1");
    s.append(keys(entry_fixture::whole_person({"A", "ZIMMER", "ANNA", "", "F", "S", "H"})));
    s.append(keys(entry_fixture::page_one_start({"A", "ZIMMER", "PAUL", "", "M", "M", "H"}) +
                  "{Enter}{Enter}{Enter}{Enter}{Enter}?{Esc}{Esc}{Esc}"));
    s.append(keys("4A2{Esc}{Esc}61{Esc}{Esc}{Enter}{Esc}{Esc}{Enter}"));
    return s;
}

}  // namespace

void church_run(std::string_view input) {
    testing_support::Harness h(church_keys());
    const auto& f = h.folder();
    kirv_scripts::install(f);
    for (const char* name : {"SYSFL.DAT", "MAS.NDX", "NAM.NDX", "MASFL.DAT", "MAINTFL.DAT", "ATTDEFN.DAT"})
        std::filesystem::remove(h.file(name));
    put_files(f, input, {"SYSFL.DAT", "MAS.NDX", "NAM.NDX", "MASFL.DAT", "MAINTFL.DAT", "ATTDEFN.DAT"});
    try {
        shared::run_programs(h.session(), "KIRV");
    } catch (const platform::ScriptRanDry&) {
    }
}

}  // namespace fuzzing

KIRV_FUZZ_ENTRY(fuzzing::church_run)
