// The form layer on a small page of its own: a name, a date, a repeated group of three slots and
// a field asked only with a name; drawn, asked in order, gone back through, shown display-only,
// and a field opened by its edit code in the edit form.
#include "screen/form.hpp"

#include <gtest/gtest.h>

#include "support/harness.hpp"

using platform::Screen;
using platform::Script;
using shared::FormPage;
using shared::FormRow;
using shared::RowKind;
using testing_support::Harness;

namespace {

Script keys(std::string_view text) { return testing_support::key_script(text); }

bool has_name(const FormPage& page, const FormRow&) { return page.records[0]->substr(0, 10) != std::string(10, ' '); }

struct FormFixture {
    Harness h;
    shared::FormRun run{h.session()};
    std::string first = std::string(16, ' ') + "N";  // name, date, the yes/no answer
    std::string second = "000000";                  // three two-digit codes
    FormPage page{run, "krvtest", {&first, &second}, {std::string(16, ' ') + "N", "000000"}, {}, {{1}}};

    FormFixture() {
        auto& b = h.block();
        b.key_enter = 13;
        b.colours = shared::ColourTable::installed_default();
        b.month_days = shared::full_month_days;
        b.mono_display = shared::colour_segment;
        add("020600101001.1NAME", "name: ", 0, {0, 10}, RowKind::plain, 1);
        add("03050.210604.1DATE", "date:", 0, {10, 6}, RowKind::date, 2).label_col = 40;
        for (int i = 1; i <= 3; ++i) {
            FormRow& slot = add(shared::descriptor_at(5, 2 + 4 * i, "00000201.1CODE"), " ", 1,
                                {static_cast<std::size_t>(2 * i - 2), 2}, RowKind::number, 3);
            slot.group = 1, slot.slot = i, slot.slot_start = true;
        }
        page.groups.front().back = shared::GroupBack::ended_slot;
        page.groups.front().empty_ends_from = 1;
        FormRow& answer = add("04301.400101.1ANSWER", "answer: ", 0, {16, 1}, RowKind::yes_no, 4);
        answer.empty_value = "Y", answer.asked = has_name;
    }
    FormRow& add(std::string_view d, std::string label, int record, shared::Field f, RowKind kind, int code) {
        FormRow row;
        row.field = shared::FieldDescriptor::parse(d);
        row.label = std::move(label);
        row.record = record;
        row.stored = f;
        row.kind = kind;
        row.edit_code = code;
        page.rows.push_back(std::move(row));
        return page.rows.back();
    }
    shared::FormEnd enter(std::string_view typed, std::size_t from = 0) {
        h.keys(keys(typed));
        return shared::enter_rows(page, from);
    }
    const Screen& screen() const { return h.screen(); }
};

TEST(Form, RowsDrawTheirLabelsAndMasksOnce) {
    FormFixture f;
    shared::draw_rows(f.page);
    EXPECT_EQ(f.screen().text_at(3, 1, 20), "name: __________    ");
    EXPECT_EQ(f.screen().text_at(4, 1, 13), "     __/__/__");  // the label at its own column
    EXPECT_EQ(f.screen().text_at(4, 40, 5), "date:");
    EXPECT_EQ(f.screen().text_at(4, 6, 8), "__/__/__");
    EXPECT_EQ(f.screen().text_at(5, 6, 10), "__  __  __");
}

TEST(Form, RowsAreAskedInOrderAndBackspaceEmptiesWhatItGoesBackTo) {
    FormFixture f;
    shared::draw_rows(f.page);
    // A name, a date, two codes and an empty third slot ending the group; the answer left empty.
    EXPECT_FALSE(f.enter("ANN{Enter}0102{Enter}7{Enter}12{Enter}{Enter}").escape);
    EXPECT_EQ(f.first, "ANN       0102??Y");
    EXPECT_EQ(f.second, "071200");
    EXPECT_EQ(f.screen().text_at(5, 6, 2), "07");  // a number reprinted with its zeros

    // Backspace from the answer goes to the slot where the group ended; from there to the
    // slot before it, which is emptied; Ctrl-P takes what is typed in it first.
    EXPECT_EQ(f.enter("{Backspace}{Backspace}3{Ctrl-P}", 5).row, 3u);
    EXPECT_EQ(f.second, "070300");

    // Without a name the answer is not asked and holds its fresh value.
    f.first = "          0102??Y";
    f.enter("{Ctrl-P}");  // the name left as it is: the page ends there
    EXPECT_EQ(f.first, "          0102??Y");
    f.enter("{Enter}{Enter}{Enter}");
    EXPECT_EQ(f.first, std::string(10, ' ') + "??????N");
}

TEST(Form, DisplayOnlyAndAFieldOpenedByItsEditCode) {
    FormFixture f;
    f.first = "BOB       1231??N";
    f.second = "050000";
    shared::draw_rows(f.page);
    shared::show_rows(f.page);
    EXPECT_EQ(f.screen().text_at(3, 7, 3), "BOB");
    EXPECT_EQ(f.screen().text_at(4, 6, 8), "12/31/??");
    EXPECT_EQ(f.screen().text_at(5, 6, 2), "05");
    EXPECT_EQ(f.screen().text_at(5, 31, 1), "N");

    EXPECT_EQ(shared::row_of_code(f.page, 3, 2), 3u);  // the group's second slot
    EXPECT_EQ(shared::rows_of_code(f.page, 3), std::make_pair(std::size_t{2}, std::size_t{5}));
    EXPECT_FALSE(shared::row_of_code(f.page, 9));

    // The edit form: Enter with nothing typed keeps the value; a value typed replaces it.
    shared::FieldOptions edit;
    edit.edit_form = true;
    f.h.keys(keys("{Enter}"));
    EXPECT_EQ(shared::ask_row(f.page, 0, &edit), shared::Move::next);
    EXPECT_EQ(f.first.substr(0, 10), "BOB       ");
    f.h.keys(keys("BEN{Tab}"));
    shared::ask_row(f.page, 0, &edit);
    EXPECT_EQ(f.first.substr(0, 10), "BEN       ");
    EXPECT_TRUE(f.run.last_field.tab);  // the caller goes on to the next field
}

}  // namespace
