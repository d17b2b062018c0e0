// The list request: what the list-request program krvlst asks of the user and hands to the list
// programs krvlst2 and krvlst3 in the common block. krvlst fills it; the list programs only read
// it (restart_mark excepted).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "records/exact_decimal.hpp"

namespace shared {

// Output kinds (the whole part, and the hundredths of the label kinds 1.2 to 1.5).
inline constexpr ExactDecimal output_labels_on_screen{1, 20};
inline constexpr ExactDecimal output_labels_to_printer{1, 30};
inline constexpr ExactDecimal output_label_file_csv{1, 40};     // one comma-separated record per label
inline constexpr ExactDecimal output_label_file{1, 50};         // in printer layout
inline constexpr ExactDecimal output_label_pdf{1, 60};          // on a label sheet stock, as a PDF file
inline constexpr ExactDecimal output_screen{2, 0};
inline constexpr ExactDecimal output_printer{3, 0};
inline constexpr ExactDecimal output_csv_file{5, 0};
// For spreadsheets: a header row and a row a person, no count line, UTF-8.
inline constexpr ExactDecimal output_spreadsheet_csv{5, 10};  // comma-separated (RFC 4180)
inline constexpr ExactDecimal output_xlsx{5, 20};             // a workbook
inline bool is_spreadsheet_output(ExactDecimal kind) { return kind == output_spreadsheet_csv || kind == output_xlsx; }
inline constexpr ExactDecimal output_report_file{6, 0};
inline constexpr ExactDecimal output_report_pdf{6, 50};  // the printed list (or the directory, typeset) as a PDF file

// The carrier-route presort of krvlst3: the exact order 5.91.
inline constexpr ExactDecimal order_carrier_route{5, 91};

// The saved list requests of the installation (krvlst writes them; the archive carries them).
inline constexpr const char* saved_requests_file_name = "LISTREQ.DAT";
// LISTREQ.DAT holds at most this many bytes (thousands of requests): a longer one is damaged.
inline constexpr std::int64_t saved_requests_at_most = 4 * 1024 * 1024;
// The copy the saved requests are written under before it is renamed over the file.
inline constexpr const char* saved_requests_copy_name = "LISTREQ.DAT.new";

// members_only holds this value when only active and inactive members are considered.
inline constexpr int members_only_mark = 9;

struct ListRequest {
    ExactDecimal list_order;   // whole part the scan order 1 to 6; first decimal the key of order 5
    ExactDecimal output_kind;  // see the output kinds above
    int list_format = 0;       // 1 number and name, 2 with address and phone, 3 everything
    int members_only = 0;      // members_only_mark: members only
    // N: the criteria stand at positions 2 to N of the three arrays (1 or less: none). The arrays
    // are indexed by position; positions 0 and 1 are unused.
    int criteria_count = 0;
    std::vector<ExactDecimal> criterion_code;  // number 2 to 23, first decimal the connector mark
    std::vector<std::string> criterion_arg;
    std::vector<std::string> criterion_text;   // the criterion in words, "are ..." or "have ..."
    ExactDecimal start_position;  // first position scanned (at least 1)
    long last_person = 0;         // last person number scanned by orders 3, 4 and 5
    std::string output_file_name;
    int show_directory = 0;
    int show_envelope = 0;
    int show_age = 0;
    int show_membership_date = 0;
    int show_birth_date = 0;
    int show_user_date = 0;
    int show_baptism_date = 0;
    int show_marriage_date = 0;
    int show_termination = 0;
    int show_school_year = 0;
    ExactDecimal restart_mark;
    // Label settings of krvlst3 (the extra lines per label are the block's label_extra_lines).
    ExactDecimal labels_across;  // labels per row 1 to 3; first decimal the option line 0 to 5
    int label_column_2 = 0;
    int label_column_3 = 0;
    int individual_labels = 0;
    // Labels as a PDF file: the key of the sheet stock, the position on the first sheet where the
    // labels begin (1 the top left; a sheet already partly used begins further on), and 1 for an
    // alignment page before the labels.
    char label_sheet = 0;
    int first_label = 1;
    int alignment_page = 0;
};

// Appends a criterion at position criteria_count + 1 (position 2 for the first) and raises the
// count, keeping the three arrays in step.
void add_criterion(ListRequest& request, ExactDecimal code, std::string arg, std::string text);
// Removes every criterion (criteria_count 1).
void clear_criteria(ListRequest& request);

}  // namespace shared
