// What a reader of the suite's PDF and spreadsheet files finds in them, through the tools of the
// machine: poppler's pdfinfo, pdftotext (the text of a page, each word with its box) and pdftoppm
// (a page as an image), and Python for what a spreadsheet reads.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "support/program_run.hpp"

namespace testing_support {

struct PdfInfo {
    int pages = 0;
    double width = 0, height = 0;  // of the first page, in points
};
PdfInfo pdf_info(const std::filesystem::path& pdf);

// The text of page k (from 1) as pdftotext reads it, each line without trailing blanks, lines
// ended by "\n", without blank lines at the end. Given the width of a column and the left end of
// the first (in points), the words stand at the columns of a fixed-pitch page (pdftotext -fixed);
// otherwise as pdftotext -layout places them.
std::string pdf_page_text(const std::filesystem::path& pdf, int page, double column_width = 0, double left = 0);

// A text report as a list file or the printer file holds it (UTF-8, "\r\n" line ends, "\f" between
// pages) cut into its pages the same way: trailing blanks dropped, pages of nothing but blanks left
// out.
std::vector<std::string> report_pages(std::string_view text);

struct PdfWord {
    int page = 0;  // from 1
    double x_min = 0, y_min = 0, x_max = 0, y_max = 0;  // points from the page's top left
    std::string text;  // UTF-8
};
// Every word of the document with its box (pdftotext -bbox).
std::vector<PdfWord> pdf_words(const std::filesystem::path& pdf);

// A page rendered as a grey image: width x height pixels, 0 black to 255 white, one byte each.
struct PageImage {
    int width = 0, height = 0;
    std::vector<unsigned char> pixels;
    // The dark pixels (below 128) in a rectangle given in points of a page of page_width points.
    int ink(double x, double y, double w, double h, double page_width) const;
};
PageImage pdf_page_image(const std::filesystem::path& pdf, int page, int dpi = 72);

// The rows of a file as Debian's Python reads it (/usr/bin/python3): script is Python that prints
// each row's cells joined by "\x1f" and each row ended by "\x1e", given the file as sys.argv[1].
std::vector<std::vector<std::string>> python_rows(std::string_view script, const std::filesystem::path& file);

}  // namespace testing_support
