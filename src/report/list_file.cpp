#include "report/list_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "data/own_files.hpp"
#include "platform/run_error.hpp"
#include "report/report_channel.hpp"

namespace shared {

namespace fs = std::filesystem;

ListFile::ListFile(const fs::path& folder, const fs::path& named) : name_(named.filename().string()) {
    if (const auto church = church_file_behind(folder, named))
        throw platform::RunError(platform::error_number::path_file_access,
                                 "list file " + name_ + ": it is " + *church + ", one of the church's files");
    // The file the name leads to, through every link, is the one replaced: a link of the user's
    // to his list keeps leading to it.
    std::error_code ec;
    target_ = fs::weakly_canonical(fs::absolute(named, ec), ec);
    if (ec) target_ = named;
    // A device or a pipe (a list sent to /dev/lp0 or to another program) cannot be replaced by a
    // file: it is written as it is, and nothing is renamed over it.
    struct stat st {};
    if (::stat(target_.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
        fd_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd_ < 0) platform::throw_errno(errno, "open " + name_);
        fresh_ = target_;
        in_place_ = true;
        return;
    }
    std::string pattern = (target_.parent_path() / ("." + target_.filename().string() + ".XXXXXX")).string();
    fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ < 0) platform::throw_errno(errno, "open " + name_);
    fresh_ = pattern;
    // A list written over the user's own file keeps who may read it.
    if (::stat(target_.c_str(), &st) == 0 && S_ISREG(st.st_mode)) (void)::fchmod(fd_, st.st_mode & 07777);
}

ListFile::~ListFile() {
    close_fd();
    if (!finished_ && !in_place_ && !fresh_.empty()) ::unlink(fresh_.c_str());
}

ListFile::ListFile(ListFile&& other) noexcept
    : target_(std::move(other.target_)), fresh_(std::move(other.fresh_)), name_(std::move(other.name_)),
      fd_(other.fd_), finished_(other.finished_), in_place_(other.in_place_) {
    other.fd_ = -1;
    other.fresh_.clear();
}

void ListFile::close_fd() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

void ListFile::finish() {
    if (finished_) return;
    if (fd_ >= 0) {
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) platform::throw_errno(errno, "close " + name_);
    }
    if (!in_place_ && std::rename(fresh_.c_str(), target_.c_str()) != 0) platform::throw_errno(errno, "write " + name_);
    finished_ = true;
}

ListFile open_list_file(const Session& s, std::string_view name) { return ListFile(s.folder, list_file_path(s, name)); }

}  // namespace shared
