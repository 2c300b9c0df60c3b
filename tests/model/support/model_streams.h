// Writing model objects to bytes and reading them back, for the model tests.
#pragma once

#include "model/stream/i_bin_stream.h"
#include "model/stream/o_bin_stream.h"
#include "model/value/cxform.h"
#include "model/value/matrix.h"
#include "support/swf_fixture_builder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kvx {

namespace test {

template <typename T>
ByteVector Streamed(const T& object)
{
    oBinStream out;
    object.WriteToBinStream(out);
    return out.Flatten();
}

// Reads `object` from the bytes; the stream's error text on failure,
// empty on success, "left N bytes" when the read did not take them all.
template <typename T>
std::string ReadBack(T& object, const ByteVector& bytes)
{
    iBinStream in(bytes);
    const bool ok = object.ReadFromBinStream(in);
    if (!ok || in.Failed()) return in.Failed() ? in.Error() : "read failed without a stream error";
    if (in.Left() != 0) return "left " + std::to_string(in.Left()) + " bytes";
    return {};
}

// The zelObj part as version 1.0 wrote it: the id, no kept bytes, no name,
// identity matrix and colour transform, zero bounds, export state 0, five
// int16 and an empty linkage name.
inline void WriteObjectPartV10(oBinStream& out, uint16_t id)
{
    out.WriteUInt16(id).WriteBytes(ByteVector{}).WriteString("");
    zelMatrix().WriteToBinStream(out);
    zelCxform().WriteToBinStream(out);
    for (int i = 0; i < 4; ++i) out.WriteInt32(0);
    out.WriteByte(0);
    for (int i = 0; i < 5; ++i) out.WriteInt16(0);
    out.WriteString("");
}

// Little-endian fields for hand-built streams.
class StreamBytes {
public:
    StreamBytes& U8(uint8_t v)
    {
        bytes_.push_back(v);
        return *this;
    }
    StreamBytes& U16(uint16_t v) { return U8(uint8_t(v)).U8(uint8_t(v >> 8)); }
    StreamBytes& U32(uint32_t v) { return U16(uint16_t(v)).U16(uint16_t(v >> 16)); }
    StreamBytes& Narrow(const std::string& s)
    {
        U32(uint32_t(s.size()));
        bytes_.insert(bytes_.end(), s.begin(), s.end());
        return *this;
    }
    StreamBytes& Raw(const ByteVector& b)
    {
        bytes_.insert(bytes_.end(), b.begin(), b.end());
        return *this;
    }
    StreamBytes& Blob(const ByteVector& b) { return U32(uint32_t(b.size())).Raw(b); }
    const ByteVector& bytes() const { return bytes_; }

private:
    ByteVector bytes_;
};

} // namespace test

} // namespace kvx
