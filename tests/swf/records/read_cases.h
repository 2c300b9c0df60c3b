// Tables of (SWF version, bytes, value) for record kinds the writer does not
// have: reading the bytes gives the value. Cases include cut and hostile
// bodies, whose missing bytes read as zeros.
#pragma once

#include "swf/records/record_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace test {

template <typename T>
struct ReadCase {
    std::string name;
    uint8_t version;
    std::vector<uint8_t> bytes;
    T value;
};

// read(RecordReader&, uint8_t version) -> T.
template <typename T, typename Read>
void ExpectReads(const std::vector<ReadCase<T>>& cases, Read read)
{
    for (const ReadCase<T>& c : cases) {
        SCOPED_TRACE(c.name + ", SWF " + std::to_string(c.version));
        kvx::RecordReader in(c.bytes.data(), c.bytes.size());
        EXPECT_TRUE(read(in, c.version) == c.value);
    }
}

} // namespace test
