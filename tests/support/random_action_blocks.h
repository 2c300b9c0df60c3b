// Seeded random action blocks for robustness tests and benchmarks: plain
// random bytes, and runs of well-formed records of random actions whose
// payloads, lengths and branch offsets are random.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

namespace kvx {

namespace test {

// A block of 0 to maxSize bytes.
std::vector<uint8_t> RandomActionBlock(std::mt19937& random, size_t maxSize = 4096);

// A block of `units` well-formed pieces (assignments, calls, conditions,
// case tests, jumps, function, with and try blocks) whose branches and
// block ends land on piece boundaries before or after them, as compiled
// loops, switches and if/else do, and as crafted code crosses them.
std::vector<uint8_t> RandomBranchingBlock(std::mt19937& random, size_t units);

} // namespace test

} // namespace kvx
