// Tiny ABC blocks that declare 2^30 entries of one table (ints, multinames,
// methods, a body's exceptions, a body's code length). Reading one must cost
// next to nothing; the tests and the benchmark share them.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kvx {

namespace test {

std::vector<std::pair<std::string, std::vector<uint8_t>>> HugeCountAbcBlocks();

} // namespace test

} // namespace kvx
