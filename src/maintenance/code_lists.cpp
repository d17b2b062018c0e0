// krvmnt: LIST of one table and List all, printed through the report channel.
#include "maintenance/code_lists.hpp"

#include <optional>

#include "maintenance/maintenance_run.hpp"
#include "platform/keys.hpp"
#include "screen/screen_routines.hpp"
#include "records/text.hpp"
#include "records/value_texts.hpp"

namespace maintenance {

namespace {

// Three columns of 33 hold 99 entries, the slot count that print_code_table tests for to choose
// the column layout.
constexpr int rows_per_column = 33;
const std::string double_rule(79, '=');

// An entry as printed: the code, a blank, the description in full width (and the group number).
std::string printed_entry(const shared::CodeTableInfo& table, const std::string& slot) {
    // In table G the first 15 characters are the code and its description, and the two after them
    // are the group number; the blank keeps the number from running into the text.
    if (table.letter == 'G') return slot.substr(0, 15) + " " + slot.substr(15, 2);
    return slot;
}

std::string printed_long_entry(const shared::CodeTableInfo& table, const std::string& slot) {
    const std::string entry = printed_entry(table, slot);
    // Fits tables with a two-character code only, since the cut is fixed at 2; print_code_table
    // calls it just for the 99-slot tables.
    return entry.substr(0, 2) + " " + entry.substr(2);
}

enum class Order { numerical, alphabetical };

// "List in Numerical or Alphabetical order? [N/A]: _" on row 22; nothing for Esc.
std::optional<Order> ask_order(MaintenanceRun& run) {
    auto& screen = run.screen();
    const std::string_view question = "List in Numerical or Alphabetical order? ";
    screen.write_cells(22, 1, std::string(80, ' '), run.colours.normal);
    screen.write_cells(22, 2, question, run.colours.normal);
    // The question is 41 characters long, so the prompt starts in column 43 and the cursor goes to
    // column 50, onto the underscore of "[N/A]: _".
    const int prompt_col = 2 + static_cast<int>(question.size());
    screen.locate(22, prompt_col);
    shared::print_prompt(run.s, "[N/A]: _", shared::scheme::menu);
    screen.locate(22, prompt_col + 7);
    for (;;) {
        const platform::Key key = run.s.console.read_key();
        if (key.is(platform::escape)) return std::nullopt;
        if (key.extended()) continue;
        const char c = shared::upper_case(static_cast<char>(key.ch));
        if (c == 'N') return Order::numerical;
        if (c == 'A') return Order::alphabetical;
    }
}

// The sort with its notice and the gaps shown as (:35) ... (:01).
void sort_on_screen(MaintenanceRun& run, WorkTable& t) {
    auto& screen = run.screen();
    screen.fill_rows(1, 24, run.colours.normal);
    screen.write_cells(19, 23, "PLEASE WAIT - DATA NOW BEING SORTED", run.colours.normal);
    // Only the loaded copy in t is reordered. Nothing is written back here, so the stored table
    // keeps its own order.
    sort_by_description(t.slots, t.count, t.info->code_width, [&](int gap) {
        screen.write_cells(21, 36, "(:" + shared::zero_padded(gap, 2) + ")", run.colours.normal);
        run.s.console.present();
    });
}

// Prints one table; the order is asked unless given (the later tables of List all).
std::optional<Order> list_table(MaintenanceRun& run, shared::ReportChannel& out, char letter,
                                std::optional<Order> order) {
    WorkTable t = load_table(run, letter);
    if (!order) order = ask_order(run);
    if (!order) return std::nullopt;
    if (*order == Order::alphabetical) sort_on_screen(run, t);
    // Armed anew for each table, after the question and the sort. It is not disarmed here:
    // list_codes and list_all_codes do that once, before they close the channel.
    out.arm_abort();
    print_code_table(out, *t.info, t.slots, t.count, run.s.block.today);
    return order;
}

shared::ReportChannel open_printer(MaintenanceRun& run) {
    return shared::open_report_channel(run.s, shared::ReportDestination::printer, maintenance_look(run));
}

}  // namespace

void sort_by_description(std::vector<std::string>& slots, int count, std::size_t code_width,
                         const std::function<void(int gap)>& shown) {
    // Slot numbers count from 1, hence the i - 1. The key is everything after the code, so in
    // table G the group number takes part in the comparison too.
    auto key = [&](int i) { return std::string_view(slots[static_cast<std::size_t>(i - 1)]).substr(code_width); };
    int gap = count;
    int last_shown = -1;
    for (;;) {
        gap /= 2;
        // Halving ends the sort: a count of 10 gives gaps 5, 2 and 1, then 0. With a count of 0 or
        // 1 the first halving already gives 0, and shown is not called.
        if (gap == 0) return;
        if (gap != last_shown) {
            shown(gap);
            last_shown = gap;
        }
        for (int j = 1; j <= count - gap; ++j) {
            for (int i = j; i > 0; i -= gap) {
                const int k = i + gap;
                // The entry sinks back by one gap at a time until the one before it is smaller.
                // Equal keys are swapped as well, so entries with the same description need not
                // stay in code order; the walk still ends, because i drops by gap each time.
                if (key(i) < key(k)) break;
                std::swap(slots[static_cast<std::size_t>(i - 1)], slots[static_cast<std::size_t>(k - 1)]);
            }
        }
    }
}

void print_code_table(shared::ReportChannel& out, const shared::CodeTableInfo& table,
                      const std::vector<std::string>& slots, int count, std::string_view today) {
    auto slot = [&](int n) -> const std::string& { return slots[static_cast<std::size_t>(n - 1)]; };
    out.end_line();
    out.tab(static_cast<int>((80 - table.list_title.size()) / 2));
    out.text(table.list_title);
    out.tab(71);
    out.line(shared::date_shown(today));
    out.line(double_rule);
    out.end_line();
    out.end_line();
    if (count == 0) out.line("(NONE)");
    if (table.slots == 99) {
        for (int r = 1; r <= count && r <= rows_per_column; ++r) {
            constexpr int columns[] = {6, 32, 59};
            for (int c = 0; c < 3 && r + rows_per_column * c <= count; ++c) {
                out.tab(columns[c]);
                out.text(printed_long_entry(table, slot(r + rows_per_column * c)));
            }
            out.end_line();
        }
    } else {
        for (int n = 1; n <= count; ++n) {
            out.tab(25);
            const std::string& s = slot(n);
            out.line(s.substr(0, 1) + " " + s.substr(1));
        }
    }
    out.end_line();
    out.line(double_rule);
    out.form_feed();
}

void list_codes(MaintenanceRun& run, char letter) {
    shared::ReportChannel out = open_printer(run);
    // The empty order makes list_table ask for it. After Esc no page is printed, but the channel
    // is still disarmed and closed below.
    list_table(run, out, letter, std::nullopt);
    out.disarm_abort();
    out.close();
}

void list_all_codes(MaintenanceRun& run) {
    shared::ReportChannel out = open_printer(run);
    std::optional<Order> order;
    for (char letter : shared::code_table_letters) {
        // The order returned for the first table is passed to the later ones, so the question
        // comes once. An empty result means Esc there and ends the run before anything is printed.
        order = list_table(run, out, letter, order);
        if (!order) break;
    }
    out.disarm_abort();
    out.close();
}

}  // namespace maintenance
