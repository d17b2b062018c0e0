#include "records/journal.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <deque>
#include <limits>
#include <set>
#include <stdexcept>
#include <vector>

#include "platform/run_error.hpp"
#include "platform/terminal_signals.hpp"
#include "records/checksum.hpp"
#include "records/file_replace.hpp"
#include "records/text.hpp"

namespace shared {

namespace fs = std::filesystem;

namespace {

// ---- Numbers and names in the journal ----

void put(std::string& out, std::uint64_t value, int width) {
    for (int i = 0; i < width; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::uint64_t number_at(std::string_view bytes, std::size_t at, int width) {
    std::uint64_t v = 0;
    for (int i = 0; i < width; ++i) v |= std::uint64_t(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return v;
}

// Reads fields in order; a read past the end marks the reader as failed.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    bool ok() const { return ok_; }
    std::size_t at() const { return at_; }
    bool at_end() const { return at_ == bytes_.size(); }
    std::uint64_t number(int width) {
        if (!has(static_cast<std::size_t>(width))) return 0;
        const auto v = number_at(bytes_, at_, width);
        at_ += static_cast<std::size_t>(width);
        return v;
    }
    std::string_view text(std::uint64_t n) {
        if (!has(n)) return {};
        const auto s = bytes_.substr(at_, n);
        at_ += n;
        return s;
    }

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

// A name the journal may use: a file directly in the data folder.
bool valid_name(std::string_view name) {
    return !name.empty() && name.size() <= 255 && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos && name != "." && name != "..";
}

bool is_there(const fs::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

bool is_file(const fs::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

constexpr std::size_t name_width = 32;

// ---- The undo journal of earlier versions: rolled back once, at the first start ----

namespace undo_journal {

constexpr std::string_view mark = "KIRVJNL1";

struct Content {
    struct File {
        std::string name;
        std::int64_t old_size = 0;
    };
    struct Region {
        std::size_t file = 0;
        std::int64_t offset = 0;
        std::string old_bytes;
    };
    std::string action;
    std::vector<File> files;
    std::vector<Region> regions;
};

// FNV-1a, 64 bits, continued from h.
std::uint64_t fnv(std::string_view bytes, std::uint64_t h = 14695981039346656037ull) {
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// One segment into j; false (j as it was) when it is incomplete or its checksum fails.
bool read_segment(std::string_view bytes, Reader& in, Content& j) {
    Content more = j;
    const auto file_count = in.number(4);
    const auto region_count = in.number(4);
    for (std::uint64_t i = 0; in.ok() && i < file_count; ++i) {
        Content::File f;
        f.name = std::string(in.text(in.number(1)));
        f.old_size = static_cast<std::int64_t>(in.number(8));
        if (!valid_name(f.name) || f.old_size < 0) return false;
        more.files.push_back(std::move(f));
    }
    for (std::uint64_t i = 0; in.ok() && i < region_count; ++i) {
        Content::Region r;
        r.file = in.number(2);
        r.offset = static_cast<std::int64_t>(in.number(8));
        r.old_bytes = std::string(in.text(in.number(4)));
        // A damaged journal whose sums still match must not write at an offset that overflows.
        if (r.file >= more.files.size() || r.offset < 0 ||
            r.offset > std::numeric_limits<std::int64_t>::max() - static_cast<std::int64_t>(r.old_bytes.size()))
            return false;
        more.regions.push_back(std::move(r));
    }
    const std::size_t before_sum = in.at();
    const auto sum = in.number(8);
    if (!in.ok() || sum != fnv(bytes.substr(0, before_sum))) return false;
    j = std::move(more);
    return true;
}

// What its whole segments hold; nothing when not even one is whole.
std::optional<Content> parse(std::string_view bytes) {
    if (bytes.size() < mark.size() + name_width || bytes.substr(0, mark.size()) != mark) return std::nullopt;
    Reader in(bytes);
    in.text(mark.size());
    Content j;
    j.action = trim_field(std::string(in.text(name_width)));
    // The name is shown to the user: a damaged journal's noise is told as a save.
    if (j.action.empty() || !std::all_of(j.action.begin(), j.action.end(), [](char c) { return c >= ' ' && c < 127; }))
        j.action = "A save";
    bool any = false;
    while (!in.at_end() && read_segment(bytes, in, j)) any = true;
    if (!any) return std::nullopt;
    return j;
}

// Puts the old bytes back (last first), cuts the files to their old sizes, syncs them.
void restore(const fs::path& folder, const Content& j) {
    std::vector<RecordFile> files;
    files.reserve(j.files.size());
    for (const auto& f : j.files) files.emplace_back(folder / f.name, 1);
    for (auto r = j.regions.rbegin(); r != j.regions.rend(); ++r)
        if (!r->old_bytes.empty()) files[r->file].write_block(r->offset + 1, r->old_bytes);
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (files[i].size() != j.files[i].old_size) files[i].truncate(j.files[i].old_size);
        files[i].sync();
    }
}

}  // namespace undo_journal

// ---- The log ----
//
// The header (bytes 0 to 511, written only when the log is made or emptied, synced), the
// writer's place (bytes 512 to 543, written after each commit, not synced: a hint for the next
// action, checked at every start against the records themselves), the records from byte 4096.

constexpr std::string_view log_mark = "KIRVLOG1";
constexpr std::string_view record_mark = "KREC";
constexpr std::int64_t place_offset = 512;
constexpr std::int64_t records_start = 4096;
constexpr std::size_t record_head = 4 + 4 + 8 + 8 + name_width + 2 + 4;  // up to the file table
constexpr std::int64_t smallest_log = 64 * 1024;
// A move takes at most this many bytes (the tail of an index that moves up one entry).
constexpr std::int64_t max_move = std::int64_t{1} << 32;
// A write that moves at least this many bytes of what the log wrote before records them as a move.
constexpr std::int64_t smallest_move = 64;

struct LogPlace {
    std::uint64_t generation = 0;
    std::int64_t end = records_start;  // past the last record made in the files
    std::int64_t actions = 0;
};

// The number of a new generation of the log: drawn from the clocks, the process and the one
// before, so that no two logs or generations share one, and the records of an earlier one (or of
// a log that was there before in a file of the same number) are never read as records. Uses the
// system calls a signal handler may make only.
std::uint64_t new_generation(std::uint64_t previous) noexcept {
    static std::uint64_t drawn = 0;
    timespec real{}, steady{};
    ::clock_gettime(CLOCK_REALTIME, &real);
    ::clock_gettime(CLOCK_MONOTONIC, &steady);
    const std::array<std::uint64_t, 7> seed{previous, ++drawn, static_cast<std::uint64_t>(::getpid()),
                                            static_cast<std::uint64_t>(real.tv_sec), static_cast<std::uint64_t>(real.tv_nsec),
                                            static_cast<std::uint64_t>(steady.tv_sec), static_cast<std::uint64_t>(steady.tv_nsec)};
    char bytes[sizeof seed];
    std::memcpy(bytes, seed.data(), sizeof seed);
    const std::uint64_t g = checksum64(std::string_view(bytes, sizeof bytes));
    return g == previous ? g + 1 : g;
}

std::string header_bytes(std::uint64_t generation) {
    std::string h(log_mark);
    put(h, generation, 8);
    put(h, checksum64(h), 8);
    h.resize(place_offset, '\0');
    return h;
}

std::string place_bytes(const LogPlace& p) {
    std::string b;
    put(b, p.generation, 8);
    put(b, static_cast<std::uint64_t>(p.end), 8);
    put(b, static_cast<std::uint64_t>(p.actions), 8);
    put(b, checksum64(b), 8);
    return b;
}

// The log's header and place as its first bytes give them.
struct LogStart {
    bool undo = false;    // an undo journal of an earlier version
    bool is_log = false;  // a header with a matching checksum
    std::uint64_t generation = 0;
    std::optional<LogPlace> place;  // when its checksum and generation match
};

LogStart read_log_start(std::string_view first) {
    LogStart s;
    s.undo = first.substr(0, undo_journal::mark.size()) == undo_journal::mark;
    if (first.size() < 24 || first.substr(0, log_mark.size()) != log_mark) return s;
    if (number_at(first, 16, 8) != checksum64(first.substr(0, 16))) return s;
    s.is_log = true;
    s.generation = number_at(first, 8, 8);
    if (first.size() >= static_cast<std::size_t>(place_offset + 32)) {
        const auto p = first.substr(place_offset, 32);
        LogPlace place{number_at(p, 0, 8), static_cast<std::int64_t>(number_at(p, 8, 8)),
                       static_cast<std::int64_t>(number_at(p, 16, 8))};
        if (number_at(p, 24, 8) == checksum64(p.substr(0, 24)) && place.generation == s.generation &&
            place.end >= records_start && place.actions >= 0)
            s.place = place;
    }
    return s;
}

// One change of a record: a file's bytes from an offset ("W"), its cut (or lengthening) to a
// size ("T"), or bytes of the file moved to an offset ("M") from where the records before it in
// the log wrote them.
struct Op {
    std::size_t file = 0;
    char kind = 'W';
    std::int64_t offset = 0;  // of the bytes, or the size
    std::string_view bytes;   // "W"
    std::int64_t length = 0;  // "M": the bytes moved, from `source`
    std::int64_t source = 0;
};

struct LogRecord {
    std::string action;
    std::vector<std::string> files;
    std::vector<Op> ops;
    std::int64_t length = 0;
    std::string storage;  // the record's bytes, which ops view
};

// The record at `at` in its generation when it is whole and its checksum matches.
std::optional<LogRecord> read_record(const RecordFile& log, std::int64_t at, std::uint64_t generation,
                                     std::int64_t log_size) {
    if (at < records_start || log_size - at < static_cast<std::int64_t>(record_head) + 8) return std::nullopt;
    const std::string head = log.read_block(at + 1, static_cast<std::int64_t>(record_head));
    const auto length = static_cast<std::int64_t>(number_at(head, 4, 4));
    if (head.substr(0, 4) != record_mark || number_at(head, 8, 8) != generation ||
        static_cast<std::int64_t>(number_at(head, 16, 8)) != at || length < static_cast<std::int64_t>(record_head) + 8 ||
        length > log_size - at || length > journal_action_most)
        return std::nullopt;
    LogRecord r;
    r.storage = log.read_block(at + 1, length);
    const std::string_view bytes = r.storage;
    if (number_at(bytes, bytes.size() - 8, 8) != checksum64(bytes.substr(0, bytes.size() - 8))) return std::nullopt;
    r.length = length;
    Reader in(bytes.substr(0, bytes.size() - 8));
    in.text(24);
    r.action = trim_field(std::string(in.text(name_width)));
    const auto files = in.number(2);
    const auto ops = in.number(4);
    for (std::uint64_t i = 0; in.ok() && i < files; ++i) {
        const auto name = in.text(in.number(1));
        if (!valid_name(name) || name == journal_file_name) return std::nullopt;
        r.files.emplace_back(name);
    }
    for (std::uint64_t i = 0; in.ok() && i < ops; ++i) {
        Op op;
        op.file = in.number(2);
        const auto kind = in.text(1);
        if (kind != "T" && kind != "W" && kind != "M") return std::nullopt;
        op.kind = kind[0];
        op.offset = static_cast<std::int64_t>(in.number(8));
        const auto n = in.number(8);
        if (op.kind == 'W') op.bytes = in.text(n);
        if (op.kind == 'M') {
            op.length = static_cast<std::int64_t>(n);
            op.source = static_cast<std::int64_t>(in.number(8));
        }
        // A record whose sums match but whose changes could not be made is none.
        constexpr auto largest = std::numeric_limits<std::int64_t>::max() / 4;
        if (op.file >= r.files.size() || op.offset < 0 || op.offset > largest || op.source < 0 || op.source > largest ||
            n > static_cast<std::uint64_t>(op.kind == 'M' ? max_move : log_size))
            return std::nullopt;
        r.ops.push_back(op);
    }
    if (!in.ok() || !in.at_end()) return std::nullopt;
    return r;
}

// Makes the record's changes in its files (again, when they were made before: the bytes are
// the same). The bytes a move takes are read first, as the files were before the record: the
// records before it have just written them again.
void make_record(const fs::path& folder, const LogRecord& r) {
    std::vector<RecordFile> files;
    files.reserve(r.files.size());
    for (const auto& name : r.files) files.emplace_back(folder / name, 1);
    std::vector<std::string> moved;
    for (const Op& op : r.ops)
        if (op.kind == 'M') moved.push_back(files[op.file].read_block(op.source + 1, op.length));
    std::size_t next_move = 0;
    for (const Op& op : r.ops) {
        if (op.kind == 'T')
            files[op.file].truncate(op.offset);
        else if (op.kind == 'W')
            files[op.file].write_block(op.offset + 1, op.bytes);
        else
            files[op.file].write_block(op.offset + 1, moved[next_move++]);
    }
}

// The log, open, with its place: what the actions of a run read and write.
struct OpenLog {
    RecordFile file;
    LogStart start;
};

std::optional<OpenLog> open_log(const fs::path& folder) {
    const fs::path path = folder / journal_file_name;
    if (!is_file(path)) return std::nullopt;
    RecordFile file(path, 1);
    const std::string first = file.read_block(1, place_offset + 32);
    const LogStart start = read_log_start(first);
    return OpenLog{std::move(file), start};
}

// The records of the log from `from` on, each whole one in turn, until one is not.
template <typename Each>
std::int64_t each_record(const OpenLog& log, std::int64_t from, const Each& each) {
    const std::int64_t size = log.file.size();
    std::int64_t at = from;
    while (auto r = read_record(log.file, at, log.start.generation, size)) {
        each(*r);
        at += r->length;
    }
    return at;
}

void write_place(RecordFile& log, const LogPlace& place) { log.write_block(place_offset + 1, place_bytes(place)); }

// Makes in the files the records past the place (every record when `all`, or when the place is
// not known) and moves the place past them. Returns the name of the last record that lay past
// the place, when one did; `names` gathers the files of every record made.
std::optional<std::string> make_records(const fs::path& folder, OpenLog& log, bool all, std::set<std::string>* names) {
    const std::optional<LogPlace> known = log.start.place;
    const std::int64_t place_end = known ? known->end : records_start;
    const std::int64_t from = all || !known ? records_start : place_end;
    std::int64_t actions = all || !known ? 0 : known->actions;
    std::optional<std::string> past_place;
    std::int64_t at = from;
    const std::int64_t end = each_record(log, from, [&](const LogRecord& r) {
        make_record(folder, r);
        if (names) names->insert(r.files.begin(), r.files.end());
        if (at >= place_end) past_place = r.action;
        at += r.length;
        ++actions;
    });
    if (!known || end != place_end) {
        const LogPlace place{log.start.generation, end, actions};
        write_place(log.file, place);
        log.start.place = place;
    }
    return past_place;
}

// The files each record up to the place names.
std::set<std::string> files_named(const OpenLog& log) {
    std::set<std::string> names;
    const std::int64_t end = log.start.place ? log.start.place->end : records_start;
    const std::int64_t size = log.file.size();
    for (std::int64_t at = records_start; at < end;) {
        // The head and the file table are enough here; the records were checked when made.
        const std::string head = log.file.read_block(at + 1, static_cast<std::int64_t>(record_head));
        const auto length = static_cast<std::int64_t>(number_at(head, 4, 4));
        if (head.substr(0, 4) != record_mark || length <= 0 || length > size - at) break;
        const auto count = number_at(head, record_head - 6, 2);
        const std::string table = log.file.read_block(at + 1 + static_cast<std::int64_t>(record_head),
                                                      std::min<std::int64_t>(length, static_cast<std::int64_t>(count) * 256));
        Reader in(table);
        for (std::uint64_t i = 0; in.ok() && i < count; ++i) {
            const auto name = in.text(in.number(1));
            if (in.ok() && valid_name(name)) names.emplace(name);
        }
        at += length;
    }
    return names;
}

void forget_written(const FileIdentity& log);

// Syncs the named files and the folder, then empties the log (a new generation), synced; with
// `whole`, the bytes of every earlier record go too (the log is cut back to its header).
void empty_log(const fs::path& folder, OpenLog& log, const std::set<std::string>& names, bool whole = false) {
    std::vector<RecordFile> files;
    for (const auto& name : names)
        if (is_file(folder / name)) files.push_back(RecordFile::for_reading(folder / name, 1));
    try {
        for (auto& f : files) f.start_sync();
        for (auto& f : files) f.sync();
        // Files the actions made are in the folder once it is synced.
        sync_folder(folder);
    } catch (const FilesNotOnDisk&) {
        throw;
    } catch (const platform::RunError& e) {
        throw FilesNotOnDisk(e.number(), e.location());
    }
    const std::uint64_t generation = new_generation(log.start.generation);
    const LogPlace place{generation, records_start, 0};
    log.file.write_block(1, header_bytes(generation) + place_bytes(place));
    if (whole) log.file.truncate(records_start);
    else if (log.file.size() > checkpoint_bytes + records_start) log.file.truncate(checkpoint_bytes + records_start);
    log.file.sync();
    log.start = LogStart{false, true, generation, place};
    forget_log(folder);
    forget_written(log.file.identity());
}

std::optional<std::string> checkpoint_log(const fs::path& folder, OpenLog& log, bool whole = false) {
    if (!log.start.is_log) return std::nullopt;
    const JournalAtWork at_work;
    std::set<std::string> names;
    auto finished = make_records(folder, log, false, &names);
    if (log.start.place->end == records_start && !whole) return finished;
    for (auto& name : files_named(log)) names.insert(name);
    empty_log(folder, log, names, whole);
    return finished;
}

// Rolls back an undo journal of an earlier version when it holds a whole action, and removes
// it. Returns the action undone.
std::optional<std::string> roll_back_undo_journal(const fs::path& folder) {
    const fs::path path = folder / journal_file_name;
    std::optional<std::string> undone;
    {
        const RecordFile journal(path, 1);
        if (journal.read_block(1, undo_journal::mark.size()) != undo_journal::mark) return std::nullopt;
        if (const auto j = undo_journal::parse(read_whole_file(path, journal_action_most))) {
            undo_journal::restore(folder, *j);
            undone = j->action;
        }
    }
    remove_file(path);
    sync_folder(folder);
    return undone;
}

bool holds_undo_journal(const fs::path& folder) {
    const fs::path path = folder / journal_file_name;
    if (!is_file(path)) return false;
    const RecordFile journal = RecordFile::for_reading(path, 1);
    return journal.read_block(1, undo_journal::mark.size()) == undo_journal::mark &&
           undo_journal::parse(read_whole_file(path, journal_action_most)).has_value();
}

// Before an action begins: an undo journal of an earlier version is rolled back, the records
// of the log whose writes were cut short are made. Returns the log, open, when there is one.
std::optional<RecordFile> finish_cut_action(const fs::path& folder) {
    auto log = open_log(folder);
    if (!log) return std::nullopt;
    const JournalAtWork at_work;
    if (log->start.is_log) {
        make_records(folder, *log, false, nullptr);
        return std::move(log->file);
    }
    if (log->start.undo) {
        log.reset();
        roll_back_undo_journal(folder);
    }
    return std::nullopt;
}

// ---- Comparing what an action wrote with what the disk holds ----

constexpr std::size_t compared_at_once = 64;

// How many bytes at the start of a and b are the same.
std::size_t same_at_start(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    std::size_t i = 0;
    while (i + compared_at_once <= n && std::memcmp(a.data() + i, b.data() + i, compared_at_once) == 0) i += compared_at_once;
    while (i < n && a[i] == b[i]) ++i;
    return i;
}

// How many bytes at the end of a and b are the same.
std::size_t same_at_end(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    const char* ea = a.data() + a.size();
    const char* eb = b.data() + b.size();
    std::size_t i = 0;
    while (i + compared_at_once <= n &&
           std::memcmp(ea - i - compared_at_once, eb - i - compared_at_once, compared_at_once) == 0)
        i += compared_at_once;
    while (i < n && ea[-1 - static_cast<std::ptrdiff_t>(i)] == eb[-1 - static_cast<std::ptrdiff_t>(i)]) ++i;
    return i;
}

// ---- Where the records of the log's generation wrote each file ----
//
// A start that makes the records again writes those bytes before it reaches a later record: a
// later record may therefore take bytes from there (a move) instead of holding them again. Only
// the records this process wrote count (nothing else may write those files without a checkpoint
// first, which begins a new generation).

struct WrittenRanges {
    FileIdentity log;
    std::uint64_t generation = 0;
    std::map<std::int64_t, std::int64_t> ranges;  // start, end; none touching another
};

std::map<std::pair<std::uint64_t, std::uint64_t>, WrittenRanges>& written_by_the_log() {
    static std::map<std::pair<std::uint64_t, std::uint64_t>, WrittenRanges> written;
    return written;
}

const WrittenRanges* written_ranges_of(const FileIdentity& file, const FileIdentity& log, std::uint64_t generation) {
    const auto& all = written_by_the_log();
    const auto it = all.find({file.device, file.inode});
    if (it == all.end() || !(it->second.log == log) || it->second.generation != generation) return nullptr;
    return &it->second;
}

// What the records of the log wrote is no longer taken from once it is emptied.
void forget_written(const FileIdentity& log) {
    std::erase_if(written_by_the_log(), [&](const auto& entry) { return entry.second.log == log; });
}

void add_written(std::map<std::int64_t, std::int64_t>& ranges, std::int64_t from, std::int64_t to) {
    if (from >= to) return;
    auto it = ranges.upper_bound(from);
    if (it != ranges.begin() && std::prev(it)->second >= from) --it;
    while (it != ranges.end() && it->first <= to) {
        from = std::min(from, it->first);
        to = std::max(to, it->second);
        it = ranges.erase(it);
    }
    ranges.emplace(from, to);
}

void cut_written(std::map<std::int64_t, std::int64_t>& ranges, std::int64_t size) {
    for (auto it = ranges.lower_bound(size); it != ranges.end();) it = ranges.erase(it);
    if (!ranges.empty() && ranges.rbegin()->second > size) ranges.rbegin()->second = size;
}

// ---- One action's changes, at its commit ----

// A held write as it goes to the log: where its first changed byte lies, the bytes from there
// to its last changed byte, and the bytes the disk held there (for putting them back). The last
// `moved` of the bytes may be those the file held from `moved_from` on (records moved up).
struct Piece {
    std::int64_t offset = 0;
    std::string_view bytes;
    std::string_view old;
    std::int64_t moved = 0;
    std::int64_t moved_from = 0;
};

// How much of the end of the piece is the file's bytes moved up by one of its record lengths, from
// where the log's records wrote them; the most of the lengths tried. `disk` holds what the disk
// held from `disk_from` on, up to the cut or the piece's end.
void find_move(Piece& p, const HeldFile& f, const WrittenRanges& written, std::string_view disk, std::int64_t disk_from) {
    const auto n = static_cast<std::int64_t>(p.bytes.size());
    const std::int64_t end = p.offset + n;
    if (n < smallest_move) return;
    for (const std::size_t length : f.record_lengths()) {
        const auto d = static_cast<std::int64_t>(length);
        if (d <= 0 || d >= n || end - d > f.cut()) continue;
        // The range written whole that the moved bytes would come from.
        auto it = written.ranges.upper_bound(end - d - 1);
        if (it == written.ranges.begin()) continue;
        --it;
        if (it->second < end - d) continue;
        const std::int64_t lowest = std::max({p.offset, it->first + d, disk_from + d});
        if (end - lowest < smallest_move) continue;
        const auto span = static_cast<std::size_t>(end - lowest);
        const std::int64_t from = end - static_cast<std::int64_t>(same_at_end(
            p.bytes.substr(static_cast<std::size_t>(lowest - p.offset), span),
            disk.substr(static_cast<std::size_t>(lowest - d - disk_from), span)));
        if (end - from >= smallest_move && end - from > p.moved) {
            p.moved = end - from;
            p.moved_from = from - d;
        }
    }
}

struct FileChange {
    HeldFile* file = nullptr;
    std::deque<std::string> disk;  // what the disk held where the pieces go (their `old` views it)
    std::string name;
    bool cut_first = false;  // cut to file->cut() before the pieces
    std::string old_tail;    // what the cut takes: the disk's bytes from the cut on
    std::vector<Piece> pieces;
    std::optional<std::int64_t> lengthen_to;  // the size after the pieces, when longer
};

// What the action changed in the file, compared with the disk; nothing when it changed nothing.
// `written`: where the log's records wrote the file, for moves.
std::optional<FileChange> change_of(HeldFile& f, const WrittenRanges* written) {
    FileChange c;
    c.file = &f;
    c.name = f.file().path().filename().string();
    RecordFile& disk = f.file();
    if (f.cut() < f.disk_size()) {
        c.cut_first = true;
        c.old_tail = disk.read_block(f.cut() + 1, f.disk_size() - f.cut());
    }
    std::int64_t size = c.cut_first ? f.cut() : f.disk_size();
    const bool may_move = written && !c.cut_first;
    for (const auto& [at, bytes] : f.writes()) {
        const auto n = static_cast<std::int64_t>(bytes.size());
        const std::int64_t within = std::clamp(f.cut() - at, std::int64_t{0}, n);
        // What the disk holds under the write, and before it as far as a move may come from.
        const std::int64_t read_from = at;
        const std::int64_t read_to = at + within;
        std::string_view under;
        if (const auto seen = f.disk_bytes(read_from, read_to))
            under = *seen;
        else if (read_to > read_from)
            under = c.disk.emplace_back(disk.read_block(read_from + 1, read_to - read_from));
        const std::string_view old = under;
        const std::string_view written_bytes = bytes;
        const auto first = static_cast<std::int64_t>(same_at_start(written_bytes.substr(0, static_cast<std::size_t>(within)), old));
        if (first == n) continue;  // the same bytes as on the disk
        std::int64_t last = n;
        if (at + n <= f.cut())
            last -= static_cast<std::int64_t>(same_at_end(written_bytes.substr(static_cast<std::size_t>(first)),
                                                          old.substr(static_cast<std::size_t>(first))));
        Piece p;
        p.offset = at + first;
        p.bytes = std::string_view(bytes).substr(static_cast<std::size_t>(first), static_cast<std::size_t>(last - first));
        if (first < within) p.old = old.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(std::min(last, within) - first));
        size = std::max(size, p.offset + static_cast<std::int64_t>(p.bytes.size()));
        if (may_move) find_move(p, f, *written, under, read_from);
        c.pieces.push_back(std::move(p));
    }
    if (f.size() > size) c.lengthen_to = f.size();
    if (!c.cut_first && c.pieces.empty() && !c.lengthen_to) return std::nullopt;
    return c;
}

std::string record_bytes(std::uint64_t generation, std::int64_t at, const std::string& action,
                         const std::vector<FileChange>& changes) {
    std::size_t ops = 0, size = record_head + 8;
    for (const auto& c : changes) {
        size += 1 + c.name.size();
        const std::size_t cuts = (c.cut_first ? 1 : 0) + (c.lengthen_to ? 1 : 0);
        ops += cuts;
        size += cuts * 19;
        for (const auto& p : c.pieces) {
            const auto held = p.bytes.size() - static_cast<std::size_t>(p.moved);
            if (held > 0) size += 19 + held, ++ops;
            if (p.moved > 0) size += 19 + 8, ++ops;
        }
    }
    if (size > static_cast<std::size_t>(journal_action_most))
        throw platform::RunError(platform::error_number::out_of_memory, "journal: " + action + " is too large for one record");
    std::string r;
    r.reserve(size);
    r += record_mark;
    put(r, size, 4);
    put(r, generation, 8);
    put(r, static_cast<std::uint64_t>(at), 8);
    r += left_justified(action, name_width);
    put(r, changes.size(), 2);
    put(r, ops, 4);
    for (const auto& c : changes) {
        put(r, c.name.size(), 1);
        r += c.name;
    }
    const auto cut = [&](std::size_t file, std::int64_t to) {
        put(r, file, 2);
        r += 'T';
        put(r, static_cast<std::uint64_t>(to), 8);
        put(r, 0, 8);
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const auto& c = changes[i];
        if (c.cut_first) cut(i, c.file->cut());
        for (const auto& p : c.pieces) {
            const auto held = p.bytes.size() - static_cast<std::size_t>(p.moved);
            if (held > 0) {
                put(r, i, 2);
                r += 'W';
                put(r, static_cast<std::uint64_t>(p.offset), 8);
                put(r, held, 8);
                r += p.bytes.substr(0, held);
            }
            if (p.moved > 0) {
                put(r, i, 2);
                r += 'M';
                put(r, static_cast<std::uint64_t>(p.offset) + held, 8);
                put(r, static_cast<std::uint64_t>(p.moved), 8);
                put(r, static_cast<std::uint64_t>(p.moved_from), 8);
            }
        }
        if (c.lengthen_to) cut(i, *c.lengthen_to);
    }
    put(r, checksum64(r), 8);
    return r;
}

// Where the change wrote its file, as a later record of the same generation may move from.
void note_written(const FileChange& c, const FileIdentity& log, std::uint64_t generation) {
    WrittenRanges& w = written_by_the_log()[{c.file->identity().device, c.file->identity().inode}];
    if (!(w.log == log) || w.generation != generation) w = WrittenRanges{log, generation, {}};
    if (c.cut_first) cut_written(w.ranges, c.file->cut());
    for (const auto& p : c.pieces) add_written(w.ranges, p.offset, p.offset + static_cast<std::int64_t>(p.bytes.size()));
}

void make_changes(const std::vector<FileChange>& changes) {
    for (const auto& c : changes) {
        RecordFile& f = c.file->file();
        if (c.cut_first) f.truncate(c.file->cut());
        for (const auto& p : c.pieces) f.write_block(p.offset + 1, p.bytes);
        if (c.lengthen_to) f.truncate(*c.lengthen_to);
    }
}

// Puts back what the disk held before the changes, synced.
void put_back(const std::vector<FileChange>& changes) {
    for (const auto& c : changes) {
        RecordFile& f = c.file->file();
        if (f.size() != c.file->disk_size()) f.truncate(c.file->disk_size());
        if (c.cut_first) f.write_block(c.file->cut() + 1, c.old_tail);
        for (const auto& p : c.pieces)
            if (!p.old.empty()) f.write_block(p.offset + 1, p.old);
        f.sync();
    }
}

// The size a log grows to when a record must go past its end: doubled, so that it grows a few
// times only and is then written over in place (a sync then has no size to put on the disk).
std::int64_t grown_size(std::int64_t needed) {
    std::int64_t size = smallest_log;
    while (size < needed) size *= 2;
    return size;
}


// ---- The termination signals' checkpoint: static storage and system calls only ----

struct StopCheckpoint {
    int folder_fd = -1;
};
StopCheckpoint stop_checkpoint;

void checkpoint_on_termination() noexcept {
    const int folder_fd = stop_checkpoint.folder_fd;
    if (folder_fd < 0) return;
    const int fd = ::openat(folder_fd, journal_file_name, O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return;
    std::array<char, place_offset + 32> first{};
    std::array<char, record_head> head{};
    const bool read = ::pread(fd, first.data(), first.size(), 0) == static_cast<ssize_t>(first.size());
    const LogStart start = read ? read_log_start(std::string_view(first.data(), first.size())) : LogStart{};
    // Only a log whose every record is in its files is emptied; anything else waits for the start.
    bool empty_it = start.is_log && start.place && start.place->end > records_start;
    if (empty_it && ::pread(fd, head.data(), head.size(), start.place->end) == static_cast<ssize_t>(head.size())) {
        const std::string_view h(head.data(), head.size());
        empty_it = !(h.substr(0, 4) == record_mark && number_at(h, 8, 8) == start.generation &&
                     static_cast<std::int64_t>(number_at(h, 16, 8)) == start.place->end);
    }
    if (empty_it && ::syncfs(folder_fd) == 0) {
        std::array<char, place_offset + 32> fresh{};
        const std::uint64_t generation = new_generation(start.generation);
        std::memcpy(fresh.data(), log_mark.data(), log_mark.size());
        for (int i = 0; i < 8; ++i) fresh[8 + i] = static_cast<char>((generation >> (8 * i)) & 0xFF);
        const std::uint64_t sum = checksum64(std::string_view(fresh.data(), 16));
        for (int i = 0; i < 8; ++i) fresh[16 + i] = static_cast<char>((sum >> (8 * i)) & 0xFF);
        const std::array<std::uint64_t, 3> place{generation, static_cast<std::uint64_t>(records_start), 0};
        for (std::size_t k = 0; k < place.size(); ++k)
            for (int i = 0; i < 8; ++i) fresh[place_offset + 8 * k + i] = static_cast<char>((place[k] >> (8 * i)) & 0xFF);
        const std::uint64_t place_sum = checksum64(std::string_view(fresh.data() + place_offset, 24));
        for (int i = 0; i < 8; ++i) fresh[place_offset + 24 + i] = static_cast<char>((place_sum >> (8 * i)) & 0xFF);
        if (::pwrite(fd, fresh.data(), fresh.size(), 0) == static_cast<ssize_t>(fresh.size())) ::fdatasync(fd);
    }
    ::close(fd);
}

}  // namespace

// ---- The action ----

JournaledAction::JournaledAction(fs::path folder, std::string name) : folder_(std::move(folder)), name_(std::move(name)) {
    if (held_writes_under_way()) throw std::logic_error("journal: " + name_ + " begun inside another action");
    log_ = finish_cut_action(folder_);
    set_held_writes_under_way(&held_);
}

JournaledAction::~JournaledAction() {
    if (held_writes_under_way() == &held_) set_held_writes_under_way(nullptr);
}

void JournaledAction::hold(RecordFile& file) {
    if (committed_ || held_writes_under_way() != &held_) throw std::logic_error("journal: " + name_ + " declares a file after its commit");
    if (file.path().parent_path() != folder_) {
        std::error_code ec;
        if (!fs::equivalent(file.path().parent_path(), folder_, ec))
            throw std::logic_error("journal: " + file.path().string() + " lies outside the data folder");
    }
    held_.hold(file);
}

void JournaledAction::overwrites(RecordFile& file, std::int64_t, std::int64_t) { hold(file); }

void JournaledAction::extends(RecordFile& file) { hold(file); }

void JournaledAction::commit() {
    // From here on the writes go to the files themselves.
    set_held_writes_under_way(nullptr);
    committed_ = true;
    const fs::path path = folder_ / journal_file_name;
    // The log as it is now (the one opened at the begin, read again: a checkpoint may have come
    // between), with its generation for the moves; a log yet to be made has none to move from.
    std::optional<RecordFile> existing = std::move(log_);
    const bool there = existing || is_there(path);
    if (there && !existing) existing.emplace(path, 1);
    LogStart start;
    if (existing) start = read_log_start(existing->read_block(1, place_offset + 32));
    std::vector<FileChange> changes;
    for (auto& f : held_.files()) {
        const WrittenRanges* written =
            existing && start.is_log ? written_ranges_of(f.identity(), existing->identity(), start.generation) : nullptr;
        if (auto c = change_of(f, written)) changes.push_back(std::move(*c));
    }
    if (changes.empty()) return;
    const JournalAtWork at_work;

    const bool made = !there;
    RecordFile log = existing ? std::move(*existing) : RecordFile(path, 1);
    std::string bytes;
    std::int64_t at = records_start;
    LogPlace place;
    if (start.is_log) {
        if (!start.place) {
            // The place was lost (a damaged log): the end of its records is the place.
            OpenLog open{log.reopened(1), start};
            start.place = LogPlace{start.generation, each_record(open, records_start, [](const LogRecord&) {}), 0};
        }
        place = *start.place;
        at = place.end;
    } else {
        place = LogPlace{new_generation(0), records_start, 0};
        bytes = header_bytes(place.generation) + place_bytes(place);
        bytes.resize(records_start, '\0');
    }
    const std::string record = record_bytes(place.generation, at, name_, changes);
    bytes += record;
    const std::int64_t write_at = start.is_log ? at : 0;
    const std::int64_t needed = write_at + static_cast<std::int64_t>(bytes.size());
    if (needed > log.size()) bytes.resize(static_cast<std::size_t>(grown_size(needed) - write_at), '\0');
    try {
        log.write_block(write_at + 1, bytes);
        log.sync();
        // A log made now is there after a power cut only once its folder is synced too.
        if (made) sync_folder(folder_);
    } catch (const platform::RunError&) {
        try {
            log.write_block(at + 1, std::string(record_head, '\0'));  // the record, perhaps half there, is none
        } catch (const platform::RunError&) {
        }
        throw;
    }
    // The action has happened: its changes are made in the files, which need no sync now.
    try {
        make_changes(changes);
    } catch (const platform::RunError&) {
        try {
            put_back(changes);
            log.write_block(at + 1, std::string(record_head, '\0'));
            log.sync();
        } catch (const platform::RunError&) {
            // The record stays: the next action or start makes it whole.
        }
        throw;
    }
    // Until the next checkpoint, a write outside an action to these files checkpoints first.
    for (const auto& c : changes) {
        note_in_log(c.file->identity(), folder_);
        note_written(c, log.identity(), place.generation);
    }
    place.end = at + static_cast<std::int64_t>(record.size());
    ++place.actions;
    try {
        write_place(log, place);
        if (passwords_ || place.actions >= checkpoint_actions || place.end - records_start >= checkpoint_bytes) {
            OpenLog open{std::move(log), LogStart{false, true, place.generation, place}};
            checkpoint_log(folder_, open, passwords_);
        }
    } catch (const platform::RunError&) {
        // The action is complete; the place and the checkpoint are done again later.
    }
}

// ---- Start, checkpoints, and the rest ----

std::optional<CutAction> recover_cut_action(const fs::path& folder) {
    const fs::path path = folder / journal_file_name;
    auto log = open_log(folder);
    if (!log) return std::nullopt;
    const JournalAtWork at_work;
    if (log->start.undo) {
        log.reset();
        if (auto undone = roll_back_undo_journal(folder)) return CutAction{*undone, false};
        return std::nullopt;
    }
    if (!log->start.is_log) {
        // A cleared journal of an earlier version, or no journal at all: it goes.
        log.reset();
        remove_file(path);
        sync_folder(folder);
        return std::nullopt;
    }
    std::set<std::string> names;
    const auto completed = make_records(folder, *log, true, &names);
    if (log->start.place->end > records_start) empty_log(folder, *log, names);
    if (completed) return CutAction{*completed, true};
    return std::nullopt;
}

std::optional<std::string> checkpoint(const fs::path& folder) {
    if (auto log = open_log(folder)) return checkpoint_log(folder, *log);
    return std::nullopt;
}

void checkpoint_when_stopped(const fs::path& folder) {
    if (stop_checkpoint.folder_fd >= 0) ::close(stop_checkpoint.folder_fd);
    stop_checkpoint.folder_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    platform::terminal_signals::set_before_termination(checkpoint_on_termination);
}

bool journal_holds_actions(const fs::path& folder) {
    if (holds_undo_journal(folder)) return true;
    auto log = open_log(folder);
    return log && log->start.is_log && each_record(*log, records_start, [](const LogRecord&) {}) > records_start;
}

void remove_journal(const fs::path& folder) {
    if (!is_there(folder / journal_file_name)) return;
    checkpoint(folder);
    remove_file(folder / journal_file_name);
    sync_folder(folder);
}

std::string cut_action_line(const CutAction& action) {
    return action.name + (action.completed ? ": cut short when kirv last ran, and completed."
                                           : ": cut short when kirv last ran, and undone.");
}

std::string undone_action_line(const std::string& action_name) {
    return cut_action_line({action_name, false});
}

}  // namespace shared
