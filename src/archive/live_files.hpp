// The live files as the archive programs see them: read whole without creating what is absent,
// and the attendance file code of each kind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "runner/common_block.hpp"

namespace archive {

// The whole of a live file (zero bytes past a short last record); empty when it is absent; error
// 62 naming it when it is longer than `most` bytes (as many records as a disk's file may hold,
// unless given): no file of a church is so long.
std::string read_live_file(const std::filesystem::path& folder, std::string_view name, std::size_t length,
                           std::int64_t most = 0);

// True when attendance kind k (1 to 3) is defined with a file code.
bool kind_defined(const shared::CommonBlock& block, int kind);

// The live file code of attendance kind k (1 to 3): the definition's code (empty when the kind
// is not defined).
std::string live_kind_code(const shared::CommonBlock& block, int kind);

}  // namespace archive
