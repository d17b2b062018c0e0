/*
 * Lays out one scanned person as rows of text at fixed columns on a report channel.
 * write_person_detail is the entry: it writes the basic rows itself, then passes the same channel
 * to helpers for groups, family, names and potential-member data, in that order. Fields come as
 * views into the person's two pages, are tested for content, and are turned into words by the
 * functions here, by ListCodes or by the shared formatters. The open line of the channel is the
 * state they share, so each helper goes on from wherever the one before stopped.
 */
#include "lists/person_detail.hpp"

#include "data/person_record.hpp"
#include "records/text.hpp"
#include "records/value_texts.hpp"

namespace shared {

namespace {

// Makes an owned string of a field view so that + can join it to the literals around it. Blanks
// that pad the field are kept.
std::string text_of(std::string_view t) { return std::string(t); }

// The name of a relative: first name, the middle initial when given, last name.
std::string relative_name(const PersonView& p) {
    std::string name = without_trailing_blanks(field_of(p.page1, page1::first_name));
    const char mi = first_of(field_of(p.page1, page1::middle_initial));
    // A blank initial adds nothing, not even its separating blank: JOHN, Q, SMITH gives "JOHN Q
    // SMITH", and without the Q "JOHN SMITH".
    if (mi != ' ') name += " " + std::string(1, mi);
    return name + " " + without_trailing_blanks(field_of(p.page1, page1::last_name));
}

// Writes three lists side by side, slot i of each on row i. Only the first slot of each list
// decides whether the section appears, so this counts on the lists being filled from slot 1
// without a gap.
void groups_talents_interests(ReportChannel& out, const PersonView& p, const ListCodes& codes) {
    const long group1 = value_of(field_of(p.page2, page2::group_code(1)));
    const long talent1 = value_of(field_of(p.page1, page1::talent(1)));
    const long interest1 = value_of(field_of(p.page2, page2::interest(1)));
    if (group1 <= 0 && talent1 <= 0 && interest1 <= 0) return;
    out.end_line();
    out.tab(14), out.text("GROUPS"), out.tab(36), out.text("TALENTS"), out.tab(56), out.line("INTERESTS");
    out.tab(14), out.text("------"), out.tab(36), out.text("-------"), out.tab(56), out.line("---------");
    out.end_line();
    for (int i = 1; i <= 12; ++i) {
        const long group = value_of(field_of(p.page2, page2::group_code(i)));
        if (group > 0) {
            // The since field holds a month and a year (MMYY), although it is shown through
            // month_day_shown.
            const std::string since(field_of(p.page2, page2::group_since(i)));
            out.tab(4);
            out.text("(" + month_day_shown(since) + ") " + codes.description('G', group));
        }
        const long talent = value_of(field_of(p.page1, page1::talent(i)));
        // The comma makes the tab and the text one statement, so the if without braces governs
        // both. With a semicolon the text would be written for an empty slot too.
        if (talent > 0) out.tab(34), out.text(codes.description('C', talent));
        const long interest = value_of(field_of(p.page2, page2::interest(i)));
        // The interest is the last column and is what ends the row; a row without one stays open
        // for the next tab.
        if (interest > 0) out.tab(54), out.line(codes.description('D', interest));
    }
}

// True as soon as one family link, date or pastoral code is set, so that the FAMILY and DATES
// headings do not stand over an empty section.
bool has_family_or_dates(const PersonView& p) {
    for (int i = 1; i <= page2::link_count; ++i)
        if (value_of(field_of(p.page2, page2::family_link(i))) > 0) return true;
    // These are the same six dates that family_and_dates prints; a date added there needs its
    // place here as well, or a person with only that date loses the section.
    for (Field f : {page1::baptism_date, page1::user_date, page1::membership_date, page1::marriage_date,
                    page1::spouse_termination_date, page1::member_termination_date})
        if (value_of(field_of(p.page1, f)) > 0) return true;
    for (int i = 1; i <= page2::pastoral_count; ++i)
        if (value_of(field_of(p.page2, page2::pastoral_code(i))) > 0) return true;
    return false;
}

// One loop over the family links fills both halves of the page: the relative on the left, and on
// the right the date or pastoral entry that falls to the same row. Row 4, for example, pairs the
// first child with the marriage date, and row 8 the fifth child with the first pastoral entry.
void family_and_dates(ReportChannel& out, const PersonView& p, const PersonsOnFile& persons, const ListCodes& codes) {
    if (!has_family_or_dates(p)) return;
    out.end_line();
    out.tab(17), out.text("FAMILY"), out.tab(58), out.line("DATES");
    out.tab(17), out.text("------"), out.tab(58), out.line("-----");
    // Indexed by i - 1 for rows 1 to 6, in step with labels below; the two must keep the same
    // order.
    static const Field dates[] = {page1::baptism_date,    page1::user_date,
                                  page1::membership_date, page1::marriage_date,
                                  page1::spouse_termination_date, page1::member_termination_date};
    for (int i = 1; i <= page2::link_count; ++i) {
        const std::string_view link = field_of(p.page2, page2::family_link(i));
        if (value_of(link) > 0) {
            if (i == 1) out.end_line();
            out.tab(1);
            if (i == 1) out.text("SPOUSE:");
            if (i == 2) out.text("FATHER:");
            if (i == 3) out.text("MOTHER:");
            if (i == 4) out.text("CHILDREN:");
            // The heading is already out by now, so a link whose person is not found leaves a
            // heading without a name.
            if (const auto relative = persons.look_up_text(link)) out.tab(11), out.text(relative_name(relative->record));
        }
        // Row 7 carries a child but nothing on the right, which sets the pastoral entries apart
        // from the dates.
        if (i == 7) {
            out.end_line();
            continue;
        }
        if (i <= 6) {
            out.tab(48);
            const std::string date(field_of(p.page1, dates[i - 1]));
            if (date != "000000" && date != "??????") {
                static const char* const labels[] = {"BAPTISM:", "", "MEMBERSHIP:", "MARRIAGE:", "SPOUSE TERM:", "MEMBER TERM:"};
                // The second label is an empty placeholder, because the church names that date
                // itself.
                out.text(i == 2 ? codes.user_date_name + ":" : labels[i - 1]);
                out.tab(62);
                out.text(date_shown(date));
                if (i == 6) out.line(" " + text_of(field_of(p.page2, page2::termination)));
            }
        } else if (i <= 11) {
            out.tab(45);
            // Rows 8 to 11 map to pastoral entries 1 to 4. Later rows show a child only.
            const long code = value_of(field_of(p.page2, page2::pastoral_code(i - 7)));
            if (code > 0) {
                out.text(codes.description('E', code) + ":");
                out.tab(62);
                out.text(date_shown(field_of(p.page2, page2::pastoral_date(i - 7))));
            }
        }
    }
}

void names_addresses_comments(ReportChannel& out, const PersonView& p) {
    const std::string_view nickname = field_of(p.page2, page2::nickname);
    const std::string_view maiden = field_of(p.page2, page2::maiden_name);
    if (!is_blank(nickname)) out.tab(1), out.text("NICKNAME: " + text_of(nickname));
    if (!is_blank(maiden)) out.tab(31), out.line("MAIDEN NAME: " + text_of(maiden));
    // The address alone decides: a period or ZIP code without an address prints nothing. The
    // fields are spread over both pages.
    if (!is_blank(field_of(p.page1, page1::alternate_address))) {
        const std::string from(field_of(p.page1, page1::alternate_from));
        const std::string thru(field_of(p.page2, page2::alternate_thru));
        const std::string zip(field_of(p.page2, page2::alternate_zip));
        out.tab(1);
        out.text("ALTERNATE MAILING: From " + month_day_shown(from) + " thru " + month_day_shown(thru) + "    " +
                 text_of(field_of(p.page1, page1::alternate_address)));
        out.tab(20);
        out.line(text_of(field_of(p.page1, page1::alternate_city)) + " " + text_of(field_of(p.page2, page2::alternate_state)) +
                 " " + whole_zip_shown(zip));
    }
    if (!is_blank(field_of(p.page1, page1::emergency_name))) {
        out.tab(1);
        out.text("EMERGENCY CONTACT: " + text_of(field_of(p.page1, page1::emergency_name)) + " " +
                 text_of(field_of(p.page1, page1::emergency_address)));
        out.tab(20);
        out.line(phone_shown(field_of(p.page2, page2::emergency_phone)) + "  (" +
                 text_of(field_of(p.page1, page1::emergency_relation)) + ")");
    }
    if (!is_blank(field_of(p.page2, page2::comment))) out.tab(1), out.line("COMMENTS: " + text_of(field_of(p.page2, page2::comment)));
}

void potential_info(ReportChannel& out, const ScannedPerson& person, const RecordFile& potfl, bool printed) {
    // Both conditions must hold, so a person whose status is no longer P shows none of this even
    // if a potential record remains. The record number is tested before it is used to read.
    if (person.place.potential_record <= 0 || first_of(field_of(person.record.page1, page1::status)) != 'P') return;
    const std::string record = blanks_for_zeros(potfl.read(person.place.potential_record));
    // Only the church line goes through this; the date, orientation and comments below keep their
    // full field width in both forms.
    const auto field = [&](Field f) { return printed ? without_trailing_blanks(get(record, f)) : get(record, f); };
    out.tab(2);
    out.text("POTENTIAL INFO:");
    if (!is_blank(get(record, potential::church_name))) {
        out.tab(18);
        out.line("CHURCH: " + field(potential::church_name) + " " + field(potential::church_city) + " " +
                 field(potential::church_state));
    }
    if (!is_blank(get(record, potential::became_potential)))
        out.tab(13), out.text("DATE: " + date_shown(get(record, potential::became_potential)));
    if (!is_blank(get(record, potential::spouse_orientation)))
        out.tab(31), out.line("SPOUSE ORIENTATION: " + get(record, potential::spouse_orientation));
    // One test decides both comment lines, so they are written together even if one of them is
    // blank.
    if (!is_blank(get(record, potential::comments))) {
        out.tab(13);
        out.text("COMMENTS: " + get(record, potential::comment_line_1));
        out.tab(23);
        out.line(get(record, potential::comment_line_2));
    }
}

}  // namespace

std::string status_word(char c) {
    switch (c) {
        case 'A': return "ACTIVE";
        case 'P': return "POTENTIAL";
        case 'I': return "INACTIVE";
        case 'S': return "ASSOCIATE";
        case 'C': return "CHILD";
        case 'M': return "MAILING";
        case 'H': return "HOLD";
        default: return "OTHER";
    }
}
// Anything but M, a blank included, reads FEMALE.
std::string sex_word(char c) { return c == 'M' ? "MALE" : "FEMALE"; }
std::string marital_word(char c) {
    switch (c) {
        case 'S': return "SINGLE";
        case 'M': return "MARRIED";
        case 'D': return "DIVORCED";
        // Takes W and also a blank or unknown code.
        default: return "WIDOWED";
    }
}
std::string household_word(char c) {
    switch (c) {
        case 'H': return "HEAD";
        case 'S': return "SPOUSE";
        case 'P': return "PARENT";
        case 'C': return "CHILD";
        default: return "OTHER";
    }
}

// Each row is written left to right. Optional items in the middle are skipped when their value is
// zero, while the call that ends the row is unconditional, so the rows keep their places for every
// person.
void write_person_detail(ReportChannel& out, const ScannedPerson& person, const PersonsOnFile& persons,
                         const ListCodes& codes, const RecordFile& potfl, bool printed) {
    const PersonView& p = person.record;
    out.tab(6), out.text(status_word(first_of(field_of(p.page1, page1::status))));
    out.tab(22), out.text(sex_word(first_of(field_of(p.page2, page2::sex))));
    out.tab(35), out.text("BIRTH: " + date_shown(field_of(p.page1, page1::birth_date)));
    out.tab(57), out.line(marital_word(first_of(field_of(p.page1, page1::marital_status))));

    // The std::string is needed because two plain literals cannot be joined with +.
    out.tab(6), out.text(std::string("SHUT-IN?: ") + (first_of(field_of(p.page1, page1::shut_in)) == 'Y' ? "YES" : "NO"));
    const long area = value_of(field_of(p.page1, page1::area));
    if (area > 0) out.tab(22), out.text("GEOGR AREA: " + codes.description('B', area));
    out.tab(59), out.line(household_word(first_of(field_of(p.page1, page1::household))));

    const long envelope = value_of(field_of(p.page1, page1::envelope));
    if (envelope > 0) out.tab(6), out.text("ENVELOPE NUMBER:"), out.number(envelope);
    out.tab(35), out.line("ADDRESS CONF: " + text_of(field_of(p.page2, page2::address_configuration)));

    out.tab(6), out.text("YEAR IN SCHOOL: " + text_of(field_of(p.page1, page1::school_year)));
    const long occupation = value_of(field_of(p.page1, page1::occupation));
    if (occupation > 0) out.tab(35), out.text("OCCUPATION: " + codes.description('A', occupation));
    out.end_line();

    // Cut to 20 characters so that heading and name take 30 columns from column 6 and end before
    // the work phone at 43.
    out.tab(6), out.text("EMPLOYER: " + text_of(field_of(p.page1, page1::employer)).substr(0, 20));
    const std::string work(field_of(p.page2, page2::work_phone));
    if (value_of(work) > 0)
        out.tab(43), out.text("WORK PHONE: " + phone_shown_in_brackets(work));
    out.end_line();

    groups_talents_interests(out, p, codes);
    family_and_dates(out, p, persons, codes);
    names_addresses_comments(out, p);
    potential_info(out, person, potfl, printed);
    if (printed) out.tab(6), out.line(std::string(68, '-'));
}

}  // namespace shared
