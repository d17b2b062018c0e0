// The field input of krvatt: dates MM/DD, numbers and names, read one key at a time at a fixed
// place; a refused key beeps.
#include "attendance/attendance_run.hpp"

#include "platform/keys.hpp"
#include "records/text.hpp"

namespace attendance {

namespace {

// Columns from the field's first column to position p (1-based); a date skips its "/".
int offset_of(const AttField& f, int p) { return p - 1 + (f.kind == FieldKind::date && p > 2 ? 1 : 0); }

bool digit(char c) { return c >= '0' && c <= '9'; }

// Each digit is judged by its position as it is typed: after a first "1" only 0 to 2 can follow,
// after "0" only 1 to 9, and the day runs from 01 to 31. The month's length is not looked at, so
// 0230 passes.
bool date_accepts(const std::string& typed, char c) {
    if (!digit(c)) return false;
    switch (typed.size()) {
        case 0: return c <= '1';
        case 1: return typed[0] == '1' ? c <= '2' : c >= '1';
        case 2: return c <= '3';
        case 3: return typed[2] == '3' ? c <= '1' : (typed[2] != '0' || c >= '1');
        default: return false;
    }
}

// Serves one reading: value_ is moved out when the field ends, so read is called once per object.
class FieldReader {
public:
    FieldReader(AttendanceRun& run, const AttField& f) : run_(run), f_(f) {}

    FieldValue read(std::string_view first) {
        auto& screen = run_.s.screen();
        screen.show_cursor(true);
        for (char c : first) put_character(c);
        for (;;) {
            // A full field ends by itself without Enter, and value_.end then keeps the value
            // FieldValue starts with. Text passed in as first counts towards the width and does
            // not go through accepts.
            if (static_cast<int>(value_.text.size()) >= f_.width) return std::move(value_);
            screen.locate(f_.row, f_.col + offset_of(f_, static_cast<int>(value_.text.size()) + 1));
            const platform::Key key = run_.s.console.read_key();
            run_.clear_message();
            if (take(key)) return std::move(value_);
        }
    }

private:
    // True when the key ends the field.
    bool take(platform::Key key) {
        const char c = static_cast<char>(key.ch);
        auto& typed = value_.text;
        if (key.is(platform::escape)) return end(FieldEnd::escape);
        if (key.is(platform::enter) || (c == ',' && f_.width == 2 && f_.kind == FieldKind::number)) {
            // Enter on a text shorter than the minimum, or on a number worth 0, is refused and the
            // field goes on.
            if (static_cast<int>(typed.size()) >= f_.minimum && (f_.kind != FieldKind::number || value_.number() != 0))
                return end(FieldEnd::accepted);
            run_.beep();
            return false;
        }
        if (key.is(platform::backspace)) {
            if (typed.empty()) return end(FieldEnd::back);
            typed.pop_back();
            // After pop_back the size plus 1 is the place just freed: "123" in a date becomes
            // "12", p is 3, and the underscore goes past the slash to offset 3.
            run_.s.screen().write_cells(f_.row, f_.col + offset_of(f_, static_cast<int>(typed.size()) + 1), "_",
                                        run_.normal());
            return false;
        }
        // Tested before accepts, so in a field with page_keys P and N are commands and cannot be
        // typed as text.
        if (f_.page_keys && !key.extended()) {
            if (c == 'P' || c == 'p') return end(FieldEnd::next_page);
            if (c == 'N' || c == 'n') return end(FieldEnd::next_record);
        }
        if (key.extended() || !accepts(c)) {
            run_.beep();
            return false;
        }
        put_character(c);
        return false;
    }

    bool accepts(char c) const {
        const auto& typed = value_.text;
        switch (f_.kind) {
            case FieldKind::date: return date_accepts(typed, c);
            case FieldKind::name: return name_character(static_cast<unsigned char>(c));
            case FieldKind::number:
                // A number that fills its width ends without Enter, so the test for 0 made at
                // Enter is needed here too: with width 2, "0" then "0" is refused, "0" then "7"
                // gives 7.
                if (!digit(c)) return false;
                // The last position may not make the whole value 0.
                return static_cast<int>(typed.size()) + 1 < f_.width || shared::number_value(typed + c) != 0;
        }
        return false;
    }

    void put_character(char c) {
        const int p = static_cast<int>(value_.text.size()) + 1;
        run_.s.screen().write_cells(f_.row, f_.col + offset_of(f_, p), std::string(1, c), run_.input());
        value_.text += c;
    }

    bool end(FieldEnd how) {
        value_.end = how;
        return true;
    }

    AttendanceRun& run_;
    const AttField& f_;
    FieldValue value_;
};

}  // namespace

long FieldValue::number() const { return static_cast<long>(shared::number_value(text)); }

bool name_character(unsigned char c) { return (c >= 32 && c <= 126) || (c >= 128 && c <= 254); }

FieldValue read_field(AttendanceRun& run, const AttField& field, std::string_view first) {
    return FieldReader(run, field).read(first);
}

}  // namespace attendance
