// Tables of (SWF version, bytes, value) for record kinds the writer does not
// have: reading the bytes gives the value. Cases include cut and hostile
// bodies, whose missing bytes read as zeros.
#pragma once

#include "swf/records/record_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kvx {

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

// Bodies the writer never makes: the value read, and whether the reader went
// past the body. read(RecordReader&) -> T.
template <typename T>
struct BodyCase {
    std::string name;
    std::vector<uint8_t> bytes;
    T value;
    bool overran;
};

template <typename T, typename Read>
void ExpectBodyReads(const std::vector<BodyCase<T>>& cases, Read read)
{
    for (const BodyCase<T>& c : cases) {
        SCOPED_TRACE(c.name);
        kvx::RecordReader in(c.bytes);
        EXPECT_TRUE(read(in) == c.value);
        EXPECT_EQ(in.Overran(), c.overran);
    }
}

} // namespace test

} // namespace kvx
