// krvved: the person search, the visit screen, the edit prompt and the field edits, the way
// back from the help viewer, and leaving for the master menu. Changes are kept in the common
// block and written when the user goes on to the next person search.
#include "visitation/visitation.hpp"

#include <functional>
#include <optional>
#include <string>

#include "platform/keys.hpp"
#include "platform/run_error.hpp"
#include "data/code_tables.hpp"
#include "screen/field_input.hpp"
#include "screen/form.hpp"
#include "screen/help_handover.hpp"
#include "screen/person_form.hpp"
#include "data/index_files.hpp"
#include "data/person_files.hpp"
#include "data/person_record.hpp"
#include "data/person_search.hpp"
#include "report/report_channel.hpp"
#include "screen/screen_routines.hpp"
#include "data/system_file.hpp"
#include "records/text.hpp"
#include "data/visit_files.hpp"

namespace visitation {

namespace {

using platform::Attribute;
namespace role = shared::role;
namespace scheme = shared::scheme;

// Field codes run through both lists: 1 to 12 are the member visits, 13 is the kind of shut-in and
// 14 to 25 are the shut-in visits. A shut-in code less 13 is therefore the visit number in its
// list.
constexpr int highest_member_code = 12;
constexpr int shut_in_kind_code = 13;
constexpr int highest_shut_in_code = 25;
// Twelve visits from row 8 on end at row 19, just above the box that draw_box starts in row 20.
constexpr int first_visit_row = 8;

// ---- The run ------------------------------------------------------------------------------------

struct EditorRun {
    // Both s and work are references, and work points into the session's common block. Edits made
    // through it are therefore still there when the run ends or another program is started.
    shared::Session& s;
    shared::FormRun form;
    shared::VisitationWork& work;
    shared::IndexFiles index;
    shared::RecordFile masfl;
    shared::VisitFiles files;

    explicit EditorRun(shared::Session& session)
        : s(session), form(session), work(session.block.visitation),
          index(shared::open_index_files(session.folder, session.block.data_prefix)),
          masfl(shared::open_person_files(session.folder, session.block.program_prefix).masfl),
          files(shared::open_visit_files(session.folder, session.block.program_prefix)) {}

    bool shut_in() const { return work.visits.shut_in; }
    // The single list of a person who is not a shut-in stands in the middle of the screen.
    int offset() const { return shut_in() ? 0 : 19; }
    // Built anew at each call, so a search uses the person count that start_values has read, not
    // the one from when the files were opened.
    shared::SearchFiles search_files() const { return {index, masfl, s.block.person_count}; }
};

void put_text(EditorRun& run, int row, int col, std::string_view text) { shared::put_text(run.form, row, col, text); }
void put_value(EditorRun& run, int row, int col, std::string_view text) {
    run.s.screen().write_cells(row, col, text, shared::input_colour(run.form));
}
void clear_band(EditorRun& run, int first, int last) {
    run.s.screen().fill_rows(first, last, shared::normal_colour(run.form));
}
// Blanks `count` cells of a row from `col` in the normal colour.
void blank_cells(EditorRun& run, int row, int col, int count) {
    put_text(run, row, col, std::string(static_cast<std::size_t>(count), ' '));
}

platform::Key read_key(EditorRun& run) { return run.s.console.read_key(); }

int code_count(const EditorRun& run, char table) { return shared::code_count(run.form, table); }

// ---- The visit screen as rows ---------------------------------------------------------------------

// The records of the screen's rows (FormPage::records).
enum VisitRecord : int { member_visits_record, shut_in_visits_record, kind_record };

// One visit of the screen: which list, which visit.
struct VisitSlot {
    bool shut_in_list = false;
    int visit = 1;  // 1 to 12 within its list
    int code() const { return shut_in_list ? visit + shut_in_kind_code : visit; }
};

VisitSlot slot_of(int code) {
    const bool shut_in_list = code > shut_in_kind_code;
    return {shut_in_list, shut_in_list ? code - shut_in_kind_code : code};
}

// Hands out the text in the common block itself, not a copy, so store_visit changes the work at
// once. The file changes only in write_changed_visits.
std::string& list_of(EditorRun& run, const VisitSlot& v) {
    return v.shut_in_list ? run.work.visits.shut_in_visits : run.work.visits.member_visits;
}

shared::Visit visit_of(EditorRun& run, const VisitSlot& v) { return shared::visit_at(list_of(run, v), v.visit); }
void store_visit(EditorRun& run, const VisitSlot& v, const shared::Visit& visit) {
    shared::set_visit(list_of(run, v), v.visit, visit);
}

std::string_view nature_label(const VisitSlot& v) { return v.shut_in_list ? "NATURE CODE" : "VISIT NATURE CODE"; }
std::string_view visitor_label(const VisitSlot& v) {
    return v.shut_in_list ? "PERSON CODE/DATE" : "VISIT PERSON CODE/DATE";
}

// A field at (row, col) with the rest of its descriptor, stored in a record of the screen.
void add_row(std::vector<shared::FormRow>& rows, int row, int col, std::string_view rest, std::string label, int record,
             shared::Field stored, int code) {
    shared::add_row(rows, shared::descriptor_at(row, col, rest), std::move(label), record, stored, shared::RowKind::plain,
                    code);
}

// A part of a visit (its nature, visitor or date) within its list.
shared::Field part_of(const VisitSlot& v, shared::Field part) {
    return {shared::visit_field(v.visit).offset + part.offset, part.width};
}

// A visit line, "kk Visit #nn:  _      _      __/__/__" from `col`: the visit's nature, visitor
// and date, opened by its field code.
void add_visit_rows(shared::FormPage& page, const VisitSlot& v, int col) {
    const int row = first_visit_row + v.visit - 1;
    const int record = v.shut_in_list ? shut_in_visits_record : member_visits_record;
    const std::string line = shared::right_justified(std::to_string(v.code()), 2) + " Visit #" +
                             shared::right_justified(std::to_string(v.visit), 2) + ":  ";
    const std::string by(visitor_label(v));
    add_row(page.rows, row, col + 15, "0.70010001" + std::string(nature_label(v)), line, record,
            part_of(v, shared::visit::nature), v.code());
    add_row(page.rows, row, col + 22, "0.70010001" + by, std::string(6, ' '), record, part_of(v, shared::visit::by),
            v.code());
    add_row(page.rows, row, col + 29, "0.21060006" + by, std::string(6, ' '), record, part_of(v, shared::visit::date),
            v.code());
}

// The visit screen of the person taken: the member visits, centred for a person who is not a
// shut-in, and for a shut-in his kind and shut-in visits beside them.
shared::FormPage visit_page(EditorRun& run) {
    auto& visits = run.work.visits;
    const std::string no_visits(visits.member_visits.size(), '0');
    shared::FormPage page{run.form, "krvved", {&visits.member_visits, &visits.shut_in_visits, &visits.kind},
                          {no_visits, no_visits, "00"}, {}, {}};
    const int n = run.offset();
    page.texts = {{3, 21 + n, "MEMBER"}, {4, 21 + n, "======"}, {6, 14 + n, "NATURE PERSON     DATE"}};
    if (run.shut_in()) {
        page.texts.push_back({4, 63, "======="});
        page.texts.push_back({6, 56, "NATURE PERSON     DATE"});
        add_row(page.rows, 3, 72, "0.70020001TYPE OF SHUT-IN", "13 SHUT-IN: ", kind_record, {0, 2}, shut_in_kind_code);
    }
    for (int k = 1; k <= shared::visits_per_list; ++k) {
        add_visit_rows(page, {false, k}, 1 + n);
        if (run.shut_in()) add_visit_rows(page, {true, k}, 43);
    }
    return page;
}

// The row of a field code: a visit's nature (its visitor and date follow), or the kind.
std::size_t row_of(const shared::FormPage& page, int code) { return shared::row_of_code(page, code).value_or(0); }

// ---- The visit screen -------------------------------------------------------------------------

void draw_box(EditorRun& run) {
    auto& screen = run.s.screen();
    const Attribute a = shared::line_colour(run.form);
    // With 77 characters between them, the corners stand in columns 1 and 79, in line with the two
    // sides written in row 21.
    const std::string line(77, static_cast<char>(205));
    screen.write_cells(20, 1, std::string(1, static_cast<char>(201)) + line + static_cast<char>(187), a);
    screen.write_cells(21, 1, std::string(1, static_cast<char>(186)), a);
    screen.write_cells(21, 79, std::string(1, static_cast<char>(186)), a);
    screen.write_cells(22, 1, std::string(1, static_cast<char>(200)) + line + static_cast<char>(188), a);
}

// The values of a list up to its first empty visit, and the kind.
void show_values(EditorRun& run, shared::FormPage& page) {
    for (const bool shut_in_list : {false, true}) {
        if (shut_in_list && !run.shut_in()) continue;
        const VisitSlot first{shut_in_list, 1};
        const int count = static_cast<int>(shared::visit_list(list_of(run, first)).size());
        for (int k = 1; k <= count; ++k) {
            const std::size_t i = row_of(page, VisitSlot{shut_in_list, k}.code());
            for (std::size_t part = i; part < i + 3; ++part)
                shared::show_value(run.form, page.rows[part].field, page.value_of(page.rows[part]));
        }
    }
    if (run.shut_in()) {
        const shared::FormRow& kind = page.rows[row_of(page, shut_in_kind_code)];
        shared::show_value(run.form, kind.field, page.value_of(kind));
    }
}

void warn_foreign_records(EditorRun& run) {
    const auto& v = run.work.visits;
    // One message covers both records, as either mark means that a list on the screen was not read
    // from the file.
    if (!v.member_record_foreign && !v.shut_in_record_foreign) return;
    shared::show_message(run.form, 25, 5, {{"VISIT FILE DAMAGED: THESE VISITS ARE SHOWN EMPTY AND WILL NOT BE SAVED"}});
}

void draw_visit_screen(EditorRun& run, const shared::FoundPerson& person) {
    clear_band(run, 1, 23);
    shared::draw_name_row(run.form, person.record.page1, person.place.person);
    shared::put_line(run.form, 2, static_cast<char>(205));
    shared::FormPage page = visit_page(run);
    shared::draw_rows(page);
    draw_box(run);
    show_values(run, page);
    warn_foreign_records(run);
}

// ---- Writing the visits -----------------------------------------------------------------------

void write_changed_visits(EditorRun& run) {
    // Saves the work of the person on the screen if it is marked as changed. It has to run before
    // take_person puts another person's visits in the same place.
    auto& w = run.work;
    if (!w.visits_changed || w.person == 0) return;
    // The work holds the person's number but not his record places, so these are looked up in the
    // master index for each save.
    if (auto place = shared::locate_person(run.index.mas, run.s.block.person_count, w.person))
        shared::save_visits(run.s.folder, run.files, *place, w.visits);
    w.visits_changed = 0;
}

// ---- The help viewer --------------------------------------------------------------------------

// Hands the field over to the help viewer, which shows the list the topic selects and starts
// krvved again. `field` is the visit number within its list (the viewer adds 13 for the
// shut-in lists), or 13 for the kind of shut-in.
[[noreturn]] void request_help(EditorRun& run, std::string_view topic, int field, int entry) {
    run.s.block.help_field = field;
    run.s.block.help_returned = 1;
    shared::request_help(run.form, "krvved", topic, {}, entry);
}

// ---- Editing one field ------------------------------------------------------------------------

enum class EditEnd { done, escape };

// Wraps the input of one field for all edits and searches here. Passing on_first does two things:
// it is called at the first character typed, and it allows the value 0.
shared::FieldResult ask(EditorRun& run, const shared::FieldDescriptor& field, std::string_view old_value,
                        int table_count, const std::function<void()>& on_first = {}) {
    shared::FieldOptions options;
    options.table_count = table_count;
    // Only a nature takes 0 (it empties the visit), and only the nature clears a visit as it is typed.
    options.zero_allowed = static_cast<bool>(on_first);
    options.on_first_character = on_first;
    for (;;) {
        shared::FieldResult r = shared::input_field(run.s, run.form.input, field, old_value, options);
        // A step back has no earlier field to go to, so the same field is asked again from its old
        // value. Callers therefore never have to handle back.
        if (!r.back) return r;
    }
}

// The natures of every list of a shut-in come from table I, of a member's from table H; the
// help topic is chosen so that the list shown is the one the check uses.
char nature_table(const EditorRun& run, const VisitSlot& v) { return v.shut_in_list || run.shut_in() ? 'I' : 'H'; }
std::string_view nature_topic(const EditorRun& run, const VisitSlot& v) {
    // The member list of a shut-in is checked against table I, so it needs a topic of its own
    // instead of the usual member label.
    if (!v.shut_in_list && run.shut_in()) return "SHUT-IN MEMBER VISIT NATURE";
    return nature_label(v);
}

// The rows of a visit on the screen: its nature, visitor and date.
struct VisitRows {
    const shared::FormRow& nature;
    const shared::FormRow& visitor;
    const shared::FormRow& date;
};

VisitRows rows_of(const shared::FormPage& page, const VisitSlot& v) {
    const std::size_t i = row_of(page, v.code());
    return {page.rows[i], page.rows[i + 1], page.rows[i + 2]};
}

void empty_visit(EditorRun& run, const VisitSlot& v, const VisitRows& rows) {
    store_visit(run, v, shared::Visit{});
    shared::show_mask(run.form, rows.visitor.field);
    shared::show_mask(run.form, rows.date.field);
}

// A stored '0' means nothing entered, so the field opens empty instead of offering a 0.
std::string digit_or_empty(char c) { return c == '0' ? std::string() : std::string(1, c); }

// The nature: the first key typed empties the visit; "0" leaves it empty and ends the edit.
std::optional<EditEnd> edit_nature(EditorRun& run, const VisitSlot& v, const VisitRows& rows) {
    const shared::FieldResult r = ask(run, rows.nature.field, digit_or_empty(visit_of(run, v).nature),
                                      code_count(run, nature_table(run, v)), [&] { empty_visit(run, v, rows); });
    if (r.help) request_help(run, nature_topic(run, v), v.visit, v.visit);
    if (r.escape) return EditEnd::escape;
    shared::Visit visit;
    visit.nature = r.value.empty() ? '0' : r.value[0];
    store_visit(run, v, visit);
    if (visit.nature == '0') return EditEnd::done;
    return std::nullopt;
}

EditEnd edit_visitor_and_date(EditorRun& run, const VisitSlot& v, const VisitRows& rows) {
    const shared::FieldResult by = ask(run, rows.visitor.field, digit_or_empty(visit_of(run, v).by), code_count(run, 'J'));
    if (by.help) request_help(run, rows.visitor.field.label, v.visit, v.visit);
    if (by.escape) {
        empty_visit(run, v, rows);
        return EditEnd::escape;
    }
    shared::Visit visit = visit_of(run, v);
    visit.by = by.value.empty() ? '0' : by.value[0];
    store_visit(run, v, visit);

    const shared::FieldResult date = ask(run, rows.date.field, "", 0);
    if (date.escape) {
        empty_visit(run, v, rows);
        return EditEnd::escape;
    }
    visit.date = date.value;
    store_visit(run, v, visit);
    return EditEnd::done;
}

EditEnd edit_visit(EditorRun& run, int code, bool from_visitor) {
    const shared::FormPage page = visit_page(run);
    const VisitSlot v = slot_of(code);
    const VisitRows rows = rows_of(page, v);
    if (!from_visitor)
        if (auto end = edit_nature(run, v, rows)) return *end;
    return edit_visitor_and_date(run, v, rows);
}

// The kind of shut-in: two digits, one typed digit stored with a leading 0.
EditEnd edit_kind(EditorRun& run) {
    const shared::FormPage page = visit_page(run);
    const shared::FieldDescriptor& field = page.rows[row_of(page, shut_in_kind_code)].field;
    std::string& kind = run.work.visits.kind;
    const std::string old = shared::is_blank(kind) || kind == "00" ? std::string() : kind;
    const shared::FieldResult r = ask(run, field, old, code_count(run, 'F'));
    if (r.help) request_help(run, field.label, shut_in_kind_code, 0);
    if (r.escape) return EditEnd::escape;
    kind = shared::zero_padded(shared::number_value(r.value), 2);
    put_value(run, field.row, field.col, kind);
    return EditEnd::done;
}

EditEnd edit_field(EditorRun& run, int code, bool from_visitor = false) {
    if (code == shut_in_kind_code) return edit_kind(run);
    return edit_visit(run, code, from_visitor);
}

// ---- Closing the gap an emptied visit leaves --------------------------------------------------

// Readers stop at the first empty visit, so an emptied visit with visits after it would hide
// them: the later visits move up one place each. True when a list changed.
bool close_gap(std::string& list) {
    std::string kept;
    for (int k = 1; k <= shared::visits_per_list; ++k)
        if (shared::visit_at(list, k).nature != '0') kept += shared::get(list, shared::visit_field(k));
    kept.resize(list.size(), '0');
    if (kept == list) return false;
    list = kept;
    return true;
}

bool close_gaps(EditorRun& run) {
    const bool member = close_gap(run.work.visits.member_visits);
    const bool shut_in = run.shut_in() && close_gap(run.work.visits.shut_in_visits);
    return member || shut_in;
}

// The visit lines drawn empty again and filled with the lists as they are now.
void redraw_visits(EditorRun& run) {
    shared::FormPage page = visit_page(run);
    shared::draw_rows(page);
    show_values(run, page);
}

EditEnd edit_and_close_gaps(EditorRun& run, int code, bool from_visitor = false) {
    const EditEnd end = edit_field(run, code, from_visitor);
    if (close_gaps(run) && end == EditEnd::done) redraw_visits(run);
    return end;
}

// ---- The edit prompt --------------------------------------------------------------------------

int highest_code(const EditorRun& run) { return run.shut_in() ? highest_shut_in_code : highest_member_code; }

// A visit is open to editing only when the one before it in its list holds a visit.
bool code_allowed(EditorRun& run, int code) {
    if (code < 1 || code > highest_code(run)) return false;
    if (code == 1 || code == shut_in_kind_code || code == shut_in_kind_code + 1) return true;
    return visit_of(run, slot_of(code - 1)).nature != '0';
}

void draw_edit_prompt(EditorRun& run) {
    put_text(run, 23, 1, "       Enter code of data to be edited: ");
    put_value(run, 23, 41, "__");
    run.s.screen().locate(23, 41);
    run.s.screen().show_cursor(true);
}

bool is_digit(const platform::Key& k) { return !k.extended() && k.ch >= '0' && k.ch <= '9'; }

// The field code typed at the prompt; nothing for Esc.
std::optional<int> ask_edit_code(EditorRun& run) {
    // The outer loop starts the prompt afresh after a backspace, and the inner one waits for the
    // key that completes the code.
    for (;;) {
        draw_edit_prompt(run);
        platform::Key first = read_key(run);
        while (!is_digit(first) && !first.is(platform::escape)) first = read_key(run);
        if (first.is(platform::escape)) return std::nullopt;
        const int d1 = first.ch - '0';
        put_value(run, 23, 41, std::string(1, static_cast<char>(first.ch)));
        run.s.screen().locate(23, 42);
        for (;;) {
            const platform::Key second = read_key(run);
            if (second.is(platform::escape)) return std::nullopt;
            if (second.is(platform::backspace)) break;
            int code = -1;
            // "1" and Enter give 1, "1" and "4" give 14, and "0" and "5" give 5.
            if (second.is(platform::enter)) code = d1;
            else if (is_digit(second)) code = d1 * 10 + (second.ch - '0');
            // A refused code is not shown; the first digit stays and another second key is
            // awaited.
            if (!code_allowed(run, code)) continue;
            if (is_digit(second)) put_value(run, 23, 42, std::string(1, static_cast<char>(second.ch)));
            blank_cells(run, 23, 1, 80);
            put_text(run, 23, 33, "EDIT DATA ");
            return code;
        }
    }
}

// Codes are asked and their fields edited until Esc leaves for the next person search.
void edit_prompt(EditorRun& run) {
    for (;;) {
        const auto code = ask_edit_code(run);
        if (!code) return;
        run.work.visits_changed = 1;
        if (edit_and_close_gaps(run, *code) == EditEnd::escape) return;
    }
}

// ---- The person search ------------------------------------------------------------------------

enum class SearchEnd { found, ask_again, start_over };

struct SearchOutcome {
    // ask_again repeats the question on the same screen, so a message stays readable, while
    // start_over has the search screen drawn again.
    SearchEnd end = SearchEnd::ask_again;
    std::optional<shared::FoundPerson> person;
};

void draw_search_screen(EditorRun& run) {
    clear_band(run, 1, 23);
    draw_box(run);
}

void clear_prompt_line(EditorRun& run) {
    blank_cells(run, 23, 3, 70);
    shared::clear_row(run.form, 24);
}

// "Search by Number or nAme? [N/A]:": 'N', 'A', or 0 for Esc.
char ask_search_kind(EditorRun& run) {
    put_text(run, 23, 3, "Search by Number or nAme? ");
    run.s.screen().locate(23, 29);
    shared::print_prompt(run.s, "[N/A]: _", scheme::entry);
    run.s.screen().locate(23, 36);
    run.s.screen().show_cursor(true);
    for (;;) {
        const platform::Key k = read_key(run);
        if (k.is(platform::escape)) return 0;
        // Extended keys become 0, so their codes cannot be mistaken for one of the two letters.
        const char c = k.extended() ? 0 : shared::upper_case(static_cast<char>(k.ch));
        if (c == 'N' || c == 'A') {
            clear_prompt_line(run);
            return c;
        }
    }
}

SearchOutcome search_by_number(EditorRun& run) {
    put_text(run, 23, 1, std::string(30, ' ') + "Enter record number: ");
    const auto field = shared::FieldDescriptor::parse("225200000501.1RECORD NUMBER");
    shared::show_field_mask(run.s, field);
    for (;;) {
        const shared::FieldResult r = ask(run, field, "", 0);
        if (r.escape) return {SearchEnd::start_over, {}};
        // Enter on an empty field would otherwise search for person 0, since number_value reads no
        // digits as 0.
        if (r.value.empty()) continue;
        const long n = static_cast<long>(shared::number_value(r.value));
        if (auto person = shared::find_by_number(run.search_files(), n)) return {SearchEnd::found, std::move(person)};
        // The blanks at the end cover what is left of a longer number from the message before.
        put_text(run, 21, 24, "RECORD NUMBER " + std::to_string(n) + " NOT ON FILE            ");
        run.s.console.beep();
        blank_cells(run, 23, 1, 78);
        return {SearchEnd::ask_again, {}};
    }
}

// The three names of a search by name; nothing when Esc leaves the last or the first name.
std::optional<shared::NameSearch> ask_names(EditorRun& run) {
    put_text(run, 23, 3, "Enter:  LAST: " + std::string(30, '_') + "   FIRST: " + std::string(12, '_') + "  MI: _");
    shared::NameSearch search;
    const shared::FieldResult last = ask(run, shared::FieldDescriptor::parse("22160010300000LAST NAME"), "", 0);
    // Esc in the last or first name drops the whole search, whereas in the middle initial it only
    // leaves that part empty.
    if (last.escape) return std::nullopt;
    const shared::FieldResult first = ask(run, shared::FieldDescriptor::parse("22560010120000FIRST NAME"), "", 0);
    if (first.escape) return std::nullopt;
    search.last_name = last.value;
    search.first_name = first.value;
    const auto initial_field = shared::FieldDescriptor::parse("22740010010000MIDDLE INITIAL");
    for (;;) {
        const shared::FieldResult mi = ask(run, initial_field, "", 0);
        search.middle_initial = mi.escape ? std::string() : mi.value;
        // At least one of the three must be given. With all of them empty, the middle initial is
        // asked again until it has a value.
        if (!search.last_name.empty() || !search.first_name.empty() || !search.middle_initial.empty()) break;
    }
    return search;
}

void show_searching(EditorRun& run) {
    blank_cells(run, 23, 1, 80);
    put_text(run, 23, 35, "Searching...");
}

// "Desired person? [Y/N]:" with the person named.
shared::OfferAnswer offer_person(EditorRun& run, const shared::FoundPerson& person) {
    blank_cells(run, 23, 1, 80);
    put_text(run, 23, 11, "Desired person? ");
    run.s.screen().locate(23, 27);
    shared::print_prompt(run.s, "[Y/N]: ", scheme::entry);
    const std::string& p1 = person.record.page1;
    put_text(run, 23, 34,
             "\"" + shared::get(p1, shared::page1::record_number) + "  " + shared::person_name_shown(p1) + "\"");
    for (;;) {
        const platform::Key k = read_key(run);
        if (k.is(platform::escape)) return shared::OfferAnswer::give_up;
        const char c = k.extended() ? 0 : shared::upper_case(static_cast<char>(k.ch));
        if (c == 'Y') return shared::OfferAnswer::take;
        if (c == 'N') {
            show_searching(run);
            return shared::OfferAnswer::skip;
        }
    }
}

SearchOutcome search_by_name(EditorRun& run) {
    // Asks the names, then lets the shared search run with offer_person as its question for each
    // match. The three outcomes are kept apart: a person taken, Esc at an offer, which starts
    // over, and no match accepted, which asks again below the message.
    const auto names = ask_names(run);
    if (!names) return {SearchEnd::start_over, {}};
    show_searching(run);
    auto result = shared::search_by_name(run.search_files(), *names,
                                         [&](const shared::FoundPerson& p) { return offer_person(run, p); });
    if (result.taken) return {SearchEnd::found, std::move(result.taken)};
    if (result.gave_up) return {SearchEnd::start_over, {}};
    blank_cells(run, 23, 1, 78);
    shared::show_message(run.form, 24, 27, {{"DESIRED PERSON NOT ON FILE      "}});
    return {SearchEnd::ask_again, {}};
}

// The person taken becomes the one on the screen, with his visits.
void take_person(EditorRun& run, const shared::FoundPerson& person) {
    // Only a "Y" in the page-1 record makes read_visits look for shut-in visits, and its result
    // then decides the layout of the screen and the highest code.
    const bool flagged = shared::get(person.record.page1, shared::page1::shut_in) == "Y";
    run.work.person = person.place.person;
    run.work.visits = shared::read_visits(run.files, person.place, flagged);
    // The visits have just been read and equal the file, so nothing is due to be written until the
    // edit prompt marks a change.
    run.work.visits_changed = 0;
}

// The person search, repeated until Esc at its question.
void search_persons(EditorRun& run) {
    for (;;) {
        // Stands first in the loop because take_person below overwrites the work. It also saves
        // what was edited after a return from the help viewer, before the first question appears.
        write_changed_visits(run);
        draw_search_screen(run);
        SearchOutcome found;
        do {
            const char kind = ask_search_kind(run);
            // Nothing is left unsaved at this point, as no edit can happen between the write above
            // and this question.
            if (kind == 0) return;
            found = kind == 'N' ? search_by_number(run) : search_by_name(run);
        } while (found.end == SearchEnd::ask_again);
        // Going round again redraws the search screen, which removes any message and half-filled
        // prompt.
        if (found.end == SearchEnd::start_over) continue;
        take_person(run, *found.person);
        draw_visit_screen(run, *found.person);
        edit_prompt(run);
    }
}

// ---- Start and end ----------------------------------------------------------------------------

bool started_by_help_viewer(const shared::CommonBlock& b) { return b.help_returned != 0 && b.visitation.person != 0; }

// Back from the help viewer, which restored the screen: the field whose list was shown is
// edited again (from the visitor when the list was asked there), then the edit prompt goes on.
void resume_after_help(EditorRun& run) {
    auto& b = run.s.block;
    b.help_returned = 0;
    const auto place = shared::locate_person(run.index.mas, b.person_count, run.work.person);
    if (!place) {
        run.work = {};
        return;
    }
    shared::FormPage page = visit_page(run);
    show_values(run, page);
    // A list of the church personnel was asked from a visitor field.
    const bool from_visitor = shared::help_list_of_code(b.help_list_start).table == 'J';
    if (edit_and_close_gaps(run, b.help_field_back, from_visitor) == EditEnd::escape) return;
    edit_prompt(run);
}

void start_values(EditorRun& run) {
    auto& b = run.s.block;
    run.s.screen().set_colour(b.colours(scheme::entry, role::normal), b.colours(scheme::entry, role::background));
    b.return_program = "krvved";
    const auto sys = shared::open_system_file(run.s.folder, b.data_prefix);
    // Must come before any search or lookup, since locate_person and search_files both take the
    // person count from the common block.
    shared::read_counters(sys, b);
}

[[noreturn]] void leave(shared::Session& s) {
    auto& screen = s.screen();
    const auto& c = s.block.colours;
    const Attribute normal = c.on(scheme::entry, role::normal, role::background);
    screen.fill_rows(21, 21, normal);
    screen.fill_rows(23, 23, normal);
    screen.write_cells(25, 26, "-- RETURNING TO MASTER MENU --", platform::make_attribute(7, 0));
    // Shows the closing line before the master menu is started, as nothing more is drawn here.
    s.console.present();
    // The work is emptied so that these visits are not carried on through the common block into a
    // later start.
    s.block.visitation = {};
    shared::start_program(s, "KIRV");
}

}  // namespace

void run_visitation_editor(shared::Session& s) {
    // Without a filled block there are no prefixes, counters or colours to work with, so no file
    // is opened.
    if (!shared::block_filled(s)) return;
    try {
        // Built inside the try block, so a failure to open a file is reported in the same way as
        // one during the edits.
        EditorRun run(s);
        start_values(run);
        // After help the person and his visits are still in the block and must not be cleared. Any
        // other start empties them, so that no earlier person is resumed or saved. Both ways then
        // go on to the person search.
        if (started_by_help_viewer(s.block)) {
            resume_after_help(run);
        } else {
            s.block.help_returned = 0;
            s.block.visitation = {};
            clear_band(run, 1, 23);
            shared::clear_row(run.form, 24);
            shared::clear_row(run.form, 25);
        }
        search_persons(run);
        write_changed_visits(run);
    } catch (const platform::RunError& e) {
        // Unsaved visits are dropped after an error instead of being written again.
        s.block.visitation = {};
        shared::leave_after_fatal_error(s, e, shared::report_look(s, scheme::entry));
    }
    // Reached after run has gone out of scope, and outside the try block, so an error in starting
    // the menu is not handled by the catch above.
    leave(s);
}

}  // namespace visitation
