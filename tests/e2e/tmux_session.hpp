// End-to-end tests through a real terminal: a program runs in a detached tmux session of a given
// size on a private server, and the test types keys and reads the pane as a user would.
//
// Example (a test of the kirv program, with KIRV_BINARY="$<TARGET_FILE:kirv>" defined in CMake):
//   testing_support::TmuxSession kirv({.command = {KIRV_BINARY}, .folder = data.path()});
//   ASSERT_TRUE(kirv.wait_for("PASSWORD"));
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testing_support {

struct TmuxOptions {
    std::vector<std::string> command;  // the program and its arguments, run without a shell
    int cols = 80;
    int rows = 25;
    std::filesystem::path folder = std::filesystem::current_path();  // the program's working folder
    std::vector<std::pair<std::string, std::string>> environment;    // variables set for the program
};

// One cell of the pane with its colours as tmux reports them: SGR codes 30-37 or 90-97 for the
// foreground, 40-47 or 100-107 for the background, 0 for the terminal's default.
struct PaneCell {
    std::string text;  // the character, UTF-8
    int fg = 0;
    int bg = 0;
    bool blink = false;
};

class TmuxSession {
public:
    // Whether tmux is installed; tests that need it skip without it.
    static bool available();

    // Starts the command in a new detached session of its own tmux server (a private socket in
    // the temporary folder). The pane stays when the program ends, so its last screen can still
    // be read.
    explicit TmuxSession(TmuxOptions options);
    // Kills the server and everything still running in it, and removes its socket.
    ~TmuxSession();
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    // The path of the server's socket.
    const std::string& socket() const { return socket_; }

    // Types text literally (UTF-8).
    void send_text(std::string_view text);
    // Presses a key by its tmux name: Enter, Escape, BSpace, Tab, BTab, Up, Down, Left, Right, Home,
    // End, PPage, NPage, IC, DC, F1..F12, C-c and the like.
    void send_key(std::string_view name);

    // Succeeds once the text shows in the pane (looked at every 50 ms); fails after the timeout
    // with what the pane showed.
    ::testing::AssertionResult wait_for(std::string_view text,
                                        std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Succeeds once a tmux format of the pane (e.g. "#{alternate_on}") has the value.
    ::testing::AssertionResult wait_for_format(std::string_view format, std::string_view value,
                                               std::chrono::milliseconds timeout = std::chrono::seconds(10));

    // The exit status of the pane's program once it has ended (-1 when it did not end within the
    // timeout or was killed by a signal). tmux now and then marks a pane dead without reaping its
    // program, so a status it does not give is read from the zombie's /proc entry.
    int exit_status(std::chrono::milliseconds timeout = std::chrono::seconds(10));

    // The pane's text, one line a row.
    std::string capture();
    // The pane's text with its attributes as SGR sequences.
    std::string capture_with_attributes();
    // The pane's cells, row by row (index 0 is row 1), with their colours.
    std::vector<std::vector<PaneCell>> capture_cells();
    // A tmux format of the pane: "#{alternate_on}", "#{cursor_flag}", "#{pane_dead_status}" ...
    std::string format(std::string_view format);

    // Gives the window a new size (the program sees SIGWINCH).
    void resize(int cols, int rows);
    // Sends a signal to the pane's foreground process group (the program, or the job a shell
    // in the pane runs).
    void signal_foreground(int signal);

private:
    std::string tmux(std::vector<std::string> args);
    void close_server();

    std::string socket_;  // the path of the server's socket
};

}  // namespace testing_support
