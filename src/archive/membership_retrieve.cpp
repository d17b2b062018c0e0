/*
 * Brings one archived year back from its numbered disks and puts it in place of the live data. The
 * system disk comes first, because it gives the set's stamp, the counters and the master index
 * that say what the later disks must hold. The persons are then copied and the index entries in
 * memory renumbered to their new records, and the attendance records are placed by those new
 * numbers. Files are built in a staged set, which is checked as a whole before it is swapped in.
 * Esc at a disk prompt, or a damaged disk, leaves by an exception ahead of that swap.
 */
#include "archive/membership_retrieve.hpp"

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "archive/archive_screen.hpp"
#include "archive/archive_set.hpp"
#include "archive/live_files.hpp"
#include "archive/retrieved_kinds.hpp"
#include "data/start_checks.hpp"
#include "records/journal.hpp"
#include "platform/drives.hpp"
#include "data/attendance_files.hpp"
#include "data/attendance_kinds.hpp"
#include "data/church_file.hpp"
#include "data/code_tables.hpp"
#include "records/format_limits.hpp"
#include "data/index_files.hpp"
#include "data/person_record.hpp"
#include "records/record_layout.hpp"
#include "records/staged_set.hpp"
#include "data/system_file.hpp"
#include "records/text.hpp"
#include "runner/list_request.hpp"
#include "data/visit_files.hpp"

namespace archive {

namespace {

using platform::RunError;
using shared::MasterEntry;

constexpr const char* retrieval_action = shared::retrieval_action_name;
constexpr Disk system_disk{DiskKind::system, 0};

// The person files of the data disk in the drive, read whole.
struct DataDiskFiles {
    // A string stays empty when the disk lacks the file and the index places no record in it.
    // Otherwise it holds the file's bytes, from which record_of picks records numbered from 1.
    std::string masfl, mvis, svis, potfl;
};

// The staged person files, their records gathered and written in large blocks, and their
// counters.
struct StagedPersons {
    RecordsInOrder masfl, mvis, svis, potfl;
    // The next free record of the staged person file. Each person takes two records side by side,
    // so it runs 1, 3, 5 and the second record is always this number plus one.
    long next_person = 1;  // odd
    long next_shut_in = 1;
    long next_potential = 1;
};

std::string system_record(std::string_view records, int n) {
    return record_of(records, shared::system_record_length, n);
}

// Carries one retrieval from the first disk to the summary. The steps hand their results on
// through the members (stamp, counters, index entries, kinds), so an object is good for one run,
// and a step cannot be called before those that fill what it reads.
class MembershipRetrieve {
public:
    MembershipRetrieve(shared::Session& s, char letter)
        : s_(s), box_(s, retrieve_box), drives_(s.settings, s.folder), letter_(letter),
          year_(year_text(s.block.archive_year)) {}

    Box& box() { return box_; }

    // The order of the steps matters. The system disk fills the index and counters; the membership
    // step rewrites the record numbers in the index, which the attendance step then uses; the
    // attendance step settles the kinds' codes, which the overflow step needs; and the counters
    // are written last, when each step has fixed its own. The check stands directly before
    // swap_in, so a refused set never replaces the live files.
    void run() {
        drives_.check_drive(letter_);
        box_.open();
        show_retrieving();
        shared::StagedSet staged(s_.folder, retrieval_action);
        retrieve_system_disk(staged);
        retrieve_membership_data(staged);
        retrieve_attendance_data(staged);
        retrieve_attendance_overflow(staged);
        write_index_and_counters(staged);
        refuse_damaged_set(staged);
        staged.swap_in();
        show_summary();
    }

private:
    const std::string& data_prefix() const { return s_.block.data_prefix; }
    const std::string& program_prefix() const { return s_.block.program_prefix; }

    void show_retrieving() { box_.text(13, 33, "Retrieving..."); }

    // ---- Asking for a disk ----

    // Asks for the disk until one that passes the check is in the drive; Esc aborts. Once the
    // first disk has been taken, a disk must carry its set stamp (or none, as it had none).
    platform::Volume ask_for_disk(const Disk& disk, const std::function<bool(const platform::Volume&)>& check) {
        const std::string label = disk_label(disk, year_);
        std::string refused;
        // Each round draws the prompt again, with the reason for the last refusal under it. The
        // loop has no limit on tries: it ends with an accepted disk, with Esc, or with an error
        // other than a file not found.
        for (;;) {
            s_.console.beep();
            box_.draw();
            const std::string shown = quoted_label(label);
            box_.text(13, 6, "Insert ");
            box_.highlighted(13, 13, shown);
            const std::string rest = std::string(" into drive '") + letter_ + "'...press ";
            const int at = 13 + static_cast<int>(shown.size());
            box_.text(13, at, rest);
            box_.key_text(13, at + static_cast<int>(rest.size()), " [ENTER]");
            if (!refused.empty()) box_.text(14, 6, refused);
            // Any key but Esc counts as the disk being ready, although the prompt names ENTER.
            if (box_.any_key().is(platform::escape)) throw Aborted{};
            // Set before the disk is looked at, so that a failed check and a file not found both
            // come round to the prompt with this line. A wrong stamp replaces it with a more exact
            // one.
            refused = "That is not the disk asked for (or not of this year).";
            try {
                platform::Volume volume = drives_.insert_disk(letter_, label, false);
                if (!check(volume)) continue;
                // The outer optional is unset until the system disk has been taken, so that disk
                // is not compared. Afterwards the inner values are compared, and a set without a
                // stamp matches only disks that have none either.
                if (set_stamp_ && read_set_stamp(volume) != *set_stamp_) {
                    refused = "That disk is from another archive of " + shared::trim_field(year_) + ".";
                    continue;
                }
                box_.draw();
                show_retrieving();
                return volume;
            } catch (const RunError& e) {
                if (e.number() != platform::error_number::file_not_found) throw;
            }
        }
    }

    // True when the disk's .VER file holds the year asked for in record 1.
    std::function<bool(const platform::Volume&)> version_holds_year(std::string name) const {
        // The name is captured by value, because the returned function is called after this one
        // has ended and its parameter is gone.
        return [this, name](const platform::Volume& v) {
            if (!v.has_file(name)) return false;
            return record_of(read_disk_file(v, name, version_record_length), version_record_length, 1) == year_;
        };
    }

    // ---- A set checked whole ----

    // A file of the disk in the drive, every record whole: a file cut short (fewer than the
    // `needed` records the set's counters and index name, or its last record cut) or longer than
    // any file of a set refuses the set as damaged, before anything is swapped.
    std::string read_set_file(const platform::Volume& v, const Disk& disk, std::string_view name, std::size_t length,
                              long needed, std::int64_t most = 0) {
        const std::string damaged = "The disk " + disk_label(disk, year_) + " is damaged: " + std::string(name) + " ";
        if (!v.has_file(name)) {
            if (needed > 0) throw Stopped{damaged + "is missing. Nothing was retrieved."};
            return {};
        }
        std::error_code ec;
        const auto size = static_cast<std::int64_t>(std::filesystem::file_size(v.file(name), ec));
        // The smallest size allowed, in bytes. Files may be longer than this, as long as they end
        // on a whole record and stay within the bound.
        const std::int64_t whole = static_cast<std::int64_t>(needed) * static_cast<std::int64_t>(length);
        // `most` is a limit in bytes; 0 asks for the general limit of disk_records_at_most records
        // of this length. The same bound is handed to the read below.
        const std::int64_t bound = most > 0 ? most : disk_records_at_most * static_cast<std::int64_t>(length);
        if (!ec && size > bound)
            throw Stopped{damaged + "is " + platform::size_in_words(size) + ", more than a disk of a set holds (error " +
                          std::to_string(platform::error_number::input_past_end) + "). Nothing was retrieved."};
        // With records of 10 bytes and 4 needed, 40 and 50 bytes pass. 45 bytes are refused as not
        // whole records of 10, and 35 bytes as short of the 40 of its 4 records, since being too
        // short is the reason named first when both apply.
        if (!ec && (size % static_cast<std::int64_t>(length) != 0 || size < whole))
            throw Stopped{damaged + "holds " + std::to_string(size) + " bytes, not " +
                          (size < whole ? "the " + std::to_string(whole) + " of its " + std::to_string(needed) + " records"
                                        : "whole records of " + std::to_string(length)) +
                          ". Nothing was retrieved."};
        return read_disk_file(v, name, length, bound);
    }

    // The staged set checked as every start checks a church: the installation tag, the version
    // mark, the counters against the files they count. A set that fails is refused whole.
    void refuse_damaged_set(const shared::StagedSet& staged) {
        // The checks look at the staged folder, not the live one, so the files must have been
        // staged by now, the index and counters among them. The chain stops at the first fault,
        // and that one alone is told to the user.
        const std::filesystem::path& folder = staged.folder();
        const auto sys = shared::open_system_file(folder, data_prefix());
        std::optional<std::string> fault;
        if (!shared::has_installation_tag(sys)) fault = "its system file carries no installation tag";
        else if (shared::trim_field(sys.read_record(shared::sysrec::data_version)) != "5.0")
            fault = "its system file carries no version mark of 5.0";
        else if (auto f = shared::counter_fault(folder, data_prefix()))
            fault = f;
        else if (auto m = shared::master_index_fault(folder, data_prefix()))
            fault = m;
        else if (auto p = shared::person_file_fault(folder, data_prefix(), program_prefix()))
            fault = p;
        if (!fault) return;
        // The start's own lines name the file and what to restore; here the set is refused instead.
        std::string why = *fault;
        // Cuts a start message down to its middle: "kirv: the index is short; restore the index"
        // becomes "the index is short", which then fits into the sentence built below.
        if (why.starts_with("kirv: ")) why.erase(0, 6);
        if (const auto restore = why.find("; restore"); restore != std::string::npos) why.erase(restore);
        throw Stopped{"The archive of " + shared::trim_field(year_) + " is damaged: " + why + ". Nothing was retrieved."};
    }

    // ---- System disk ----

    // Copies records 1 to count of a disk file into a new staged file.
    void stage_copy(shared::StagedSet& staged, const platform::Volume& v, std::string_view disk_name, std::string_view live_name,
                    std::size_t length, long count) {
        // A disk file with fewer than count records is refused here; records past count are not
        // carried over.
        const std::string bytes = read_set_file(v, {DiskKind::system, 0}, disk_name, length, count);
        std::string block;
        for (long r = 1; r <= count; ++r) block += record_of(bytes, length, r);
        // The file is created even for a count of 0, so the staged set then has an empty file
        // under this name instead of none.
        auto file = staged.create(live_name, length);
        if (!block.empty()) file.write_block(1, block);
    }

    // Reads what the rest of the retrieval depends on: the stamp, the system records, the person
    // and envelope counts, the overflow counters and the master index. It also stages the files
    // that need no renumbering of records.
    void retrieve_system_disk(shared::StagedSet& staged) {
        // The year is compared as a number here, taken from the system file itself, while the
        // later disks are known by the year text in their version files.
        const platform::Volume v = ask_for_disk({DiskKind::system, 0}, [this](const platform::Volume& d) {
            if (!d.has_file(shared::system_file_name)) return false;
            const std::string sys = read_disk_file(d, shared::system_file_name, shared::system_record_length);
            return shared::number_value(system_record(sys, shared::sysrec::membership_year)) ==
                   shared::number_value(year_);
        });
        // Gives the outer optional a value even when the disk carries no stamp. From here on
        // ask_for_disk compares each disk with it.
        set_stamp_.emplace(read_set_stamp(v));
        // Taking record 1 at the length of the whole block gives the system records as one string
        // and drops whatever the file holds past them.
        system_records_ = record_of(read_set_file(v, system_disk, shared::system_file_name, shared::system_record_length,
                                                  shared::system_record_count),
                                    shared::system_record_count * shared::system_record_length, 1);
        person_count_ = std::max<long>(0, static_cast<long>(shared::number_value(system_record(system_records_, shared::sysrec::person_count))));
        envelope_count_ = std::max<long>(0, static_cast<long>(shared::number_value(system_record(system_records_, shared::sysrec::envelope_count))));
        // Tested before the count is used to read the index and to size the copies below.
        if (person_count_ > shared::max_person_number)
            throw Stopped{"The archive holds more persons than the files can take"};
        for (int k = 1; k <= attendance_kinds; ++k) {
            const long next = static_cast<long>(shared::number_value(system_record(system_records_, shared::overflow_counter_base + k)));
            // The counter names the next free overflow record, so 1 means none used. A blank or
            // negative counter is raised to 1, which keeps the number of records in use, counter
            // minus 1, from going below 0.
            next_overflow_[k - 1] = next < 1 ? 1 : next;
        }
        const std::string mas = read_set_file(v, system_disk, shared::master_index_name, shared::master_entry_length, person_count_);
        // Entry r goes to position r - 1, empty entries included. restore_attendance finds a
        // person by this position, so entries must not be dropped or sorted.
        entries_.clear();
        for (long r = 1; r <= person_count_; ++r)
            entries_.push_back(shared::read_master_entry(record_of(mas, shared::master_entry_length, r)));

        stage_envelope_indexes(staged, v);
        stage_copy(staged, v, shared::name_index_name, data_prefix() + shared::name_index_name,
                   shared::name_entry_length, person_count_);
        stage_copy(staged, v, shared::zip_index_name, data_prefix() + shared::zip_index_name, shared::zip_entry_length,
                   person_count_);
        stage_copy(staged, v, shared::code_file_name, data_prefix() + shared::code_file_name, shared::code_record_length,
                   shared::code_record_count);
        stage_copy(staged, v, "CHURCH.DAT", program_prefix() + shared::church_file_name, shared::church_record_length, 4);
        read_archived_kinds(v);
        if (v.has_file(disk_saved_requests_name)) {
            // Read as records of one byte, because the file has no fixed record length here; the
            // last argument therefore is what limits its size. Nothing is needed of it, so an
            // empty file is accepted.
            const std::string requests = read_set_file(v, system_disk, disk_saved_requests_name, 1, 0, shared::saved_requests_at_most);
            // Staged even when empty: the archived church then had no requests, and the live ones
            // are not to be kept. When the disk has no such file, nothing is staged and the state
            // remains not_carried.
            auto file = staged.create(program_prefix() + shared::saved_requests_file_name, 1);
            if (!requests.empty()) file.write_block(1, requests);
            saved_requests_ = requests.empty() ? SavedRequests::none_archived : SavedRequests::archived;
        }
    }

    // The attendance definitions of the archive; a disk of an older archive has none, and its
    // kinds are the live ones. Records past the three kinds come with the set either way.
    void read_archived_kinds(const platform::Volume& v) {
        // Remains unset when the disk has no definitions, which is how RetrievedKinds learns that
        // there are none from the archive.
        std::optional<shared::AttendanceKinds> archived;
        std::string file;
        if (v.has_file(disk_kinds_name)) {
            file = read_set_file(v, system_disk, disk_kinds_name, shared::attendance_kind_length, attendance_kinds);
            archived.emplace();
            for (int k = 1; k <= attendance_kinds; ++k)
                (*archived)[static_cast<std::size_t>(k - 1)] =
                    shared::blanks_for_zeros(record_of(file, shared::attendance_kind_length, k));
        } else {
            file = read_live_file(s_.folder, program_prefix() + shared::attendance_kinds_file_name,
                                  shared::attendance_kind_length);
        }
        const std::size_t kinds_length = attendance_kinds * shared::attendance_kind_length;
        // Keeps the bytes behind the first three records so that write_index_and_counters can put
        // them back unchanged. A file of five records leaves records 4 and 5 here; one of three or
        // fewer leaves nothing.
        kinds_after_the_three_ = file.size() > kinds_length ? file.substr(kinds_length) : std::string();
        kinds_.emplace(s_.block.attendance_types, std::move(archived));
    }

    // ENV.NDX as archived, and ENVNY.NDX made again from it, so that record k of both belongs
    // to the same person: next year's number starts as this year's.
    void stage_envelope_indexes(shared::StagedSet& staged, const platform::Volume& v) {
        const std::string env = read_set_file(v, system_disk, shared::envelope_index_name, shared::envelope_entry_length, envelope_count_);
        std::string this_year, next_year;
        for (long r = 1; r <= envelope_count_; ++r) {
            const std::string entry = record_of(env, shared::envelope_entry_length, r);
            this_year += entry;
            std::string ny = entry;
            // Copies this year's number over the new year's number and leaves the rest of the
            // entry alone. The two fields must have the same width, or the entry would change its
            // length and shift those after it.
            ny.replace(shared::envny::new_year_number.offset, shared::envny::new_year_number.width,
                       entry.substr(shared::env::number.offset, shared::env::number.width));
            next_year += ny;
        }
        auto env_file = staged.create(data_prefix() + shared::envelope_index_name, shared::envelope_entry_length);
        auto envny_file = staged.create(data_prefix() + shared::next_year_envelope_index_name, shared::envelope_entry_length);
        if (!this_year.empty()) {
            env_file.write_block(1, this_year);
            envny_file.write_block(1, next_year);
        }
    }

    // ---- Membership data disks ----

    // The person files of data disk `number`, each holding at least the records the index places
    // on it.
    DataDiskFiles read_data_disk(int number) {
        const Disk disk{DiskKind::membership_data, number};
        const platform::Volume v = ask_for_disk(disk, version_holds_year(membership_version_name(number)));
        // The highest record of each file that the index places on this disk. read_set_file
        // refuses a file that ends before it, so that copy_person does not ask for records that
        // are not there.
        long persons = 0, visits = 0, shut_in = 0, potential = 0;
        for (const MasterEntry& e : entries_) {
            // data_disk is a digit character, so disk 3 is compared as '3'. Empty entries and
            // entries without a person record ask nothing of the disk.
            if (e.person <= 0 || e.data_disk != '0' + number || e.page1_record < 1) continue;
            // The person's second record follows the first, so an entry at record 5 needs a file
            // of at least 6 records.
            persons = std::max<long>(persons, e.page1_record + 1);
            visits = std::max<long>(visits, shared::member_visit_record(e.page1_record));
            shut_in = std::max<long>(shut_in, e.shut_in_record);
            potential = std::max<long>(potential, e.potential_record);
        }
        return {read_set_file(v, disk, "MASFL.DAT", shared::person_record_length, persons),
                read_set_file(v, disk, shared::member_visit_file_name, shared::member_visit_record_length, visits),
                read_set_file(v, disk, shared::shut_in_visit_file_name, shared::shut_in_visit_record_length, shut_in),
                read_set_file(v, disk, "POTFL.DAT", shared::potential_record_length, potential)};
    }

    // Goes through the index in its order and joins the persons of several data disks into one set
    // of live files, numbering the records afresh without gaps. The disk is changed when an entry
    // names another one than that in the drive.
    void retrieve_membership_data(shared::StagedSet& staged) {
        StagedPersons live{RecordsInOrder(staged.create(program_prefix() + "MASFL.DAT", shared::person_record_length)),
                           RecordsInOrder(staged.create(program_prefix() + shared::member_visit_file_name,
                                                        shared::member_visit_record_length)),
                           RecordsInOrder(staged.create(program_prefix() + shared::shut_in_visit_file_name,
                                                        shared::shut_in_visit_record_length)),
                           RecordsInOrder(staged.create(program_prefix() + "POTFL.DAT", shared::potential_record_length))};
        int in_drive = 1;
        // Data disk 1 is asked for even when the index has no persons.
        DataDiskFiles disk = read_data_disk(in_drive);
        // One version file is enough, because the copied persons all end up on data disk 1.
        staged.create(data_prefix() + membership_version_name(1), version_record_length).write(1, year_);
        long r = 0;
        for (MasterEntry& e : entries_) {
            ++r;
            // An empty entry takes no record in the new files but keeps its place in the index.
            if (e.person <= 0) continue;
            const int wanted = e.data_disk - '0';
            // A disk digit out of range would have the user asked for a disk that does not exist,
            // so the set is refused before any prompt for it.
            if (wanted < 1 || wanted > last_disk_number || e.page1_record < 1)
                throw Stopped{"Index entry " + std::to_string(r) + " of the archive names no data disk"};
            if (wanted != in_drive) {
                disk = read_data_disk(wanted);
                in_drive = wanted;
            }
            copy_person(disk, live, e);
            // Called after each person so that the gathered records do not grow with the size of
            // the church; what is left is written by the flush after the loop.
            for (RecordsInOrder* f : {&live.masfl, &live.mvis, &live.svis, &live.potfl}) f->flush_if_large();
        }
        for (RecordsInOrder* f : {&live.masfl, &live.mvis, &live.svis, &live.potfl}) f->flush();
        // Kept in the members because the system file that carries these counters is written only
        // after the attendance disks.
        next_person_record_ = live.next_person;
        next_shut_in_ = live.next_shut_in;
        next_potential_ = live.next_potential;
    }

    // Copies one person's records and points the index entry at their new places. The entry is
    // both input and output: its old numbers are needed for reading, so they are overwritten last.
    void copy_person(const DataDiskFiles& disk, StagedPersons& live, MasterEntry& e) {
        const long m = e.page1_record;
        const std::string page1 = record_of(disk.masfl, shared::person_record_length, m);
        const long n = live.next_person;
        live.masfl.write(n, page1);
        live.masfl.write(n + 1, record_of(disk.masfl, shared::person_record_length, m + 1));
        // The visit record has no number of its own in the index. It is derived from the person
        // record by the same function on both sides, from m for the disk and from n for the live
        // file.
        live.mvis.write(shared::member_visit_record(n),
                        record_of(disk.mvis, shared::member_visit_record_length, shared::member_visit_record(m)));
        long shut_in = 0, potential = 0;
        // Both the mark in the person's record and a record number are required. If either is
        // missing, no record is copied and the index gets 0, which stands for none.
        if (shared::get(page1, shared::page1::shut_in) == "Y" && e.shut_in_record > 0) {
            shut_in = live.next_shut_in++;
            live.svis.write(shut_in, record_of(disk.svis, shared::shut_in_visit_record_length, e.shut_in_record));
        }
        if (shared::get(page1, shared::page1::status) == "P" && e.potential_record > 0) {
            potential = live.next_potential++;
            live.potfl.write(potential, record_of(disk.potfl, shared::potential_record_length, e.potential_record));
        }
        e.page1_record = n;
        e.shut_in_record = shut_in;
        e.potential_record = potential;
        e.data_disk = '1';
        // The third person is written to records 5 and 6, and the counter then stands at 7.
        live.next_person += 2;
    }

    // ---- Attendance data disks ----

    void retrieve_attendance_data(shared::StagedSet& staged) {
        // A kind's records can run over several disks, and one disk can hold several kinds.
        // `wanted` rises only when a kind continues: if kind 1 runs from disk 1 onto disk 2 and
        // ends there, kind 2 starts on disk 2 without a new prompt.
        int in_drive = 0, wanted = 1;
        std::optional<platform::Volume> v;
        for (int k = 1; k <= attendance_kinds; ++k) {
            std::optional<RecordsInOrder> live;
            for (bool first = true, continues = true; continues; first = false) {
                if (in_drive != wanted) {
                    // Lets go of the volume of the old disk before the user is asked to change it.
                    v.reset();
                    v.emplace(ask_for_disk({DiskKind::attendance_data, wanted},
                                           version_holds_year(attendance_version_name(wanted))));
                    in_drive = wanted;
                }
                const Disk disk{DiskKind::attendance_data, in_drive};
                const std::string version = read_set_file(*v, disk, attendance_version_name(in_drive), version_record_length,
                                                          1 + 2 * attendance_kinds);
                // Record 1 of the version file is the year, records 2 to 4 are the counts of the
                // three kinds on this disk, and records 5 to 7 hold 1 where the kind goes on to
                // the next disk. For kind 2 these are records 3 and 6.
                const long count = count_value(record_of(version, version_record_length, k + 1));
                continues = count_value(record_of(version, version_record_length, k + 4)) == 1;
                if (first) {
                    // Done once for each kind, on its first disk. The second argument tells
                    // whether the archive has any attendance of it: records here, more on a
                    // further disk, or overflow records. With an empty code no file is staged, and
                    // the kind's records are passed over while its disks are still followed.
                    const std::string code = kinds_->place(k, count > 0 || continues || next_overflow_[k - 1] > 1);
                    if (!code.empty())
                        live.emplace(staged.create(program_prefix() + shared::attendance_main_file_name(code),
                                                   shared::attendance_record_length));
                }
                if (count > 0 && live)
                    restore_attendance(read_set_file(*v, disk, disk_attendance_name(k), disk_attendance_record_length, count),
                                       count, *live);
                if (continues) ++wanted;
            }
            if (live) live->flush();
        }
        // The attendance of a live kind the set does not have goes with the rest of the old data.
        for (const std::string& code : kinds_->left_live_codes()) {
            // Both files are staged without records, so that the swap leaves this kind empty.
            staged.create(program_prefix() + shared::attendance_main_file_name(code), shared::attendance_record_length);
            staged.create(program_prefix() + shared::attendance_overflow_file_name(code), shared::attendance_record_length);
        }
    }

    // Records 1 to count of a disk's attendance file into the persons' main records. A record of
    // a person who is not on file is skipped.
    void restore_attendance(const std::string& disk, long count, RecordsInOrder& live) {
        for (long i = 1; i <= count; ++i) {
            const std::string record = record_of(disk, disk_attendance_record_length, i);
            // A disk record is the person number in two bytes followed by the attendance record as
            // the live file keeps it, hence the substr from byte 2.
            const long person = shared::get_int16(record, 0);
            if (person < 1 || person > person_count_) continue;
            const MasterEntry& e = entries_[static_cast<std::size_t>(person - 1)];
            if (e.person <= 0) continue;
            // page1_record is already the new number given by copy_person, which is why the
            // membership disks must be done first. A person's main attendance record has the same
            // number as his visit record.
            live.write(shared::member_visit_record(e.page1_record), record.substr(2, shared::attendance_record_length));
            live.flush_if_large();
        }
    }

    // ---- Attendance overflow disk ----

    // Each kind's overflow records, numbers unchanged: those the counter names, and any more the
    // disk holds (an archive whose counter was left blank).
    void retrieve_attendance_overflow(shared::StagedSet& staged) {
        const platform::Volume v =
            ask_for_disk({DiskKind::attendance_overflow, 0}, version_holds_year(overflow_version_name));
        for (int k = 1; k <= attendance_kinds; ++k) {
            const std::string& code = kinds_->code(k);
            if (code.empty()) {
                // A kind without a code has no overflow file, so its counter goes back to 1,
                // meaning none used.
                next_overflow_[k - 1] = 1;
                continue;
            }
            const std::string disk_name = disk_attendance_overflow_name(k);
            // A counter of 8 stands for 7 records in use. If the disk holds 9, all 9 are taken and
            // the counter becomes 10; if it holds fewer than 7, read_set_file refuses the set.
            const long counted = next_overflow_[k - 1] - 1;
            const std::string bytes = read_set_file(v, {DiskKind::attendance_overflow, 0}, disk_name,
                                                    shared::attendance_record_length, std::max(counted, 0L));
            const long used =
                std::max(counted, static_cast<long>(bytes.size() / shared::attendance_record_length));
            auto file = staged.create(program_prefix() + shared::attendance_overflow_file_name(code),
                                      shared::attendance_record_length);
            std::string block;
            for (long r = 1; r <= used; ++r) block += record_of(bytes, shared::attendance_record_length, r);
            if (!block.empty()) file.write_block(1, block);
            next_overflow_[k - 1] = used + 1;
        }
    }

    // ---- The index and the counters ----

    void write_index_and_counters(shared::StagedSet& staged) {
        // Writes the entries with the numbers given while copying, in their old order, so that a
        // person's place in the index stays the same.
        std::string mas;
        for (const MasterEntry& e : entries_) mas += shared::master_entry_record(e);
        auto mas_file = staged.create(data_prefix() + shared::master_index_name, shared::master_entry_length);
        if (!mas.empty()) mas_file.write_block(1, mas);

        std::string records = system_records_;
        // Replaces record n in place, at byte (n - 1) times the record length. The text is brought
        // to the record's full width, so the records after it do not move.
        auto put = [&](int n, std::string_view text) {
            records.replace((n - 1) * shared::system_record_length, shared::system_record_length,
                            shared::right_justified(text, shared::system_record_length));
        };
        // Turns a record number into a person slot at two records each: after three persons the
        // next record is 7, and 7 / 2 + 1 gives slot 4. With no persons it is 1 / 2 + 1, slot 1.
        put(shared::sysrec::next_person_slot, std::to_string(next_person_record_ / 2 + 1));
        put(shared::sysrec::next_potential, std::to_string(next_potential_));
        put(shared::sysrec::next_shut_in_visit, std::to_string(next_shut_in_));
        put(shared::sysrec::data_disk, "1");
        for (int k = 1; k <= attendance_kinds; ++k)
            put(shared::overflow_counter_base + k, std::to_string(next_overflow_[k - 1]));
        // Record 1 takes today's date in place of the archived one.
        records.replace(0, shared::system_record_length,
                        shared::left_justified(s_.block.today, shared::system_record_length));
        // Has to come before the swap, while the system file in the live folder is still the one
        // of this run.
        keep_run_state(records);
        staged.create(data_prefix() + shared::system_file_name, shared::system_record_length).write_block(1, records);

        std::string kinds;
        for (const std::string& kind : kinds_->definitions()) kinds += kind;
        staged.create(program_prefix() + shared::attendance_kinds_file_name, shared::attendance_kind_length)
            .write_block(1, kinds + kinds_after_the_three_);
    }

    // ---- The summary ----

    const char* saved_requests_text() const {
        switch (saved_requests_) {
            case SavedRequests::archived: return "The saved list requests are those of the archive.";
            case SavedRequests::none_archived: return "The archive holds no saved list requests, so there are none now.";
            case SavedRequests::not_carried: break;
        }
        return "The saved list requests are kept: this archive does not carry them.";
    }

    // What the live data now is, and what of the installation the archive replaced.
    void show_summary() {
        long persons = 0;
        for (const MasterEntry& e : entries_) persons += e.person > 0;
        std::string kinds;
        for (const std::string& name : kinds_->names()) kinds += (kinds.empty() ? "" : ", ") + name;
        Box summary(s_, retrieval_summary_box);
        s_.console.beep();
        summary.draw();
        summary.text(11, 6, "The archive of " + shared::trim_field(year_) + " is now the live data: " +
                                std::to_string(persons) + (persons == 1 ? " person." : " persons."));
        summary.text(12, 6, "Attendance kinds: " + (kinds.empty() ? std::string("none") : kinds));
        summary.text(13, 6, "The passwords and the church profile are now those of the archive.");
        summary.text(14, 6, saved_requests_text());
        summary.text(16, 6, "press ");
        summary.key_text(16, 12, "[ENTER]");
        // Either key merely closes the summary. The swap is done by now, so Esc no longer aborts
        // anything.
        summary.wait_for({platform::enter, platform::escape});
    }

    // Who is logged in and the menu item last chosen belong to this run, not to the archived year.
    void keep_run_state(std::string& records) const {
        // With no live system file, or an empty one, there is nothing to keep, and the archive's
        // own values for these two records stay.
        if (!shared::file_has_content(s_.folder, data_prefix() + shared::system_file_name)) return;
        const auto live = shared::open_system_file(s_.folder, data_prefix());
        for (int n : {shared::sysrec::login_state, shared::sysrec::menu_position})
            records.replace((n - 1) * shared::system_record_length, shared::system_record_length, live.read_record(n));
    }

    shared::Session& s_;
    Box box_;
    platform::Drives drives_;
    char letter_;
    // The archive year as text, in the form compared with record 1 of the version files and
    // written to the new one.
    std::string year_;

    // The stamp of the set, from its first disk (none: an older archive); unset until then.
    std::optional<std::optional<std::string>> set_stamp_;
    // Filled from the system disk by read_archived_kinds; the codes are settled kind by kind in
    // retrieve_attendance_data, and the later steps read them.
    std::optional<RetrievedKinds> kinds_;
    std::string kinds_after_the_three_;  // attdefn.dat past record 3
    // LISTREQ.DAT of the set: the archive's, none (the archived church had saved none), or the
    // live one kept (an older archive, which does not carry it).
    enum class SavedRequests { not_carried, archived, none_archived };
    SavedRequests saved_requests_ = SavedRequests::not_carried;
    std::string system_records_;  // the archive's SYSFL.DAT, records 1 to 40
    long person_count_ = 0;
    long envelope_count_ = 0;
    std::array<long, attendance_kinds> next_overflow_{};
    // Person p is at position p - 1. The record numbers are those of the archive disks until
    // copy_person has handled the entry, and those of the staged files afterwards.
    std::vector<MasterEntry> entries_;
    long next_person_record_ = 1, next_shut_in_ = 1, next_potential_ = 1;
};

}  // namespace

// Asks for the drive, runs the retrieval inside its box and goes back to KIRV, whether it
// succeeded or was aborted. A session block that is not filled ends it at once, without starting
// KIRV.
void run_membership_retrieve(shared::Session& s) {
    if (!shared::block_filled(s)) return;
    const auto letter = ask_drive_letter(s, "Enter letter of source floppy drive ");
    // Control must not come back from this call, since the letter is read below without a further
    // test.
    if (!letter) shared::start_program(s, "KIRV");
    // The retrieval keeps what it reads of the live files as they are on the disk.
    shared::checkpoint(s.folder);
    MembershipRetrieve retrieve(s, *letter);
    Box& box = retrieve.box();
    if (!run_in_box(box, [&] { retrieve.run(); })) box.show_abort("**  ARCHIVE RETRIEVAL ABORTED  **", 24, false);
    shared::start_program(s, "KIRV");
}

}  // namespace archive
