/*
 * Hashes a byte string in one pass. Inputs of 32 bytes or more run through four lanes that are
 * merged into one value, shorter ones start from a constant, and what is left over is folded in by
 * 8, 4 and 1 bytes before a final mix. Constants, rotations and order define the result: changing
 * one makes stored checksums stop matching.
 */
#include "records/checksum.hpp"

#include <bit>
#include <cstring>

namespace shared {

namespace {

constexpr std::uint64_t prime1 = 0x9E3779B185EBCA87ull;
constexpr std::uint64_t prime2 = 0xC2B2AE3D27D4EB4Full;
constexpr std::uint64_t prime3 = 0x165667B19E3779F9ull;
constexpr std::uint64_t prime4 = 0x85EBCA77C2B2AE63ull;
constexpr std::uint64_t prime5 = 0x27D4EB2F165667C5ull;

// r must lie between 1 and 63, since r = 0 would shift by 64, which is undefined.
constexpr std::uint64_t rotate(std::uint64_t x, int r) { return (x << r) | (x >> (64 - r)); }

// The little-endian word at p: one load on a little-endian machine.
std::uint64_t word(const unsigned char* p, int bytes) {
    if constexpr (std::endian::native == std::endian::little) {
        // Starting from zero keeps the upper half clear when only 4 bytes are copied.
        std::uint64_t v = 0;
        std::memcpy(&v, p, static_cast<std::size_t>(bytes));
        return v;
    }
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= std::uint64_t(p[i]) << (8 * i);
    return v;
}

constexpr std::uint64_t round(std::uint64_t acc, std::uint64_t input) { return rotate(acc + input * prime2, 31) * prime1; }

constexpr std::uint64_t merge(std::uint64_t acc, std::uint64_t lane) { return (acc ^ round(0, lane)) * prime1 + prime4; }

}  // namespace

std::uint64_t checksum64(std::string_view bytes) noexcept {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = p + bytes.size();
    std::uint64_t h;
    if (bytes.size() >= 32) {
        std::uint64_t v1 = prime1 + prime2, v2 = prime2, v3 = 0, v4 = 0 - prime1;
        for (; end - p >= 32; p += 32) {
            v1 = round(v1, word(p, 8));
            v2 = round(v2, word(p + 8, 8));
            v3 = round(v3, word(p + 16, 8));
            v4 = round(v4, word(p + 24, 8));
        }
        h = rotate(v1, 1) + rotate(v2, 7) + rotate(v3, 12) + rotate(v4, 18);
        h = merge(merge(merge(merge(h, v1), v2), v3), v4);
    } else {
        h = prime5;
    }
    h += bytes.size();
    // The tail has at most 31 bytes: 45 bytes leave 13 after the lanes, taken as one 8-byte word,
    // one 4-byte word and one single byte.
    for (; end - p >= 8; p += 8) h = rotate(h ^ round(0, word(p, 8)), 27) * prime1 + prime4;
    if (end - p >= 4) {
        h = rotate(h ^ (word(p, 4) * prime1), 23) * prime2 + prime3;
        p += 4;
    }
    for (; p < end; ++p) h = rotate(h ^ (*p * prime5), 11) * prime1;
    h ^= h >> 33;
    h *= prime2;
    h ^= h >> 29;
    h *= prime3;
    h ^= h >> 32;
    return h;
}

}  // namespace shared
