/*
 * Carries what the functions of one attendance run share: the open index, person, system and
 * attendance files, the colours, and small screen and date helpers. The constructor opens the
 * files, with the definitions of the kinds in use giving the attendance file codes. A person is
 * then reached by number through the master index, which leads to the first page in the person
 * file. The caller sets month_days after construction, and the day check falls back on a fixed
 * table until then.
 */
#include "attendance/attendance_run.hpp"

#include <algorithm>

#include "platform/keys.hpp"
#include "data/attendance_kinds.hpp"
#include "data/index_files.hpp"
#include "data/person_record.hpp"
#include "screen/screen_routines.hpp"
#include "records/text.hpp"

namespace attendance {

namespace sc = shared::scheme;
namespace role = shared::role;

// Compares month and day as text, which orders them as dates: with a today starting 0310, 1225
// lies in last year, while 0310 itself is still this year's.
bool of_last_year(std::string_view mmdd, std::string_view today) {
    // Without a today to go by every date is this year's.
    return today.size() >= 4 && mmdd > today.substr(0, 4);
}

AttendanceRun::AttendanceRun(shared::Session& session)
    : s(session),
      mas(shared::open_record_file(s.folder, s.block.data_prefix + shared::master_index_name,
                                   shared::master_entry_length)),
      nam(shared::open_record_file(s.folder, s.block.data_prefix + shared::name_index_name,
                                   shared::name_entry_length)),
      masfl(shared::open_record_file(s.folder, s.block.program_prefix + shared::person_file_name,
                                     shared::person_record_length)),
      sys(shared::open_system_file(s.folder, s.block.data_prefix)) {
    // The clamp keeps the kind numbers within 1 to 3 whatever the block says. Files are appended
    // in kind order, so files[k - 1] belongs to kind k.
    kind_count = std::clamp(s.block.attendance_type_count, 0, 3);
    for (int k = 1; k <= kind_count; ++k)
        files.push_back(shared::open_attendance_files(s.folder, s.block.program_prefix, file_code(k)));
}

std::string AttendanceRun::kind_name(int kind) const {
    return shared::trim_field(shared::get(definition(kind), shared::attkind::name) + "  ");
}
char AttendanceRun::kind_identifier(int kind) const { return shared::get(definition(kind), shared::attkind::identifier)[0]; }
std::string AttendanceRun::file_code(int kind) const { return shared::attendance_file_code(definition(kind)); }

std::string AttendanceRun::month_name(int month) const {
    const std::string& names = s.block.month_names;
    // Three letters per month, counted from 1: March starts at 6 and ends before 9. A list too
    // short for the month gives three blanks.
    const auto at = static_cast<std::size_t>(3 * (month - 1));
    return at + 3 <= names.size() ? names.substr(at, 3) : std::string("   ");
}

// A number the index cannot place gives nullopt before the person file is read. The names are kept
// both as stored fields and trimmed.
std::optional<AttPerson> AttendanceRun::read_person(long n) const {
    const auto place = shared::locate_person(mas, s.block.person_count, n);
    if (!place) return std::nullopt;
    const std::string page1 = shared::as_text_record(masfl.read(place->page1_record), shared::person_record_length);
    AttPerson p;
    p.number = n;
    p.number_text = shared::get(page1, shared::page1::record_number);
    p.last_name_field = shared::get(page1, shared::page1::last_name);
    p.first_name_field = shared::get(page1, shared::page1::first_name);
    p.last_name = shared::trim_field(p.last_name_field);
    p.first_name = shared::trim_field(p.first_name_field);
    p.middle_initial = shared::get(page1, shared::page1::middle_initial);
    p.slot = place->slot;
    return p;
}

platform::Attribute AttendanceRun::normal() const { return s.block.colours.on(sc::lists, role::normal, role::background); }
platform::Attribute AttendanceRun::input() const { return s.block.colours.on(sc::lists, role::data, role::background); }
platform::Attribute AttendanceRun::highlight() const {
    return s.block.colours.on(sc::lists, role::highlight, role::background);
}

void AttendanceRun::clear_rows(int first, int last) {
    for (int r = first; r <= last; ++r) clear_row(r);
}

bool AttendanceRun::ask_yes_no(int row, int col, std::string_view question) {
    auto& screen = s.screen();
    put(row, col, question);
    const int prompt_col = col + static_cast<int>(question.size());
    screen.locate(row, prompt_col);
    shared::print_prompt(s, "[Y/N]: _", sc::lists);
    screen.show_cursor(true);
    // The underscore is the eighth character of the prompt, hence the offset of 7: the cursor
    // stands on it and the answer overwrites it.
    screen.locate(row, prompt_col + 7);
    // Keys other than Y and N, in either case, are swallowed, so there is no way out without an
    // answer.
    for (;;) {
        const char k = shared::upper_case(static_cast<char>(s.console.read_key().ch));
        if (k == 'Y' || k == 'N') {
            screen.write_cells(row, prompt_col + 7, std::string(1, k), input());
            return k == 'Y';
        }
    }
}

void AttendanceRun::wait_for(char c) {
    while (!s.console.read_key().is(static_cast<std::uint8_t>(c))) {
    }
}

bool AttendanceRun::day_in_month(int month, int day) const {
    if (month < 1 || month > 12 || day < 1) return false;
    // Two digits per month: February's are at offset 2, so with 28 there day 29 is refused. A
    // table shorter than 24 characters is replaced as a whole.
    const std::string days = month_days.size() >= 24 ? month_days : shared::full_month_days;
    return day <= shared::number_value(std::string_view(days).substr(static_cast<std::size_t>(2 * (month - 1)), 2));
}

void AttendanceRun::refuse_date() { shared::show_invalid_entry(s, input_state, "DATE "); }

void AttendanceRun::clear_message() {
    // Row 25 is wiped just when a message is marked as shown, so repeated calls leave it alone.
    if (!input_state.message_shown) return;
    input_state.message_shown = false;
    clear_row(25);
}

}  // namespace attendance
