// One table of (SWF version, value, bytes) cases drives both directions of
// a record kind: writing the value gives the bytes, reading the bytes gives
// the value back and takes all of them.
#pragma once

#include "swf/records/bit_stream.h"
#include "swf/records/record_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace test {

template <typename T>
struct RoundTripCase {
    std::string name;
    uint8_t version;
    T value;
    std::vector<uint8_t> bytes;
};

// read(RecordReader&, uint8_t version) -> T; write(FBitStream&, const T&, uint8_t version).
template <typename T, typename Read, typename Write>
void ExpectRoundTrips(const std::vector<RoundTripCase<T>>& cases, Read read, Write write)
{
    for (const RoundTripCase<T>& c : cases) {
        SCOPED_TRACE(c.name + ", SWF " + std::to_string(c.version));
        FBitStream out;
        out.SetSwfVersion(c.version);
        write(out, c.value, c.version);
        out.FlushBits();
        EXPECT_EQ(out.TakeBytes(), c.bytes) << "write(value)";
        kvx::RecordReader in(c.bytes.data(), c.bytes.size());
        const T value = read(in, c.version);
        EXPECT_TRUE(value == c.value) << "read(bytes)";
        EXPECT_TRUE(in.AtEnd() && !in.Overran()) << "read took " << in.Position() << " of " << c.bytes.size();
    }
}

} // namespace test
