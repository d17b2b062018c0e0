// The checksum of the journal's records: XXH64 with seed 0 (64 bits, the bytes read as
// little-endian words), fast enough for every byte a save writes. Pure code, so that a signal
// handler may use it too.
#pragma once

#include <cstdint>
#include <string_view>

namespace shared {

std::uint64_t checksum64(std::string_view bytes) noexcept;

}  // namespace shared
