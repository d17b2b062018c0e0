/*
 * Copies the church's live files onto a series of disks: membership data, system, attendance data
 * and attendance overflow. The order matters: writing the persons renumbers their records in
 * entries_ and sets the counters that the system disk then carries, while live_entries_ keeps the
 * old numbers for finding attendance. A disk goes through prepare_disk, the writes and
 * finish_disk, with volume_ standing for the disk in the drive; its files must be flushed and
 * closed before finish_disk. When a data disk fills up, the same record is tried again on a fresh
 * one. Failures leave as exceptions for run_in_box.
 */
#include "archive/membership_archive.hpp"

#include <array>
#include <optional>
#include <vector>

#include "archive/archive_screen.hpp"
#include "archive/archive_set.hpp"
#include "archive/live_files.hpp"
#include "records/journal.hpp"
#include "platform/drives.hpp"
#include "data/attendance_files.hpp"
#include "data/attendance_kinds.hpp"
#include "data/church_file.hpp"
#include "data/code_tables.hpp"
#include "data/index_files.hpp"
#include "data/person_record.hpp"
#include "records/record_layout.hpp"
#include "data/system_file.hpp"
#include "records/text.hpp"
#include "runner/list_request.hpp"
#include "data/visit_files.hpp"

namespace archive {

namespace {

using platform::RunError;
using platform::error_number::disk_full;
using shared::MasterEntry;

bool is_disk_full(const RunError& e) { return e.number() == disk_full; }

// The person files of the live data, read whole.
struct LivePersons {
    std::string masfl, mvis, svis, potfl;
};

// One person's records as they go onto a data disk.
struct PersonCopy {
    std::string page1, page2, member_visits;
    // Empty when the person has no such record to carry; write_person then clears the number in
    // the index entry.
    std::optional<std::string> shut_in_visits, potential;
};

// The files of the data disk in the drive and its counters.
// A data disk's files, their records gathered and written in large blocks.
struct DataDisk {
    // The files keep a pointer to the volume, so a DataDisk must be destroyed before the volume
    // is.
    explicit DataDisk(platform::Volume& v)
        : masfl(v, "MASFL.DAT", shared::person_record_length, DiskFile::Writes::gathered),
          mvis(v, shared::member_visit_file_name, shared::member_visit_record_length, DiskFile::Writes::gathered),
          svis(v, shared::shut_in_visit_file_name, shared::shut_in_visit_record_length, DiskFile::Writes::gathered),
          potfl(v, "POTFL.DAT", shared::potential_record_length, DiskFile::Writes::gathered) {}

    void flush() {
        for (DiskFile* f : {&masfl, &mvis, &svis, &potfl}) f->flush();
    }
    void flush_if_large() {
        for (DiskFile* f : {&masfl, &mvis, &svis, &potfl}) f->flush_if_large();
    }

    DiskFile masfl, mvis, svis, potfl;
    long next_person = 1;  // odd: the page-1 record of the next person
    long next_shut_in = 1;
    long next_potential = 1;
    // Persons whose records were taken in full; while it is 0, disk full means that a single
    // person does not fit on an empty disk.
    long persons = 0;
};

// One archive run, used once: letter, year and stamp are fixed at the start, and the rest of the
// state is filled in as the disks are made.
class MembershipArchive {
public:
    explicit MembershipArchive(shared::Session& s, char letter)
        : s_(s), box_(s, archive_box), drives_(s.settings, s.folder), letter_(letter),
          year_(year_text(s.block.current_year)), stamp_(new_set_stamp(year_)) {}

    void run() {
        // The drive is checked before the live files are read or the box is drawn, so a refusal
        // comes before a disk is erased.
        drives_.check_drive(letter_);
        read_live_counts();
        box_.open();
        archive_membership_data();
        archive_system_disk();
        archive_attendance_data();
        archive_attendance_overflow();
    }

    Box& box() { return box_; }
    void close_disk() { volume_.reset(); }

private:
    const std::string& data_prefix() const { return s_.block.data_prefix; }
    const std::string& program_prefix() const { return s_.block.program_prefix; }

    void read_live_counts() {
        const auto sys = shared::open_system_file(s_.folder, data_prefix());
        person_count_ = std::max<long>(0, static_cast<long>(sys.read_number(shared::sysrec::person_count)));
        envelope_count_ = std::max<long>(0, static_cast<long>(sys.read_number(shared::sysrec::envelope_count)));
        for (int k = 1; k <= attendance_kinds; ++k) next_overflow_[k - 1] = next_free_overflow(sys, k);
        const std::string mas =
            read_live_file(s_.folder, data_prefix() + shared::master_index_name, shared::master_entry_length);
        entries_.clear();
        // An index shorter than the count still gives person_count_ entries: record_of supplies
        // zero bytes for those beyond its end.
        for (long r = 1; r <= person_count_; ++r)
            entries_.push_back(shared::read_master_entry(record_of(mas, shared::master_entry_length, r)));
        // Copied before the data disks change entries_; the attendance disks need the record
        // numbers of the live files.
        live_entries_ = entries_;
    }

    // The next free overflow record of kind k by what its overflow file holds, as the attendance
    // program hands them out: a counter left blank (a kind deleted and defined again) loses no
    // person's overflow dates.
    long next_free_overflow(const shared::SystemFile& sys, int k) const {
        if (!kind_defined(s_.block, k)) return shared::next_free_overflow(sys, k);
        const std::string name = program_prefix() + shared::attendance_overflow_file_name(live_kind_code(s_.block, k));
        if (!shared::file_has_content(s_.folder, name)) return shared::next_free_overflow(sys, k);
        return shared::next_free_overflow(
            sys, k, shared::open_record_file_for_reading(s_.folder, name, shared::attendance_record_length));
    }

    // ---- Disk prompts ----

    void prepare_disk(const Disk& disk) {
        // The former disk is released before the user is asked to change disks.
        volume_.reset();
        auto& screen = s_.screen();
        s_.console.beep();
        box_.draw();
        const std::string head = std::string("Insert blank disk into drive '") + letter_ + "'...press ";
        box_.text(13, 16, head);
        box_.key_text(13, 16 + static_cast<int>(head.size()), "[SPACE]");
        box_.text(14, 20, "any files present on disk will be erased!");
        box_.text(15, 20, "Disk will become: ");
        // What the user sees can differ from the label given to insert_disk below: attendance disk
        // 1 shows "#1" here and "# 1" there.
        box_.highlighted(15, 38, quoted_label(blank_disk_label(disk, year_)));
        screen.show_cursor(false);
        // Esc leaves here before the erase below, so the inserted disk keeps its files.
        if (box_.wait_for({' ', platform::escape}).is(platform::escape)) throw Aborted{};
        box_.clear_row(13);
        box_.clear_row(14);
        volume_.emplace(drives_.insert_disk(letter_, disk_label(disk, year_), true));
        volume_->erase(archive_set_names());
        // Room for the stamp, written once the disk is whole (a full data disk too).
        volume_->claim(set_stamp_length, std::string("write ") + set_stamp_name);
    }

    void finish_disk(const Disk& disk, bool became_full) {
        // The callers have flushed and closed their files by now, so the stamp comes last. From
        // here on the disk counts as whole, even when the user answers with Esc.
        write_set_stamp(*volume_, stamp_);
        s_.console.beep();
        box_.draw();
        box_.text(13, 30, std::string("Remove disk from drive '") + letter_ + "'...");
        const std::string label = quoted_label(finished_disk_label(disk, year_, became_full));
        box_.text(14, 17, "Label as ");
        box_.highlighted(14, 26, label);
        const int after = 26 + static_cast<int>(label.size());
        box_.text(14, after, "...press ");
        // The label decides the columns: "MEMBERSHIP DATA # 1  (1988)" takes 29 characters with
        // its quotes, so the text after it starts in column 55 and the key text in column 64.
        box_.key_text(14, after + 9, " [ENTER]");
        if (box_.wait_for({platform::enter, platform::escape}).is(platform::escape)) throw Aborted{};
        volume_.reset();
    }

    // The next data disk after a full one: never a tenth.
    int next_disk_number(int number, std::string_view what) {
        // The disk number goes into the index entry as a single digit, so the series cannot run
        // past 9. The full disk has already been finished when this is thrown.
        if (number >= last_disk_number)
            throw Stopped{"The " + std::string(what) + " needs more than 9 disks - use larger disks"};
        return number + 1;
    }

    void write_version(std::string_view name, std::string_view record) {
        DiskFile(*volume_, name, version_record_length).write(1, record);
    }

    // ---- Membership data disks ----

    PersonCopy read_person(const LivePersons& live, const MasterEntry& e) const {
        const long m = e.page1_record;
        PersonCopy p;
        p.page1 = record_of(live.masfl, shared::person_record_length, m);
        p.page2 = record_of(live.masfl, shared::person_record_length, m + 1);
        p.member_visits = record_of(live.mvis, shared::member_visit_record_length, shared::member_visit_record(m));
        // The person's page and the index entry must agree before the visits are carried; a
        // leftover record number alone does not bring them along.
        if (shared::get(p.page1, shared::page1::shut_in) == "Y" && e.shut_in_record > 0)
            p.shut_in_visits = record_of(live.svis, shared::shut_in_visit_record_length, e.shut_in_record);
        if (shared::get(p.page1, shared::page1::status) == "P" && e.potential_record > 0)
            p.potential = record_of(live.potfl, shared::potential_record_length, e.potential_record);
        return p;
    }

    // Writes the person on the disk; the entry changes only once every record is written.
    void write_person(DataDisk& disk, const PersonCopy& p, MasterEntry& e, int disk_number) {
        // A disk full in one of the writes below leaves before the entry and the counters change,
        // so the person can be written again from the start on the next disk. Records already
        // taken for that person stay on the full disk, where no entry points to them.
        const long n = disk.next_person;
        disk.masfl.write(n, p.page1);
        disk.masfl.write(n + 1, p.page2);
        disk.mvis.write(shared::member_visit_record(n), p.member_visits);
        if (p.shut_in_visits) disk.svis.write(disk.next_shut_in, *p.shut_in_visits);
        if (p.potential) disk.potfl.write(disk.next_potential, *p.potential);
        // A record that is not carried over is not pointed to: the number would name another
        // person's record on the disk.
        e.shut_in_record = p.shut_in_visits ? disk.next_shut_in++ : 0;
        e.potential_record = p.potential ? disk.next_potential++ : 0;
        e.page1_record = n;
        e.data_disk = static_cast<char>('0' + disk_number);
        // Two pages a person: the first three persons get page-1 records 1, 3 and 5.
        disk.next_person += 2;
        ++disk.persons;
    }

    std::optional<DataDisk> start_data_disk(int number) {
        prepare_disk({DiskKind::membership_data, number});
        write_version(membership_version_name(number), year_);
        return std::optional<DataDisk>(std::in_place, *volume_);
    }

    void archive_membership_data() {
        const LivePersons live{
            read_live_file(s_.folder, program_prefix() + "MASFL.DAT", shared::person_record_length),
            read_live_file(s_.folder, program_prefix() + shared::member_visit_file_name,
                           shared::member_visit_record_length),
            read_live_file(s_.folder, program_prefix() + shared::shut_in_visit_file_name,
                           shared::shut_in_visit_record_length),
            read_live_file(s_.folder, program_prefix() + "POTFL.DAT", shared::potential_record_length)};
        int number = 1;
        std::optional<DataDisk> disk = start_data_disk(number);
        for (MasterEntry& e : entries_) {
            // An entry without a person or a page is not copied but stays in entries_, so the
            // others keep their places in the index.
            if (e.person <= 0 || e.page1_record < 1) continue;
            const PersonCopy person = read_person(live, e);
            // Comes round again after a change of disks, with the same person. The fresh disk
            // holds no person yet, so a second disk full in a row is thrown on and ends the run.
            for (;;) {
                try {
                    write_person(*disk, person, e, number);
                    break;
                } catch (const RunError& full) {
                    if (!is_disk_full(full) || disk->persons == 0) throw;
                }
                // The order is fixed: gathered records go out, the files close, and then
                // finish_disk stamps the disk and releases the volume they point to.
                disk->flush();
                disk.reset();
                finish_disk({DiskKind::membership_data, number}, true);
                number = next_disk_number(number, "membership");
                disk = start_data_disk(number);
            }
            disk->flush_if_large();
        }
        // These counters belong to the last data disk alone, because they start at 1 again on a
        // fresh disk; write_system_file stores them.
        last_person_record_ = disk->next_person;
        last_shut_in_ = disk->next_shut_in;
        last_potential_ = disk->next_potential;
        last_data_disk_ = number;
        disk->flush();
        disk.reset();
        finish_disk({DiskKind::membership_data, number}, false);
    }

    // ---- System disk ----

    void copy_live_records(std::string_view name, std::size_t length, long count) {
        const std::string live = read_live_file(s_.folder, name, length);
        std::string block;
        // Brings the copy to exactly `count` records: a short live file is filled up with zero
        // bytes, and what follows the last counted record is left behind.
        for (long r = 1; r <= count; ++r) block += record_of(live, length, r);
        DiskFile(*volume_, shared::upper_case(std::string(name.substr(prefix_length(name)))), length)
            .write_block(1, block);
    }

    // The live file names carry the data or program prefix; the disk names do not.
    std::size_t prefix_length(std::string_view name) const {
        for (const std::string* p : {&data_prefix(), &program_prefix()})
            if (!p->empty() && name.starts_with(*p)) return p->size();
        return 0;
    }

    void archive_system_disk() {
        const Disk disk{DiskKind::system, 0};
        prepare_disk(disk);
        // The index goes out as the data disks changed it, with the new record numbers and disk
        // digits.
        std::string mas;
        for (const MasterEntry& e : entries_) mas += shared::master_entry_record(e);
        DiskFile(*volume_, shared::master_index_name, shared::master_entry_length).write_block(1, mas);
        copy_live_records(data_prefix() + shared::name_index_name, shared::name_entry_length, person_count_);
        copy_live_records(data_prefix() + shared::zip_index_name, shared::zip_entry_length, person_count_);
        copy_live_records(data_prefix() + shared::envelope_index_name, shared::envelope_entry_length, envelope_count_);
        write_system_file();
        copy_live_records(data_prefix() + shared::code_file_name, shared::code_record_length, shared::code_record_count);
        copy_live_records(program_prefix() + shared::church_file_name, shared::church_record_length, 4);
        write_attendance_kinds();
        write_saved_requests();
        write_version(system_version_name, product_tag);
        finish_disk(disk, false);
    }

    // The kinds as this run archives them (records 1 to 3), and whatever the live file holds
    // after them, so that the retrieval brings each kind's name with its dates.
    void write_attendance_kinds() {
        const std::string live = read_live_file(s_.folder, program_prefix() + shared::attendance_kinds_file_name,
                                                shared::attendance_kind_length);
        std::string records;
        for (const std::string& kind : s_.block.attendance_types)
            records += shared::left_justified(kind, shared::attendance_kind_length);
        if (live.size() > records.size()) records += live.substr(records.size());
        DiskFile(*volume_, disk_kinds_name, shared::attendance_kind_length).write_block(1, records);
    }

    // LISTREQ.DAT as it stands, empty when the church has saved no request: the retrieval then
    // replaces the saved requests with none.
    void write_saved_requests() {
        DiskFile file(*volume_, disk_saved_requests_name, 1);
        file.write_block(1, read_live_file(s_.folder, program_prefix() + shared::saved_requests_file_name, 1,
                                           shared::saved_requests_at_most));
    }

    void write_system_file() {
        std::string records =
            read_live_file(s_.folder, data_prefix() + shared::system_file_name, shared::system_record_length);
        // Taken as one long record, the file is cut or filled with zero bytes to its fixed size,
        // so that put can replace a record at a known place.
        records = record_of(records, shared::system_record_count * shared::system_record_length, 1);
        // Record n starts (n - 1) record lengths into the string; the number is padded to a full
        // record so that its neighbours do not move.
        auto put = [&](int n, long value) {
            records.replace((n - 1) * shared::system_record_length, shared::system_record_length,
                            shared::right_justified(std::to_string(value), shared::system_record_length));
        };
        put(shared::sysrec::next_person_slot, last_person_record_);
        put(shared::sysrec::next_potential, last_potential_);
        put(shared::sysrec::next_shut_in_visit, last_shut_in_);
        put(shared::sysrec::data_disk, last_data_disk_);
        for (int k = 1; k <= attendance_kinds; ++k) put(shared::overflow_counter_base + k, next_overflow_[k - 1]);
        DiskFile(*volume_, shared::system_file_name, shared::system_record_length).write_block(1, records);
    }

    // ---- Attendance data disks ----

    // A fresh attendance disk: its .VER file with every count and flag 0, so that later counts
    // are written in place and never need room.
    void start_attendance_disk(int number) {
        prepare_disk({DiskKind::attendance_data, number});
        std::string version = shared::right_justified(year_, version_record_length);
        // With three kinds, records 2 to 4 are the counts and 5 to 7 the flags for a kind that
        // goes on to the next disk.
        for (int r = 2; r <= 1 + 2 * attendance_kinds; ++r) version += count_record(0);
        DiskFile(*volume_, attendance_version_name(number), version_record_length).write_block(1, version);
        records_on_disk_ = 0;
    }

    // The record of the disk file: the person number, then the main record cut to its valid
    // prefix (an attendance record with a bad slot keeps the dates before it).
    std::optional<std::string> disk_attendance_record(const std::string& live, const MasterEntry& e) const {
        // The record is found by the person's place in the live files, so this needs an entry of
        // live_entries_, not one renumbered for the set.
        std::string main = record_of(live, shared::attendance_record_length, shared::member_visit_record(e.page1_record));
        shared::valid_prefix(main);
        // No valid date remains, so the person gets no record and takes no number in the file.
        if (shared::is_blank(shared::get(main, shared::attendance::slots))) return std::nullopt;
        std::string record(2, '\0');
        shared::set_int16(record, 0, static_cast<std::int16_t>(e.person));
        return record + main;
    }

    void archive_attendance_data() {
        int number = 1;
        start_attendance_disk(number);
        for (int k = 1; k <= attendance_kinds; ++k) {
            // A kind that is not defined has no attendance to archive.
            const std::string live =
                kind_defined(s_.block, k)
                    ? read_live_file(s_.folder,
                                     program_prefix() + shared::attendance_main_file_name(live_kind_code(s_.block, k)),
                                     shared::attendance_record_length)
                    : std::string();
            // Optional so that both files can be closed in mid-kind, before their volume is
            // released, and opened again on the next disk.
            auto version = std::make_optional<DiskFile>(*volume_, attendance_version_name(number), version_record_length);
            auto file = std::make_optional<DiskFile>(*volume_, disk_attendance_name(k), disk_attendance_record_length,
                                                     DiskFile::Writes::gathered);
            // Counts this kind's records on the present disk, unlike records_on_disk_, which runs
            // on over the kinds.
            long count = 0;
            for (const MasterEntry& e : live_entries_) {
                if (e.person <= 0 || e.page1_record < 1) continue;
                const auto record = disk_attendance_record(live, e);
                if (!record) continue;
                for (;;) {
                    try {
                        file->write(count + 1, *record);
                        ++count;
                        ++records_on_disk_;
                        break;
                    } catch (const RunError& full) {
                        // The earlier kinds count as well: a disk they have filled is changed even
                        // if this kind has no record on it yet. A record refused by a disk without
                        // records ends the run.
                        if (!is_disk_full(full) || records_on_disk_ == 0) throw;
                    }
                    file->flush();
                    // Say kind 2 fills disk 1 after 40 records: record 3 becomes 40 and record 6
                    // becomes 1. On disk 2 its count starts from 0, and the refused record becomes
                    // the first there.
                    version->write(k + 1, count_record(count));
                    version->write(k + 4, count_record(1));
                    version.reset();
                    file.reset();
                    finish_disk({DiskKind::attendance_data, number}, true);
                    number = next_disk_number(number, "attendance");
                    start_attendance_disk(number);
                    version.emplace(*volume_, attendance_version_name(number), version_record_length);
                    file.emplace(*volume_, disk_attendance_name(k), disk_attendance_record_length,
                                 DiskFile::Writes::gathered);
                    count = 0;
                }
                file->flush_if_large();
            }
            file->flush();
            // The flag stays 0 here, as the kind ends on this disk. A kind without records gets a
            // count of 0.
            version->write(k + 1, count_record(count));
        }
        finish_disk({DiskKind::attendance_data, number}, false);
    }

    // ---- Attendance overflow disk ----

    void archive_attendance_overflow() {
        const Disk disk{DiskKind::attendance_overflow, 0};
        prepare_disk(disk);
        write_version(overflow_version_name, shared::right_justified(year_, version_record_length));
        for (int k = 1; k <= attendance_kinds; ++k) {
            // The counter names the next free record: 6 means that records 1 to 5 are copied.
            const long used = next_overflow_[k - 1] - 1;
            if (used < 1 || !kind_defined(s_.block, k)) continue;
            const std::string live = read_live_file(
                s_.folder, program_prefix() + shared::attendance_overflow_file_name(live_kind_code(s_.block, k)),
                shared::attendance_record_length);
            std::string block;
            // Copies from record 1 without leaving gaps out, so a record has the same number on
            // the disk as in the live file.
            for (long r = 1; r <= used; ++r) block += record_of(live, shared::attendance_record_length, r);
            // The overflow has one disk; a full one is not followed by another but ends the run
            // with the error.
            DiskFile(*volume_, disk_attendance_overflow_name(k), shared::attendance_record_length).write_block(1, block);
        }
        finish_disk(disk, false);
    }

    shared::Session& s_;
    Box box_;
    platform::Drives drives_;
    char letter_;
    std::string year_;
    std::string stamp_;  // the same on every disk of this run
    std::optional<platform::Volume> volume_;

    long person_count_ = 0;
    long envelope_count_ = 0;
    std::array<long, attendance_kinds> next_overflow_{};
    std::vector<MasterEntry> live_entries_;  // MAS.NDX as the live files have it
    std::vector<MasterEntry> entries_;       // MAS.NDX as the set will hold it

    long last_person_record_ = 1, last_shut_in_ = 1, last_potential_ = 1;
    int last_data_disk_ = 1;
    long records_on_disk_ = 0;
};

}  // namespace

void run_membership_archive(shared::Session& s) {
    if (!shared::block_filled(s)) return;
    const auto letter = ask_drive_letter(s, "Enter letter of destination floppy drive ");
    // The lines below read *letter, so this relies on start_program not coming back.
    if (!letter) shared::start_program(s, "KIRV");
    // The archive copies the files as they are on the disk.
    shared::checkpoint(s.folder);
    MembershipArchive archive(s, *letter);
    Box& box = archive.box();
    if (!run_in_box(box, [&] { archive.run(); })) {
        // The disk is let go before the message, whose pause would otherwise hold it open.
        archive.close_disk();
        box.show_abort("**  ARCHIVING ABORTED  **", 30, true);
    }
    shared::start_program(s, "KIRV");
}

}  // namespace archive
