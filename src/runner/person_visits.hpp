// The visits of one person as the visit editor holds them (MVIS.DAT and SVIS.DAT, see
// visit_files.hpp): a header of its own, as the common block keeps them across the help viewer.
#pragma once

#include <string>

namespace shared {

// The visits of one person as the visit editor works on them.
struct PersonVisits {
    std::string member_visits = std::string(96, '0');
    bool shut_in = false;  // a shut-in record applies
    std::string kind = "  ";
    std::string shut_in_visits = std::string(96, '0');
    // A record that holds another person's number (a damaged or shifted file): its list is read
    // as empty and write_visits leaves the record alone.
    bool member_record_foreign = false;
    bool shut_in_record_foreign = false;
};

}  // namespace shared
