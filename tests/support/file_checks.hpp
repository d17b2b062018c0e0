// The consistency check the cut tests run after every cut and restart: what must hold between
// the counters, the person file and the indexes whatever moment a save was stopped at.
#pragma once

#include <array>
#include <filesystem>
#include <string_view>
#include <map>
#include <string>
#include <vector>

namespace testing_support {

// Every fault found in the folder's files, one line each; empty when they are consistent:
// counters matching the files (SYSFL.DAT records 3 to 5 against MAS.NDX, MASFL.DAT, ENV.NDX),
// every person with his own records, one NAM.NDX and one ZIP.NDX entry each, NAM.NDX ascending,
// family links on both sides, ENV.NDX and ENVNY.NDX entry for entry. A deleted person (MAS.NDX
// person field 0) may keep his index entries until SORT, and the links to him stay.
std::vector<std::string> consistency_faults(const std::filesystem::path& folder);

// Saves a new person through the data layer as member entry does (counters read from SYSFL.DAT,
// relatives given by person number); the further save the cut tests make after a restart.
void save_person_in(const std::filesystem::path& folder, std::string_view last, std::string_view first, char sex,
                    std::string_view envelope = "0000", std::array<long, 13> relatives = {});

// The bytes of every file of the folder (the journal included when it holds an action), by name.
std::map<std::string, std::string> folder_bytes(const std::filesystem::path& folder);

}  // namespace testing_support
