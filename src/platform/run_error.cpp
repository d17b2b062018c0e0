/*
 * Builds the errors that carry a number and a location, and translates errno values into those
 * numbers. throw_errno maps and throws in one step, while file_too_long only returns its error, so
 * its caller has to throw it.
 */
#include "platform/run_error.hpp"

#include <cerrno>
#include <iterator>

namespace platform {

// The base class is initialised before the members, so the message has copied location by the time
// the last member moves from it.
RunError::RunError(int number, std::string location)
    : std::runtime_error("error " + std::to_string(number) + " in line " + location),
      number_(number),
      location_(std::move(location)) {}

int error_number_for_errno(int err) {
    switch (err) {
        case ENOENT: return error_number::file_not_found;
        case ENOTDIR: return error_number::path_not_found;
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return error_number::disk_full;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
        case ELOOP:  // a link where a file of the suite's own must stand
        case ETXTBSY: return error_number::path_file_access;
        case ENAMETOOLONG:
        case EINVAL: return error_number::bad_file_name;
        case ENXIO:
        case ENODEV: return error_number::device_unavailable;
        case ETIMEDOUT: return error_number::device_timeout;
        case EPIPE: return error_number::device_fault;
        // An errno value without a case above ends up here as a general device error.
        default: return error_number::device_io;
    }
}

void throw_errno(int err, const std::string& location) { throw RunError(error_number_for_errno(err), location); }

RunError file_too_long(std::string_view name, std::int64_t size, std::int64_t most) {
    return RunError(error_number::input_past_end,
                    "read " + std::string(name) + ": " + size_in_words(size) + ", more than " + size_in_words(most));
}

std::string size_in_words(std::int64_t bytes) {
    constexpr const char* units[] = {"KiB", "MiB", "GiB", "TiB"};
    if (bytes < 1024) return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
    std::int64_t value = bytes / 1024;
    std::size_t unit = 0;
    // Each pass drops the remainder: 40 GiB enters as 41943040 KiB, becomes 40960 MiB, then 40
    // GiB. The unit test stops at TiB, so 2048 TiB is printed as such.
    while (value >= 1024 && unit + 1 < std::size(units)) {
        value /= 1024;
        ++unit;
    }
    return std::to_string(value) + " " + units[unit];
}

}  // namespace platform
