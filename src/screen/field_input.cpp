#include "screen/field_input.hpp"

#include <algorithm>
#include <stdexcept>

#include "data/person_record.hpp"
#include "platform/keys.hpp"
#include "screen/field_rules.hpp"
#include "screen/screen_routines.hpp"
#include "records/text.hpp"

namespace shared {

using platform::Attribute;
using platform::Key;
using platform::make_attribute;

namespace {

// ---- The descriptor ---------------------------------------------------------------------------

int digit_value(char c, std::string_view text) {
    if (c < '0' || c > '9') throw std::invalid_argument("field descriptor: not a number in \"" + std::string(text) + "\"");
    return c - '0';
}

// A number of the descriptor written with an optional decimal point: "01.1" -> 1 and 1, "001" -> 1 and 0.
struct DescriptorNumber {
    int whole = 0;
    int decimal = 0;
};

DescriptorNumber descriptor_number(std::string_view part, std::string_view text) {
    DescriptorNumber n;
    const auto point = part.find('.');
    for (char c : part.substr(0, point)) n.whole = n.whole * 10 + (c == ' ' ? 0 : digit_value(c, text));
    if (point != std::string_view::npos && point + 1 < part.size()) n.decimal = digit_value(part[point + 1], text);
    return n;
}

int two_digits(std::string_view part, std::string_view text) {
    return digit_value(part[0], text) * 10 + digit_value(part[1], text);
}

// ---- Layout: where position p of the value stands ----------------------------------------------

// Columns from the field's first column to the character of position p (1-based); date, ZIP
// and phone fields skip their separators.
int position_offset(const FieldDescriptor& f, int p) {
    const int k = p - 1;
    switch (f.layout) {
        case FieldLayout::date: return k + (p > 2) + (p > 4);
        case FieldLayout::zip: return k + (p > 5);
        case FieldLayout::phone: return k + 2 * (p > 3) + (p > 6);
        case FieldLayout::plain: break;
    }
    return k;
}

bool starts_with(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// Characters from..from+3 (1-based) of a label, empty when the label is shorter.
std::string_view label_part(std::string_view label, std::size_t from) {
    return label.size() >= from + 3 ? label.substr(from - 1, 4) : std::string_view();
}

// The fields that hold a person's name take its capitals (records/text.hpp); a state is two
// capitals.
bool holds_a_name(std::string_view label) {
    for (std::string_view name : {"LAST NAME", "FIRST NAME", "MIDDLE INITIAL", "FAMILY NAME", "MAIDEN NAME", "NICKNAME",
                                  "CONTACT NAME"})
        if (label == name) return true;
    return false;
}

// ---- Colours -----------------------------------------------------------------------------------

Attribute input_colour(const Session& s) { return s.block.colours.on(scheme::entry, role::data, role::background); }
Attribute normal_colour(const Session& s) { return s.block.colours.on(scheme::entry, role::normal, role::background); }

// Row 25 blank: black on black, on a monochrome display black on white.
void clear_hint_row(Session& s) {
    s.screen().write_cells(25, 1, std::string(80, ' '), s.block.is_mono() ? Attribute{112} : Attribute{0});
}

bool all_of_char(std::string_view value, char c) {
    return !value.empty() && std::all_of(value.begin(), value.end(), [c](char v) { return v == c; });
}

// ---- Reading one field -------------------------------------------------------------------------

class FieldReader {
public:
    FieldReader(Session& s, FieldInputState& state, const FieldDescriptor& f, std::string_view old_value,
                const FieldOptions& options)
        : s_(s), state_(state), f_(f), old_(old_value), options_(options),
          phone_rules_(f.layout == FieldLayout::phone && starts_with(f.label, "PHON")),
          name_(holds_a_name(f.label)), state_letters_(f.label == "STATE") {}

    FieldResult run();

private:
    enum class Step { go_on, done };

    Step take_key(Key key);
    Step take_character(char c);
    Step take_enter(bool tab);
    Step take_page();
    Step take_backspace();
    Step wait_when_full();

    void prefill_area_code();
    bool over_offered_area_code() const { return !prefill_.empty(); }
    void take_whole_number(char c);
    void show_typed();
    void clear_message();
    void invalid_entry();
    void place_cursor() { s_.screen().locate(f_.row, f_.col + position_offset(f_, p_)); }
    void restore_old_value();
    bool nothing_typed() const { return typed_ == prefill_; }
    bool help_asked() const;
    char with_capital(char c) const;
    bool enter_accepted() const;
    bool class_accepts(char c) const;
    bool list_accepts(char c) const;
    bool date_accepts(char c) const;

    Session& s_;
    FieldInputState& state_;
    const FieldDescriptor& f_;
    std::string_view old_;
    const FieldOptions& options_;
    const bool phone_rules_;    // the area-code rules hold for the phones labelled "PHON..."
    const bool name_;           // a person's name: its parts begin with capitals
    const bool state_letters_;  // a state: every letter a capital
    FieldResult result_;
    std::string typed_;       // the value so far, without separators
    std::string prefill_;     // the default area code put in at the start, while it stands
    char previous_ = 0;       // the last character typed, for the capital after a blank
    int p_ = 1;               // the position the next character goes to
};

FieldResult FieldReader::run() {
    auto& screen = s_.screen();
    const bool cursor_was_shown = screen.cursor_shown();
    screen.set_colour(input_colour(s_));
    screen.show_cursor(true);
    prefill_area_code();
    place_cursor();
    while (take_key(s_.console.read_key()) == Step::go_on) place_cursor();
    screen.show_cursor(cursor_was_shown);
    result_.value = std::move(typed_);
    return std::move(result_);
}

void FieldReader::prefill_area_code() {
    if (!phone_rules_ || state_.default_area_code.size() != 3) return;
    show_field_mask(s_, f_);
    s_.screen().write_cells(f_.row, f_.col, state_.default_area_code + ") ", input_colour(s_));
    typed_ = prefill_ = state_.default_area_code;
    p_ = 4;
}

FieldReader::Step FieldReader::take_key(Key key) {
    // The message of a refused key goes with the next key, whatever it is.
    clear_message();
    char c = static_cast<char>(key.ch);
    if (!key.extended()) c = with_capital(c);

    if (key.is(platform::escape)) {
        result_.escape = true;
        if (options_.edit_form) restore_old_value();
        return Step::done;
    }
    if (key.is(platform::ctrl_p) && options_.allow_page) return take_page();
    if (c == '?' && help_asked()) {
        result_.help = true;
        restore_old_value();
        return Step::done;
    }
    if (options_.edit_form && nothing_typed()) {
        if (key.is(platform::enter) || key.is(platform::tab)) {
            result_.tab = key.is(platform::tab);
            restore_old_value();
            return Step::done;
        }
        if ((key.is_scan(platform::scan_delete) || key.is(platform::ctrl_d)) && f_.may_be_empty()) {
            typed_.assign(static_cast<std::size_t>(f_.length), f_.char_class == 0 ? '0' : ' ');
            show_field_mask(s_, f_);
            result_.emptied = result_.tab = true;
            return Step::done;
        }
    }
    if (key.is(platform::enter)) return take_enter(false);
    if (options_.edit_form && key.is(platform::tab)) return take_enter(true);
    if (key.is(platform::backspace)) return take_backspace();
    if (key.extended() || !class_accepts(c) || !list_accepts(c)) {
        invalid_entry();
        return Step::go_on;
    }
    return take_character(c);
}

FieldReader::Step FieldReader::take_character(char c) {
    if (over_offered_area_code() && p_ > f_.length) {
        take_whole_number(c);
        return p_ <= f_.length ? Step::go_on : Step::done;
    }
    if (f_.list == 1 || (f_.list >= 3 && f_.list <= 6)) c = upper_case(c);
    // A value shown in the field (a kept or stored one) gives way to what is typed.
    if (typed_.empty()) show_field_mask(s_, f_);
    if (typed_.empty() && p_ == 1 && options_.on_first_character) options_.on_first_character();
    if (phone_rules_ && p_ == 3) state_.default_area_code = typed_ + c;
    s_.screen().write_cells(f_.row, f_.col + position_offset(f_, p_), std::string(1, c), input_colour(s_));
    typed_ += c;
    previous_ = c;
    ++p_;
    // Seven digits over the offered area code wait for Enter: an eighth may follow.
    if (p_ <= f_.length || over_offered_area_code()) return Step::go_on;
    return options_.edit_form ? wait_when_full() : Step::done;
}

// An eighth digit typed over the offered area code: the number was typed whole, area code and
// all, so the digits typed are the number and the area code offered gives way.
void FieldReader::take_whole_number(char c) {
    typed_ = typed_.substr(prefill_.size()) + c;
    prefill_.clear();
    state_.default_area_code = typed_.substr(0, 3);
    previous_ = c;
    p_ = static_cast<int>(typed_.size()) + 1;
    show_typed();
}

void FieldReader::show_typed() {
    show_field_mask(s_, f_);
    for (std::size_t i = 0; i < typed_.size(); ++i)
        s_.screen().write_cells(f_.row, f_.col + position_offset(f_, static_cast<int>(i) + 1), typed_.substr(i, 1),
                                input_colour(s_));
}

FieldReader::Step FieldReader::take_enter(bool tab) {
    if (!tab && phone_rules_ && p_ == 4) {
        // Only the area code: the phone is left empty.
        typed_.clear();
        s_.screen().write_cells(f_.row, f_.col, "___", input_colour(s_));
        return Step::done;
    }
    if (!enter_accepted()) {
        invalid_entry();
        return Step::go_on;
    }
    result_.tab = tab;
    return Step::done;
}

// Ctrl-P ends the field as Enter would first, so that what is typed is not lost: a value Enter
// refuses keeps the field open with the message.
FieldReader::Step FieldReader::take_page() {
    if (nothing_typed()) {
        typed_.clear();
        result_.page = true;
        return Step::done;
    }
    if (take_enter(false) == Step::go_on) return Step::go_on;
    result_.page = result_.page_entered = true;
    return Step::done;
}

FieldReader::Step FieldReader::take_backspace() {
    if (p_ == 1) {
        result_.back = true;
        // The edit form keeps the value when the field is left this way: it shows again (a
        // refused value or erased typing had left the mask).
        if (options_.edit_form) restore_old_value();
        return Step::done;
    }
    --p_;
    typed_.pop_back();
    // Erasing into the offered area code makes the digits left the user's own.
    if (p_ <= static_cast<int>(prefill_.size())) prefill_.clear();
    s_.screen().write_cells(f_.row, f_.col + position_offset(f_, p_), "_", input_colour(s_));
    // Taken as a non-blank, so the next letter is not raised.
    previous_ = 'x';
    return Step::go_on;
}

// The edit form's full field: ENTER, TAB or ESC ends it; the hint line comes back afterwards.
FieldReader::Step FieldReader::wait_when_full() {
    show_hint_line(s_, std::string(27, ' ') + "[ENTER], [TAB] or [ESC]");
    place_cursor();
    for (;;) {
        const Key key = s_.console.read_key();
        if (key.is(platform::enter) || key.is(platform::tab)) {
            result_.tab = key.is(platform::tab);
            break;
        }
        if (key.is(platform::escape)) {
            result_.escape = true;
            restore_old_value();
            break;
        }
        s_.console.beep();
    }
    if (state_.page_hint.empty()) clear_hint_row(s_);
    else show_hint_line(s_, state_.page_hint);
    return Step::done;
}

void FieldReader::clear_message() {
    if (!state_.message_shown) return;
    state_.message_shown = false;
    const bool hint_here = options_.allow_page || options_.edit_form || state_.hint_on_every_field;
    if (hint_here && !state_.page_hint.empty()) show_hint_line(s_, state_.page_hint);
    else clear_hint_row(s_);
}

void FieldReader::invalid_entry() {
    show_invalid_entry(s_, state_, f_.label);
    s_.screen().set_colour(input_colour(s_));
}

void FieldReader::restore_old_value() {
    typed_ = std::string(old_);
    show_field_mask(s_, f_);
    show_field(s_, f_, old_);
}

// "?" opens a code list on the coded fields (when their table has codes), on the status and
// household codes and on the address configuration; elsewhere it is an ordinary character.
bool FieldReader::help_asked() const {
    const std::string_view label = f_.label;
    const bool status_or_household = label == "STATUS CODE" || starts_with(label, "HOUS");
    if (f_.char_class != (status_or_household ? 1 : 0)) return false;
    const bool minimum_1_1 = f_.minimum == 1 && f_.also_at == 1;
    const bool minimum_1 = f_.minimum == 1 && f_.also_at == 0;
    auto begins = [&](std::initializer_list<std::string_view> prefixes) {
        return std::any_of(prefixes.begin(), prefixes.end(), [&](std::string_view p) { return starts_with(label, p); });
    };
    const bool coded = begins({"OCCU", "GEOG", "TALE", "INTE"}) || (begins({"GROU", "PAST"}) && minimum_1_1) ||
                       begins({"MEMB", "TYPE", "NATU"}) || (begins({"PERS"}) && minimum_1) ||
                       label_part(label, 7) == "NATU" || (label_part(label, 7) == "PERS" && minimum_1);
    if (coded && options_.table_count > 0) return true;
    return status_or_household || label_part(label, 9) == "CONF";
}

// A letter at the start or after a blank is raised; in a name also after a hyphen or an
// apostrophe, in a state always.
char FieldReader::with_capital(char c) const {
    if (state_letters_) return upper_case(c);
    return letter_in_text(p_ == 1 ? options_.typed_before : previous_, c, name_);
}

bool FieldReader::enter_accepted() const {
    const bool long_enough =
        p_ - 1 >= f_.minimum && (f_.char_class != 0 || options_.zero_allowed || number_value(typed_) > 0);
    return long_enough || (f_.also_at != 0 && p_ == f_.also_at);
}

bool FieldReader::class_accepts(char c) const {
    if (f_.char_class == 0) {
        if (c == '?' && f_.layout == FieldLayout::date) return true;
        if (c < '0' || c > '9') return false;
        // The last digit may not make the whole number 0 (dates and years excepted).
        return !(p_ == f_.length && f_.layout != FieldLayout::date && !options_.zero_allowed &&
                 number_value(typed_ + c) == 0);
    }
    return text_field_takes(c, typed_);
}

bool FieldReader::list_accepts(char c) const {
    auto one_of = [&](std::string_view letters) { return letters.find(upper_case(c)) != std::string_view::npos; };
    switch (f_.list) {
        case 1: return one_of(coded::household);
        case 2: return date_accepts(c);
        case 3: return one_of(coded::status);
        case 4: return one_of(coded::yes_no);
        case 5: return one_of(coded::marital_status);
        case 6: return one_of(coded::sex);
        case 7: return number_value(typed_ + c) <= options_.table_count;
        default: return true;
    }
}

// The month in positions 1-2 and the day in 3-4, checked as each digit comes.
bool FieldReader::date_accepts(char c) const { return date_key_fits(typed_ + c, s_.block.month_days); }

}  // namespace

FieldDescriptor FieldDescriptor::parse(std::string_view text) {
    if (text.size() < 14) throw std::invalid_argument("field descriptor too short: \"" + std::string(text) + "\"");
    FieldDescriptor f;
    f.row = two_digits(text.substr(0, 2), text) + 1;
    f.col = two_digits(text.substr(2, 2), text) + 1;
    const DescriptorNumber kind = descriptor_number(text.substr(4, 3), text);
    f.char_class = kind.whole;
    f.list = kind.decimal;
    const int layout = digit_value(text[7], text);
    if (layout > 3) throw std::invalid_argument("field descriptor: unknown layout in \"" + std::string(text) + "\"");
    f.layout = static_cast<FieldLayout>(layout);
    f.length = two_digits(text.substr(8, 2), text);
    if (f.length < 1) throw std::invalid_argument("field descriptor: length 0 in \"" + std::string(text) + "\"");
    f = f.with_minimum(text.substr(10, 4));
    f.label = std::string(text.substr(14));
    return f;
}

FieldDescriptor FieldDescriptor::with_minimum(std::string_view minimum_part) const {
    const DescriptorNumber m = descriptor_number(minimum_part, minimum_part);
    FieldDescriptor f = *this;
    f.minimum = m.whole;
    f.also_at = m.decimal;
    return f;
}

FieldResult input_field(Session& s, FieldInputState& state, const FieldDescriptor& field, std::string_view old_value,
                        const FieldOptions& options) {
    return FieldReader(s, state, field, old_value, options).run();
}

void show_field(Session& s, const FieldDescriptor& f, std::string_view value) {
    if (is_blank(value) || all_of_char(value, '0') || all_of_char(value, '?')) return;
    auto& screen = s.screen();
    const Attribute colour = input_colour(s);
    auto put = [&](std::size_t from, std::size_t count, int offset) {
        if (from < value.size()) screen.write_cells(f.row, f.col + offset, value.substr(from, count), colour);
    };
    switch (f.layout) {
        case FieldLayout::date:
            put(0, 2, 0), put(2, 2, 3), put(4, 2, 6);
            break;
        case FieldLayout::phone:
            put(0, 3, 0), put(3, 3, 5), put(6, 4, 9);
            break;
        case FieldLayout::zip:
            put(0, 5, 0);
            if (value.size() > 5 && value.substr(5, 4) != "0000") put(5, 4, 6);
            break;
        case FieldLayout::plain: {
            const auto end = value.find_last_not_of(' ');
            put(0, end + 1, 0);
            break;
        }
    }
}

std::string field_mask(const FieldDescriptor& f) {
    switch (f.layout) {
        case FieldLayout::date: return "__/__/__";
        case FieldLayout::zip: return "_____-____";
        case FieldLayout::phone: return "___) ___-____";
        case FieldLayout::plain: break;
    }
    return std::string(static_cast<std::size_t>(f.length), '_');
}

void show_field_mask(Session& s, const FieldDescriptor& f) {
    s.screen().write_cells(f.row, f.col, field_mask(f), normal_colour(s));
}

void show_hint_line(Session& s, std::string_view hint) {
    clear_hint_row(s);
    const auto& c = s.block.colours;
    const bool mono = s.block.is_mono();
    const Attribute normal = mono ? Attribute{112} : make_attribute(c(scheme::menu, role::normal), 0);
    const Attribute highlight = mono ? Attribute{112} : make_attribute(c(scheme::menu, role::highlight), 0);
    enum class Part { text, bracketed, ctrl_word } part = Part::text;
    for (std::size_t i = 0; i < hint.size() && i < 80; ++i) {
        if (part == Part::text && hint[i] == '[') part = Part::bracketed;
        else if (part == Part::text && starts_with(hint.substr(i), "CTRL-")) part = Part::ctrl_word;
        else if (part == Part::ctrl_word && hint[i] == ' ') part = Part::text;
        s.screen().write_cells(25, static_cast<int>(i) + 1, hint.substr(i, 1), part == Part::text ? normal : highlight);
        if (part == Part::bracketed && hint[i] == ']') part = Part::text;
    }
}

void show_invalid_entry(Session& s, FieldInputState& state, std::string_view label) {
    auto& screen = s.screen();
    const int row = screen.cursor_row(), col = screen.cursor_col();
    s.console.beep();
    clear_hint_row(s);
    const std::string text = "INVALID " + std::string(label) + "- PLEASE RE-ENTER";
    const int start = std::max(1, (80 - static_cast<int>(text.size())) / 2);
    const auto& c = s.block.colours;
    // The message role of the data-entry scheme; the stars blink in it.
    constexpr int message_role = 4;
    const Attribute message = s.block.is_mono() ? Attribute{112} : make_attribute(c(scheme::entry, message_role), 0);
    const auto stars = static_cast<Attribute>(message | 0x80);
    screen.write_cells(25, start, "** ", stars);
    screen.write_cells(25, start + 3, text, message);
    screen.write_cells(25, start + 3 + static_cast<int>(text.size()), " **", stars);
    screen.locate(row, col);
    state.message_shown = true;
}

}  // namespace shared
