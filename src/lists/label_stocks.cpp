/*
 * Keeps the table of label stocks and turns their sizes in inches into whole print columns and
 * lines. stock() derives these through label_column and label_row_lines while the table is built,
 * once, on the first call of label_stocks. The sheet stocks of label_sheets.cpp take their columns
 * from the same label_column.
 */
#include "lists/label_stocks.hpp"

#include <cmath>

namespace shared {

namespace {

constexpr double characters_per_inch = 10;
constexpr double lines_per_inch = 6;

LabelStock stock(char key, std::string words, int across, double width, double height, double gap_across,
                 double gap_down, double sheet_width, double sheet_length, int per_sheet) {
    LabelStock s{key, std::move(words)};
    s.across = across;
    s.label_width = width;
    s.label_height = height;
    s.gap_across = gap_across;
    s.gap_down = gap_down;
    s.sheet_width = sheet_width;
    s.sheet_length = sheet_length;
    s.labels_per_sheet = per_sheet;
    s.column_2 = label_column(width, gap_across, 2);
    s.column_3 = across >= 3 ? label_column(width, gap_across, 3) : 0;
    // Stock 5 takes (1.4375 + 0.0625) * 6 = 9 lines a row, so 5 are added to the label's four.
    s.extra_lines = label_row_lines(height, gap_down) - 4;
    return s;
}

}  // namespace

// The 1e-9 keeps a product that comes out a hair under a whole number from losing a column: a
// pitch of 4.1 inches has to give 41 and so column 42.
int label_column(double label_width, double gap_across, int k) {
    // A label cannot start between two print columns: the column where its left edge lies.
    return 1 + static_cast<int>(std::floor((k - 1) * (label_width + gap_across) * characters_per_inch + 1e-9));
}

int label_row_lines(double label_height, double gap_down) {
    return static_cast<int>(std::lround((label_height + gap_down) * lines_per_inch));
}

const std::vector<LabelStock>& label_stocks() {
    static const std::vector<LabelStock> stocks = [] {
        std::vector<LabelStock> v = {
            stock('1', "3 across on letter sheets (2-5/8 x 1 inch, 30 a sheet)", 3, 2.625, 1.0, 0.125, 0.0, 8.5, 11.0, 30),
            stock('2', "3 across continuous (2-1/2 x 15/16 inch)", 3, 2.5, 0.9375, 0.2, 0.0625, 8.5, 0, 0),
            stock('3', "2 across continuous (4 x 15/16 inch)", 2, 4.0, 0.9375, 0.1, 0.0625, 8.5, 0, 0),
            stock('4', "1 across continuous (3-1/2 x 15/16 inch)", 1, 3.5, 0.9375, 0.1, 0.0625, 4.0, 0, 0),
            stock('5', "1 across continuous, large (4 x 1-7/16 inch)", 1, 4.0, 1.4375, 0.1, 0.0625, 4.5, 0, 0),
        };
        // Sizes, columns and extra_lines stay 0 here, so test free before using them.
        LabelStock free{'F', "Free layout: labels across, columns and lines of my own"};
        free.free = true;
        v.push_back(free);
        return v;
    }();
    return stocks;
}

}  // namespace shared
