// Finds the ActionScript 1/2 blocks (DoAction, DoInitAction, also inside
// sprites) of a movie file for tests and benchmarks: the header,
// decompression and the record headers, nothing more.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace test {

struct SwfActionBlock {
    int tag = 0;       // 12 DoAction, 59 DoInitAction
    size_t offset = 0; // of the first action in the uncompressed movie
    size_t size = 0;
};

struct SwfActionMovie {
    std::vector<uint8_t> movie; // uncompressed, header included
    int version = 0;
    std::vector<SwfActionBlock> blocks;
    std::string error; // why the walk stopped early; "" when it reached the end
};

// FWS and CWS (zlib) movies; an LZMA movie (ZWS) gives an error and no blocks.
SwfActionMovie FindActionBlocks(const std::vector<uint8_t>& file);

} // namespace test
