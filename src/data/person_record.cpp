/*
 * Builds and edits the fixed-width text of a person's records in memory, without touching a file.
 * A new person starts from new_person_record; give_mailing_defaults then overwrites the include
 * code set there, so it has to run second. Family links are stored as five-digit person numbers,
 * and set_link_back goes through the same two accessors to change the relative's side of a link.
 */
#include "data/person_record.hpp"

#include "records/text.hpp"
#include "records/value_texts.hpp"

namespace shared {

std::string record_number_text(long n) { return zero_padded(n, 5); }

std::string person_name_shown(std::string_view page1_record) {
    return name_shown(get(page1_record, page1::last_name), get(page1_record, page1::first_name),
                      get(page1_record, page1::middle_initial));
}

// A record longer than `length` is cut, just as a shorter one is padded with blanks.
std::string as_text_record(std::string record, std::size_t length) {
    record.resize(length, ' ');
    return blanks_for_zeros(std::move(record));
}

PersonRecord new_person_record() {
    // The family links start as zeros, not blanks, because set_link_back takes a child link as
    // free only when it reads "00000".
    PersonRecord p{std::string(person_record_length, ' '), std::string(person_record_length, ' ')};
    set(p.page1, page1::shut_in, "N");
    set(p.page1, page1::dates, filled(page1::dates, '?'));
    set(p.page1, page1::talents, filled(page1::talents, '0'));
    set(p.page2, page2::interests, filled(page2::interests, '0'));
    set(p.page2, page2::groups, filled(page2::groups, '0'));
    set(p.page2, page2::pastoral, filled(page2::pastoral, '0'));
    set(p.page2, page2::family_links, filled(page2::family_links, '0'));
    set(p.page2, page2::publish, "N");
    set(p.page2, page2::termination, "0");
    set(p.page2, page2::include, "1");
    set(p.page2, page2::membership, "0");
    return p;
}

void give_mailing_defaults(PersonRecord& person) {
    set(person.page2, page2::address_configuration, "01");
    set(person.page2, page2::sex, "M");
    set(person.page1, page1::marital_status, "S");
    set(person.page1, page1::household, "H");
    set(person.page2, page2::include, "3");
}

std::string new_potential_record(long n) {
    std::string record(potential_record_length, ' ');
    set(record, potential::record_number, record_number_text(n));
    return record;
}

// A link number outside 1 to 13 reads as no link. Link 4, the first child, lies at offset 159 + 5
// * 3 = 174.
long family_link(std::string_view page2_record, int i) {
    if (i < 1 || i > page2::link_count) return 0;
    return static_cast<long>(number_value(get(page2_record, page2::family_link(i))));
}

void set_family_link(std::string& page2_record, int i, long person) {
    if (i < 1 || i > page2::link_count) return;
    set(page2_record, page2::family_link(i), record_number_text(person));
}

bool set_link_back(std::string& relative_page2, int i, long person, char sex) {
    if (i == relation::spouse) {
        // A spouse link already there is replaced without a check, and the result is true even
        // when the number was the same.
        set_family_link(relative_page2, relation::spouse, person);
        return true;
    }
    if (i == relation::father || i == relation::mother) {
        // A child named again (an edit of the same family entry) is not given a second link.
        for (int c = relation::first_child; c <= relation::last_child; ++c)
            if (family_link(relative_page2, c) == person) return false;
        for (int c = relation::first_child; c <= relation::last_child; ++c) {
            if (get(relative_page2, page2::family_link(c)) == "00000") {
                set_family_link(relative_page2, c, person);
                return true;
            }
        }
        return false;
    }
    if (i >= relation::first_child && i <= relation::last_child) {
        // Every sex other than 'M', a blank included, goes to the mother link.
        set_family_link(relative_page2, sex == 'M' ? relation::father : relation::mother, person);
        return true;
    }
    return false;
}

}  // namespace shared
