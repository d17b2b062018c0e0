// Key scripts and fixtures that the main program's tests share.
#pragma once

#include <filesystem>

#include "data/church_profile.hpp"
#include "platform/headless.hpp"
#include "data/church_file.hpp"
#include "data/system_file.hpp"
#include "records/journal.hpp"
#include "support/harness.hpp"

namespace kirv_scripts {

inline constexpr const char* master_password = "PASTOR";

// From the master menu: Esc opens EXIT, Enter there ends the run.
inline platform::Script exit_kirv() { return std::move(platform::Script{}.key("Esc").key("Enter")); }

// Types a complete first-time church profile (without the final confirmation).
inline platform::Script& type_first_profile(platform::Script& s) {
    s.type("100 MAIN STREET").key("Enter")
        .type("SPRINGFIELD OH 45501").key("Enter")
        .type("5").type("2").type("L").type("Y").type("Y")
        .type("BAPTISM DAY").key("Enter")
        .type("TALENT").key("Enter")
        .type("N").type("Y").type("Y").type("Y").type("N").type("N")
        .type("01").type("N")
        .type("2026")
        .type(master_password).type("GIVING").type("LEDGER");
    return s;
}

// The profile that type_first_profile types.
inline main_program::ChurchProfile typed_profile() {
    main_program::ChurchProfile p;
    p.street = "100 MAIN STREET";
    p.city_line = "SPRINGFIELD OH 45501";
    p.left_margin = "5";
    p.family_spacing = "2";
    p.phone_side = "L";
    p.work_phone = "Y";
    p.area_with_address = "Y";
    p.user_date_label = "BAPTISM DAY";
    p.user_field_label = "TALENT";
    p.suppress_pledge = "N";
    p.flag_deviations = "Y";
    p.display_name = "Y";
    p.statement_detail = "Y";
    p.by_period = "N";
    p.by_account = "N";
    p.fiscal_month = "01";
    p.three_level = "N";
    p.year = "2026";
    p.master_password = master_password;
    p.contribution_password = "GIVING";
    p.accounting_password = "LEDGER";
    return p;
}

// An installed church in folder, as after the run that gave its first profile (which ended with
// the journal checkpointed).
inline void install(const std::filesystem::path& folder) {
    shared::write_church_name(folder, "FIRST CHURCH OF SPRINGFIELD");
    main_program::save_first_profile(folder, typed_profile());
    shared::checkpoint(folder);
}

// SYSFL.DAT record n as the file holds it.
inline std::string record(const testing_support::Harness& h, int n) {
    return h.bytes("SYSFL.DAT").substr(static_cast<std::size_t>(n - 1) * 6, 6);
}

inline void set_record(testing_support::Harness& h, int n, std::string_view text) {
    shared::open_system_file(h.folder()).write_left(n, text);
}

// Runs KIRV as on the way back from a job program, logged in with full access, with the menu
// position of record 27 given.
inline int returning(testing_support::Harness& h, std::string_view menu_position) {
    set_record(h, 14, "1");
    set_record(h, 1, "122226");
    set_record(h, 27, menu_position);
    h.block().key_enter = 13;
    h.block().return_program = "KIRV";
    return h.run("SORT");
}

// Whether the menu highlight (bright white on red) stands at (row, col).
inline bool highlighted(const platform::Screen& s, int row, int col) { return s.at(row, col).attr == 79; }

}  // namespace kirv_scripts
