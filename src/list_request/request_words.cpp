/*
 * Turns a list request into the words and menu tables its questions show, and holds the rules for
 * typed values. The menu tables pair a key with the value it stands for, and the functions ending
 * in _words search those tables backwards, from the stored value to the text. The output kind
 * together with the directory flag decides most of what follows: whether a file name is needed,
 * which ending it gets, how labels are described and which orders may be used. Apart from
 * set_label_sheet, which writes into the request it is given, the functions here only read it.
 */
#include "list_request/request_words.hpp"

#include <algorithm>
#include <filesystem>

#include "data/church_files.hpp"
#include "data/person_record.hpp"
#include "records/text.hpp"

namespace list_request {

using shared::ExactDecimal;
using shared::ListRequest;

// Only the descriptions that vary by office are gathered here; fixed menu texts stand in the
// tables below.
OfficeWords read_office_words(const std::filesystem::path& folder, const shared::CommonBlock& block) {
    OfficeWords words;
    words.codes = shared::read_list_codes(folder, block);
    // At most three attendance names are taken whatever the count says, each cut to 15 characters:
    // a count of 5 gives three names, a count of 0 none.
    for (int t = 0; t < block.attendance_type_count && t < 3; ++t)
        words.attendance_names.push_back(block.attendance_types[static_cast<std::size_t>(t)].substr(0, 15));
    return words;
}

// Two entries may share a kind and differ only in the directory flag, as keys 1 and 2 do, so a
// kind alone does not identify a choice. The entry under other_files_key has no kind of its own;
// the PDF and spreadsheet outputs stand in file_output_choices. The table is built once, so the
// reference handed out stays good.
const std::vector<OutputChoice>& output_choices() {
    static const std::vector<OutputChoice> choices = {
        {'1', "Screen list", "the selected persons on the screen, a page at a time", shared::output_screen},
        {'2', "Church directory on the screen", "one entry per household, shown on the screen",
         shared::output_screen, true},
        {'3', "Church directory to the printer", "one entry per household, printed", shared::output_printer,
         true},
        {'4', "Church directory to a file", "the printed directory written to a file",
         shared::output_report_file, true},
        {'5', "Printed list", "the selected persons printed with a page heading", shared::output_printer},
        {'6', "List file in report layout", "the printed list written to a file", shared::output_report_file},
        {'7', "Comma-separated file", "one line of fields per person, for a spreadsheet", shared::output_csv_file},
        {'8', "Mailing labels on the screen", "labels shown on the screen to check them",
         shared::output_labels_on_screen},
        {'9', "Mailing labels to the printer", "labels printed, with an alignment step first",
         shared::output_labels_to_printer},
        {'A', "Mailing labels to a file", "labels as they would be printed, written to a file",
         shared::output_label_file},
        {'B', "Comma-separated label file", "one line per label, for a mail-merge", shared::output_label_file_csv},
        {other_files_key, "PDF file or spreadsheet file", "a document to hand out or e-mail, or a file for a spreadsheet",
         {}},
    };
    return choices;
}

// Keys D and P both carry output_report_pdf and are told apart by the directory flag. The keys are
// separate from those of output_choices.
const std::vector<OutputChoice>& file_output_choices() {
    static const std::vector<OutputChoice> choices = {
        {'D', "Church directory as a PDF file", "the directory typeset as a document, two columns a page",
         shared::output_report_pdf, true},
        {'P', "Printed list as a PDF file", "the printed list as a PDF, a page for each printed page",
         shared::output_report_pdf},
        {'L', "Mailing labels as a PDF file", "labels in their places on a sheet of labels, to print on the sheet",
         shared::output_label_pdf},
        {'X', "Spreadsheet file (.xlsx)", "a header row and a row per person, every cell as text, for a spreadsheet",
         shared::output_xlsx},
        {'S', "Comma-separated file for spreadsheets", "the same columns as comma-separated text in UTF-8",
         shared::output_spreadsheet_csv},
    };
    return choices;
}

// Both tables are searched because the request keeps the kind and the flag, not the key that was
// typed.
std::string output_words(const ListRequest& r) {
    // The flag is compared as yes or no, so any nonzero show_directory counts as a directory.
    // output_screen with the flag at 0 gives "Screen list"; with it at 1, "Church directory on the
    // screen".
    for (const auto* list : {&output_choices(), &file_output_choices()})
        for (const auto& c : *list)
            if (c.kind == r.output_kind && c.directory == (r.show_directory != 0)) return c.words;
    return "(not chosen)";
}

// A new output that writes a file must be added to this list by hand, and to file_name_ending if
// it has a fixed ending.
bool needs_file_name(const ListRequest& r) {
    return r.output_kind == shared::output_report_file || r.output_kind == shared::output_csv_file ||
           r.output_kind == shared::output_label_file || r.output_kind == shared::output_label_file_csv ||
           r.output_kind == shared::output_report_pdf || r.output_kind == shared::output_label_pdf ||
           r.output_kind == shared::output_xlsx || r.output_kind == shared::output_spreadsheet_csv;
}

// Only the PDF and spreadsheet outputs have a fixed ending. The other file outputs,
// output_csv_file among them, give an empty view, which with_file_ending takes as "leave the name
// alone".
std::string_view file_name_ending(const ListRequest& r) {
    if (r.output_kind == shared::output_report_pdf || r.output_kind == shared::output_label_pdf) return ".pdf";
    if (r.output_kind == shared::output_xlsx) return ".xlsx";
    if (r.output_kind == shared::output_spreadsheet_csv) return ".csv";
    return {};
}

std::string with_file_ending(std::string_view name, std::string_view ending) {
    // The ending is compared without regard to case, so "LIST.PDF" stays as it is while "list"
    // becomes "list.pdf". An empty name stays empty; otherwise it would turn into a bare ".pdf"
    // and no longer be caught as missing by file_name_refusal.
    if (ending.empty() || name.empty() || shared::upper_case(name).ends_with(shared::upper_case(ending))) return std::string(name);
    return std::string(name) + std::string(ending);
}

bool labels_on_sheets(const ListRequest& r) { return r.output_kind == shared::output_label_pdf; }

// Copies the stock's layout into the request, so the label fields agree with the sheet chosen;
// call it again whenever the stock changes.
void set_label_sheet(ListRequest& r, const LabelSheetStock& stock) {
    r.label_sheet = stock.key;
    r.labels_across.whole = stock.across;
    r.label_column_2 = stock.column_2;
    r.label_column_3 = stock.column_3;
    // A first label kept from a larger sheet may not exist on this one: with 20 labels a sheet, 25
    // becomes 20, and 0 becomes 1. The clamp needs per_sheet() to be at least 1.
    r.first_label = std::clamp(r.first_label, 1, stock.per_sheet());
}

// The label kinds are recognised by the whole part of the kind being 1; the hundredths tell them
// apart.
bool is_label_output(const ListRequest& r) { return r.output_kind.whole == 1; }

bool runs_in_lists2(const ListRequest& r) { return r.show_directory != 0 || r.output_kind == shared::output_screen; }

// Built anew on each call, unlike the output tables, because entry 9 carries the office's own name
// for its date. The last field, true for E and F, marks orders that order_fits_output refuses for
// directories and screen lists.
std::vector<OrderChoice> order_choices(const OfficeWords& words) {
    std::vector<OrderChoice> choices = {
        {'1', "ZIP code", "by ZIP code, as the post office wants mailings", {1, 0}},
        {'2', "Name", "alphabetical by last name, first name and initial", {2, 0}},
        {'3', "Person number", "by the number each person was given at entry", {3, 0}},
        {'4', "Count only", "nothing listed: only how many persons are selected", {4, 0}},
        {'5', "By age", "youngest first", {5, 10}},
        {'6', "By year in school", "by grade", {5, 20}},
        {'7', "By birth date", "by month and day, for birthday lists", {5, 30}},
        {'8', "By membership date", "by month and day of joining", {5, 40}},
        {'9', "By " + words.user_date(), "by month and day of the church's own date", {5, 50}},
        {'A', "By baptism date", "by month and day of baptism", {5, 60}},
        {'B', "By marriage date", "by month and day, for anniversary lists", {5, 70}},
        {'C', "By termination date", "by month and day of termination", {5, 80}},
        {'D', "Envelope number", "by offering envelope number", {6, 0}},
        {'E', "Carrier route presort", "ZIP code, then carrier route (printed lists and labels)", shared::order_carrier_route,
         true},
        {'F', "By carrier route", "by carrier route number (printed lists and labels)", {5, 90}, true},
    };
    return choices;
}

std::string order_words(const ListRequest& r, const OfficeWords& words) {
    for (const auto& c : order_choices(words))
        if (c.order == r.list_order) return c.words;
    return "(not chosen)";
}

// With the screen list chosen, order {5, 80} fits but {5, 90} does not, since F is marked as
// printed only. Outputs outside runs_in_lists2 take any order, even one that is not in the table.
bool order_fits_output(const ListRequest& r) {
    if (!runs_in_lists2(r)) return true;
    const OfficeWords any_words;  // whether an order prints only does not hang on its words
    for (const auto& c : order_choices(any_words))
        if (c.order == r.list_order) return !c.printed_only;
    // An order missing from the table does not fit, so a request with no order chosen is refused
    // here too.
    return false;
}

const std::vector<Choice>& format_choices() {
    static const std::vector<Choice> choices = {
        {'1', "Number and name", "one line per person"},
        {'2', "With address and phone", "number, name, address and home phone"},
        {'3', "Everything", "all that is known of each person, a page each"},
    };
    return choices;
}

std::string format_words(const ListRequest& r) {
    // The format number is the position in the table plus one, so the entries must stay in this
    // order; the range test keeps the index inside the table.
    if (r.list_format >= 1 && r.list_format <= 3) return format_choices()[static_cast<std::size_t>(r.list_format - 1)].words;
    return "(not chosen)";
}

// Each entry points at the request field it switches, so column_words and other users can read or
// set a column without a case for each key.
std::vector<ColumnChoice> column_choices(const OfficeWords& words) {
    return {
        {'E', "Envelope", &ListRequest::show_envelope},
        {'A', "Age", &ListRequest::show_age},
        {'M', "Membership date", &ListRequest::show_membership_date},
        {'B', "Birth date", &ListRequest::show_birth_date},
        {'U', words.user_date(), &ListRequest::show_user_date},
        {'P', "Baptism date", &ListRequest::show_baptism_date},
        {'W', "Marriage date", &ListRequest::show_marriage_date},
        {'T', "Termination (terminated persons too)", &ListRequest::show_termination},
        {'Y', "Year in school", &ListRequest::show_school_year},
    };
}

std::string column_words(const ListRequest& r, const OfficeWords& words) {
    std::string out;
    for (const auto& c : column_choices(words)) {
        if (!(r.*c.flag)) continue;
        if (!out.empty()) out += ", ";
        // Drops the remark in brackets: "Termination (terminated persons too)" becomes
        // "Termination". Without " (" find gives npos and substr keeps the whole text.
        out += c.words.substr(0, c.words.find(" ("));
    }
    // show_school_year is more than a yes or no: 1 shows the column, and a higher value also
    // starts a new page for each year.
    if (r.show_school_year > 1) out += "; new page each year in school";
    // The hundredths of start_position serve as a flag here, and count only with format 3.
    if (r.start_position.hundredths > 0 && r.list_format == 3) out += "; a page per person";
    return out.empty() ? "none" : out;
}

const std::vector<Choice>& label_option_lines() {
    static const std::vector<Choice> lines = {
        {'0', "No option line", ""},
        {'1', "Home phone", ""},
        {'2', "Envelope number", ""},
        {'3', "Next year's envelope number", ""},
        {'4', "TO THE PARENTS OF:", ""},
        {'5', "Carrier-route presort line", ""},
    };
    return lines;
}

// Sheets are described by their stock, other labels by their measurements. With 3 across, columns
// 36 and 71 and 2 extra lines, the text is "3 across, the next at column 36 and 71, 6 lines".
std::string label_words(const ListRequest& r, int extra_lines) {
    if (labels_on_sheets(r)) {
        const LabelSheetStock* stock = shared::label_sheet_stock(r.label_sheet);
        // A sheet key that matches no stock is described as the first stock in the list.
        std::string out = stock ? stock->words : label_sheet_stocks().front().words;
        if (r.first_label > 1) out += ", from label " + std::to_string(r.first_label);
        if (r.alignment_page) out += ", alignment page";
        if (r.individual_labels == 2) out += ", one per person";
        return out;
    }
    std::string out = std::to_string(r.labels_across.whole) + " across, ";
    // label_column_2 has two meanings: the width when there is one label across, the column of the
    // second label when there are more.
    if (r.labels_across.whole <= 1) out += std::to_string(r.label_column_2) + " wide";
    else out += "the next at column " + std::to_string(r.label_column_2);
    if (r.labels_across.whole >= 3) out += " and " + std::to_string(r.label_column_3);
    out += ", " + std::to_string(extra_lines + 4) + " lines";
    if (r.individual_labels == 2) out += ", one per person";
    return out;
}

namespace {

std::string two(std::string_view s) { return shared::left_justified(s, 2); }

}  // namespace

bool is_range_date(std::string_view d) {
    if (d.size() != 6) return false;
    for (char c : d)
        if (c != '?' && (c < '0' || c > '9')) return false;
    const auto part = [&](std::size_t at, int low, int high) {
        // A part must be open as a whole, so "0?1590" is refused.
        if (d[at] == '?' || d[at + 1] == '?') return d[at] == '?' && d[at + 1] == '?';
        const int v = (d[at] - '0') * 10 + (d[at + 1] - '0');
        return v >= low && v <= high;
    };
    return part(0, 1, 12) && part(2, 1, 31) && part(4, 0, 99);
}

// Like is_range_date but without a year or open parts. Month and day are tested apart, so the day
// may go up to 31 in any month.
bool is_month_day(std::string_view mmdd) {
    if (mmdd.size() != 4) return false;
    for (char c : mmdd)
        if (c < '0' || c > '9') return false;
    const int m = (mmdd[0] - '0') * 10 + (mmdd[1] - '0');
    const int d = (mmdd[2] - '0') * 10 + (mmdd[3] - '0');
    return m >= 1 && m <= 12 && d >= 1 && d <= 31;
}

// Takes N, P or K followed by a blank, or two digits from 01 to 12. A grade below ten needs its
// zero: "07" passes, "7" does not. Padding to two characters first makes both positions readable.
bool is_school_year(std::string_view bound) {
    const std::string b = two(bound);
    if ((b[0] == 'N' || b[0] == 'P' || b[0] == 'K') && b[1] == ' ') return true;
    if (b[0] < '0' || b[0] > '9' || b[1] < '0' || b[1] > '9') return false;
    const int v = (b[0] - '0') * 10 + (b[1] - '0');
    return v >= 1 && v <= 12;
}

// Judges the name alone, without looking at the disk; nothing returned means no objection. The
// tests run from the plainest mistake on, so the message fits the first thing wrong.
std::optional<std::string> file_name_refusal(std::string_view name, std::string_view printer_file,
                                             std::span<const shared::ProgramEntry> programs) {
    if (name.empty()) return "A file name is needed for this output.";
    // The limit counts the name as given, folders included: 60 characters pass, 61 do not.
    if (name.size() > 60) return "The file name is too long.";
    // Only the last part of the path is compared with the church's files, so putting a folder in
    // front does not make a reserved name acceptable. A name ending in a slash has an empty last
    // part and is refused as a folder.
    const std::string base = std::filesystem::path(std::string(name)).filename().string();
    if (base.empty() || base == "." || base == "..") return "Give a file name, not a folder.";
    // The printer file holds the reports waiting to be printed: a list written over it loses them.
    const bool printer = shared::upper_case(base) ==
                         shared::upper_case(std::filesystem::path(std::string(printer_file)).filename().string());
    // An index of any name, and the programs of the suite (their links beside kirv).
    const bool index = shared::upper_case(base).ends_with(".NDX");
    if (shared::is_church_file_name(base) || printer || index || shared::find_program(programs, base))
        return "That is one of the church's own files: choose another name.";
    return std::nullopt;
}

}  // namespace list_request
