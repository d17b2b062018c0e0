/*
 * Turns named list requests into lines of key=value text and back, and keeps them together in one
 * file. A request= line opens an entry and the lines after it fill that entry until the next
 * request= line. Saving reads all the entries, changes or adds one in memory and writes the whole
 * text again, so the writer and the parser have to agree on the keys. The table number_fields
 * serves both of them for the plain whole-number fields.
 */
#include "list_request/saved_requests.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <sstream>

#include "platform/file_names.hpp"
#include "platform/run_error.hpp"
#include "records/file_replace.hpp"
#include "records/record_file.hpp"
#include "records/text.hpp"

namespace list_request {

using shared::ExactDecimal;
using shared::ListRequest;

namespace {

// The hundredths are padded to two digits because decimal_of reads the digits after the point as a
// count of hundredths: 20 and 5 hundredths has to be written "20.05", not "20.5".
std::string decimal_text(ExactDecimal d) { return std::to_string(d.whole) + "." + shared::zero_padded(d.hundredths, 2); }

ExactDecimal decimal_of(std::string_view text) {
    const auto dot = text.find('.');
    ExactDecimal d;
    d.whole = static_cast<int>(shared::number_value(text.substr(0, dot)));
    // Without a point the whole text is the whole number, and the hundredths keep their default.
    if (dot != std::string_view::npos) d.hundredths = static_cast<int>(shared::number_value(text.substr(dot + 1, 2)));
    return d;
}

// The whole-number fields of a request by their names in the file.
struct NumberField {
    std::string_view name;
    int ListRequest::*field;
};
// The writer and the parser both walk this table, so a new int field needs just a row here.
// Changing a name makes the parser pass over lines saved under the old one, and the field then
// stays at its default.
constexpr NumberField number_fields[] = {
    {"format", &ListRequest::list_format},
    {"members_only", &ListRequest::members_only},
    {"directory", &ListRequest::show_directory},
    {"envelope", &ListRequest::show_envelope},
    {"age", &ListRequest::show_age},
    {"membership_date", &ListRequest::show_membership_date},
    {"birth_date", &ListRequest::show_birth_date},
    {"user_date", &ListRequest::show_user_date},
    {"baptism_date", &ListRequest::show_baptism_date},
    {"marriage_date", &ListRequest::show_marriage_date},
    {"termination", &ListRequest::show_termination},
    {"school_year", &ListRequest::show_school_year},
    {"label_column_2", &ListRequest::label_column_2},
    {"label_column_3", &ListRequest::label_column_3},
    {"individual_labels", &ListRequest::individual_labels},
    {"first_label", &ListRequest::first_label},
    {"alignment_page", &ListRequest::alignment_page},
};

// A line break would end the value early when it is read back, and a bar would split a criterion
// line in the wrong place. Each becomes one blank, so the text keeps its length.
std::string one_line(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c == '\n' || c == '\r' || c == '|') c = ' ';
    return out;
}

std::filesystem::path file_of(const std::filesystem::path& folder, std::string_view prefix) {
    return platform::resolve_file(folder, std::string(prefix) + shared::saved_requests_file_name);
}

void write_whole(const std::filesystem::path& target, std::string_view prefix, const std::string& text) {
    // The temporary file lies in the target's own folder, since a rename cannot cross from one
    // file system to another.
    const std::filesystem::path fresh = target.parent_path() / (std::string(prefix) + shared::saved_requests_copy_name);
    shared::replace_file_with_text(fresh, target, text, "write " + fresh.filename().string());
}

bool same_name(std::string_view a, std::string_view b) { return shared::upper_case(a) == shared::upper_case(b); }

}  // namespace

std::string saved_requests_text(const std::vector<SavedRequest>& requests) {
    std::string out;
    for (const SavedRequest& s : requests) {
        const ListRequest& r = s.request;
        out += "request=" + one_line(s.name) + "\n";
        out += "order=" + decimal_text(r.list_order) + "\n";
        out += "output=" + decimal_text(r.output_kind) + "\n";
        out += "start=" + decimal_text(r.start_position) + "\n";
        out += "labels_across=" + decimal_text(r.labels_across) + "\n";
        out += "last_person=" + std::to_string(r.last_person) + "\n";
        out += "file=" + one_line(r.output_file_name) + "\n";
        out += "label_extra_lines=" + std::to_string(s.label_extra_lines) + "\n";
        // A sheet letter not above a blank is written as an empty value, which the parser turns
        // back into 0.
        out += "label_sheet=" + (r.label_sheet > ' ' ? std::string(1, r.label_sheet) : std::string()) + "\n";
        for (const NumberField& f : number_fields) out += std::string(f.name) + "=" + std::to_string(r.*f.field) + "\n";
        // Slot 1 is not written; with a count of 3, slots 2 and 3 are. The second bound keeps the
        // index within the array when the count is larger than the array holds.
        for (int i = 2; i <= r.criteria_count && i < static_cast<int>(r.criterion_code.size()); ++i) {
            const auto at = static_cast<std::size_t>(i);
            out += "criterion=" + decimal_text(r.criterion_code[at]) + "|" + one_line(r.criterion_arg[at]) + "|" +
                   one_line(r.criterion_text[at]) + "\n";
        }
        out += "end\n";
    }
    return out;
}

std::vector<SavedRequest> parse_saved_requests(std::string_view text) {
    std::vector<SavedRequest> out;
    std::istringstream in{std::string(text)};
    std::string line;
    while (std::getline(in, line)) {
        // The split is at the first equals sign, so a value may itself contain more of them.
        const auto eq = line.find('=');
        const std::string key = line.substr(0, eq);
        const std::string value = eq == std::string::npos ? "" : line.substr(eq + 1);
        if (key == "request") {
            // A field without a line in the entry keeps the default of a fresh ListRequest.
            out.push_back(SavedRequest{value, ListRequest{}, 0});
            // The count starts at 1 because the writer leaves out slot 1 and begins with slot 2.
            out.back().request.criteria_count = 1;
            continue;
        }
        if (out.empty()) continue;
        SavedRequest& s = out.back();
        ListRequest& r = s.request;
        if (key == "order") r.list_order = decimal_of(value);
        else if (key == "output") r.output_kind = decimal_of(value);
        else if (key == "start") r.start_position = decimal_of(value);
        else if (key == "labels_across") r.labels_across = decimal_of(value);
        else if (key == "last_person") r.last_person = static_cast<long>(shared::number_value(value));
        else if (key == "file") r.output_file_name = value;
        else if (key == "label_extra_lines") s.label_extra_lines = static_cast<int>(shared::number_value(value));
        else if (key == "label_sheet") r.label_sheet = value.size() == 1 && value[0] > ' ' ? value[0] : 0;
        else if (key == "criterion") {
            const auto bar1 = value.find('|');
            const auto bar2 = bar1 == std::string::npos ? bar1 : value.find('|', bar1 + 1);
            // Both bars must be there, or the line is passed over; the words after the second bar
            // run to the end of the line.
            if (bar2 == std::string::npos) continue;
            shared::add_criterion(r, decimal_of(value.substr(0, bar1)), value.substr(bar1 + 1, bar2 - bar1 - 1),
                                  value.substr(bar2 + 1));
        } else {
            for (const NumberField& f : number_fields)
                if (key == f.name) r.*f.field = static_cast<int>(shared::number_value(value));
        }
    }
    return out;
}

std::vector<SavedRequest> read_saved_requests(const std::filesystem::path& folder, std::string_view prefix) {
    const std::filesystem::path file = file_of(folder, prefix);
    std::error_code ec;
    // The link itself is looked at, not its target, so a link that leads nowhere goes on to the
    // read and is not taken for an empty list.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return {};
    return parse_saved_requests(shared::read_whole_file(file, shared::saved_requests_at_most));
}

void save_request(const std::filesystem::path& folder, std::string_view prefix, const SavedRequest& saved) {
    std::vector<SavedRequest> all = read_saved_requests(folder, prefix);
    bool replaced = false;
    // A replaced entry keeps its place in the file. The loop does not stop at the first match, so
    // if the name stands there twice, both entries take the new request.
    for (SavedRequest& s : all)
        if (same_name(s.name, saved.name)) {
            s = saved;
            replaced = true;
        }
    if (!replaced) all.push_back(saved);
    // The length is checked on the finished text before anything is written, so a save that is
    // refused leaves the old file as it was.
    const std::string text = saved_requests_text(all);
    // No more than the file is read back with.
    if (static_cast<std::int64_t>(text.size()) > shared::saved_requests_at_most)
        throw platform::file_too_long(shared::saved_requests_file_name, static_cast<std::int64_t>(text.size()),
                                      shared::saved_requests_at_most);
    write_whole(file_of(folder, prefix), prefix, text);
}

}  // namespace list_request
