// krvlst: the list request on one screen. A new request is walked through its steps (output,
// order, format, persons); then the commands change any part of it, add criteria, save it under
// a name or load a saved one, and Enter runs it in krvlst2 or krvlst3.
#include "list_request/list_request_program.hpp"

#include "list_request/request_screen.hpp"
#include "platform/run_error.hpp"
#include "screen/screen_routines.hpp"
#include "records/text.hpp"

namespace list_request {

using shared::ExactDecimal;

namespace {

// Drives the list request from one screen until another program is started. A request whose output
// kind is still 0 is filled with defaults and led through the guided steps first. After that each
// key runs the request, if not_ready has nothing against it, goes back to the master menu, or
// picks a row of the commands table whose step changes the request. Running and leaving both end
// in shared::start_program and do not return, so the command loop has no exit of its own.
constexpr std::string_view command_hint = "  Letter: change   [ENTER] run the list   [ESC] back to the master menu";

// A request never filled in starts as a screen list of everybody in name order, to the last
// person on file.
void fill_new_request(shared::ListRequestWork& work) {
    work = {};
    auto& r = work.request;
    r.output_kind = shared::output_screen;
    r.list_order = ExactDecimal{2, 0};
    r.list_format = 1;
    r.criteria_count = 1;
    r.start_position = ExactDecimal{1, 0};
}

// A null step marks a command that run_list_request carries out itself; a new row with nullptr
// needs its own branch there, or the call goes through a null pointer. Rows with labels_only are
// shown and accepted only while the output is labels.
struct Command {
    char key;
    std::string_view words;
    bool (*step)(RequestScreen&);
    bool labels_only = false;
};

constexpr Command commands[] = {
    {'O', "Output", ask_output},         {'R', "Order", ask_order},
    {'F', "Format", ask_format},         {'P', "Persons and range", ask_persons},
    {'X', "Extra columns", ask_columns}, {'K', "Label stock", ask_labels, true},
    {'C', "Add a criterion", ask_criterion}, {'D', "Drop the last criterion", nullptr},
    {'N', "New request", nullptr},       {'S', "Save the request", ask_save},
    {'L', "Load a saved request", ask_load},
};

void show_commands(RequestScreen& rs) {
    rs.clear_question();
    auto& sc = rs.s.screen();
    sc.write_cells(question_top, 3, "Change the request, or run it:", rs.bright);
    // Counts only the commands shown, so a skipped one leaves no gap. Six go in a column: the
    // seventh starts again at the top, in column 41.
    int i = 0;
    for (const Command& c : commands) {
        if (c.labels_only && !is_label_output(rs.r)) continue;
        const int row = question_top + 1 + i % 6;
        const int col = 3 + (i / 6) * 38;
        sc.write_cells(row, col, std::string(1, c.key), rs.bright);
        sc.write_cells(row, col + 3, c.words, rs.normal);
        ++i;
    }
    rs.help_line("A letter changes that part of the request; ENTER runs the list as shown.");
    rs.hints(command_hint);
}

// What keeps the request from running, or nothing.
std::optional<std::string> not_ready(const shared::ListRequest& r, const shared::Session& s) {
    if (needs_file_name(r)) {
        if (const auto refusal = output_file_refusal(s, r.output_file_name)) return refusal;
    }
    if (!order_fits_output(r)) return "That order is for printed lists and labels only: choose another order.";
    if (const auto refusal = start_refusal(r, s.block)) return refusal;
    if (!is_label_output(r) && !r.show_directory && (r.list_format < 1 || r.list_format > 3))
        return "Choose what should be shown of each person (F).";
    return std::nullopt;
}

// The guided steps of a new request; Esc at a step ends the guide with what was chosen so far.
void walk_through_steps(RequestScreen& rs) {
    if (!ask_output(rs)) return;
    if (!ask_order(rs)) return;
    // The question stands last in the condition: labels and the directory skip it and go on to the
    // persons instead of ending the guide.
    if (!is_label_output(rs.r) && !rs.r.show_directory && !ask_format(rs)) return;
    if (!ask_persons(rs)) return;
    if (is_label_output(rs.r)) ask_labels(rs);
}

// Hands the request shown over to the list program, the last person on file and the label lines
// filled in; krvlst's own copy stays as it is.
[[noreturn]] void run_request(RequestScreen& rs) {
    auto& b = rs.s.block;
    shared::ListRequest& r = b.list_request;
    r = rs.r;
    r.start_position.whole = std::max(r.start_position.whole, 1);
    if (r.last_person <= 0) r.last_person = b.person_count;
    r.restart_mark = ExactDecimal{1, 0};
    if (is_label_output(r)) b.label_extra_lines = rs.work.label_extra_lines;
    shared::start_program(rs.s, runs_in_lists2(r) ? "krvlst2" : "krvlst3");
}

[[noreturn]] void back_to_master_menu(RequestScreen& rs) {
    auto& sc = rs.s.screen();
    sc.fill_rows(25, 25, rs.normal);
    sc.write_cells(25, 25, "-- RETURNING TO MASTER MENU --", platform::make_attribute(15, 0));
    rs.s.console.present();
    shared::start_program(rs.s, "KIRV");
}

}  // namespace

void run_list_request(shared::Session& s) {
    if (!shared::block_filled(s)) return;
    RequestScreen rs(s);
    const bool fresh = rs.r.output_kind.whole == 0;
    if (fresh) fill_new_request(rs.work);
    rs.draw();
    if (fresh) walk_through_steps(rs);
    for (;;) {
        show_commands(rs);
        const platform::Key k = s.console.read_key();
        if (k.is(platform::escape)) back_to_master_menu(rs);
        if (k.is(platform::enter)) {
            if (const auto why = not_ready(rs.r, rs.s)) rs.message(*why);
            else run_request(rs);
            continue;
        }
        const char c = shared::upper_case(static_cast<char>(k.ch));
        const Command* chosen = nullptr;
        for (const Command& cmd : commands)
            if (!k.extended() && cmd.key == c && (!cmd.labels_only || is_label_output(rs.r))) chosen = &cmd;
        if (!chosen) {
            shared::show_invalid_entry(s, rs.input, "CHOICE ");
            s.console.read_key();
            continue;
        }
        if (c == 'D') {
            if (rs.r.criteria_count >= 2) {
                const auto n = static_cast<std::size_t>(rs.r.criteria_count);
                rs.r.criterion_code.resize(n);
                rs.r.criterion_arg.resize(n);
                rs.r.criterion_text.resize(n);
                --rs.r.criteria_count;
            }
        } else if (c == 'N') {
            fill_new_request(rs.work);
            rs.draw();
            walk_through_steps(rs);
        } else {
            chosen->step(rs);
        }
        rs.draw();
    }
}

}  // namespace list_request
