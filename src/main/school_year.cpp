#include "main/school_year.hpp"

#include "platform/keys.hpp"
#include "shared/record_file.hpp"
#include "shared/record_layout.hpp"
#include "shared/screen_routines.hpp"
#include "shared/text.hpp"

namespace main_program {

namespace role = shared::role;
namespace scheme = shared::scheme;

namespace {

// Of a MAS.NDX entry: the person number and the page-1 record (docs/files.md).
constexpr std::size_t index_entry_length = 9;
constexpr std::size_t person_number_offset = 0;
constexpr std::size_t page_one_record_offset = 2;
// Of a page-1 person record of MASFL.DAT.
constexpr std::size_t person_record_length = 345;
constexpr shared::Field school_year_field{156, 2};

// "Routine will increment ..."; true on Enter, false on Esc.
bool confirmed(shared::Session& s) {
    auto& screen = s.screen();
    const auto& c = s.block.colours;
    screen.set_colour(c(scheme::menu, role::normal), c(scheme::menu, role::menu_background));
    s.console.beep();
    screen.locate(20, 9);
    screen.print("Routine will increment year in school for all persons by one...");
    screen.locate(21, 22);
    auto part = [&](std::string_view text, int r) {
        screen.set_foreground(c(scheme::menu, r));
        screen.print(text);
    };
    part(" [ENTER] ", role::highlight);
    part("to confirm or ", role::normal);
    part("[ESC] ", role::highlight);
    part("to abort", role::normal);
    for (;;) {
        const platform::Key key = s.console.read_key();
        if (key.is(platform::enter) || key.is(platform::escape)) {
            screen.write_cells(20, 1, std::string(160, '\xB0'), 15);
            return key.is(platform::enter);
        }
    }
}

}  // namespace

std::string next_school_year(const std::string& year) {
    std::string y = year;
    const auto value = shared::number_value(y);
    if (value > 0 && value < 12) y = shared::right_justified(std::to_string(value + 1), 2);
    if (y == "N ") return "P ";
    if (y == "P ") return "K ";
    if (y == "K ") return "01";
    return y;
}

void advance_school_year(KirvRun& run) {
    auto& s = run.s;
    if (!confirmed(s)) return;
    auto index = shared::open_record_file(s.folder, s.block.data_prefix + "MAS.NDX", index_entry_length);
    auto persons = shared::open_record_file(s.folder, s.block.program_prefix + "MASFL.DAT", person_record_length);
    const long count = s.block.person_count;
    const std::string entries = index.read_block(1, count);
    auto& screen = s.screen();
    for (long n = 1; n <= count; ++n) {
        const std::string_view entry = std::string_view(entries).substr(static_cast<std::size_t>(n - 1) * index_entry_length,
                                                                        index_entry_length);
        if (shared::get_int16(entry, person_number_offset) > 0) {
            const std::int16_t number = shared::get_int16(entry, page_one_record_offset);
            if (number > 0) {
                std::string person = persons.read(number);
                const std::string year = shared::get(person, school_year_field);
                const std::string next = next_school_year(year);
                if (next != year) {
                    shared::set(person, school_year_field, next);
                    persons.write(number, person);
                }
            }
        }
        screen.locate(20, 34);
        screen.print(shared::right_justified(std::to_string(n), 4) + " OF" +
                     shared::right_justified(std::to_string(count), 4));
        if (n % 25 == 0) s.console.present();
    }
}

}  // namespace main_program
