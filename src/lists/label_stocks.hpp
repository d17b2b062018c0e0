// The label stocks the list request offers: each with the size of its labels, the gaps between
// them and the sheet they come on, and what the labels program needs of that geometry (labels
// across, the print columns where the second and third label start, the lines of a label row).
// The printer prints 10 characters to the inch and 6 lines to the inch.
#pragma once

#include <string>
#include <vector>

namespace shared {

struct LabelStock {
    char key;
    std::string words;
    bool free = false;  // the user gives across, columns and lines himself
    // Geometry in inches; a sheet length of 0 is continuous (fan-fold) stock.
    int across = 1;
    double label_width = 0, label_height = 0;
    double gap_across = 0, gap_down = 0;  // between labels side by side, between rows
    double sheet_width = 0, sheet_length = 0;
    int labels_per_sheet = 0;
    // Derived from the geometry: where the second and third label start (0 when there is
    // none; for one across the second column still gives the label's width), the lines added to
    // the four of a label so that a row takes one label height and one gap.
    int column_2 = 0, column_3 = 0, extra_lines = 0;
};

// The stocks in the order they are offered; the last is the free layout.
const std::vector<LabelStock>& label_stocks();

// The print column at which label k (1 to 3) of a row starts, given its pitch (width and gap).
int label_column(double label_width, double gap_across, int k);
// The printed lines of a label row: a label's height and the gap below it.
int label_row_lines(double label_height, double gap_down);

}  // namespace shared
