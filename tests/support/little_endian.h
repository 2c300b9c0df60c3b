// Little-endian fields of bytes a writer made, read back by the tests that
// check them; at() makes a field past the end a failed test, not a bad read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kvx {

namespace test {

inline uint16_t LeU16(const std::vector<uint8_t>& bytes, size_t at)
{
    return uint16_t(bytes.at(at) | bytes.at(at + 1) << 8);
}

inline uint32_t LeU32(const std::vector<uint8_t>& bytes, size_t at)
{
    return LeU16(bytes, at) | uint32_t(LeU16(bytes, at + 2)) << 16;
}

} // namespace test

} // namespace kvx
