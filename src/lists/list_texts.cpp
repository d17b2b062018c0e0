/*
 * Turns stored codes, dates and addresses into the words that lists print. read_list_codes reads
 * the code tables and the name of the user-defined date into a ListCodes, which description,
 * OfficeWords and extra_information then look up without going back to the files. The address
 * functions first decide by today's date which of a person's two addresses applies, then return
 * its parts for list_city_line to join. The CSV functions stand apart and work on any text.
 */
#include "lists/list_texts.hpp"

#include <algorithm>
#include <cstring>

#include "data/code_tables.hpp"
#include "data/person_record.hpp"
#include "data/system_file.hpp"
#include "records/text.hpp"

namespace shared {

const std::string& ListCodes::description(char table, long code) const {
    static const std::string none;
    // Either case of the letter works: 'c' gives index 2, the same as 'C'. A letter outside A to G
    // or a code outside 1 to 99 gives the static empty string, so the returned reference stays
    // valid.
    const int t = upper_case(table) - 'A';
    if (t < 0 || t >= 7 || code < 1 || code > 99) return none;
    return long_tables[static_cast<std::size_t>(t)][static_cast<std::size_t>(code)];
}

ListCodes read_list_codes(const std::filesystem::path& folder, const CommonBlock& block) {
    ListCodes codes;
    const CodeFile file = open_code_file(folder, block.program_prefix);
    for (char letter = 'A'; letter <= 'G'; ++letter) {
        const CodeTable table = file.read_table(letter);
        auto& out = codes.long_tables[static_cast<std::size_t>(letter - 'A')];
        // Slots count from 0 and codes from 1, so slots[0] becomes out[1]. The second test ends
        // the copy at code 99 even if the table has more slots.
        for (std::size_t n = 1; n <= table.slots.size() && n < out.size(); ++n) {
            const std::string& slot = table.slots[n - 1];
            if (is_blank(slot)) continue;
            out[n] = trim_field(get(slot, letter == 'G' ? long_slot_field::group_name : long_slot_field::description));
        }
    }
    for (const std::string& slot : file.read_table('K').slots) {
        // The slot's own first digit chooses the entry, not its position in the table, and a later
        // slot with the same digit replaces an earlier one. An empty slot counts as blank and is
        // passed over.
        const char c = slot.empty() ? ' ' : slot[0];
        if (c >= '1' && c <= '9') codes.membership[static_cast<std::size_t>(c - '0')] = slot.substr(1, 15);
    }
    const SystemFile sys = open_system_file(folder, block.data_prefix);
    codes.user_date_name = user_date_name(blanks_for_zeros(sys.read_record(sysrec::user_date_label)),
                                          blanks_for_zeros(sys.read_record(sysrec::user_date_label + 1)));
    for (int t = 0; t < block.attendance_type_count && t < 3; ++t) {
        const std::string& def = block.attendance_types[static_cast<std::size_t>(t)];
        // A definition too short to hold its letter still adds a blank, so that the position in
        // attendance_letters keeps matching the attendance kind.
        codes.attendance_letters.push_back(def.size() > 15 ? def[15] : ' ');
    }
    return codes;
}

std::string OfficeWords::user_date() const {
    return codes.user_date_name.empty() ? "User date" : codes.user_date_name + " date";
}

std::string OfficeWords::code(char table, std::string_view code) const {
    const std::string& description = codes.description(table, static_cast<long>(number_value(code)));
    return description.empty() ? std::string(code) : std::string(code) + " " + description;
}

std::string user_date_name(std::string_view record_36, std::string_view record_37) {
    std::string first = without_trailing_blanks(trim_field(record_36));
    const std::string second = without_trailing_blanks(trim_field(record_37));
    // Only the first letter is raised, and the two parts join without a blank: "confirm" and
    // "ation" become "Confirmation".
    if (!first.empty()) first[0] = upper_case(first[0]);
    return first + second;
}

bool alternate_address_applies(const PersonView& p, std::string_view today) {
    const std::string thru(field_of(p.page2, page2::alternate_thru));
    if (value_of(thru) <= 0) return false;
    const std::string from(field_of(p.page1, page1::alternate_from));
    const std::string now = left_justified(today, 6).substr(0, 4);
    // MMDD texts of equal length compare like dates. With from 1101 and thru 0331 the period wraps
    // over the year end, so 0115 lies in it because it is not after thru, while 0701 fails both
    // tests.
    return from <= thru ? (now >= from && now <= thru) : (now >= from || now <= thru);
}

ShownAddress shown_address(const PersonView& p, std::string_view today) {
    ShownAddress a{std::string(field_of(p.page1, page1::address_one)), std::string(field_of(p.page1, page1::address_two)),
                   std::string(field_of(p.page1, page1::city)),        std::string(field_of(p.page1, page1::state)),
                   std::string(field_of(p.page1, page1::zip)),         false};
    if (!alternate_address_applies(p, today)) return a;
    return ShownAddress{"*" + std::string(field_of(p.page1, page1::alternate_address)), std::string(25, ' '),
                        std::string(field_of(p.page1, page1::alternate_city)),
                        std::string(field_of(p.page2, page2::alternate_state)),
                        std::string(field_of(p.page2, page2::alternate_zip)), true};
}

std::string list_city_line(const ShownAddress& a) {
    return without_trailing_blanks(a.city) + ", " + a.state + " " + zip_shown(a.zip);
}

std::string termination_word(std::string_view code) {
    if (code.empty() || code[0] == '0') return "";
    static const char* const words[] = {"Death", "Transfer", "Removal", "By request"};
    const char c = code[0];
    // Codes 1 to 4 index the words from 0, so '2' gives "Transfer"; another character, such as
    // '7', gives "Other".
    return c >= '1' && c <= '4' ? words[c - '1'] : "Other";
}

std::vector<std::string> extra_information(const ListRequest& r, const PersonView& p, const ListCodes& codes,
                                           std::string_view today, ExtraWording wording) {
    const bool printed = wording == ExtraWording::printed;
    std::vector<std::string> lines;
    const auto date = [&](Field f) { return date_shown(field_of(p.page1, f)); };
    if (r.show_age) lines.push_back((printed ? "Age:" : "AGE:") + number_text(age_shown(field_of(p.page1, page1::birth_date), today)));
    if (r.show_envelope && value_of(field_of(p.page1, page1::envelope)) > 0)
        lines.push_back((printed ? "Envelope number: " : "Envelope #: ") + std::string(field_of(p.page1, page1::envelope)));
    if (r.show_school_year) lines.push_back("Year in school: " + std::string(field_of(p.page1, page1::school_year)));
    if (r.show_birth_date) lines.push_back("Birth date: " + date(page1::birth_date));
    if (r.show_membership_date) {
        // An empty membership field is read as code 0. That code, or one without a description,
        // leads to the plain "Membership date: " label below.
        const char code = field_of(p.page2, page2::membership).empty() ? '0' : field_of(p.page2, page2::membership)[0];
        const std::string how = code >= '1' && code <= '9' ? codes.membership[static_cast<std::size_t>(code - '0')] : "";
        lines.push_back((code == '0' || how.empty() ? std::string("Membership date: ") : how + ": ") +
                        date(page1::membership_date));
    }
    if (r.show_user_date) lines.push_back(codes.user_date_name + " date: " + date(page1::user_date));
    if (r.show_baptism_date) lines.push_back("Baptism date: " + date(page1::baptism_date));
    if (r.show_marriage_date) lines.push_back("Marriage date: " + date(page1::marriage_date));
    const std::string word = termination_word(field_of(p.page2, page2::termination));
    if (r.show_termination && !word.empty()) lines.push_back(word + ": " + date(page1::member_termination_date));
    return lines;
}

std::string csv_field(std::string_view text) {
    std::string out;
    append_csv_field(out, text);
    return out;
}

void append_csv_field(std::string& record, std::string_view text, CsvQuoting quoting) {
    if (text.empty()) return;
    // Names and addresses are short: one pass over them is cheaper than a search for each mark.
    const bool breaks_too = quoting == CsvQuoting::line_breaks_too;
    if (std::none_of(text.begin(), text.end(),
                     [&](char c) { return c == ',' || c == '"' || (breaks_too && (c == '\r' || c == '\n')); })) {
        record += text;
        return;
    }
    record += '"';
    for (char c : text) {
        // An inner quote is written twice inside the outer pair, so 5" pipe becomes "5"" pipe".
        if (c == '"') record += '"';
        record += c;
    }
    record += '"';
}

}  // namespace shared
