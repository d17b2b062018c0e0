// krvlst, the list request in words: the choices of each step with what they set in the request,
// and the check of an output file name.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lists/label_sheets.hpp"
#include "lists/label_stocks.hpp"
#include "lists/criteria.hpp"
#include "lists/list_texts.hpp"
#include "runner/list_request.hpp"
#include "runner/runner.hpp"

namespace list_request {

// The office's own words that the request is shown in (the code tables' descriptions, the names
// of the attendance kinds and of the user-defined date), read once when krvlst starts.
using shared::OfficeWords;
OfficeWords read_office_words(const std::filesystem::path& folder, const shared::CommonBlock& block);

// One choice of a step: the key that picks it, its words, and its help line.
struct Choice {
    char key;
    std::string words;
    std::string help;
};

// Outputs: the kind, whether it is the directory, whether it needs a file name.
struct OutputChoice {
    char key;
    std::string words;
    std::string help;
    shared::ExactDecimal kind;
    bool directory = false;
};
const std::vector<OutputChoice>& output_choices();
// The key of output_choices that asks which of file_output_choices: PDF files and spreadsheets.
inline constexpr char other_files_key = 'C';
const std::vector<OutputChoice>& file_output_choices();
// The ending a file of the output's kind takes (".pdf", ".xlsx", ".csv" for the spreadsheets'
// comma-separated file), or nothing for the other outputs.
std::string_view file_name_ending(const shared::ListRequest& r);
// The name with the ending of its kind, added when it does not end so already (in any case).
std::string with_file_ending(std::string_view name, std::string_view ending);
// The words of the request's output ("Screen list", "Mailing labels to a file ...").
std::string output_words(const shared::ListRequest& r);
bool needs_file_name(const shared::ListRequest& r);
bool is_label_output(const shared::ListRequest& r);
// True when the request runs in krvlst2 (screen lists and the directory), else krvlst3.
bool runs_in_lists2(const shared::ListRequest& r);

struct OrderChoice {
    char key;
    std::string words;
    std::string help;
    shared::ExactDecimal order;
    bool printed_only = false;  // krvlst3's carrier-route orders
};
// The orders, the user-defined date's by its name.
std::vector<OrderChoice> order_choices(const OfficeWords& words);
std::string order_words(const shared::ListRequest& r, const OfficeWords& words);
// True when the order can be run for the output (the carrier-route orders only in krvlst3).
bool order_fits_output(const shared::ListRequest& r);

const std::vector<Choice>& format_choices();
std::string format_words(const shared::ListRequest& r);

// The extra columns: key, words, and the flag of the request.
struct ColumnChoice {
    char key;
    std::string words;
    int shared::ListRequest::*flag;
};
std::vector<ColumnChoice> column_choices(const OfficeWords& words);
std::string column_words(const shared::ListRequest& r, const OfficeWords& words);

// Label stocks: their geometry, labels across, second and third column, extra lines.
using shared::LabelStock;
using shared::label_stocks;
using shared::LabelSheetStock;
using shared::label_sheet_stocks;
const std::vector<Choice>& label_option_lines();  // key '0' to '5': the first decimal of labels_across
// Labels as a PDF go on a sheet stock.
bool labels_on_sheets(const shared::ListRequest& r);
// Puts the sheet stock in the request, with the labels across and the columns its lines are made for.
void set_label_sheet(shared::ListRequest& r, const LabelSheetStock& stock);
std::string label_words(const shared::ListRequest& r, int extra_lines);

// The criteria, their arguments and their words are those of the table of the criteria.
using shared::ArgumentAnswers;
using shared::ArgumentKind;
using shared::Criterion;
using shared::criterion_argument;
using shared::criterion_text;

// A date typed as MMDDYY with "?" allowed for digits not given: six characters, each a digit or
// "?", month 01-12 and day 01-31 where given.
bool is_range_date(std::string_view date);
// A month-day MMDD.
bool is_month_day(std::string_view mmdd);
// A school-year bound: N, P, K (with a blank) or 01 to 12.
bool is_school_year(std::string_view bound);

// The refusal of an output file name, or nothing when it may be used: empty, too long, a folder,
// or, in any folder, one of the church's files or their copies, the printer file, an index or a
// program of the suite (compared without regard to case).
std::optional<std::string> file_name_refusal(std::string_view name, std::string_view printer_file = "LPT1.PRN",
                                             std::span<const shared::ProgramEntry> programs = {});

}  // namespace list_request
