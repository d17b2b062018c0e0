// A PDF document drawn with cairo, its fonts found by pango: pages of a given size, text set in
// the DejaVu faces (written as text, so that it can be searched and copied), and thin frames.
// Positions are in points (1/72 inch) from the top left corner of the page; a text's position is
// the left end of its baseline. Text is UTF-8; the church's CP437 bytes become UTF-8 through
// cp437_text first.
//
//     auto pdf = shared::PdfDocument::to_file(path);
//     pdf.begin_page(shared::page_size(platform::Paper::letter));
//     pdf.text(72, 72, "FIRST CHURCH", {shared::Typeface::sans, true, 14});
//     pdf.finish();
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/settings.hpp"

namespace shared {

inline constexpr double points_per_inch = 72;
inline constexpr double points_per_mm = 72 / 25.4;

struct PageSize {
    double width = 0;
    double height = 0;
};
// US Letter (8.5 x 11 inch) or A4 (210 x 297 mm).
PageSize page_size(platform::Paper paper);

enum class Typeface { mono, sans };

struct PdfFont {
    Typeface face = Typeface::sans;
    bool bold = false;
    double size = 10;  // points
};

// The church's text (CP437 bytes) as UTF-8, byte 0 as a blank.
std::string cp437_text(std::string_view cp437);

class PdfDocument {
public:
    // Written to the open file `fd` (which the caller keeps and closes) as its pages are drawn;
    // `name` is the file's name in error locations.
    static PdfDocument to_file(int fd, std::string name);
    // Kept in memory (a print job); finish() hands the bytes over.
    static PdfDocument in_memory();

    ~PdfDocument();
    PdfDocument(PdfDocument&&) noexcept;
    PdfDocument& operator=(PdfDocument&&) noexcept;
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    // The title the document carries (shown by viewers).
    void set_title(std::string_view utf8);
    // Ends the page being drawn, if any, and begins a new one. A write that failed throws
    // platform::RunError here already, so that a full disk stops a long report early.
    void begin_page(PageSize size);
    bool page_open() const;
    int pages() const;

    // Text with its baseline from (x, y); horizontal_scale below 1 narrows it (a line made to fit).
    void text(double x, double y, std::string_view utf8, const PdfFont& font, double horizontal_scale = 1);
    // The width the text takes at scale 1.
    double width_of(std::string_view utf8, const PdfFont& font);
    // The advance of one character of the monospaced face at the font's size.
    double mono_advance(const PdfFont& font);
    // How far the face reaches above and below the baseline at the font's size.
    double ascent(const PdfFont& font);
    double descent(const PdfFont& font);

    // A rectangle's outline, line_width points wide.
    void frame(double x, double y, double width, double height, double line_width);
    // A horizontal rule from (x, y) to the right.
    void rule(double x, double y, double width, double line_width);

    // Ends the document (a document with no page gets one empty page) and writes what is left;
    // a write that failed throws platform::RunError. Returns the bytes of an in-memory document
    // (empty for a file).
    std::string finish();
    // Drops the document after a fault: nothing more is written.
    void abandon();

private:
    struct State;
    explicit PdfDocument(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace shared
