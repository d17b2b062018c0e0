// Mailing labels: one label per selected person (or per couple), up to three across, with the
// name lines made by the person's address configuration, the address, the city line with the ZIP
// code where it fits, and an option line; printed a row at a time to the screen, the printer or
// a file, or written one comma-separated record a label.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "lists/label_sheets.hpp"
#include "report/report_channel.hpp"

namespace lists3 {

enum class LabelOutput { screen, printer, csv_file, printer_file, sheet_pdf };

// What does not change within a run: the request's label settings.
struct LabelSettings {
    LabelOutput output = LabelOutput::printer;
    int across = 1;        // labels per row, 1 to 3
    int option = 0;        // the option line: 1 phone, 2 envelope, 3 next year's envelope, 4 parents, 5 presort
    int column_2 = 35;     // where the second label starts; also the label's width
    int column_3 = 70;     // where the third label starts
    int extra_lines = 0;   // printed lines added to the four of every label row
    bool individual = false;  // one label per person: no couples, no "& FAMILY"

    // A text fits on a label line when it is shorter than the width less 3.
    bool fits(std::size_t length) const { return static_cast<int>(length) < column_2 - 3; }
};

// The names of a person as the name lines use them.
struct LabelName {
    int configuration = 1;  // 1 to 14, 15 to 28 for the nickname forms
    std::string title;
    std::string first_name;
    std::string nickname;
    std::string last_name;
    char sex = ' ';
};

// One person to be labelled, with his alternate mailing address already applied.
struct LabelPerson {
    LabelName name;
    std::string address_one;
    std::string address_two;
    std::string city;
    std::string state;
    std::string zip;            // nine digits, the last four "0000" for a five-digit code
    std::string home_phone;     // ten digits
    std::string envelope;       // four characters
    std::string carrier_route;  // four characters
    std::optional<long> next_year_envelope;
    bool spouse_linked = false;           // the spouse link names somebody
    std::optional<LabelName> spouse;      // ... who is on file
};

// The six lines of one label.
using Label = std::array<std::string, 6>;

// The label of a person, before a row is printed (lines 1 to 6 as built).
Label build_label(const LabelPerson& person, const LabelSettings& settings);

// Collects labels into rows and prints each row when it is full.
class LabelSheet {
public:
    // Labels for a PDF go into the cells of the sheet, one by one; the others are printed a row
    // at a time through the channel.
    LabelSheet(shared::ReportChannel& out, LabelSettings settings, shared::LabelSheetSink* sheet = nullptr)
        : out_(out), settings_(settings), sheet_(sheet) {}

    // Adds a person's label; a full row is printed at once.
    void add(const LabelPerson& person);
    // Prints a row that is only partly filled.
    void finish();
    // Two rows of dummy labels for aligning the printer's label stock.
    void print_alignment_rows();

private:
    void add_label(Label label);
    void print_row();

    shared::ReportChannel& out_;
    LabelSettings settings_;
    shared::LabelSheetSink* sheet_;
    std::vector<Label> row_;
};

}  // namespace lists3
