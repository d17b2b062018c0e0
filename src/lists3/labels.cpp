#include "lists3/labels.hpp"

#include "lists/list_texts.hpp"
#include "records/text.hpp"
#include "records/value_texts.hpp"

namespace lists3 {

namespace {

std::string without_trailing_blanks(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
    return text;
}

// A title as it stands before a name: the title and a blank, or nothing.
std::string title_before_name(const std::string& title) {
    const std::string t = without_trailing_blanks(title);
    return t.empty() ? t : t + " ";
}

// ---- The names of a label -----------------------------------------------------------------

// A person's names as the name lines use them: the nickname forms use the nickname as the first
// name, and the last name is cut to the label's width.
struct Names {
    std::string title;  // with its blank, or empty
    std::string first;
    std::string last;
    char sex = ' ';
};

int base_configuration(const LabelName& n) { return n.configuration > 14 ? n.configuration - 14 : n.configuration; }

Names names_of(const LabelName& n, std::size_t last_width) {
    Names out;
    out.title = title_before_name(n.title);
    out.first = without_trailing_blanks(n.configuration > 14 ? n.nickname : n.first_name);
    out.last = shared::trim_field(n.last_name.substr(0, std::min(last_width, n.last_name.size())));
    out.sex = n.sex;
    return out;
}

struct NameLines {
    std::string one;
    std::string two;
};

// The single form: title, first and last name on line 1, or the last name on line 2.
NameLines single_form(const Names& p, const std::string& title, const LabelSettings& s) {
    const std::string whole = title + p.first + " " + p.last;
    if (s.fits(whole.size())) return {whole, ""};
    return {title + p.first, p.last};
}

// " & FAMILY" after the last name line used, or "& FAMILY" on line 2 when it does not fit there;
// a last name standing on line 2 is never given up for it.
void add_family(NameLines& lines, const LabelSettings& s) {
    std::string& last_used = lines.two.empty() ? lines.one : lines.two;
    if (s.fits(last_used.size() + 9)) last_used += " & FAMILY";
    else if (lines.two.empty()) lines.two = "& FAMILY";
}

struct Couple {
    Names husband;
    Names wife;
};

Couple couple_of(const Names& person, const Names& spouse) {
    return person.sex == 'M' ? Couple{person, spouse} : Couple{spouse, person};
}

// Configurations 7 and 8: the titles of both, the husband's first name and the last name.
NameLines titles_of_both(const std::string& husband_title, const std::string& wife_title, const std::string& first,
                         const std::string& last, const LabelSettings& s) {
    const std::string start = husband_title + "& " + wife_title + first + " ";
    if (s.fits(start.size() + last.size())) return {start + last, ""};
    return {without_trailing_blanks(start), last};
}

NameLines couple_form(int configuration, const Couple& c, const Names& person, const Names& spouse,
                      const LabelSettings& s) {
    const std::string& last = person.last;
    switch (configuration) {
        case 5:
        case 6: return {person.title + spouse.first + " " + spouse.last, ""};
        case 7:
        case 8: return titles_of_both(c.husband.title, c.wife.title, c.husband.first, last, s);
        case 9: return {c.husband.title + c.husband.first + " &", c.wife.first + " " + last};
        case 10:
            return {c.husband.title + c.husband.first + " & " + without_trailing_blanks(c.wife.title),
                    c.wife.first + " " + last};
        case 11: return {c.husband.first + " &", c.wife.first + " " + last};
        case 12: {
            NameLines lines{c.wife.first + " & ", c.husband.first + " " + last};
            if (s.fits(lines.one.size() + lines.two.size())) return {lines.one + lines.two, ""};
            return lines;
        }
        case 13: return {c.wife.first + " " + c.wife.last + " &", c.husband.first + " " + c.husband.last};
        default:  // 14
            return {c.husband.title + c.husband.first + " " + c.husband.last,
                    c.wife.title + c.wife.first + " " + c.wife.last};
    }
}

bool adds_family(int configuration) { return configuration == 4 || configuration == 6 || configuration == 8; }
bool is_couple_form(int configuration) { return configuration >= 5 && configuration <= 14; }

NameLines name_lines(const LabelPerson& p, const LabelSettings& s) {
    const std::size_t width = s.output == LabelOutput::csv_file || s.column_2 == 42 ? 30 : 15;
    const int configuration = base_configuration(p.name);
    const Names person = names_of(p.name, width);
    const std::string title = configuration == 1 ? std::string() : person.title;
    const bool couple_allowed = !s.individual || configuration == 5;

    NameLines lines;
    if (configuration == 2) {
        lines = {title + person.last, ""};
    } else if (couple_allowed && is_couple_form(configuration) && p.spouse) {
        const Names spouse = names_of(*p.spouse, width);
        lines = couple_form(configuration, couple_of(person, spouse), person, spouse, s);
    } else if (couple_allowed && (configuration == 7 || configuration == 8) && !p.spouse_linked) {
        // No spouse at all: the missing one is given the title of the other sex.
        const bool male = person.sex == 'M';
        lines = titles_of_both(male ? person.title : "MR ", male ? "MRS " : person.title, person.first, person.last, s);
    } else {
        lines = single_form(person, title, s);
    }
    if (adds_family(configuration) && !s.individual) add_family(lines, s);
    return lines;
}

// ---- The address lines --------------------------------------------------------------------

std::string option_line(const LabelPerson& p, const LabelSettings& s) {
    switch (s.option) {
        case 1:
            if (shared::number_value(shared::left_justified(p.home_phone, 10).substr(0, 3)) != 0)
                return shared::phone_shown(p.home_phone);
            return {};
        case 2:
            if (shared::number_value(p.envelope) > 0) return "Env. #" + shared::left_justified(p.envelope, 4);
            return {};
        case 3:
            if (p.next_year_envelope) return "Env. # " + std::to_string(*p.next_year_envelope);
            return {};
        case 4: return "TO THE PARENTS OF:";
        case 5:
            if (shared::number_value(p.carrier_route) > 0)
                return "******* CAR-RT SORT ** CR" + shared::left_justified(p.carrier_route, 4);
            return {};
        default: return {};
    }
}

bool shows_address_two(const LabelPerson& p, const LabelSettings& s) {
    return !shared::is_blank(p.address_two) &&
           (s.column_2 >= 37 || s.output == LabelOutput::csv_file || s.extra_lines == 5);
}

// ---- Printing -----------------------------------------------------------------------------

// Joins the name lines when they fit together, moves the option line to the top and closes
// the gaps (each line looked at once, so two empty lines in a row leave one).
Label arranged(Label label, const LabelSettings& s, bool option_on_line_6) {
    if (!label[1].empty() && s.fits(label[0].size() + 1 + label[1].size())) {
        label[0] += " " + label[1];
        label[1].clear();
    }
    if (!label[1].empty()) label[1] = " " + label[1];
    if (!label[5].empty() && s.option != 0 && option_on_line_6) {
        std::string top = std::move(label[5]);
        for (std::size_t k = 5; k > 0; --k) label[k] = std::move(label[k - 1]);
        label[0] = std::move(top);
    }
    for (std::size_t k = 0; k < 5; ++k) {
        if (!label[k].empty()) continue;
        for (std::size_t j = k; j < 5; ++j) label[j] = std::move(label[j + 1]);
        label[5].clear();
    }
    return label;
}

}  // namespace

Label build_label(const LabelPerson& person, const LabelSettings& settings) {
    Label label;
    const NameLines names = name_lines(person, settings);
    label[0] = names.one;
    label[1] = names.two;
    label[2] = without_trailing_blanks(person.address_one);
    if (shows_address_two(person, settings)) label[3] = without_trailing_blanks(person.address_two);
    label[4] = without_trailing_blanks(person.city) + " " + person.state;
    label[5] = option_line(person, settings);
    const std::string zip = shared::zip_shown(person.zip);
    if (settings.fits(label[4].size() + 1 + zip.size())) label[4] += " " + zip;
    else label[5] = std::string(13, ' ') + zip;
    return label;
}

void LabelSheet::add(const LabelPerson& person) {
    Label label = build_label(person, settings_);
    // The option line moves to the top when a row is printed; a ZIP code put on line 6 stays below.
    const bool option_on_line_6 = label[5].substr(0, 13) != std::string(13, ' ');
    label = arranged(std::move(label), settings_, option_on_line_6);
    add_label(std::move(label));
}

void LabelSheet::add_label(Label label) {
    if (sheet_) {
        sheet_->add_label(label);
        out_.end_step();
        return;
    }
    row_.push_back(std::move(label));
    if (settings_.output == LabelOutput::csv_file || static_cast<int>(row_.size()) >= settings_.across) print_row();
}

void LabelSheet::finish() {
    if (!row_.empty()) print_row();
}

void LabelSheet::print_alignment_rows() {
    const Label dummy{"FIRST_NAME LAST_NAME", "NAME CONTINUATION LINE", "ADDRESS.................",
                      "CITY, STATE ZIP_CODE", "...ZIP....", ""};
    for (int row = 0; row < 2; ++row)
        for (int k = 0; k < settings_.across; ++k) add_label(arranged(dummy, settings_, false));
}

void LabelSheet::print_row() {
    const std::array<int, 3> columns{1, settings_.column_2, settings_.column_3};
    if (settings_.output == LabelOutput::csv_file) {
        // Every line of the label goes into its record, the city line and a ZIP code on a line of its
        // own too (the blanks that place that ZIP code on a printed label are left out).
        for (const Label& label : row_) {
            std::string record = shared::csv_field(label[0]) + ",";
            for (std::size_t k = 1; k < label.size(); ++k) {
                const std::string_view line = std::string_view(label[k]).substr(std::min(label[k].find_first_not_of(' '), label[k].size()));
                if (!line.empty()) record += shared::csv_field(line) + ",";
            }
            out_.line(record);
        }
    } else {
        for (std::size_t line = 0; line < 6; ++line) {
            for (std::size_t c = 0; c < row_.size(); ++c) {
                if (row_[c][line].empty()) continue;
                out_.tab(columns[c]);
                out_.text(row_[c][line]);
            }
            if (settings_.output == LabelOutput::screen) out_.end_line();
        }
        if (settings_.output == LabelOutput::screen) {
            out_.end_line();
            out_.end_line();
        } else {
            int filled = 0;
            for (std::size_t line = 3; line < 6; ++line)
                for (const Label& label : row_)
                    if (!label[line].empty()) {
                        ++filled;
                        break;
                    }
            for (int k = 0; k < settings_.extra_lines + 2 - filled; ++k) out_.end_line();
        }
    }
    row_.clear();
}

}  // namespace lists3
