// Saving a new person: "Saving...", the room check, the save itself (the data layer writes in
// the order that keeps the files sound when a save is cut short) with termination signals held
// back, and the message for an envelope number already in use.
#include <sys/statvfs.h>

#include "member_entry/member_entry.hpp"
#include "member_entry/pages.hpp"
#include "platform/run_error.hpp"
#include "platform/signals.hpp"
#include "records/format_limits.hpp"
#include "data/person_record.hpp"
#include "records/text.hpp"

namespace member_entry {

namespace {

// The records a save can add: both person records, the member and shut-in visit records, the
// potential-member record and one entry of each index.
constexpr std::uintmax_t bytes_a_save_adds = 2 * shared::person_record_length + shared::member_visit_record_length +
                                             shared::shut_in_visit_record_length + shared::potential_record_length +
                                             shared::master_entry_length + shared::name_entry_length +
                                             shared::zip_entry_length + 2 * shared::envelope_entry_length;
// The files those records lie in; each may need a new block.
constexpr std::uintmax_t files_a_save_extends = 9;

SaveFiles open_save_files(shared::Session& s) {
    const auto& b = s.block;
    return SaveFiles{shared::open_person_files(s.folder, b.program_prefix),
                     shared::open_visit_files(s.folder, b.program_prefix),
                     shared::open_index_files(s.folder, b.data_prefix), shared::open_system_file(s.folder, b.data_prefix)};
}

// The relatives of the family names table who are on file, looked up before the save so that
// nobody is taken for his own relative.
std::array<long, shared::page2::link_count> relatives_on_file(EntryRun& run) {
    std::array<long, shared::page2::link_count> relatives{};
    const SaveFiles& files = *run.files;
    namespace entry_of = shared::family_entry;
    for (int i = 1; i <= shared::page2::link_count; ++i) {
        const std::string& entry = run.work.family_names[static_cast<std::size_t>(i - 1)];
        if (shared::is_blank(entry) || entry.size() <= entry_of::last_name(i).offset) continue;
        shared::FamilyName name{shared::get(entry, entry_of::last_name(i)), shared::get(entry, entry_of::first_name),
                                shared::get(entry, entry_of::initial)};
        const std::string own = shared::get(run.work.page1, shared::page1::last_name);
        // A last name left empty is the person's own, also when Ctrl-P ended the page before Enter
        // could put it in.
        if (shared::is_blank(name.last_name) && !shared::is_blank(name.first_name))
            name.last_name = shared::left_justified(own.substr(0, entry_of::last_width), entry_of::last_name(i).width);
        // A spouse's last name left empty took the first 15 characters of the person's own; the
        // spouse is found by all 30 of them, so a longer own last name is looked for whole.
        if (i == shared::relation::spouse &&
            name.last_name == shared::left_justified(own.substr(0, entry_of::last_width), entry_of::spouse_last_width))
            name.last_name = own;
        relatives[static_cast<std::size_t>(i - 1)] =
            shared::find_relative(files.index, files.persons.masfl, run.s.block.person_count, i, name);
    }
    return relatives;
}

void duplicate_envelope_message(EntryRun& run) {
    run.s.console.beep();
    shared::show_message(run, 25, 2,
                         {{"Duplicate envelope number (record added w/o envelope)..."}, {" [ENTER] ", true}, {"to continue"}});
    shared::wait_for_key(run, platform::enter);
    shared::clear_row(run, 25);
}

}  // namespace

std::optional<DiskRoom> disk_room(const std::filesystem::path& folder) {
    struct statvfs fs {};
    if (::statvfs(folder.c_str(), &fs) != 0) return std::nullopt;
    const std::uintmax_t unit = fs.f_frsize ? fs.f_frsize : fs.f_bsize;
    return DiskRoom{static_cast<std::uintmax_t>(fs.f_bavail) * unit, unit ? unit : 4096};
}

bool room_for_save(const DiskRoom& room) {
    return room.available >= bytes_a_save_adds + files_a_save_extends * room.block_size;
}

void show_refusal(EntryRun& run, const std::string& message) {
    run.s.console.beep();
    // A long message takes the rows above row 24, broken between words.
    const std::vector<std::string> lines = shared::lines_of_words(message, 78);
    const int first_row = 25 - std::max<int>(1, static_cast<int>(lines.size()));
    for (int row = first_row; row < 25; ++row) shared::clear_row(run, row);
    for (std::size_t i = 0; i < lines.size(); ++i)
        shared::show_message(run, first_row + static_cast<int>(i), 2, {{lines[i]}});
    shared::show_message(run, 25, 2, {{"[SPACE] ", true}, {"to return to Master Menu"}});
    shared::wait_for_key(run, ' ');
}

bool save_person(EntryRun& run) {
    auto& s = run.s;
    shared::show_message(run, 25, 36, {{"Saving..."}});
    s.console.present();
    // Nothing is written when the disk cannot take the whole save.
    if (const auto room = disk_room(s.folder); room && !room_for_save(*room))
        throw platform::RunError(platform::error_number::disk_full, "save room check");
    if (!run.files) run.files = open_save_files(s);
    SaveFiles& files = *run.files;

    shared::NewPerson person;
    person.record = {run.work.page1, run.work.page2};
    person.potential_record = run.work.potential;
    person.relatives = relatives_on_file(run);
    shared::SavedPerson saved;
    try {
        const platform::TerminationDeferred deferred;
        saved = shared::save_new_person(files.persons, files.visits, files.index, files.system, s.block, std::move(person));
    } catch (const shared::SaveRefused& refused) {
        show_refusal(run, refused.what());
        return false;
    }
    if (saved.envelope_refused) duplicate_envelope_message(run);
    return true;
}

}  // namespace member_entry
