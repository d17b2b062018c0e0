/*
 * Keeps the eleven code tables, runs of fixed-width slots packed into the records of one file, and
 * the record that counts their entries. Each method looks up the table's layout by its letter; an
 * unknown letter gives an empty result or no write, not an error. Reading finds a slot through
 * slot_place, while write_table lays the slots out in the same order itself, so the two must
 * agree. write_table and write_counts have no journal; save_table puts them under one action.
 */
#include "data/code_tables.hpp"

#include "platform/run_error.hpp"
#include "records/journal.hpp"
#include "data/person_record.hpp"
#include "records/text.hpp"

namespace shared {

namespace {
constexpr std::array<CodeTableInfo, 11> tables = {{
    {'A', "Occupations", "OCCUPATIONS", 1, 7, 99, 17, 2, 15},
    {'B', "Geographical areas", "GEOGRAPHICAL AREAS", 8, 7, 99, 17, 2, 15},
    {'C', "Talents", "TALENTS", 22, 7, 99, 17, 2, 15},
    {'D', "Interests", "INTERESTS", 29, 7, 99, 17, 2, 15},
    {'E', "Pastoral dates", "PASTORAL DATES", 36, 7, 99, 17, 2, 15},
    {'F', "Shut-ins", "SHUT-INS", 43, 7, 99, 17, 2, 15},
    {'G', "Groups", "GROUPS", 15, 7, 99, 17, 2, 15},
    {'H', "Visit nature (member)", "NATURE OF VISIT (MEMBER)", 50, 1, 9, 21, 1, 9},
    {'I', "Visit nature (shut-in)", "NATURE OF VISIT (SHUT-IN)", 52, 1, 9, 21, 1, 9},
    {'J', "Church Personnel", "CHURCH PERSONNEL", 51, 1, 9, 21, 1, 9},
    {'K', "How Came To Membership", "HOW CAME TO MEMBERSHIP", 53, 1, 9, 21, 1, 9},
}};

}  // namespace

const std::array<CodeTableInfo, 11>& code_tables() { return tables; }

// The result points into the constant table, so it stays valid; callers have to test it for null.
const CodeTableInfo* code_table_info(char letter) {
    const char upper = upper_case(letter);
    for (const auto& t : tables)
        if (t.letter == upper) return &t;
    return nullptr;
}

// Codes count from 1 and the range is not checked here. In table A code 16 is the first slot of
// record 2, and code 99 is in record 7 at offset 8 * 17 = 136.
SlotPlace slot_place(const CodeTableInfo& table, int n) {
    return SlotPlace{table.first_record + (n - 1) / table.slots_per_record,
                     static_cast<std::size_t>((n - 1) % table.slots_per_record) * table.slot_width};
}

std::string long_slot(int n, std::string_view description) {
    return right_justified(digits_text(n), 2) + left_justified(description, 15);
}

// Fills the same 17 characters as long_slot, but gives the last two to the term: 6 months is "06",
// and no term is "**", which group_term reads back as 0.
std::string group_slot(int n, std::string_view name, int term_months) {
    const std::string term = term_months > 0 ? zero_padded(term_months, 2) : "**";
    return right_justified(digits_text(n), 2) + left_justified(name, 13) + term;
}

// Has one character for the code, so n must be 1 to 9: of 12 only the "1" would be kept.
std::string short_slot(int n, std::string_view description) {
    return digits_text(n).substr(0, 1) + left_justified(description, 20);
}

int group_term(std::string_view slot) {
    const std::string term = get(slot, long_slot_field::group_term);
    // Covers "**" and a blank slot, neither of which is a number.
    if (term[0] < '0' || term[0] > '9') return 0;
    return static_cast<int>(number_value(term));
}

int table_count(std::string_view counts, char letter) {
    const auto i = code_table_letters.find(upper_case(letter));
    if (i == std::string_view::npos) return 0;
    return static_cast<int>(number_value(get(counts, Field{2 * i, 2})));
}

// The counts must come in the order of code_table_letters, because table_count finds a count by
// the letter's position there. Two characters each make 22 in all.
std::string counts_text(const std::array<int, 11>& counts) {
    std::string out;
    for (int c : counts) out += right_justified(digits_text(c), 2);
    return out;
}

CodeTable CodeFile::read_table(char letter) const {
    CodeTable t;
    const CodeTableInfo* info = code_table_info(letter);
    if (!info) return t;
    t.letter = info->letter;
    const std::string block = blanks_for_zeros(file_.read_block(info->first_record, info->record_count));
    t.slots.reserve(static_cast<std::size_t>(info->slots));
    for (int n = 1; n <= info->slots; ++n) {
        const SlotPlace p = slot_place(*info, n);
        // Goes by record and offset, not by n times the slot width, because a record can be longer
        // than its slots together.
        const auto offset = static_cast<std::size_t>(p.record - info->first_record) * code_record_length + p.offset;
        t.slots.push_back(block.substr(offset, info->slot_width));
    }
    // Stands when no slot is blank: a full table of 99 has first_empty 100 and so a count of 99.
    t.first_empty = info->slots + 1;
    for (int n = 1; n <= info->slots; ++n) {
        // The count ends at the first gap: with slots 1 to 4 and 6 filled it is 4. Slot 6 is still
        // returned in slots.
        if (is_blank(t.slots[static_cast<std::size_t>(n - 1)])) {
            t.first_empty = n;
            break;
        }
    }
    t.count = t.first_empty - 1;
    return t;
}

void CodeFile::write_table(char letter, const std::vector<std::string>& slots) {
    const CodeTableInfo* info = code_table_info(letter);
    if (!info) return;
    std::string block;
    for (int r = 0; r < info->record_count; ++r) {
        std::string record;
        for (int i = 0; i < info->slots_per_record; ++i) {
            const auto n = static_cast<std::size_t>(r * info->slots_per_record + i);
            // The last record is only partly used: in a table of 99 it begins at index 90 and
            // takes nine slots.
            if (n >= static_cast<std::size_t>(info->slots)) break;
            // Slots the caller did not give are written blank, so a shorter list clears the rest
            // of the table. Entries beyond the table's size are left out.
            record += left_justified(n < slots.size() ? std::string_view(slots[n]) : std::string_view(), info->slot_width);
        }
        block += left_justified(record, code_record_length);
    }
    file_.write_block(info->first_record, block);
}

void CodeFile::save_table(char letter, const std::vector<std::string>& slots, std::optional<std::string_view> counts) {
    const CodeTableInfo* info = code_table_info(letter);
    if (!info) return;
    JournaledAction action(file_.path().parent_path(), "Saving a code table");
    action.overwrites(file_, info->first_record, info->record_count);
    // The counts go into the same action as the slots, so that the two change together. Without
    // counts the old count record is left as it is.
    if (counts) action.overwrites(file_, code_count_record, 1);
    action.write_journal();
    write_table(letter, slots);
    if (counts) write_counts(*counts);
    action.commit();
}

std::string CodeFile::read_counts() const {
    return blanks_for_zeros(file_.read(code_count_record)).substr(0, 2 * code_table_letters.size());
}

void CodeFile::write_counts(std::string_view counts) { file_.write(code_count_record, left_justified(counts, code_record_length)); }

std::string CodeFile::description(char letter, int n) const {
    const CodeTableInfo* info = code_table_info(letter);
    if (!info || n < 1 || n > info->slots) return "";
    const SlotPlace p = slot_place(*info, n);
    const std::string slot = blanks_for_zeros(file_.read(p.record)).substr(p.offset, info->slot_width);
    if (is_blank(slot)) return "";
    // A group's term shares the description's 15 characters, so the name alone is cut out;
    // otherwise the term would show behind it.
    if (info->letter == 'G') return trim_field(get(slot, long_slot_field::group_name));
    return trim_field(get(slot, info->code_width == 2 ? long_slot_field::description : short_slot_field::description));
}

bool is_code_file_tag(std::string_view record) {
    const std::string_view tag = code_file_tag;
    return record.substr(0, tag.size()) == tag;
}

bool CodeFile::is_tagged() const { return is_code_file_tag(file_.read(code_tag_record)); }

bool CodeFile::initialise_if_new() {
    if (is_tagged()) return false;
    // Without the tag the file counts as new only if its records up to the count record are blank.
    // Anything else there stops the run before data is blanked.
    if (!is_blank(file_.read_block(1, code_count_record)))
        throw platform::RunError(untagged_code_file_error, "MAINTFL.DAT has no tag");
    // Blanks first, then the tag: a run cut short between the two leaves a blank, untagged file,
    // which the next call takes as new again.
    file_.write_block(1, std::string(static_cast<std::size_t>(code_count_record) * code_record_length, ' '));
    file_.write(code_tag_record, left_justified(code_file_tag, code_record_length));
    return true;
}

CodeFile open_code_file(const std::filesystem::path& folder, std::string_view data_prefix) {
    return CodeFile(open_record_file(folder, std::string(data_prefix) + code_file_name, code_record_length));
}

CodeFile open_code_file_for_reading(const std::filesystem::path& folder, std::string_view data_prefix) {
    return CodeFile(open_record_file_for_reading(folder, std::string(data_prefix) + code_file_name, code_record_length));
}

}  // namespace shared
