#include "records/journal.hpp"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "platform/run_error.hpp"
#include "records/file_replace.hpp"
#include "records/text.hpp"

namespace shared {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view journal_mark = "KIRVJNL1";
constexpr std::size_t name_width = 32;
constexpr std::int64_t cleared_journal_limit = 1024 * 1024;

using Journal = JournalContent;

constexpr std::uint64_t checksum_start = 14695981039346656037ull;

// FNV-1a, 64 bits, continued from h.
std::uint64_t checksum(std::string_view bytes, std::uint64_t h = checksum_start) {
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

void put(std::string& out, std::uint64_t value, int width) {
    for (int i = 0; i < width; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::string journal_head(const std::string& action) {
    return std::string(journal_mark) + left_justified(action, name_width);
}

// The files from files_from and the regions from regions_from on, as one segment without its
// checksum.
std::string segment_bytes(const Journal& j, std::size_t files_from, std::size_t regions_from) {
    std::string out;
    put(out, j.files.size() - files_from, 4);
    put(out, j.regions.size() - regions_from, 4);
    for (std::size_t i = files_from; i < j.files.size(); ++i) {
        put(out, j.files[i].name.size(), 1);
        out += j.files[i].name;
        put(out, static_cast<std::uint64_t>(j.files[i].old_size), 8);
    }
    for (std::size_t i = regions_from; i < j.regions.size(); ++i) {
        const auto& r = j.regions[i];
        put(out, r.file, 2);
        put(out, static_cast<std::uint64_t>(r.offset), 8);
        put(out, r.old_bytes.size(), 4);
        out += r.old_bytes;
    }
    return out;
}

// Reads the journal's fields in order; a read past the end marks the reader as failed.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    bool ok() const { return ok_; }
    std::size_t at() const { return at_; }
    std::uint64_t number(int width) {
        if (!has(static_cast<std::size_t>(width))) return 0;
        std::uint64_t v = 0;
        for (int i = 0; i < width; ++i) v |= std::uint64_t(static_cast<unsigned char>(bytes_[at_ + i])) << (8 * i);
        at_ += static_cast<std::size_t>(width);
        return v;
    }
    std::string text(std::uint64_t n) {
        if (!has(n)) return {};
        std::string s(bytes_.substr(at_, n));
        at_ += n;
        return s;
    }
    bool at_end() const { return at_ == bytes_.size(); }

private:
    bool has(std::uint64_t n) {
        if (ok_ && n <= bytes_.size() - at_) return true;
        ok_ = false;
        return false;
    }
    std::string_view bytes_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

bool valid_name(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name != "." && name != "..";
}

// Reads one segment into j; false (j as it was) when the segment is incomplete or its checksum
// does not match.
bool read_segment(std::string_view bytes, Reader& in, Journal& j) {
    Journal more = j;
    const auto file_count = in.number(4);
    const auto region_count = in.number(4);
    for (std::uint64_t i = 0; in.ok() && i < file_count; ++i) {
        Journal::File f;
        f.name = in.text(in.number(1));
        f.old_size = static_cast<std::int64_t>(in.number(8));
        if (!valid_name(f.name) || f.old_size < 0) return false;
        more.files.push_back(std::move(f));
    }
    for (std::uint64_t i = 0; in.ok() && i < region_count; ++i) {
        Journal::Region r;
        r.file = in.number(2);
        r.offset = static_cast<std::int64_t>(in.number(8));
        r.old_bytes = in.text(in.number(4));
        // A region must lie where a file can reach: a damaged journal whose sums still match
        // must not write at an offset that overflows.
        if (r.file >= more.files.size() || r.offset < 0 ||
            r.offset > std::numeric_limits<std::int64_t>::max() - static_cast<std::int64_t>(r.old_bytes.size()))
            return false;
        more.regions.push_back(std::move(r));
    }
    const std::size_t before_sum = in.at();
    const auto sum = in.number(8);
    if (!in.ok() || sum != checksum(bytes.substr(0, before_sum))) return false;
    j = std::move(more);
    return true;
}

// What the journal's whole segments hold; nothing when not even one is whole (the action had
// not begun to write).
std::optional<Journal> parse_journal(std::string_view bytes) {
    const std::size_t head = journal_mark.size() + name_width;
    if (bytes.size() < head || bytes.substr(0, journal_mark.size()) != journal_mark) return std::nullopt;
    Reader in(bytes);
    in.text(journal_mark.size());
    Journal j;
    j.action = trim_field(in.text(name_width));
    bool any = false;
    while (!in.at_end() && read_segment(bytes, in, j)) any = true;
    if (!any) return std::nullopt;
    return j;
}

std::string whole_file(const fs::path& path) {
    const RecordFile f(path, 1);
    return f.read_block(1, f.size());
}

// Puts the old bytes back, cuts the files to their old sizes and puts them on the disk.
void restore(const fs::path& folder, const Journal& j) {
    std::vector<RecordFile> files;
    files.reserve(j.files.size());
    for (const auto& f : j.files) files.emplace_back(folder / f.name, 1);
    // Last first: a later segment's old bytes may hold what an earlier step of the action wrote.
    for (auto r = j.regions.rbegin(); r != j.regions.rend(); ++r)
        if (!r->old_bytes.empty()) files[r->file].write_block(r->offset + 1, r->old_bytes);
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (files[i].size() != j.files[i].old_size) files[i].truncate(j.files[i].old_size);
        files[i].sync();
    }
}

// Rolls back the journal in the folder when it is whole; returns the name of the action undone.
// An absent, cleared or half-written journal undoes nothing.
std::optional<std::string> undo_whole_journal(const fs::path& folder) {
    const fs::path path = folder / journal_file_name;
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path, ec))) return std::nullopt;
    // A cleared journal, the usual case before every save, is told by its first bytes alone.
    if (RecordFile(path, 1).read_block(1, journal_mark.size()) != journal_mark) return std::nullopt;
    const auto journal = parse_journal(whole_file(path));
    if (!journal) return std::nullopt;
    restore(folder, *journal);
    return journal->action;
}

// Marks the journal as holding no action, on the disk: the file stays for the next action to
// write over, which spares each action the folder syncs of making and removing it. A journal
// grown large by a big action is cut back instead.
void clear_journal(const fs::path& path) {
    RecordFile journal(path, 1);
    if (journal.size() > cleared_journal_limit)
        journal.truncate(0);
    else if (journal.size() > 0)
        journal.write_block(1, std::string(journal_mark.size(), '\0'));
    journal.sync();
}

// Whether an action is under way in this process: a second one begun inside it would take its
// journal for one left by a cut run and roll it back.
bool& action_under_way() {
    static bool under_way = false;
    return under_way;
}

}  // namespace

JournaledAction::JournaledAction(fs::path folder, std::string name) : folder_(std::move(folder)) {
    if (action_under_way()) throw std::logic_error("journal: " + name + " begun inside another action");
    content_.action = std::move(name);
    if (undo_whole_journal(folder_)) clear_journal(folder_ / journal_file_name);
    action_under_way() = true;
}

JournaledAction::~JournaledAction() {
    action_under_way() = false;
    if (!written_ || committed_) return;
    try {
        restore(folder_, content_);
        clear_journal(folder_ / journal_file_name);
    } catch (...) {
        // The journal (when it was written whole) stays; the next start or save rolls it back.
    }
}

std::size_t JournaledAction::file_index(RecordFile& file) {
    for (std::size_t i = 0; i < files_.size(); ++i)
        if (files_[i] == &file) return i;
    files_.push_back(&file);
    content_.files.push_back({file.path().filename().string(), file.size()});
    return files_.size() - 1;
}

void JournaledAction::overwrites(RecordFile& file, std::int64_t first, std::int64_t count) {
    const std::size_t i = file_index(file);
    if (first < 1 || count < 1) return;
    const auto length = static_cast<std::int64_t>(file.length());
    const std::int64_t offset = (first - 1) * length;
    // Bytes past the end need nothing: the rollback cuts the file back to its old size.
    const std::int64_t within = std::clamp(content_.files[i].old_size - offset, std::int64_t{0}, count * length);
    if (within == 0) return;
    std::string old = file.read_block(first, (within + length - 1) / length);
    old.resize(static_cast<std::size_t>(within));
    content_.regions.push_back({i, offset, std::move(old)});
}

void JournaledAction::extends(RecordFile& file) { file_index(file); }

void JournaledAction::write_journal() {
    if (written_ && files_in_journal_ == content_.files.size() && regions_in_journal_ == content_.regions.size()) return;
    // An action that has declared no file writes nothing: it needs no journal (nor its syncs).
    if (content_.files.empty()) return;
    const fs::path path = folder_ / journal_file_name;
    const bool first = !written_;
    std::error_code ec;
    const bool made = first && !fs::exists(fs::symlink_status(path, ec));
    std::string bytes = first ? journal_head(content_.action) : std::string();
    bytes += segment_bytes(content_, files_in_journal_, regions_in_journal_);
    {
        RecordFile journal(path, 1);
        written_ = true;  // from here on a failure rolls back (a segment cut short is ignored)
        const std::uint64_t sum = checksum(bytes, first ? checksum_start : journal_checksum_);
        put(bytes, sum, 8);
        journal_checksum_ = checksum(std::string_view(bytes).substr(bytes.size() - 8), sum);
        // Written over the journal of an earlier action: what lies past its end fails the sums.
        journal.write_block(journal_length_ + 1, bytes);
        journal_length_ += static_cast<std::int64_t>(bytes.size());
        journal.sync();
    }
    // A journal made now is there after a power cut only once its folder is synced too.
    if (made) sync_folder(folder_);
    files_in_journal_ = content_.files.size();
    regions_in_journal_ = content_.regions.size();
}

void JournaledAction::commit() {
    write_journal();
    // Every file is on the disk before the journal is cleared: their writes are all started at
    // once and then each is synced (fdatasync), which waits for its own.
    for (RecordFile* f : files_) f->start_sync();
    for (RecordFile* f : files_) f->sync();
    if (written_) clear_journal(folder_ / journal_file_name);
    committed_ = true;
}

std::optional<std::string> roll_back_unfinished_action(const fs::path& folder) {
    const fs::path path = folder / journal_file_name;
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path, ec))) return std::nullopt;
    auto undone = undo_whole_journal(folder);
    remove_file(path);
    sync_folder(folder);
    return undone;
}

bool holds_unfinished_action(const fs::path& folder) {
    const fs::path path = folder / journal_file_name;
    std::error_code ec;
    return fs::is_regular_file(fs::symlink_status(path, ec)) && parse_journal(whole_file(path)).has_value();
}

void remove_cleared_journal(const fs::path& folder) {
    if (!holds_unfinished_action(folder)) remove_file(folder / journal_file_name);
}

std::string undone_action_line(const std::string& action_name) {
    return action_name + ": cut short when kirv last ran, and undone.";
}

}  // namespace shared
