/*
 * Sets households as a two-column PDF, with vertical positions growing down the page. Each entry
 * is first turned into a list of lines, whose number gives its height; only then is a column or
 * page chosen and the lines drawn. Pages are opened on demand by the first household or by one
 * that no longer fits, and a page gets its number only when the next one begins or the drawing
 * finishes. The current column and the height reached in it are carried from one household to the
 * next. Stored text is converted from CP437 before it is measured, so that the measured and the
 * drawn text are the same.
 */
#include "lists2/typeset_directory.hpp"

#include <algorithm>

#include "records/text.hpp"

namespace lists2 {

using shared::cp437_text;
using shared::PdfFont;
using shared::Typeface;

namespace {

constexpr double inch = shared::points_per_inch;
constexpr double margin = 0.6 * inch;
constexpr double gutter = 0.3 * inch;
// The page number's baseline stands 0.45 inch above the page's edge, inside this band, so a
// household that ends at or above `bottom_` does not run into it.
constexpr double foot_room = 0.75 * inch;   // below the columns, the page number
constexpr double line_pitch = 11.5;
constexpr double household_gap = 7;
constexpr double address_indent = 10;      // the address lines under the name
constexpr double phone_gap = 8;            // between the phone column and the names

PdfFont font(bool bold, double size) { return PdfFont{Typeface::sans, bold, size}; }

std::string trimmed_text(std::string_view cp437) { return cp437_text(shared::without_trailing_blanks(cp437)); }

}  // namespace

TypesetDirectory::TypesetDirectory(shared::ListFile file, platform::Paper paper, DirectoryTitle title,
                                   DirectorySettings settings)
    : PdfDrawingSink(std::move(file)), page_(shared::page_size(paper)), title_(std::move(title)), settings_(settings) {
    // What the two margins and the gutter leave is halved. At 72 points to the inch, a page 612
    // points wide gives (612 - 86.4 - 21.6) / 2 = 252 points a column.
    column_width_ = (page_.width - 2 * margin - gutter) / 2;
    bottom_ = page_.height - foot_room;
    pdf().set_title("Church member directory - " + cp437_text(title_.church_name));
}

// The foot of the page being left has to be drawn before the new page opens and before the number
// goes up, or it would land on the wrong page with the wrong number. Afterwards the position is
// the top of the left column.
void TypesetDirectory::begin_page() {
    auto& pdf = this->pdf();
    if (page_number_ > 0) draw_foot();
    pdf.begin_page(page_);
    ++page_number_;
    column_ = 0;
    top_ = margin;
    if (page_number_ == 1) {
        // The title: the church, its town, what the document is and its date, centred.
        double y = margin;
        // On entry `y` is the top of the line. Adding the ascent brings it to the baseline the
        // text is drawn on; the descent and 4 points more bring it to the top of the next line.
        const auto centred = [&](const std::string& text, bool bold, double size) {
            const PdfFont f = font(bold, size);
            y += pdf.ascent(f);
            pdf.text((page_.width - pdf.width_of(text, f)) / 2, y, text, f);
            y += pdf.descent(f) + 4;
        };
        centred(cp437_text(title_.church_name), true, 16);
        centred(cp437_text(title_.city_line), false, 10);
        centred("CHURCH MEMBER DIRECTORY", true, 11);
        centred(title_.date, false, 9);
        y += 4;
        pdf.rule(margin, y, page_.width - 2 * margin, 0.5);
        // Both columns of the first page start below the title, because add() returns to `top_`
        // when it moves to the right column.
        top_ = y + 12;
    }
    y_ = top_;
}

void TypesetDirectory::draw_foot() {
    auto& pdf = this->pdf();
    const std::string text = "Page " + std::to_string(page_number_);
    const PdfFont f = font(false, 8);
    pdf.text((page_.width - pdf.width_of(text, f)) / 2, page_.height - 0.45 * inch, text, f);
}

// A run without households still opens a page, so the document holds the title and a page number.
void TypesetDirectory::finish_drawing() {
    if (page_number_ == 0) begin_page();
    draw_foot();
}

// Each piece is measured in its own weight, as bold and plain text differ in width.
double TypesetDirectory::width_of(const std::vector<Piece>& pieces, double size) {
    double w = 0;
    for (const Piece& p : pieces) w += pdf().width_of(p.text, font(p.bold, size));
    return w;
}

// With no children nothing is added, not even the label. The first name on a line is accepted
// without measuring, so a very long name cannot cause endless wrapping; set_line makes it smaller
// instead.
void TypesetDirectory::add_children(std::vector<Line>& lines, const std::vector<std::string>& children, double indent) {
    // "Children:" and the names after it, wrapped between names within the column.
    Line line{"", indent, {{"Children: ", true}}, ""};
    int on_line = 0;
    for (std::size_t i = 0; i < children.size(); ++i) {
        // The comma belongs to the name before it and is measured with it, so it cannot be parted
        // from it at a line's end.
        const std::string name = cp437_text(children[i]) + (i + 1 < children.size() ? "," : "");
        std::vector<Piece> with = line.main;
        with.push_back({(on_line > 0 ? " " : "") + name, false});
        if (on_line > 0 && width_of(with, text_size) > column_width_ - line.indent) {
            lines.push_back(std::move(line));
            line = Line{"", indent + address_indent, {{name, false}}, ""};
            on_line = 1;
            continue;
        }
        line.main = std::move(with);
        ++on_line;
    }
    if (on_line > 0) lines.push_back(std::move(line));
}

std::vector<TypesetDirectory::Line> TypesetDirectory::lines_of(const DirectoryEntry& e) {
    std::vector<Line> lines;
    const bool left = settings_.phones_left;
    // Sized for a phone number with its suffix, since the work phones share this column with the
    // home phone.
    const double phone_column = left ? pdf().width_of("000/000-0000 ws", font(false, text_size)) + phone_gap : 0;
    const double indent = phone_column + address_indent;
    // The name line, then the address lines under it.
    lines.push_back(Line{left ? (e.home_phone ? *e.home_phone : std::string(12, '-')) : "", phone_column,
                         {{cp437_text(e.name_line), true}}, left ? "" : e.home_phone.value_or(""), name_size});
    const auto address = [&](std::string_view text) { lines.push_back(Line{"", indent, {{trimmed_text(text), false}}, ""}); };
    // Added even when blank, so a household has at least two lines and the first work phone always
    // finds a line below the name.
    address(e.address_one);
    if (!shared::is_blank(e.address_two)) address(e.address_two);
    if (e.city_line) address(*e.city_line);
    if (e.alternate) {
        lines.push_back(Line{"", indent,
                             {{"From ", true}, {e.alternate->from, false}, {" thru ", true},
                              {e.alternate->thru + ": " + trimmed_text(e.alternate->address), false}},
                             ""});
        address(e.alternate->city_line);
    }
    // The work phones: under the home phone, at the left or at the right.
    std::vector<std::string> work;
    if (e.work_phone) work.push_back(*e.work_phone + " wh");
    if (e.spouse_work_phone) work.push_back(*e.spouse_work_phone + " ws");
    for (std::size_t k = 0; k < work.size(); ++k) {
        // With only a name and one address line, a second work phone needs a third line, so an
        // empty one is added to carry it.
        if (lines.size() < k + 2) lines.push_back(Line{"", indent, {}, ""});
        (left ? lines[k + 1].lead : lines[k + 1].tail) = work[k];
    }
    // Comes last, so that the work phones are already placed and cannot land beside the children.
    add_children(lines, e.children, phone_column);
    return lines;
}

void TypesetDirectory::set_line(const Line& line, double x, double baseline) {
    auto& pdf = this->pdf();
    const PdfFont plain = font(false, text_size);
    if (!line.lead.empty()) pdf.text(x, baseline, line.lead, plain);
    // The room for the main text shrinks by a phone at the right edge and its gap; a phone at the
    // left is already allowed for by the indent.
    double room = column_width_ - line.indent;
    if (!line.tail.empty()) {
        const double w = pdf.width_of(line.tail, plain);
        pdf.text(x + column_width_ - w, baseline, line.tail, plain);
        room -= w + phone_gap;
    }
    if (line.main.empty()) return;
    // A name too long for its line is set smaller rather than cut.
    double size = line.size;
    const double width = width_of(line.main, size);
    // Width grows in proportion to size, so text 300 points wide in a room of 250 goes from size
    // 10 to about 8.3. The phones keep their size.
    if (width > room) size *= room / width;
    double at = x + line.indent;
    for (const Piece& p : line.main) {
        const PdfFont f = font(p.bold, size);
        pdf.text(at, baseline, p.text, f);
        at += pdf.width_of(p.text, f);
    }
}

void TypesetDirectory::add(const DirectoryEntry& entry) {
    // begin_page sets `top_` and `y_`, which the fit test below depends on.
    if (page_number_ == 0) begin_page();
    const std::vector<Line> lines = lines_of(entry);
    const double height = static_cast<double>(lines.size()) * line_pitch;
    // A household is never split: when it does not fit under the last one, it begins the next
    // column, or the next page.
    if (y_ > top_ && y_ + height > bottom_) {
        // Only a household that is not at the top of its column moves on. One taller than a whole
        // column is therefore set where it stands and runs past the bottom, instead of opening
        // page after page.
        if (column_ == 0) {
            column_ = 1;
            y_ = top_;
        } else {
            begin_page();
        }
    }
    const double x = margin + column_ * (column_width_ + gutter);
    const double ascent = pdf().ascent(font(true, name_size));
    // All baselines are reckoned from the name font's ascent, which keeps them evenly spaced
    // although the other lines are smaller.
    for (std::size_t k = 0; k < lines.size(); ++k) set_line(lines[k], x, y_ + ascent + static_cast<double>(k) * line_pitch);
    const int between = std::max(settings_.lines_between, 1);
    // Settings 0 and 1 both give the plain gap of 7 points; each further line adds half a line
    // pitch, so 3 gives 7 + 2 * 11.5 / 2 = 18.5.
    y_ += height + household_gap + (between - 1) * line_pitch / 2;
    ++households_;
}

}  // namespace lists2
