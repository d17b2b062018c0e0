// The fields of the three pages as krvedi shows and edits them.
#include "inquiry_edit/edit_run.hpp"
#include "shared/person_record.hpp"

namespace inquiry_edit {

int code_limit(int page) { return page == 1 ? 41 : page == 2 ? 24 : 6; }

bool code_has_field(const EditRun&, int page, int code) {
    return code >= 1 && code <= (page == 1 ? 33 : page == 2 ? 24 : 6);
}

void show_page_values(EditRun& run, int page) {
    if (page == 1)
        run.s.screen().write_cells(2, 19, shared::record_number_text(run.place.person), input_colour(run));
}

FieldEnd edit_field(EditRun&, int, int) { return FieldEnd::prompt; }

}  // namespace inquiry_edit
