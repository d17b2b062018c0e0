// A sample church for demonstrations, tests and benchmarks: an installed church with its profile,
// code tables, households of persons with their family links, envelopes, visits and a year of
// attendance of three kinds, all written through the data layer. The same count always gives
// the same church.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace tools {

inline constexpr const char* sample_church_name = "FIRST CHURCH OF SPRINGFIELD";
inline constexpr const char* sample_master_password = "PASTOR";
inline constexpr const char* sample_contribution_password = "GIVING";
inline constexpr const char* sample_accounting_password = "LEDGER";

// A sample that cannot be written; what() is the plain message.
class SampleRefused : public std::runtime_error {
public:
    explicit SampleRefused(const std::string& message) : std::runtime_error(message) {}
};

struct SampleSummary {
    long persons = 0;
    long households = 0;
    long envelopes = 0;
    long shut_ins = 0;
    long potential_members = 0;
};

// Writes a sample church of `persons` persons (1 to 16,000) into folder, which must not hold a
// church's files already (SampleRefused otherwise; nothing is written then). The indexes are
// left sorted and the counters of SYSFL.DAT match the files.
SampleSummary write_sample_church(const std::filesystem::path& folder, long persons);

}  // namespace tools
