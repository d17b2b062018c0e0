/*
 * Settles which definition record and file code each attendance kind of a retrieved set gets. The
 * constructor derives the live codes once, place fills in the set's records and codes, and the
 * queries read what it left. Kinds go in rising order, because the search for a free code looks at
 * the codes given to earlier kinds; left_live_codes is therefore meaningful after the last kind is
 * placed.
 */
#include "archive/retrieved_kinds.hpp"

#include "archive/archive_set.hpp"
#include "data/attendance_files.hpp"
#include "records/record_layout.hpp"
#include "records/text.hpp"

namespace archive {

namespace {

std::size_t at(int k) { return static_cast<std::size_t>(k - 1); }

bool same_code(const std::string& a, const std::string& b) {
    return !a.empty() && shared::upper_case(a) == shared::upper_case(b);
}

}  // namespace

RetrievedKinds::RetrievedKinds(const shared::AttendanceKinds& live, std::optional<shared::AttendanceKinds> archived)
    : live_(live), archived_(std::move(archived)) {
    set_.fill(std::string(shared::attendance_kind_length, ' '));
    for (int k = 1; k <= attendance_kinds; ++k) live_codes_[at(k)] = shared::attendance_file_code(live_[at(k)]);
}

// Live codes of later kinds count too, so kind 1 cannot take the code that kind 2 may keep; the
// set's own codes count just for kinds before k.
bool RetrievedKinds::taken(const std::string& code, int k) const {
    for (int j = 1; j <= attendance_kinds; ++j) {
        if (j != k && same_code(live_codes_[at(j)], code)) return true;
        if (j < k && same_code(codes_[at(j)], code)) return true;
    }
    return false;
}

// With live codes WOR, COM and none, an archived third kind coded COM finds COM and WOR in use and
// gets CHR. At most four codes can be taken, two live and two of earlier kinds, so AT1 to AT9
// cannot run out.
std::string RetrievedKinds::free_code(const std::string& wanted, int k) const {
    std::vector<std::string> candidates = {wanted};
    for (const char* code : disk_kind_codes) candidates.push_back(code);
    for (char d = '1'; d <= '9'; ++d) candidates.push_back(std::string("AT") + d);
    for (const auto& code : candidates)
        if (!code.empty() && !taken(code, k)) return code;
    return {};
}

std::string RetrievedKinds::place(int k, bool has_dates) {
    const std::string& live_code = live_codes_[at(k)];
    std::string definition;
    if (archived_) {
        // Definitions from the archive decide alone: has_dates is not consulted, and the kind's
        // record stays blank.
        if (shared::attendance_file_code((*archived_)[at(k)]).empty()) return {};
        definition = (*archived_)[at(k)];
    } else if (!live_code.empty()) {
        definition = live_[at(k)];
    } else if (has_dates) {
        definition = shared::first_profile_kinds[at(k)];
    } else {
        return {};
    }
    definition = shared::left_justified(definition, shared::attendance_kind_length);
    // The live kind's own code, unless an earlier kind of the set took it (a damaged attdefn.dat
    // that names one code twice).
    const bool keeps_live_code = !live_code.empty() && !taken(live_code, k);
    std::string code = keeps_live_code ? live_code : free_code(shared::attendance_file_code(definition), k);
    shared::set(definition, shared::attkind::code, code);
    set_[at(k)] = definition;
    codes_[at(k)] = code;
    return code;
}

std::vector<std::string> RetrievedKinds::names() const {
    std::vector<std::string> names;
    for (const auto& d : set_)
        if (!shared::attendance_file_code(d).empty()) names.push_back(shared::trim_field(shared::get(d, shared::attkind::name)));
    return names;
}

std::vector<std::string> RetrievedKinds::left_live_codes() const {
    std::vector<std::string> left;
    for (const auto& live : live_codes_) {
        if (live.empty()) continue;
        bool kept = false;
        for (const auto& code : codes_) kept = kept || same_code(code, live);
        // Two live kinds may share a code; this keeps it from being listed twice.
        for (const auto& code : left) kept = kept || same_code(code, live);
        if (!kept) left.push_back(live);
    }
    return left;
}

}  // namespace archive
