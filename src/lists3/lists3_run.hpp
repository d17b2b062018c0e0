// What one run of krvlst3 holds: the files and tables of a list run, the report channel, the
// page and line counters of a printed list, the label sheet and the run's count.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "lists3/labels.hpp"
#include "lists/list_run.hpp"
#include "lists/spreadsheet_files.hpp"

namespace lists3 {

struct Lists3Run : shared::ListRunFiles {
    Lists3Run(shared::Session& session, shared::ReportChannel channel);

    shared::ReportChannel out;
    std::string church_name;

    long count = 0;          // persons selected, less the labels a spouse's label serves
    int line_counter = 0;    // lines on the printed page, as the page rule counts them
    std::optional<std::string> school_year_printed;  // of the person printed last
    std::string record;  // the comma-separated record being written, its room kept between persons
    shared::XlsxSink* workbook = nullptr;  // the channel's sink when the list is a workbook

    // Labels.
    bool labels = false;
    LabelSettings label_settings;
    std::optional<LabelSheet> sheet;
    shared::LabelSheetSink* pdf_labels = nullptr;  // the channel's sink when the labels go to a PDF
    std::unordered_map<long, long> next_year_envelopes;  // person -> next year's envelope number
    std::vector<bool> in_range;  // by person number: visited by this run

    int criteria_lines() const { return std::max(r.criteria_count, 1); }
};

// Printed lists and list files: the first page heading, a person's entry (with a new page when
// due) or comma-separated record, and the closing lines.
void write_first_page_heading(Lists3Run& run);
void print_list_entry(Lists3Run& run, const shared::ScannedPerson& person);
void write_csv_record(Lists3Run& run, const shared::ScannedPerson& person);
void write_closing_lines(Lists3Run& run);

// Lists for spreadsheets (the comma-separated file for spreadsheets, the workbook): the header row,
// a person's row; they end without a count.
void write_spreadsheet_headings(Lists3Run& run);
void write_spreadsheet_row(Lists3Run& run, const shared::ScannedPerson& person);

// Labels: the settings of the request, the alignment step before the printer, a person's label
// (or none when the spouse's label serves the couple).
LabelSettings label_settings_of(const shared::ListRequest& r, int extra_lines);
// The sheet stock of labels as a PDF (the first stock when the request names none).
const shared::LabelSheetStock& sheet_stock_of(const shared::ListRequest& r);
// The alignment step: false when the user chose Escape (nothing is printed).
bool align_labels(Lists3Run& run);
void label_person(Lists3Run& run, const shared::ScannedPerson& person);
// The label of the person as the label sheet takes it (alternate address applied).
LabelPerson label_person_of(const Lists3Run& run, const shared::ScannedPerson& person);

}  // namespace lists3
