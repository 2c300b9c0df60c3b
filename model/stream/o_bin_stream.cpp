/*
 * Collects values as little-endian bytes in one buffer and holds blobs aside, each with the buffer
 * length at the moment it was written. Emit merges the two into the final byte order; WriteToFile
 * and CopyTo give it different sinks, and Flatten goes through CopyTo. Strings and blobs pass a
 * length test first, and one too long sets a failure flag without stopping later writes.
 */
#include "model/stream/o_bin_stream.h"

#include "util/utf.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

namespace kvx {

namespace {

constexpr uint64_t kMaxLength = std::numeric_limits<int32_t>::max();

bool SevenBit(std::string_view text)
{
    // The cast matters where char is signed: byte 0xC3 would be -61 and pass as 7-bit. Empty text
    // passes too.
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

void PutU32(uint8_t* out, uint32_t value)
{
    for (int i = 0; i < 4; ++i) out[i] = uint8_t(value >> (8 * i));
}

} // namespace

void oBinStream::Append(uint64_t value, int bytes)
{
    // Low byte first: 0x1234 in 2 bytes goes out as 34 12.
    for (int i = 0; i < bytes; ++i) bytes_.push_back(uint8_t(value >> (8 * i)));
}

bool oBinStream::LengthFits(uint64_t length)
{
    if (length <= kMaxLength) return true;
    failed_ = true;
    return false;
}

oBinStream& oBinStream::WriteByte(uint8_t value)
{
    bytes_.push_back(value);
    return *this;
}

oBinStream& oBinStream::WriteBool(bool value)
{
    return WriteByte(value ? 1 : 0);
}

oBinStream& oBinStream::WriteInt16(int16_t value)
{
    Append(uint16_t(value), 2);
    return *this;
}

oBinStream& oBinStream::WriteUInt16(uint16_t value)
{
    Append(value, 2);
    return *this;
}

oBinStream& oBinStream::WriteInt32(int32_t value)
{
    Append(uint32_t(value), 4);
    return *this;
}

oBinStream& oBinStream::WriteUInt32(uint32_t value)
{
    Append(value, 4);
    return *this;
}

oBinStream& oBinStream::WriteFloat(float value)
{
    return WriteUInt32(std::bit_cast<uint32_t>(value));
}

oBinStream& oBinStream::WriteDouble(double value)
{
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    WriteUInt32(uint32_t(bits));
    return WriteUInt32(uint32_t(bits >> 32));
}

oBinStream& oBinStream::WriteString(std::string_view bytes)
{
    // Tested before the length is written, so a refused string leaves no stray bytes behind.
    if (!LengthFits(bytes.size())) return *this;
    WriteInt32(int32_t(bytes.size()));
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
}

oBinStream& oBinStream::WriteWString(std::u16string_view text)
{
    if (!LengthFits(text.size())) return *this;
    // A narrow length is never negative, so -1 cannot be mistaken for one.
    WriteInt32(-1);
    WriteInt32(int32_t(text.size()));
    for (const char16_t unit : text) WriteUInt16(unit);
    return *this;
}

oBinStream& oBinStream::WriteText(std::string_view utf8)
{
    if (SevenBit(utf8)) return WriteString(utf8);
    const auto wide = Utf8ToWide(utf8.data(), utf8.size());
    // Bytes that are no UTF-8 go as they are: the reader takes them in the
    // legacy code page, which is what such bytes most likely are.
    if (!wide) return WriteString(utf8);
    return WriteWString(std::u16string_view(wide.get(), Utf16UnitCount(utf8.data(), utf8.size())));
}

oBinStream& oBinStream::WriteBytes(std::span<const uint8_t> data)
{
    return WriteBytes(std::vector<uint8_t>(data.begin(), data.end()));
}

oBinStream& oBinStream::WriteBytes(std::vector<uint8_t>&& data)
{
    if (!LengthFits(data.size())) return *this;
    // The position is the count of value bytes so far; as that only grows, blobs_ stays sorted by
    // position, which Emit relies on.
    blobs_.push_back({bytes_.size(), std::move(data)});
    return *this;
}

uint64_t oBinStream::GetSize() const
{
    uint64_t size = bytes_.size();
    for (const Blob& blob : blobs_) size += 4 + blob.bytes.size();
    return size;
}

// Each blob goes in front of the value bytes written after it, as its
// length and its bytes; the sink gets the pieces in order and returns how
// many bytes it took, and a piece taken short ends the flattening.
template <typename Sink>
uint64_t oBinStream::Emit(Sink&& sink) const
{
    uint64_t total = 0;
    auto put = [&](const uint8_t* data, uint64_t size) {
        // Two blobs in a row share a position, so the piece between them is empty and the sink is
        // not called for it.
        if (size == 0) return true;
        const uint64_t taken = sink(data, size);
        total += taken;
        return taken == size;
    };
    uint64_t p = 0;
    for (const Blob& blob : blobs_) {
        uint8_t length[4];
        PutU32(length, uint32_t(blob.bytes.size()));
        // For a byte, a 3-byte blob and a byte, position 1 gives pieces of 1, 4, 3 and then 1
        // byte, 9 in all, as GetSize counts.
        if (!put(bytes_.data() + p, blob.position - p) || !put(length, 4) ||
            !put(blob.bytes.data(), blob.bytes.size()))
            return total;
        p = blob.position;
    }
    put(bytes_.data() + p, bytes_.size() - p);
    return total;
}

int64_t oBinStream::WriteToFile(std::FILE* file) const
{
    if (!file) return -1;
    const uint64_t written =
        Emit([file](const uint8_t* data, uint64_t size) { return uint64_t(std::fwrite(data, 1, size, file)); });
    // fwrite may only fill the file's buffer, so the flush is what brings out a late write error.
    if (written != GetSize() || std::fflush(file) != 0 || std::ferror(file)) return -1;
    return int64_t(written);
}

int64_t oBinStream::CopyTo(std::span<uint8_t> buffer) const
{
    // Checked up front because the sink below copies without a bound of its own.
    if (buffer.size() < GetSize()) return -1;
    uint8_t* out = buffer.data();
    return int64_t(Emit([&out](const uint8_t* data, uint64_t size) {
        std::memcpy(out, data, size);
        out += size;
        return size;
    }));
}

std::vector<uint8_t> oBinStream::Flatten() const
{
    std::vector<uint8_t> flat(GetSize());
    CopyTo(flat);
    return flat;
}

} // namespace kvx
