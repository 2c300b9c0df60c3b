// Seeded random action blocks for robustness tests and benchmarks: plain
// random bytes, and runs of well-formed records of random actions whose
// payloads, lengths and branch offsets are random.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

namespace test {

// A block of 0 to maxSize bytes.
std::vector<uint8_t> RandomActionBlock(std::mt19937& random, size_t maxSize = 4096);

} // namespace test
