// input_field fed random key bytes: a field of the data-entry forms (chosen by the first byte,
// with its options and a stored value), read again and again until the keys run out.
#include <array>

#include "fuzz_target.hpp"
#include "screen/field_input.hpp"
#include "support/harness.hpp"

namespace fuzzing {

namespace {

// Fields as the programs declare them: every layout, class, check list and minimum form.
constexpr std::array descriptors = {
    "101300020909.6ZIP CODE",    "025900031010.1HOME PHONE NUMBER", "11630.210604.1BIRTH DATE",
    "02161.30010001STATUS CODE", "03140010300002LAST NAME",         "06720.700201.1OCCUPATION CODE",
    "016600000401.1ENVELOPE NUMBER", "13081.60010001SEX",           "20300000020002GROUP DATE",
    "191300206401.1COMMENT ENTRY",   "09100010020002STATE",         "14191.50010001MARITAL STATUS",
    "15211.10010001HOUSEHOLD CODE",  "02781.400101.1PUBLISH CODE",  "12260000020001ADDRESS CONFIGURATION",
    "106300200201.1YEAR IN SCHOOL",
};
constexpr std::array old_values = {"", "123456789", "SMITH", "0101", "Y", "99", "12252026"};

}  // namespace

void input_field(std::string_view input) {
    if (input.size() < 2) return;
    const auto choice = static_cast<unsigned char>(input[0]);
    const auto extra = static_cast<unsigned char>(input[1]);
    input.remove_prefix(2);

    testing_support::Harness h(platform::Script{}.bytes(std::string(input)));
    auto& b = h.block();
    b.key_enter = 13;
    b.colours = shared::ColourTable::installed_default();
    b.month_days = shared::full_month_days;
    b.mono_display = (extra & 0x80) ? shared::mono_segment : shared::colour_segment;
    shared::FieldInputState state;
    state.page_hint = (extra & 0x40) ? " [ESC] TO EXIT   CTRL-P END OF PAGE" : "";
    state.hint_on_every_field = extra & 0x20;

    const auto field = shared::FieldDescriptor::parse(descriptors[choice % descriptors.size()]);
    shared::FieldOptions options;
    options.allow_page = choice & 0x10;
    options.edit_form = choice & 0x20;
    options.zero_allowed = choice & 0x40;
    options.table_count = (choice & 0x80) ? extra % 100 : 0;
    // A stored value as the programs hand it over: at most the field's length.
    const std::string_view old_value = std::string_view(old_values[extra % old_values.size()]).substr(0, static_cast<std::size_t>(field.length));
    try {
        for (int i = 0; i < 10000; ++i) {
            const auto result = shared::input_field(h.session(), state, field, old_value, options);
            if (result.value.size() > static_cast<std::size_t>(field.length)) std::abort();
        }
    } catch (const platform::ScriptRanDry&) {
    }
}

}  // namespace fuzzing

KIRV_FUZZ_ENTRY(fuzzing::input_field)
