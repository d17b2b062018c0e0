/*
 * Reads finished PDFs back for the tests by running the Poppler command line tools, or a Python
 * script, and parsing what they print. Page text and report text pass through the same trimming,
 * so a printed page can be compared with the report it came from. Word boxes and the grey page
 * image serve checks of position and of drawn marks that plain text can't show.
 */
#include "support/pdf_reading.hpp"

#include <cmath>
#include <cstring>
#include <sstream>
#include <utility>

namespace testing_support {

PdfInfo pdf_info(const std::filesystem::path& pdf) {
    PdfInfo info;
    std::istringstream in(run_program({"pdfinfo", pdf.string()}).output);
    for (std::string line; std::getline(in, line);) {
        // The number follows after a run of blanks, which stoi skips. A line that never comes
        // leaves the field at its default.
        if (line.starts_with("Pages:")) info.pages = std::stoi(line.substr(6));
        if (line.starts_with("Page size:")) {
            std::istringstream size(line.substr(10));
            std::string x;
            // Takes "612 x 792 pts" apart: 612 is the width, the "x" is read and dropped, 792 is
            // the height.
            size >> info.width >> x >> info.height;
        }
    }
    return info;
}

namespace {

// Text of nothing but blanks and newlines becomes the empty string, which report_pages relies on
// to tell a blank page; other text ends in exactly one newline.
std::string without_trailing_blank_lines(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text.empty() ? text : text + "\n";
}

std::string lines_trimmed(std::string_view text) {
    std::string out, line;
    const auto end_line = [&] {
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out += line + "\n";
        line.clear();
    };
    for (char c : text) {
        if (c == '\n') end_line();
        else if (c != '\r') line += c;
    }
    // A last line without a newline still counts as a line.
    if (!line.empty()) end_line();
    return without_trailing_blank_lines(out);
}

}  // namespace

std::string pdf_page_text(const std::filesystem::path& pdf, int page, double column_width, double left) {
    const std::string k = std::to_string(page);
    std::vector<std::string> args = {"pdftotext", "-nopgbrk", "-enc", "UTF-8", "-f", k, "-l", k};
    // With a column width the tool sets characters on a fixed grid, so columns can be compared;
    // otherwise it keeps the layout by its own estimate.
    if (column_width > 0) args.insert(args.end(), {"-fixed", std::to_string(column_width)});
    else args.push_back("-layout");
    args.insert(args.end(), {pdf.string(), "-"});
    std::string text = run_program(args).output;
    if (column_width <= 0) return lines_trimmed(text);
    // The left margin reads as blanks before column 1.
    const auto indent = static_cast<std::size_t>(std::lround(left / column_width));
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t nl = text.find('\n', at);
        if (nl == std::string::npos) nl = text.size();
        std::string_view line = std::string_view(text).substr(at, nl - at);
        // Only blanks are cut, and at most the margin's worth, so text that starts inside the
        // margin loses no characters and deeper indents keep their remainder.
        std::size_t cut = 0;
        while (cut < indent && cut < line.size() && line[cut] == ' ') ++cut;
        out += std::string(line.substr(cut)) + "\n";
        at = nl + 1;
    }
    return lines_trimmed(out);
}

std::vector<std::string> report_pages(std::string_view text) {
    std::vector<std::string> pages;
    std::size_t begin = 0;
    for (;;) {
        const std::size_t end = text.find('\f', begin);
        // After the last form feed `end` is npos, and substr then takes the rest of the text.
        std::string page = lines_trimmed(text.substr(begin, end - begin));
        // Blank pages are dropped, so a closing form feed adds no page, and "A\f\fB" gives two
        // pages, not three.
        if (!page.empty()) pages.push_back(std::move(page));
        if (end == std::string_view::npos) break;
        begin = end + 1;
    }
    return pages;
}

namespace {

double attribute(const std::string& tag, std::string_view name) {
    const std::string key = std::string(name) + "=\"";
    const auto at = tag.find(key);
    if (at == std::string::npos) return 0;
    // stod stops at the closing quote, so the value needs no cutting out.
    return std::stod(tag.substr(at + key.size()));
}

std::string unescaped(std::string t) {
    // The ampersand must come last: "&amp;lt;" stands for the text "&lt;", and replacing "&amp;"
    // first would turn it into "<".
    const std::pair<const char*, const char*> entities[] = {{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    for (const auto& [from, to] : entities)
        for (auto at = t.find(from); at != std::string::npos; at = t.find(from, at + 1)) t.replace(at, std::strlen(from), to);
    return t;
}

}  // namespace

std::vector<PdfWord> pdf_words(const std::filesystem::path& pdf) {
    const std::string html = run_program({"pdftotext", "-bbox", "-enc", "UTF-8", pdf.string(), "-"}).output;
    std::vector<PdfWord> words;
    int page = 0;
    // Walks from tag to tag. Page tags only advance the page number, which the words after them
    // take, so the first page is 1.
    for (std::size_t at = html.find('<'); at != std::string::npos; at = html.find('<', at + 1)) {
        const std::size_t close = html.find('>', at);
        if (close == std::string::npos) break;
        const std::string tag = html.substr(at, close - at + 1);
        if (tag.starts_with("<page ")) ++page;
        if (!tag.starts_with("<word ")) continue;
        const std::size_t end = html.find("</word>", close);
        PdfWord w;
        w.page = page;
        w.x_min = attribute(tag, "xMin");
        w.y_min = attribute(tag, "yMin");
        w.x_max = attribute(tag, "xMax");
        w.y_max = attribute(tag, "yMax");
        // The text between the tags has its own angle brackets escaped, so the first closing tag
        // found is this word's.
        w.text = unescaped(html.substr(close + 1, end - close - 1));
        words.push_back(std::move(w));
    }
    return words;
}

int PageImage::ink(double x, double y, double w, double h, double page_width) const {
    // Pixels per unit of page width, used for both directions: an image 1224 pixels wide of a page
    // 612 wide gives 2, so x = 72 starts at column 144. The box is clipped to the image, and an
    // empty image gives 0.
    const double scale = width / page_width;
    int dark = 0;
    for (int row = static_cast<int>(y * scale); row < static_cast<int>((y + h) * scale) && row < height; ++row)
        for (int col = static_cast<int>(x * scale); col < static_cast<int>((x + w) * scale) && col < width; ++col)
            if (row >= 0 && col >= 0 && pixels[static_cast<std::size_t>(row) * width + col] < 128) ++dark;
    return dark;
}

PageImage pdf_page_image(const std::filesystem::path& pdf, int page, int dpi) {
    const std::string k = std::to_string(page);
    const std::string pgm =
        run_program({"pdftoppm", "-gray", "-r", std::to_string(dpi), "-f", k, "-l", k, "-singlefile", pdf.string()})
            .output;
    // P5 width height maxval, then one byte a pixel.
    PageImage image;
    std::istringstream in(pgm);
    std::string magic;
    int maxval = 0;
    in >> magic >> image.width >> image.height >> maxval;
    // Output that isn't a binary grey map gives an empty image instead of a misread one.
    if (magic != "P5" || !in) return {};
    // Exactly one whitespace byte parts the header from the pixels. Skipping more would eat pixels
    // whose value happens to be that of a blank or newline.
    in.get();
    const auto offset = static_cast<std::size_t>(in.tellg());
    image.pixels.assign(pgm.begin() + static_cast<std::ptrdiff_t>(offset), pgm.end());
    // Fixes the size at width times height, which the indexing in ink depends on.
    image.pixels.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
    return image;
}

std::vector<std::vector<std::string>> python_rows(std::string_view script, const std::filesystem::path& file) {
    // The script finds the file's path in sys.argv[1].
    const std::string out = run_program({"/usr/bin/python3", "-c", std::string(script), file.string()}).output;
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row(1);
    for (char c : out) {
        // Byte 30 ends a row and byte 31 a field, so fields may hold commas and newlines: a, 31,
        // b, 30 gives one row of "a" and "b". A row has at least one field, perhaps empty, and
        // whatever follows the last byte 30 is dropped.
        if (c == 30) rows.push_back(std::exchange(row, std::vector<std::string>(1)));
        else if (c == 31) row.emplace_back();
        else row.back() += c;
    }
    return rows;
}

}  // namespace testing_support
