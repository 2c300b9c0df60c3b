// Finds the ABC blocks of a movie file for tests, fuzz seeds and benchmarks:
// the header, decompression and the top-level record headers, nothing more.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace test {

struct SwfAbcRecord {
    int tag = 0;        // 72 DoABC, 82 DoABC2
    size_t offset = 0;  // of the record body in the uncompressed movie
    size_t size = 0;
};

struct SwfAbcMovie {
    std::vector<uint8_t> movie;  // uncompressed, header included
    std::vector<SwfAbcRecord> records;
    std::string error;  // why the walk stopped early; "" when it reached the end
};

// FWS, CWS (zlib) and ZWS (LZMA) movies.
SwfAbcMovie FindAbcRecords(const std::vector<uint8_t>& file);

} // namespace test
