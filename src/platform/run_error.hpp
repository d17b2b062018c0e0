// Run-time errors in the system's own numbering, with the location (a stable name of the
// failing step) that every program's error screen shows.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

namespace error_number {
inline constexpr int out_of_memory = 7;
inline constexpr int device_timeout = 24;
inline constexpr int device_fault = 25;
inline constexpr int out_of_paper = 27;
inline constexpr int bad_file_name = 52;
inline constexpr int file_not_found = 53;
inline constexpr int device_io = 57;
inline constexpr int disk_full = 61;
inline constexpr int input_past_end = 62;
inline constexpr int device_unavailable = 68;
inline constexpr int permission_denied = 70;
inline constexpr int disk_not_ready = 71;
inline constexpr int path_file_access = 75;
inline constexpr int path_not_found = 76;
}  // namespace error_number

class RunError : public std::runtime_error {
public:
    RunError(int number, std::string location);

    int number() const { return number_; }
    const std::string& location() const { return location_; }

private:
    int number_;
    std::string location_;
};

// The system's error number for an errno value: the one place where they are mapped.
int error_number_for_errno(int err);

// Throws the RunError for errno value err at the given location.
[[noreturn]] void throw_errno(int err, const std::string& location);

// A file longer than its reader takes (nothing of the suite writes one so long: a damaged file,
// or not the suite's): error 62, as for a file that fits no layout, its location naming the
// file and both sizes: "read KIRV.JNL: 40 GiB, more than 256 MiB".
RunError file_too_long(std::string_view name, std::int64_t size, std::int64_t most);
// A number of bytes as the user reads it: "300 bytes", "12 KiB", "40 GiB" (rounded down).
std::string size_in_words(std::int64_t bytes);

}  // namespace platform
