// One table of (SWF version, value, bytes) cases drives both directions of
// a record kind: writing the value gives the bytes, reading the bytes gives
// the value back and takes all of them.
#pragma once

#include "swf/records/bit_stream.h"
#include "swf/records/record_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

namespace test {

// The layout of the RECT 0, 100, 0, 100 in 8-bit fields; a RECT ends on a whole byte.
inline constexpr const char* kRect100 = "b01000 b00000000 b01100100 b00000000 b01100100 |";

// The bytes of a field layout: "b0101" is a bit field, most significant bit
// first; "1A" is a byte, which starts on a whole byte as the records' byte
// fields do; "|" completes the pending byte with zeros, as the end of a
// layout does.
inline std::vector<uint8_t> Layout(std::string_view fields)
{
    std::vector<uint8_t> bytes;
    int used = 8;  // bits of the last byte taken
    while (!fields.empty()) {
        const size_t start = fields.find_first_not_of(' ');
        if (start == std::string_view::npos) break;
        fields.remove_prefix(start);
        const std::string_view field = fields.substr(0, fields.find(' '));
        fields.remove_prefix(field.size());
        if (field == "|") {
            used = 8;
        } else if (field[0] == 'b') {
            for (const char bit : field.substr(1)) {
                if (used == 8) {
                    bytes.push_back(0);
                    used = 0;
                }
                bytes.back() |= uint8_t((bit == '1') << (7 - used++));
            }
        } else {
            bytes.push_back(uint8_t(std::stoul(std::string(field), nullptr, 16)));
            used = 8;
        }
    }
    return bytes;
}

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

} // namespace kvx
