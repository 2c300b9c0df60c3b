// Reading the little-endian numbers of the ".dat" files an XFL export writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kvx {

namespace test {

inline uint32_t DatU32At(const std::vector<uint8_t>& bytes, size_t at)
{
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
}

} // namespace test

} // namespace kvx
