// kirv itself in a pseudo-terminal of 80 x 25, for the benchmarks that time what a user waits
// for (from a key to the last byte of the screen that answers it) and that read what the process
// holds in memory while it runs. What kirv sends is drawn by the tests' small terminal, so that a
// wait looks for text on the screen as the user sees it.
#pragma once

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "support/vt_interpreter.hpp"

namespace bench {

class PtyKirv {
public:
    using Clock = std::chrono::steady_clock;

    // What the process holds, in KiB: its private dirty pages and its anonymous pages (the heap,
    // the stacks), and apart from them what it has mapped of the person file (page cache, shared
    // with every other reader of the file).
    struct Memory {
        long private_dirty = 0;
        long anonymous = 0;
        long person_file = 0;
    };

    PtyKirv(const std::filesystem::path& binary, const std::filesystem::path& folder) {
        winsize size{};
        size.ws_row = 25;
        size.ws_col = 80;
        pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
        if (pid_ < 0) throw std::runtime_error("forkpty failed");
        if (pid_ == 0) {
            if (::chdir(folder.c_str()) != 0) ::_exit(126);
            ::setenv("TERM", "xterm-256color", 1);
            ::execl(binary.c_str(), "kirv", static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    ~PtyKirv() {
        watch_memory(false);
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0) ::close(master_);
    }
    PtyKirv(const PtyKirv&) = delete;
    PtyKirv& operator=(const PtyKirv&) = delete;

    pid_t pid() const { return pid_; }
    // The screen as kirv has drawn it, a line of text a row.
    std::string screen_text() const {
        std::string text;
        for (int row = 1; row <= 25; ++row) {
            for (int col = 1; col <= 80; ++col) {
                const unsigned char c = terminal_.at(row, col).ch;
                text += c >= 32 && c < 127 ? static_cast<char>(c) : ' ';
            }
            text += '\n';
        }
        return text;
    }

    void send(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t n = ::write(master_, bytes.data(), bytes.size());
            if (n <= 0) throw std::runtime_error("kirv's terminal is gone");
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
    }

    // Reads until `text` shows on the screen, or `timeout_ms` passed.
    bool wait_for(std::string_view text, int timeout_ms = 10000) { return wait_for_any({std::string(text)}, timeout_ms) == 0; }

    // Reads until one of the texts shows on the screen; its index, or -1 after the timeout.
    int wait_for_any(const std::vector<std::string>& texts, int timeout_ms = 10000) {
        const auto until = Clock::now() + std::chrono::milliseconds(timeout_ms);
        for (;;) {
            const std::string shown = screen_text();
            for (std::size_t i = 0; i < texts.size(); ++i)
                if (shown.find(texts[i]) != std::string::npos) return static_cast<int>(i);
            if (Clock::now() > until) return -1;
            read_some(20);
        }
    }

    // Sends the key and reads until nothing has come for `quiet_ms`: the time from the key to the
    // last byte of the answer, in ms.
    double time_answer(std::string_view key, int quiet_ms = 25) {
        settle(quiet_ms);
        const auto sent = Clock::now();
        send(key);
        Clock::time_point last = sent;
        while (read_some(quiet_ms)) last = last_byte_;
        return std::chrono::duration<double, std::milli>(last - sent).count();
    }

    // Reads what comes until nothing has come for `quiet_ms`.
    void settle(int quiet_ms = 25) {
        while (read_some(quiet_ms)) {
        }
    }

    // Sends the keys and reads until the screen has taken them in (nothing came for a while),
    // so that a wait that follows sees the answer and not the screen before it.
    void type(std::string_view bytes) {
        send(bytes);
        settle();
    }

    // While watched (not while timed: the look stops the process for a moment), the memory is
    // looked at every millisecond by a thread of its own; the most it held of each kind at any of
    // those moments.
    void watch_memory(bool watch) {
        if (watch == watcher_.joinable()) return;
        if (!watch) {
            stop_watching_ = true;
            watcher_.join();
            return;
        }
        stop_watching_ = false;
        watcher_ = std::thread([this] {
            while (!stop_watching_) {
                look_at_memory();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    // One look at the memory now (between timed moments), counted with the watched ones.
    void look_at_memory_now() { look_at_memory(); }
    Memory most_memory() const {
        const std::lock_guard<std::mutex> lock(most_lock_);
        return most_;
    }

    Memory memory_now() const {
        Memory m;
        std::ifstream rollup("/proc/" + std::to_string(pid_) + "/smaps_rollup");
        std::string line;
        while (std::getline(rollup, line)) {
            if (line.starts_with("Private_Dirty:")) m.private_dirty = kib_of(line);
            if (line.starts_with("Anonymous:")) m.anonymous = kib_of(line);
        }
        std::ifstream smaps("/proc/" + std::to_string(pid_) + "/smaps");
        bool in_person_file = false;
        while (std::getline(smaps, line)) {
            if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < 17)
                in_person_file = line.ends_with("/MASFL.DAT");
            else if (in_person_file && line.starts_with("Rss:"))
                m.person_file += kib_of(line);
        }
        return m;
    }

private:
    static long kib_of(const std::string& line) {
        std::istringstream in(line.substr(line.find(':') + 1));
        long kib = 0;
        in >> kib;
        return kib;
    }

    // Reads what is there within `timeout_ms`; false when nothing came. Looks at the memory now
    // and then.
    bool read_some(int timeout_ms) {
        pollfd p{master_, POLLIN, 0};
        if (::poll(&p, 1, timeout_ms) <= 0) return false;
        char buffer[8192];
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n <= 0) return false;
        last_byte_ = Clock::now();
        terminal_.feed(std::string_view(buffer, static_cast<std::size_t>(n)));
        return true;
    }

    void look_at_memory() {
        const Memory m = memory_now();
        const std::lock_guard<std::mutex> lock(most_lock_);
        most_.private_dirty = std::max(most_.private_dirty, m.private_dirty);
        most_.anonymous = std::max(most_.anonymous, m.anonymous);
        most_.person_file = std::max(most_.person_file, m.person_file);
    }

    pid_t pid_ = -1;
    int master_ = -1;
    testing_support::VtInterpreter terminal_;
    Clock::time_point last_byte_{};
    mutable std::mutex most_lock_;
    Memory most_;
    std::atomic<bool> stop_watching_{false};
    std::thread watcher_;
};

}  // namespace bench
