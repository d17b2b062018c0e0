/*
 * Builds the heading row and the person rows of a spreadsheet list, and writes them out as a
 * comma-separated line or into an Excel workbook. Headings and cells are made by separate
 * functions that walk the same column tables and test the same request flags, and this is what
 * keeps each cell under its own heading. Stored fields are in code page 437 and are converted to
 * UTF-8 on the way into a cell. The workbook sink expects the header as its first row, then the
 * person rows, then either end or abandon; its handles, row counter, column widths and any failure
 * live in one Workbook object.
 */
#include "lists/spreadsheet_files.hpp"

#include <fcntl.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <stdexcept>
#include <utility>

#include "data/person_record.hpp"
#include "lists/person_columns.hpp"
#include "lists/selection.hpp"
#include "platform/cp437.hpp"
#include "platform/run_error.hpp"
#include "records/text.hpp"

namespace shared {

namespace {

// Columns are sized to their longest cell, within these bounds (in characters).
constexpr double narrowest_column = 6;
constexpr double widest_column = 50;

std::size_t characters_of(std::string_view utf8) {
    // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so the two bytes C3 A9 of
    // "é" count as one character.
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// The column of person_columns under its heading.
const PersonColumn& column_named(std::string_view name) {
    for (const PersonColumn& c : person_columns())
        if (c.name == name) return c;
    // The names asked for are literals in ListColumns, so a miss means that person_columns was
    // renamed without changing them here.
    throw std::logic_error("no person column " + std::string(name));
}

// The columns of person_columns whose cells the list's columns are, found once.
struct ListColumns {
    // These are references into person_columns, so its elements must stay where they are for the
    // life of the program.
    const PersonColumn& last = column_named("Last name");
    const PersonColumn& first = column_named("First name");
    const PersonColumn& initial = column_named("Middle initial");
    const PersonColumn& address_one = column_named("Address 1");
    const PersonColumn& address_two = column_named("Address 2");
    const PersonColumn& city = column_named("City");
    const PersonColumn& state = column_named("State");
    const PersonColumn& nickname = column_named("Nickname");
    const PersonColumn& phone = column_named("Home phone");
    const PersonColumn& envelope = column_named("Envelope");
    const PersonColumn& school_year = column_named("Year in school");
    const PersonColumn& date = column_named("Birth date");  // every date is written alike
};
const ListColumns& list_columns() {
    // Built at the first call. If a column is missing the constructor throws, and the next call
    // tries again.
    static const ListColumns columns;
    return columns;
}

// A field as its column's cell, in UTF-8.
std::string cell_of(const PersonColumn& column, std::string_view stored) {
    // The column's own formatting works on the stored characters, so the conversion to UTF-8 comes
    // last.
    return platform::cp437_to_utf8(cell_text(column, stored));
}

std::string date_cell(const PersonView& p, Field f) { return cell_of(list_columns().date, field_of(p.page1, f)); }

// The extra columns of the request in the order the lists print them: heading and cell.
struct ExtraColumn {
    // Points at the request's switch for this column; any value but zero prints it.
    int ListRequest::*flag;
    // Still in code page 437, because it can be the user's own name for the date;
    // spreadsheet_headings converts it.
    std::string heading;
    // A plain function pointer, so the lambdas in the table can capture nothing and get today's
    // date as an argument.
    std::string (*cell)(const PersonView& p, std::string_view today);
};

std::vector<ExtraColumn> extra_columns(const ListCodes& codes) {
    using V = const PersonView&;
    using T = std::string_view;
    // The order here is the order of the columns in both headings and rows. show_termination
    // stands twice, so that one switch adds the word and its date.
    return {
        {&ListRequest::show_envelope, "Envelope",
         [](V p, T) { return cell_of(list_columns().envelope, field_of(p.page1, page1::envelope)); }},
        {&ListRequest::show_age, "Age",
         [](V p, T today) {
             // Without a computable age the cell stays empty instead of showing 0.
             const auto age = age_of(field_of(p.page1, page1::birth_date), today);
             return age ? std::to_string(*age) : std::string();
         }},
        {&ListRequest::show_school_year, "Year in school",
         [](V p, T) { return cell_of(list_columns().school_year, field_of(p.page1, page1::school_year)); }},
        {&ListRequest::show_birth_date, "Birth date", [](V p, T) { return date_cell(p, page1::birth_date); }},
        {&ListRequest::show_membership_date, "Membership date", [](V p, T) { return date_cell(p, page1::membership_date); }},
        {&ListRequest::show_user_date, codes.user_date_name.empty() ? "User-defined date" : codes.user_date_name,
         [](V p, T) { return date_cell(p, page1::user_date); }},
        {&ListRequest::show_baptism_date, "Baptism date", [](V p, T) { return date_cell(p, page1::baptism_date); }},
        {&ListRequest::show_marriage_date, "Marriage date", [](V p, T) { return date_cell(p, page1::marriage_date); }},
        {&ListRequest::show_termination, "Termination", [](V p, T) { return termination_word(field_of(p.page2, page2::termination)); }},
        {&ListRequest::show_termination, "Termination date",
         [](V p, T) {
             // The date is shown only beside a termination word, so a date left in the record of
             // someone not terminated does not appear.
             if (termination_word(field_of(p.page2, page2::termination)).empty()) return std::string();
             return date_cell(p, page1::member_termination_date);
         }},
    };
}

bool everything_on_file(const ListRequest& r) { return r.list_format == 3; }

// The ten columns of the comma-separated list.
const char* const list_headings[] = {"Last name", "First name", "Middle initial", "Address 1", "Address 2",
                                     "City",      "State",      "ZIP",            "Nickname",  "Home phone"};

std::vector<std::string> list_cells(const PersonView& p, std::string_view today) {
    const ListColumns& c = list_columns();
    // The address line below is a view into this object, which must therefore live until the cells
    // are built. For an alternate address the first character is dropped, so line_one must not be
    // empty then.
    const ShownAddress a = shown_address(p, today);
    // The "*" the printed lists mark an alternate address with is no part of the address.
    const std::string_view line_one = a.alternate ? std::string_view(a.line_one).substr(1) : std::string_view(a.line_one);
    const std::string_view phone = field_of(p.page1, page1::home_phone);
    // The order must match list_headings one for one. The ZIP is cut to five characters and then
    // loses its trailing blanks, so 010021234 gives 01002; a phone whose value is zero gives an
    // empty cell.
    return {cell_of(c.last, field_of(p.page1, page1::last_name)),
            cell_of(c.first, field_of(p.page1, page1::first_name)),
            cell_of(c.initial, field_of(p.page1, page1::middle_initial)),
            cell_of(c.address_one, line_one),
            cell_of(c.address_two, a.line_two),
            cell_of(c.city, a.city),
            cell_of(c.state, a.state),
            without_trailing_blanks(left_justified(a.zip, 9).substr(0, 5)),
            cell_of(c.nickname, field_of(p.page2, page2::nickname)),
            value_of(phone) > 0 ? cell_of(c.phone, phone) : std::string()};
}

}  // namespace

std::vector<std::string> spreadsheet_headings(const ListRequest& r, const ListCodes& codes) {
    std::vector<std::string> headings;
    // This format takes its columns from person_columns alone; the extra-column switches have no
    // effect on it, here or in spreadsheet_row.
    if (everything_on_file(r)) {
        for (const PersonColumn& c : person_columns()) headings.push_back(c.name);
        return headings;
    }
    headings.assign(std::begin(list_headings), std::end(list_headings));
    for (const ExtraColumn& x : extra_columns(codes))
        if (r.*x.flag) headings.push_back(platform::cp437_to_utf8(x.heading));
    return headings;
}

std::vector<std::string> spreadsheet_row(const ListRequest& r, const ListCodes& codes, const ScannedPerson& person,
                                         const PersonsOnFile& persons, const RecordFile& potfl, std::string_view today) {
    const PersonView& p = person.record;
    if (!everything_on_file(r)) {
        std::vector<std::string> cells = list_cells(p, today);
        // The same table and the same test as in spreadsheet_headings; a condition added to one
        // must be added to the other, or the cells shift under the wrong headings.
        for (const ExtraColumn& x : extra_columns(codes))
            if (r.*x.flag) cells.push_back(x.cell(p, today));
        return cells;
    }
    const PersonRecord record{std::string(p.page1), std::string(p.page2)};
    // A record number of zero or less means there is no potential-member record, so nothing is
    // read and an empty string stands for it.
    const std::string potential = person.place.potential_record > 0 ? potfl.read(person.place.potential_record) : "";
    std::vector<std::string> cells;
    for (const PersonColumn& c : person_columns()) {
        // The household number is no stored field: it is worked out from the family links of the
        // person and his relatives.
        if (c.kind == CellKind::household) cells.push_back(std::to_string(household_number(person, persons)));
        else cells.push_back(cell_of(c, field_of_person(c, record, potential)));
    }
    return cells;
}

// Follows at most one link to a relative and then that relative's spouse link, without recursion,
// so links that form a circle cannot loop. For example, a child whose father is person 12, a
// spouse linked to 11, gets 11.
long household_number(const ScannedPerson& person, const PersonsOnFile& persons) {
    // A head is his own household, a spouse the head's.
    const auto household_of = [](const ScannedPerson& p) {
        const long spouse = whole_number_of(field_of(p.record.page2, page2::family_link(relation::spouse)));
        // The spouse's number is taken from the link as it stands, without looking that person up.
        return first_of(field_of(p.record.page1, page1::household)) == 'S' && spouse > 0 ? spouse : p.place.person;
    };
    // A child lives in a parent's household, a parent of the head in his child's.
    const auto through = [&](int relation) -> long {
        const auto relative = persons.look_up_text(field_of(person.record.page2, page2::family_link(relation)));
        // Zero means that the relative is not on file, which lets the caller try the next link.
        return relative ? household_of(*relative) : 0;
    };
    switch (first_of(field_of(person.record.page1, page1::household))) {
        case 'C':
            if (const long h = through(relation::father)) return h;
            if (const long h = through(relation::mother)) return h;
            break;
        case 'P':
            if (const long h = through(relation::first_child)) return h;
            break;
        default: break;
    }
    // Reached by heads and spouses, and by a child or parent whose relatives were not found; the
    // latter get their own number.
    return household_of(person);
}

std::string spreadsheet_csv_row(const std::vector<std::string>& cells) {
    std::string row;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) row += ',';
        append_csv_field(row, cells[i], CsvQuoting::line_breaks_too);
    }
    return row;
}

struct XlsxSink::Workbook {
    // The name is read from the member, not from the moved-from argument, so file must stay
    // declared before name.
    explicit Workbook(ListFile f) : file(std::move(f)), name(file.name()) {}
    ListFile file;  // libxlsxwriter writes its new file by name at the end
    std::string name;
    // Owned here until end or abandon takes it and leaves null; the sheet and the formats belong
    // to it and go with it.
    lxw_workbook* book = nullptr;
    lxw_worksheet* sheet = nullptr;
    lxw_format* text = nullptr;
    lxw_format* heading = nullptr;
    lxw_row_t rows = 0;
    // The longest cell of each column so far, in characters.
    std::vector<std::size_t> widths;
    bool ended = false;
    // Kept so that end reports the same error again instead of completing a workbook with rows
    // missing.
    std::optional<platform::RunError> failure;

    // The error of a libxlsxwriter call that failed: the system's error when it left one.
    [[noreturn]] void fail(lxw_error error, int err) {
        const int number = err != 0 ? platform::error_number_for_errno(err) : platform::error_number::out_of_memory;
        failure = platform::RunError(number, "write " + name + ": " + lxw_strerror(error));
        throw *failure;
    }
};

XlsxSink::XlsxSink(ListFile file, std::string_view sheet_name) : book_(std::make_unique<Workbook>(std::move(file))) {
    Workbook& w = *book_;
    lxw_workbook_options options{};
    // In this mode the library cannot go back to an earlier row, so rows must be added from top to
    // bottom.
    options.constant_memory = LXW_TRUE;  // rows go out to a temporary file as they are written
    w.book = workbook_new_opt(w.file.new_path().c_str(), &options);
    if (!w.book) platform::throw_errno(errno != 0 ? errno : ENOMEM, "open " + w.name);
    w.sheet = workbook_add_worksheet(w.book, std::string(sheet_name).c_str());
    w.text = workbook_add_format(w.book);
    // "@" is the spreadsheet's text format, which keeps what is typed into the cell as it was
    // entered.
    format_set_num_format(w.text, "@");
    w.heading = workbook_add_format(w.book);
    format_set_num_format(w.heading, "@");
    format_set_bold(w.heading);
    worksheet_freeze_panes(w.sheet, 1, 0);
}

XlsxSink::~XlsxSink() {
    // Frees the workbook when neither end nor abandon has run; after them the pointer is null.
    if (book_ && book_->book) lxw_workbook_free(book_->book);
}

void XlsxSink::add_row(const std::vector<std::string>& cells) {
    Workbook& w = *book_;
    // Rows may differ in length: the widths grow to the longest row.
    if (w.widths.size() < cells.size()) w.widths.resize(cells.size(), 0);
    lxw_format* format = w.rows == 0 ? w.heading : w.text;
    for (std::size_t c = 0; c < cells.size(); ++c) {
        w.widths[c] = std::max(w.widths[c], characters_of(cells[c]));
        if (cells[c].empty()) continue;
        // Cleared so that fail does not take an older error for the cause of this one.
        errno = 0;
        const lxw_error e = worksheet_write_string(w.sheet, w.rows, static_cast<lxw_col_t>(c), cells[c].c_str(), format);
        if (e != LXW_NO_ERROR) w.fail(e, errno);
    }
    ++w.rows;
}

void XlsxSink::end() {
    Workbook& w = *book_;
    if (w.failure) throw *w.failure;
    if (w.ended) return;
    // Each column as wide as its longest cell, and text (what is typed into it later too).
    for (std::size_t c = 0; c < w.widths.size(); ++c) {
        // Two characters of room are added before the bounds apply: a longest cell of 3 gives 6,
        // one of 20 gives 22, one of 60 gives 50.
        const double width = std::clamp(static_cast<double>(w.widths[c]) + 2, narrowest_column, widest_column);
        worksheet_set_column(w.sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), width, w.text);
    }
    w.ended = true;
    // Closing frees the workbook even when it fails, so the pointer is given up first and the
    // destructor cannot free it again.
    lxw_workbook* book = std::exchange(w.book, nullptr);
    errno = 0;
    const lxw_error e = workbook_close(book);  // writes the file and frees the workbook
    if (e != LXW_NO_ERROR) w.fail(e, errno);
    // Reached only after a successful close, so a failed workbook is not finished.
    w.file.finish();
}

void XlsxSink::abandon() {
    Workbook& w = *book_;
    // A later end then returns without writing, or throws the kept failure if there is one.
    w.ended = true;
    if (w.book) lxw_workbook_free(std::exchange(w.book, nullptr));
}

}  // namespace shared
