/*
 * Moves all persons on by one school year, after a confirmation, in two passes over the master
 * index. The first pass reads each person's page-1 record, works out the next year and keeps the
 * changed pages in memory while naming them to the journal. Once the journal is written, the
 * second pass writes the pages and shows the progress, and the commit closes the action. Nothing
 * in the person file changes before the journal is complete.
 */
#include "main/school_year.hpp"

#include "platform/keys.hpp"
#include "data/index_files.hpp"
#include "records/journal.hpp"
#include "data/person_files.hpp"
#include "data/person_record.hpp"
#include "records/record_file.hpp"
#include "records/record_layout.hpp"
#include "screen/screen_routines.hpp"
#include "records/text.hpp"

namespace main_program {

namespace role = shared::role;
namespace scheme = shared::scheme;

namespace {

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
            // 160 cells from column 1 cover rows 20 and 21, so the question disappears after
            // either answer.
            screen.write_cells(20, 1, std::string(160, '\xB0'), 15);
            return key.is(platform::enter);
        }
    }
}

}  // namespace

// The number step comes first and leaves 12 alone: "09" gives "10", "12" stays "12". Each letter
// test returns at once, so N moves to P and not on to K in the same call. The letters are compared
// with their trailing blank, so the text has to be two characters long.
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
    auto index = shared::open_record_file(s.folder, s.block.data_prefix + shared::master_index_name,
                                          shared::master_entry_length);
    auto persons = shared::open_record_file(s.folder, s.block.program_prefix + shared::person_file_name,
                                            shared::person_record_length);
    const long count = s.block.person_count;
    const std::vector<shared::MasterEntry> entries = shared::read_master_index(index, count);

    // The whole pass is one action: every page-1 record that changes is journaled before the
    // first is written, so a pass cut short is undone whole and never advances anyone twice.
    shared::JournaledAction action(s.folder, "ADVANCE year in school");
    // n is the person's place in the master index, which the second pass compares with its
    // counter; record is where the changed page goes back.
    struct Advanced {
        long n;
        long record;
        std::string page1;
    };
    std::vector<Advanced> advanced;
    shared::PersonReader reader(persons);
    for (long n = 1; n <= count; ++n) {
        const shared::MasterEntry& entry = entries[static_cast<std::size_t>(n - 1)];
        // Entries without a person or without a page-1 record have nothing to advance.
        if (entry.person <= 0 || entry.page1_record <= 0) continue;
        const auto person = reader.read(shared::PersonPlace{.page1_record = entry.page1_record});
        if (!person) continue;
        std::string page1 = person->page1;
        const std::string year = shared::get(page1, shared::page1::school_year);
        const std::string next = next_school_year(year);
        // A year that does not move, such as 12 or a blank one, is neither journaled nor written.
        if (next == year) continue;
        shared::set(page1, shared::page1::school_year, next);
        action.overwrites(persons, entry.page1_record, 1);
        advanced.push_back({n, entry.page1_record, std::move(page1)});
    }
    action.write_journal();

    auto& screen = s.screen();
    // The list was filled in rising order of n, so one index moving forward beside the counter
    // finds each page to write without a search.
    std::size_t next_write = 0;
    for (long n = 1; n <= count; ++n) {
        if (next_write < advanced.size() && advanced[next_write].n == n) {
            persons.write(advanced[next_write].record, advanced[next_write].page1);
            ++next_write;
        }
        screen.locate(20, 34);
        screen.print(shared::right_justified(std::to_string(n), 4) + " OF" +
                     shared::right_justified(std::to_string(count), 4));
        // The counter is set for every person but shown at each 25th, which keeps the screen from
        // slowing down the pass.
        if (n % 25 == 0) s.console.present();
    }
    // Comes after the last write, as the action counts as unfinished until then.
    action.commit();
}

}  // namespace main_program
