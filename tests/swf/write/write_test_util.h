// Helpers for the writer tests: emitted bytes of streams and records.
#pragma once

#include "swf/records/bit_stream.h"
#include "swf/write/writer_object.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace kvx {

namespace test {

using ByteVector = std::vector<uint8_t>;

inline ByteVector Emit(FBitStream& stream)
{
    return stream.TakeBytes();
}

// One record as a complete tag, written as into a movie of the given version.
inline ByteVector TagBytes(FObj& record, uint8_t swfVersion = 0)
{
    FBitStream out;
    out.SetSwfVersion(swfVersion);
    record.Write(out);
    return out.TakeBytes();
}

// A record's body without its tag header.
inline ByteVector BodyBytes(FObj& record, uint8_t swfVersion = 0)
{
    const ByteVector tag = TagBytes(record, swfVersion);
    if (tag.size() < 2) return {};
    const size_t header = (tag[0] & 0x3F) == 0x3F ? 6 : 2;
    return ByteVector(tag.begin() + static_cast<std::ptrdiff_t>(std::min(header, tag.size())), tag.end());
}

// Writes with the callback into a fresh stream and returns the bytes, the
// pending bits flushed.
template <typename Fn>
ByteVector Written(Fn&& write)
{
    FBitStream out;
    write(out);
    out.FlushBits();
    return out.TakeBytes();
}

inline std::string Hex(const ByteVector& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (const uint8_t b : bytes) {
        if (!text.empty()) text += ' ';
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

inline uint32_t ReadLittle(const ByteVector& bytes, size_t at, size_t width)
{
    uint32_t value = 0;
    for (size_t i = 0; i < width && at + i < bytes.size(); ++i) value |= uint32_t{bytes[at + i]} << (8 * i);
    return value;
}

} // namespace test

} // namespace kvx
