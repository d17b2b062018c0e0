/*
 * Maps errno values to the program's own error numbers and carries them, with a location, in the
 * exception that throw_errno raises.
 */
#include "platform/run_error.hpp"

#include <cerrno>

namespace platform {

// The base class is initialised before the members, so the message is built from location before
// its text is moved into location_.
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
        case ETXTBSY: return error_number::path_file_access;
        case ENAMETOOLONG:
        case EINVAL: return error_number::bad_file_name;
        case ENXIO:
        case ENODEV: return error_number::device_unavailable;
        case ETIMEDOUT: return error_number::device_timeout;
        case EPIPE: return error_number::device_fault;
        // Any value not listed, EIO for example, becomes the general device error 57.
        default: return error_number::device_io;
    }
}

void throw_errno(int err, const std::string& location) { throw RunError(error_number_for_errno(err), location); }

}  // namespace platform
