#include "main/kirv_main.hpp"

#include "main/church_profile_form.hpp"
#include "main/conversion.hpp"
#include "main/kirv_run.hpp"
#include "main/master_menu.hpp"
#include "main/title_login.hpp"
#include "platform/run_error.hpp"
#include "records/journal.hpp"
#include "records/staged_set.hpp"
#include "data/own_files.hpp"
#include "data/start_checks.hpp"
#include "data/attendance_kinds.hpp"
#include "data/church_file.hpp"
#include "data/code_tables.hpp"
#include "data/person_files.hpp"
#include "records/record_file.hpp"
#include "screen/screen_routines.hpp"
#include "data/system_file.hpp"
#include "records/text.hpp"

namespace main_program {

namespace role = shared::role;
namespace scheme = shared::scheme;
namespace rec = shared::sysrec;

namespace {

// The run-wide values every start of KIRV sets before anything else.
void set_run_values(shared::Session& s) {
    auto& b = s.block;
    b.mono_display = s.settings.mono_display ? shared::mono_segment : shared::colour_segment;
    shared::set_key_constants(b);
    b.const_100 = 100;
    b.label_extra_lines = 80;
    b.data_prefix.clear();
    b.program_prefix.clear();
    b.month_days = shared::full_month_days;
    b.colours = shared::load_colour_table(s.folder, b.program_prefix);
    s.screen().set_colour(b.colours(scheme::menu, role::normal), b.colours(scheme::menu, role::background));
}

// An installation without its tag but with persons on file lost its system file: the
// first-time form must not run over the data. Persons moved in from a roster before the first
// profile are counted in it, and the profile keeps their counters.
bool system_file_lost(shared::Session& s) {
    const std::string& prefix = s.block.data_prefix;
    const bool persons = shared::file_has_content(s.folder, prefix + "MASFL.DAT") ||
                         shared::file_has_content(s.folder, prefix + "MAS.NDX");
    if (!persons) return false;
    return !shared::file_has_content(s.folder, prefix + shared::system_file_name) ||
           shared::open_system_file(s.folder, prefix).read_number(rec::person_count) <= 0;
}

bool installed(shared::Session& s) {
    if (!shared::file_has_content(s.folder, s.block.data_prefix + shared::system_file_name)) return false;
    return shared::has_installation_tag(shared::open_system_file(s.folder, s.block.data_prefix));
}

std::string mmddyy(const platform::Date& d) {
    return shared::zero_padded(d.month, 2) + shared::zero_padded(d.day, 2) + shared::zero_padded(d.year % 100, 2);
}

// Record 14 names a login only when it holds "1", "3" or "4".
std::optional<Level> logged_in_level(const std::string& record) {
    switch (record[0]) {
        case '1': return Level::full;
        case '3': return Level::contributions;
        case '4': return Level::accounting;
        default: return std::nullopt;
    }
}

MenuPosition read_menu_position(const shared::SystemFile& sys) {
    const std::string r = sys.read_record(rec::menu_position);
    auto digit = [&](std::size_t i) { return r[i] >= '0' && r[i] <= '9' ? r[i] - '0' : 0; };
    MenuPosition p{digit(0), digit(1), digit(2)};
    if (p.menu == 0) p.menu = 1;
    if (p.item == 0) p.item = 1;
    return p;
}

// Record 54 of the code file, and the attendance kinds of attdefn.dat, when the files exist.
void read_codes_and_attendance(shared::Session& s) {
    auto& b = s.block;
    b.code_counts.clear();
    if (shared::file_has_content(s.folder, b.data_prefix + shared::code_file_name))
        b.code_counts = shared::blanks_for_zeros(shared::open_code_file_for_reading(s.folder, b.data_prefix).read_counts());
    b.attendance_types = shared::read_attendance_kinds(s.folder, b.program_prefix);
    b.attendance_type_count = shared::count_attendance_kinds(b.attendance_types);
}

void report_run_error(shared::Session& s, const platform::RunError& e) {
    const std::string report = "error " + std::to_string(e.number()) + " in line " + e.location();
    auto& screen = s.screen();
    screen.new_line();
    screen.print(report);
    s.console.present();
    s.closing_message = "kirv: " + report;
    s.exit_status = e.number();
}

// An action cut short when kirv last ran is finished or undone before anything reads the
// files, and the user is told which in one line (or, when the saves could not all be put on the
// disk, that they are made and the disk wants room: the run goes on); a SORT cut between its two envelope renames is
// finished before anything can write ENVNY.NDX. On a return from a job program the journal is
// checkpointed (the same run wrote it; only an action whose writes failed is finished there).
void undo_cut_action(shared::Session& s) {
    std::optional<std::string> undone;
    try {
        if (s.fresh_start()) {
            if (const auto cut = shared::recover_cut_action(s.folder)) undone = shared::cut_action_line(*cut);
        } else if (const auto finished = shared::checkpoint(s.folder)) {
            undone = shared::cut_action_line({*finished, true});
        }
    } catch (const shared::FilesNotOnDisk& e) {
        // Every save is in the files; the disk has not taken them all yet, and the journal keeps them.
        undone = "Saved, but not yet all on the disk (error " + std::to_string(e.number()) + "): make room on the disk";
    }
    if (const std::string swap = shared::roll_back_cut_swap(s.folder); !swap.empty()) undone = shared::undone_action_line(swap);
    shared::finish_envelope_replacement(s.folder, s.block.data_prefix);
    if (undone) shared::tell_until_enter(s, *undone);
}

// Counters that cannot be trusted, or a person file too short for the persons on file, stop the
// run before any program writes over a person.
void refuse_damaged_files(shared::Session& s) {
    auto fault = shared::counter_fault(s.folder, s.block.data_prefix);
    if (!fault) fault = shared::master_index_fault(s.folder, s.block.data_prefix);
    if (!fault) fault = shared::person_file_fault(s.folder, s.block.data_prefix, s.block.program_prefix);
    if (!fault) return;
    s.closing_message = *fault;
    s.exit_status = 1;  // refused, not a normal end
    end_of_run(s);
}

// A link, or a folder, in the place of one of the church's files refuses the start before
// anything reads or writes one, and says what to do.
void refuse_files_in_the_way(shared::Session& s) {
    const auto line = shared::church_file_in_the_way(s.folder, s.settings.printer_file);
    if (!line) return;
    s.closing_message = *line;
    s.exit_status = 1;  // refused, not a normal end
    shared::end_run();
}

void start_up(KirvRun& run) {
    auto& s = run.s;
    refuse_files_in_the_way(s);
    s.screen().show_cursor(false);
    set_run_values(s);
    undo_cut_action(s);
    if (!installed(s)) {
        if (system_file_lost(s)) {
            s.closing_message =
                "kirv: the system file SYSFL.DAT is missing or damaged while person records exist; restore it from a backup";
            s.exit_status = 1;
            shared::end_run();
        }
        if (!first_time_profile(run)) end_of_run(s);
    }
    auto sys = shared::open_system_file(s.folder, s.block.data_prefix);
    const std::optional<Level> returning = logged_in_level(sys.read_record(rec::login_state));
    if (s.fresh_start() || !returning) {
        show_title(run);
        login(run);
        run.fresh_login = true;
        s.block.today = mmddyy(s.console.machine_date());
        s.block.current_year = shared::blanks_for_zeros(sys.read_record(year_record(run.level))).substr(2);
        confirm_date(run);
    } else {
        run.level = *returning;
        s.block.today = shared::blanks_for_zeros(sys.read_record(rec::today));
    }
    shared::read_counters(sys, s.block);
    s.block.current_year = shared::blanks_for_zeros(sys.read_record(year_record(run.level))).substr(2);
    run.position = read_menu_position(sys);
    if (!convert_old_data(run)) end_of_run(s);
    refuse_damaged_files(s);
    shared::read_counters(sys, s.block);
    read_codes_and_attendance(s);
}

}  // namespace

void end_of_run(shared::Session& s) {
    try {
        auto sys = shared::open_system_file(s.folder, s.block.data_prefix);
        for (int r : {rec::today, rec::login_state, rec::menu_position}) sys.write_left(r, "");
    } catch (const platform::RunError& e) {
        // The run ends regardless; the next start then asks for the password anyway.
        if (s.closing_message.empty()) {
            s.closing_message = "kirv: error " + std::to_string(e.number()) + " in line " + e.location();
            s.exit_status = e.number();
        }
    }
    s.images.clear();
    auto& screen = s.screen();
    screen.reset_print_area();
    screen.set_colour(7, 0);
    screen.clear_print_area();
    screen.show_cursor(true);
    s.console.present();
    shared::end_run();
}

std::optional<std::string> no_church_line(const std::filesystem::path& folder) {
    // Person files without church.dat or SYSFL.DAT are a church that lost its system file, told as
    // such at the start.
    if (shared::holds_a_church(folder)) return std::nullopt;
    return "kirv: this folder holds no church; make one with  kirv-setup FOLDER \"CHURCH NAME\"  and start kirv in FOLDER";
}

void run_kirv(shared::Session& s) {
    // Nothing may be created in a folder that holds no church, not even the files of an empty one.
    if (const auto line = no_church_line(s.folder)) {
        s.closing_message = *line;
        s.exit_status = 1;
        shared::end_run();
    }
    KirvRun run{s, Level::full, false, {}};
    try {
        start_up(run);
        master_menu(run);
    } catch (const platform::RunError& e) {
        report_run_error(s, e);
        end_of_run(s);
    }
}

}  // namespace main_program
