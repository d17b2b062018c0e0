// The files of an older version as any bytes: the conversion to 5.0 that the first start after
// the login runs (person file, accounts, code counts, envelope index, deposit slips, member
// contributions), driven through KIRV with the keys that confirm it. The first byte chooses the
// version mark the system file holds: none (stages A and C), "CONVRT" (B and C) or "4.0" (C).
#include <array>

#include "fuzz_target.hpp"
#include "data/system_file.hpp"
#include "support/harness.hpp"

namespace fuzzing {

void old_data(std::string_view input) {
    if (input.empty()) return;
    constexpr std::array versions = {"", "CONVRT", "4.0"};
    const std::string version = versions[static_cast<unsigned char>(input[0]) % versions.size()];

    testing_support::Harness h(testing_support::key_script("PASTOR{Enter}{Enter}GIVING {Enter} {Esc}{Enter}{Esc}{Enter}"));
    const auto& f = h.folder();
    {
        auto sys = shared::open_system_file(f);
        sys.write_left(shared::sysrec::installation_tag, "KIRV");
        sys.write_left(shared::sysrec::master_password, "PASTOR");
        sys.write_right(shared::sysrec::membership_year, "1990");
        sys.write_right(shared::sysrec::person_count, "2");
        sys.write_right(shared::sysrec::envelope_count, "2");
        sys.write_right(shared::sysrec::next_person_slot, "3");
        sys.write_left(shared::sysrec::data_version, version);
    }
    put_files(f, input.substr(1), {"masfl.dat", "ACCOUNTS.DAT", "MAINTFL.DAT", "ENV.NDX", "DEPSLIP.SPL", "MEMCON.DAT"});
    try {
        shared::run_programs(h.session(), "KIRV");
    } catch (const platform::ScriptRanDry&) {
    }
}

}  // namespace fuzzing

KIRV_FUZZ_ENTRY(fuzzing::old_data)
