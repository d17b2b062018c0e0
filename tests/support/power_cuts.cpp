/*
 * Runs an action in a forked child, keeps there a model of what has reached the disk, and works
 * out in the parent what folder contents a power cut could leave. The model hears of changes and
 * syncs through the write seam, and at the cut it writes two views, last synced and current, to a
 * state file, because the child's memory ends with it. The parent reads them back, finds where
 * they differ, chooses which changes are kept or lost, and builds an image for each choice,
 * dropping repeats. Ids rather than names tie files and folders together throughout.
 */
#include "support/power_cuts.hpp"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <stdexcept>

#include "records/write_seam.hpp"
#include "support/harness.hpp"

namespace testing_support {

namespace fs = std::filesystem;
namespace seam = shared::write_seam;

namespace {

// A file or folder as the model knows it: by an id of its own rather than its inode number,
// which the system may give to a new file once the old one is gone.
using Id = long;

// Equality covers the id, so a name that now belongs to another file makes its folder differ from
// its synced listing, even when both files hold the same bytes.
struct Entry {
    Id id = 0;
    bool folder = false;
    bool operator==(const Entry&) const = default;
};
using Listing = std::map<std::string, Entry>;

// What the child hands the parent at the cut.
struct DiskState {
    Id root = 0;
    std::map<Id, Listing> synced_listing;   // each folder's entries as last synced
    std::map<Id, Listing> current_listing;  // and as they are now
    std::map<Id, std::string> synced_bytes;  // each file as last synced ("" when never)
    std::map<Id, std::string> current_bytes; // and as it is now (or was when it went)
};

std::string read_whole(const fs::path& p) { return read_file_bytes(p); }

// The model of the disk the child keeps while it runs.
class DiskModel final : public seam::Watcher {
public:
    DiskModel(fs::path root, fs::path state_file) : root_(std::move(root)), state_file_(std::move(state_file)) {
        state_.root = id_of(root_);
        // Everything there at the start is on the disk.
        walk(root_, [&](const fs::path& p, Id id, bool folder) {
            if (folder)
                state_.synced_listing[id] = listing_of(p);
            else
                state_.synced_bytes[id] = read_whole(p);
        });
    }

    // Has to run before the change is made, while the file can still be read under its name. Other
    // kinds of change need nothing here, since the walk at the cut finds their results.
    void changing(seam::Change kind, const fs::path& file) override {
        if (kind != seam::Change::rename_over && kind != seam::Change::remove) return;
        struct stat st {};
        if (::lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
        // The file goes from its name: what it holds now is what a kept entry would show. A file
        // with another name (a link made for it) stays that file.
        const Id id = id_of(file);
        gone_bytes_[id] = read_whole(file);
        // With its last name gone the inode number may be reused, and forgetting it here gives the
        // next file with that number a fresh id.
        if (st.st_nlink <= 1) ids_.erase(st.st_ino);
    }

    // Replaces the whole synced view of this one path. Syncing a folder records its names only;
    // the bytes of the files in it stay as they were last synced themselves.
    void synced(const fs::path& path) override {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) return;
        const Id id = id_of(path);
        if (S_ISDIR(st.st_mode))
            state_.synced_listing[id] = listing_of(path);
        else
            state_.synced_bytes[id] = read_whole(path);
    }

    void cut_here() override {
        walk(root_, [&](const fs::path& p, Id id, bool folder) {
            if (folder)
                state_.current_listing[id] = listing_of(p);
            else
                state_.current_bytes[id] = read_whole(p);
        });
        // A removed or replaced file can come back when its folder's old listing survives, so its
        // last bytes are needed. If the walk still found the file under another name, the bytes
        // read there stand.
        for (const auto& [id, bytes] : gone_bytes_)
            if (!state_.current_bytes.count(id)) state_.current_bytes[id] = bytes;
        write_state();
    }

private:
    // An inode met for the first time takes the next number, so the root, asked for first, is 1;
    // later calls return the same id whatever the file is called by then.
    Id id_of(const fs::path& p) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0) throw std::runtime_error("power cut model: no " + p.string());
        auto [it, added] = ids_.try_emplace(st.st_ino, next_id_);
        if (added) ++next_id_;
        return it->second;
    }

    Listing listing_of(const fs::path& folder) {
        Listing l;
        for (const auto& e : fs::directory_iterator(folder)) {
            std::error_code ec;
            const bool is_folder = e.is_directory(ec) && !e.is_symlink(ec);
            // Linked folders are left out here, and walk() does not enter them either, so both see
            // the same tree and a link cannot lead round in a circle.
            if (!is_folder && !e.is_regular_file(ec)) continue;
            l[e.path().filename().string()] = {id_of(e.path()), is_folder};
        }
        return l;
    }

    template <typename F>
    void walk(const fs::path& folder, const F& each) {
        each(folder, id_of(folder), true);
        for (const auto& e : fs::directory_iterator(folder)) {
            std::error_code ec;
            if (e.is_directory(ec) && !e.is_symlink(ec))
                walk(e.path(), each);
            else if (e.is_regular_file(ec))
                each(e.path(), id_of(e.path()), false);
        }
    }

    void write_state() const;

    fs::path root_;
    fs::path state_file_;
    DiskState state_;
    // Holds inodes that still have a name; changing() takes out those about to lose their last
    // one.
    std::map<ino_t, Id> ids_;
    std::map<Id, std::string> gone_bytes_;
    Id next_id_ = 1;
};

// The length goes first so that names and file contents with blanks, line ends or zero bytes
// survive: "a b" is written as "3 a b".
void put_text(std::ostream& out, const std::string& s) { out << s.size() << ' ' << s << '\n'; }

std::string get_text(std::istream& in) {
    std::size_t n = 0;
    in >> n;
    // Drops just the one blank after the length; skipping white space instead would eat blanks
    // that begin the text itself.
    in.get();
    std::string s(n, '\0');
    in.read(s.data(), static_cast<std::streamsize>(n));
    in.get();
    return s;
}

void put_listings(std::ostream& out, const std::map<Id, Listing>& listings) {
    out << listings.size() << '\n';
    for (const auto& [id, listing] : listings) {
        out << id << ' ' << listing.size() << '\n';
        for (const auto& [name, e] : listing) {
            put_text(out, name);
            out << e.id << ' ' << e.folder << '\n';
        }
    }
}

std::map<Id, Listing> get_listings(std::istream& in) {
    std::map<Id, Listing> listings;
    std::size_t count = 0;
    in >> count;
    for (std::size_t i = 0; i < count; ++i) {
        Id id = 0;
        std::size_t entries = 0;
        in >> id >> entries;
        in.get();
        Listing& l = listings[id];
        for (std::size_t j = 0; j < entries; ++j) {
            const std::string name = get_text(in);
            Entry e;
            in >> e.id >> e.folder;
            in.get();
            l[name] = e;
        }
    }
    return listings;
}

void put_bytes(std::ostream& out, const std::map<Id, std::string>& files) {
    out << files.size() << '\n';
    for (const auto& [id, bytes] : files) {
        out << id << '\n';
        put_text(out, bytes);
    }
}

std::map<Id, std::string> get_bytes(std::istream& in) {
    std::map<Id, std::string> files;
    std::size_t count = 0;
    in >> count;
    for (std::size_t i = 0; i < count; ++i) {
        Id id = 0;
        in >> id;
        in.get();
        files[id] = get_text(in);
    }
    return files;
}

// The order of the parts has to match read_state(). The stream is flushed and closed as the
// function returns, so the file is complete before the child ends.
void DiskModel::write_state() const {
    std::ofstream out(state_file_, std::ios::binary | std::ios::trunc);
    out << state_.root << '\n';
    put_listings(out, state_.synced_listing);
    put_listings(out, state_.current_listing);
    put_bytes(out, state_.synced_bytes);
    put_bytes(out, state_.current_bytes);
}

DiskState read_state(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    DiskState s;
    in >> s.root;
    s.synced_listing = get_listings(in);
    s.current_listing = get_listings(in);
    s.synced_bytes = get_bytes(in);
    s.current_bytes = get_bytes(in);
    // One check at the end is enough: a failed read leaves the stream failed, and the reads after
    // it do not clear that.
    if (!in) throw std::runtime_error("power cut model: the state of the cut could not be read");
    return s;
}

// Which files and folders keep their changes since the last sync, in one image.
struct Kept {
    std::set<Id> ids;
    bool operator()(Id id) const { return ids.count(id) > 0; }
};

const Listing& listing_in(const DiskState& s, Id folder, bool kept) {
    // A folder made after the start and not synced since has no synced listing, and then counts as
    // empty. The object is static because a reference to it is returned.
    static const Listing none;
    const auto& listings = kept ? s.current_listing : s.synced_listing;
    const auto it = listings.find(folder);
    return it == listings.end() ? none : it->second;
}

std::string bytes_in(const DiskState& s, Id file, bool kept) {
    const auto& files = kept ? s.current_bytes : s.synced_bytes;
    const auto it = files.find(file);
    return it == files.end() ? std::string() : it->second;
}

// Each folder and file picks its view by its own id, so a kept folder entry may lead to a file
// whose bytes were lost, which then shows as last synced, or empty if it never was.
void build_image(const DiskState& s, Id folder, const std::string& prefix, const Kept& kept, FolderImage& image,
                 int depth = 0) {
    // Old and new listings mixed after folders were moved could contain one another; the limit
    // ends such a descent.
    if (depth > 8) return;
    for (const auto& [name, e] : listing_in(s, folder, kept(folder))) {
        if (e.folder) {
            // The entry with a trailing slash keeps a folder in the image even when nothing is in
            // it.
            image[prefix + name + "/"] = "";
            build_image(s, e.id, prefix + name + "/", kept, image, depth + 1);
        } else {
            image[prefix + name] = bytes_in(s, e.id, kept(e.id));
        }
    }
}

// The files and folders whose changes since their last sync a power cut may take.
std::vector<Id> unsynced_of(const DiskState& s) {
    std::set<Id> seen;
    std::vector<Id> unsynced;
    std::vector<Id> folders{s.root};
    while (!folders.empty()) {
        const Id f = folders.back();
        folders.pop_back();
        // A folder may be listed in both views or in two places; it is examined once, which also
        // ends the loop.
        if (!seen.insert(f).second) continue;
        if (listing_in(s, f, false) != listing_in(s, f, true)) unsynced.push_back(f);
        // Both views are followed, as a file removed since the sync is only in the old listing and
        // a new one only in the current.
        for (bool kept : {false, true})
            for (const auto& [name, e] : listing_in(s, f, kept)) {
                if (e.folder) {
                    folders.push_back(e.id);
                } else if (seen.insert(e.id).second && bytes_in(s, e.id, false) != bytes_in(s, e.id, true)) {
                    unsynced.push_back(e.id);
                }
            }
    }
    return unsynced;
}

// Where each file and folder lies, for the names of the states ("." for the folder itself).
void name_all(const DiskState& s, Id folder, const std::string& prefix, std::map<Id, std::string>& names, int depth = 0) {
    if (depth > 8) return;
    // The first name given stays, and the current listing is visited before the synced one, so a
    // file renamed from A to B is called B in the state names.
    names.try_emplace(folder, prefix.empty() ? "." : prefix);
    for (bool kept : {true, false})
        for (const auto& [name, e] : listing_in(s, folder, kept)) {
            if (e.folder)
                name_all(s, e.id, prefix + name + "/", names, depth + 1);
            else
                names.try_emplace(e.id, prefix + name);
        }
}

std::string state_name(const std::vector<Id>& unsynced, const Kept& kept, const std::map<Id, std::string>& names) {
    std::string lost, held;
    for (Id id : unsynced) {
        std::string& list = kept(id) ? held : lost;
        list += (list.empty() ? "" : " ") + names.at(id);
    }
    // With nothing unsynced both lists are empty, and this test comes first, so the single state
    // is called "all kept".
    if (lost.empty()) return "all kept";
    if (held.empty()) return "all lost";
    return "lost: " + lost + "; kept: " + held;
}

std::vector<Kept> choices_for(const std::vector<Id>& unsynced) {
    std::vector<Kept> choices;
    const std::size_t n = unsynced.size();
    if (n <= static_cast<std::size_t>(every_subset_up_to)) {
        // Bit i of the mask keeps unsynced[i]. With two entries the masks 0 to 3 give all lost,
        // only the first kept, only the second kept, and all kept; with none, mask 0 still gives
        // one choice.
        for (unsigned mask = 0; mask < (1u << n); ++mask) {
            Kept k;
            for (std::size_t i = 0; i < n; ++i)
                if (mask & (1u << i)) k.ids.insert(unsynced[i]);
            choices.push_back(std::move(k));
        }
        return choices;
    }
    // Beyond the limit the choices grow as 2 + 2n instead of 2 to the n: five entries give 12
    // rather than 32.
    Kept all_kept;
    all_kept.ids.insert(unsynced.begin(), unsynced.end());
    choices.push_back({});
    choices.push_back(all_kept);
    for (Id id : unsynced) {
        Kept lost_alone = all_kept;
        lost_alone.ids.erase(id);
        choices.push_back(std::move(lost_alone));
        choices.push_back(Kept{{id}});
    }
    return choices;
}

}  // namespace

PowerCut power_cut_at_change(long k, const fs::path& folder, const std::function<void()>& action,
                             const std::function<void()>& prelude) {
    TempFolder scratch;
    const fs::path state_file = scratch.path() / "state";
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    // The child has to leave through _exit: returning would run the parent's code a second time,
    // and would destroy its copy of scratch, whose folder the parent still needs.
    if (child == 0) {
        int status = 0;
        try {
            // Built before the prelude, so that what the prelude writes without syncing counts as
            // unsynced at the cut.
            DiskModel model(fs::absolute(folder), state_file);
            seam::watch(&model);
            if (prelude) prelude();
            // Armed only after the prelude, so that k counts the changes of the action alone.
            seam::arm(k, seam::Cut::kill);
            action();
            // The action is done: the power goes just after it.
            model.cut_here();
        } catch (...) {
            status = 2;
        }
        ::_exit(status);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
    }
    PowerCut cut;
    const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    const bool returned = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    // The child either died by the kill at the cut or ended with 0 after the action; an exception
    // in it ends with 2 and leaves reached false. The state file must be there too, as a kill from
    // elsewhere would not have written it.
    if ((!killed && !returned) || !fs::exists(state_file)) return cut;
    cut.reached = true;
    const DiskState s = read_state(state_file);
    const std::vector<Id> unsynced = unsynced_of(s);
    cut.unsynced = static_cast<int>(unsynced.size());
    std::map<Id, std::string> names;
    name_all(s, s.root, "", names);
    // Different choices can give the same image: the kept bytes of a new file do not show when its
    // folder's entry for it is lost. The first choice to give an image names it.
    std::set<FolderImage> seen;
    for (const Kept& kept : choices_for(unsynced)) {
        FolderImage image;
        build_image(s, s.root, "", kept, image);
        if (seen.insert(image).second) cut.states.push_back({std::move(image), state_name(unsynced, kept, names)});
    }
    return cut;
}

void lay_out_image(const fs::path& folder, const FolderImage& image) {
    for (const auto& [name, bytes] : image) {
        const fs::path p = folder / name;
        if (name.ends_with('/')) {
            fs::create_directories(p);
        } else {
            // A file's folder is made here as well, so an image need not list its folders
            // separately.
            fs::create_directories(p.parent_path());
            write_file_bytes(p, bytes);
        }
    }
}

}  // namespace testing_support
