// A test's body run in a forked child with its address space limited, as on a small machine: a
// reader that takes a huge file whole fails there (as it would for the user) instead of in the
// test process, and a hang is told as one.
#pragma once

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "support/harness.hpp"

namespace testing_support {

inline constexpr std::uint64_t four_gib = std::uint64_t{4} << 30;

// A sparse file of `size` bytes that begins with `head` (the disk holds only the head).
inline void write_sparse_file(const std::filesystem::path& file, std::string_view head, std::uintmax_t size) {
    write_file_bytes(file, head);
    std::filesystem::resize_file(file, size);
}

// Runs `body` in a forked child whose address space is at most `bytes` (left unlimited under
// AddressSanitizer, which reserves far more), for at most `seconds`. `body` returns what it found
// wrong, empty when nothing; the result is that, or how the child ended when it did not return.
inline std::string in_limited_child(std::uint64_t bytes, const std::function<std::string()>& body, unsigned seconds = 60) {
    int ends[2];
    if (::pipe(ends) != 0) return "pipe failed";
    const pid_t child = ::fork();
    if (child < 0) return "fork failed";
    if (child == 0) {
        ::close(ends[0]);
#if !defined(__SANITIZE_ADDRESS__)
        const rlimit limit{bytes, bytes};
        ::setrlimit(RLIMIT_AS, &limit);
#else
        (void)bytes;
#endif
        ::alarm(seconds);
        std::string found;
        try {
            found = body();
        } catch (const std::exception& e) {
            found = std::string("an exception escaped: ") + e.what();
        }
        const std::string told = found.empty() ? "ok" : found;
        for (std::size_t done = 0; done < told.size();) {
            const ssize_t n = ::write(ends[1], told.data() + done, told.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(ends[1]);
    std::string told;
    char buffer[4096];
    for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        told.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(ends[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return "waitpid failed";
    if (WIFSIGNALED(status))
        return WTERMSIG(status) == SIGALRM ? "hung" : std::string("killed by ") + ::strsignal(WTERMSIG(status));
    if (told == "ok") return "";
    return told.empty() ? "ended with status " + std::to_string(WEXITSTATUS(status)) : told;
}

}  // namespace testing_support
