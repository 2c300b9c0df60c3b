/*
 * Gathers a record as bits, bytes and referenced blocks, then emits them as one run. Completed
 * bytes go to bytes_, the byte being filled is held in pending_ with freeBits_ counting its unused
 * low bits, and blocks_ notes where in bytes_ each block belongs. Since bytes_ only grows, the
 * block positions are in ascending order, which emission relies on. Pending bits are never
 * emitted, so FlushBits has to come before the stream is emitted or appended to another.
 */
#include "swf/records/bit_stream.h"

#include "swf/records/tag_code.h"

#include "util/file_io.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

namespace kvx {

namespace {

// Players read these records with a 32-bit length even when it is short.
constexpr uint16_t kAlwaysLongHeader[] = {TagCode::SoundStreamBlock, TagCode::DefineBitsLossless2, TagCode::SymbolClass};

bool NeedsLongHeader(uint16_t code, size_t length)
{
    // The short form keeps the length in 6 bits, and 63 there marks the long form, which leaves 62
    // as the longest short length.
    return length > 62 || std::find(std::begin(kAlwaysLongHeader), std::end(kAlwaysLongHeader), code) !=
                              std::end(kAlwaysLongHeader);
}

} // namespace

FBitStream::FBitStream()
{
    bytes_.reserve(1024);
}

void FBitStream::WriteBits(uint32_t value, int n)
{
    if (n <= 0) return;
    while (n > 32) {
        const int zeros = std::min(n - 32, 32);
        WriteBits(0, zeros);
        n -= zeros;
    }
    // A full 32 bits holds any value, and shifting by 32 would be undefined. With n = 4, 9 fits
    // unsigned, -3 fits signed and goes out as 1101, and 20 fits neither and becomes 1111.
    if (n < 32) {
        const bool fitsUnsigned = (value >> n) == 0;
        const bool fitsSigned = (value >> (n - 1)) == (0xFFFFFFFFu >> (n - 1));
        if (!fitsUnsigned && !fitsSigned) value = (1u << n) - 1;
    }
    const uint64_t bits = value;
    int left = n;
    while (left > 0) {
        // Each round fills what is left of the pending byte, highest bits first. With 3 bits free,
        // the 5-bit value 10110 puts 101 at the end of this byte and 10 at the top of the next.
        const int take = std::min(left, freeBits_);
        const auto chunk = static_cast<uint32_t>((bits >> (left - take)) & ((1u << take) - 1));
        pending_ = static_cast<uint8_t>(pending_ | (chunk << (freeBits_ - take)));
        freeBits_ -= take;
        left -= take;
        if (freeBits_ == 0) {
            bytes_.push_back(pending_);
            pending_ = 0;
            freeBits_ = 8;
        }
    }
}

void FBitStream::FlushBits()
{
    if (IsAligned()) return;
    bytes_.push_back(pending_);
    pending_ = 0;
    freeBits_ = 8;
}

void FBitStream::WriteByte(uint8_t value)
{
    if (IsAligned())
        bytes_.push_back(value);
    else
        WriteBits(value, 8);
}

void FBitStream::WriteWord(uint16_t value)
{
    // Low byte first, at any bit position: 0x1234 goes out as 34 12.
    WriteByte(static_cast<uint8_t>(value));
    WriteByte(static_cast<uint8_t>(value >> 8));
}

void FBitStream::WriteDWord(uint32_t value)
{
    WriteWord(static_cast<uint16_t>(value));
    WriteWord(static_cast<uint16_t>(value >> 16));
}

void FBitStream::WriteString(std::string_view text)
{
    for (const char c : text) WriteByte(static_cast<uint8_t>(c));
    WriteByte(0);
}

void FBitStream::WriteCompletedBytes(const uint8_t* data, size_t length)
{
    if (length == 0) return;
    if (IsAligned()) {
        bytes_.insert(bytes_.end(), data, data + length);
        return;
    }
    for (size_t i = 0; i < length; ++i) WriteBits(data[i], 8);
}

void FBitStream::Append(const uint8_t* data, size_t length)
{
    if (length == 0) return;
    // A block can only sit between whole bytes; mid-byte it has to be copied.
    if (!IsAligned()) {
        WriteCompletedBytes(data, length);
        return;
    }
    // The block comes before the byte that will have this index in bytes_. Blocks added in a row
    // share a position and keep their order.
    blocks_.push_back({bytes_.size(), data, length});
    blockBytes_ += length;
}

void FBitStream::AppendStream(FBitStream& other)
{
    // Appending a stream to itself would grow blocks_ while the loop walks it and insert bytes_
    // into itself.
    if (&other == this) return;
    size_t done = 0;
    for (const Block& block : other.blocks_) {
        // Own bytes and blocks are taken in turn to keep their order. Blocks passed on by
        // reference must now outlive this stream's emission, not just the other's.
        WriteCompletedBytes(other.bytes_.data() + done, block.position - done);
        Append(block.data, block.length);
        done = block.position;
    }
    WriteCompletedBytes(other.bytes_.data() + done, other.bytes_.size() - done);
    other.blocks_.clear();
    other.blockBytes_ = 0;
    if (!other.error_.empty()) SetError(other.error_);
}

void FBitStream::WriteTagHeader(uint16_t code, size_t length, FBitStream* body)
{
    // On this error neither the header nor the body is written.
    if (length > std::numeric_limits<uint32_t>::max()) {
        SetError("record of code " + std::to_string(code) + " is larger than 4 GiB");
        return;
    }
    // The length is used as given and not compared with the body, so the caller must flush the
    // body and pass its GetSize(). Code 9 with length 3 gives the word 0x0243; in the long form it
    // gives 0x027F and then the 32-bit length.
    if (NeedsLongHeader(code, length)) {
        WriteWord(static_cast<uint16_t>(code << 6 | 0x3F));
        WriteDWord(static_cast<uint32_t>(length));
    } else {
        WriteWord(static_cast<uint16_t>(code << 6 | length));
    }
    if (body) AppendStream(*body);
}

template <typename Sink>
void FBitStream::Emit(Sink&& sink)
{
    // With 5 own bytes and a 100-byte block at position 2, the sink gets runs of 2, 100 and 3
    // bytes. A run may be empty.
    size_t done = 0;
    for (const Block& block : blocks_) {
        sink(bytes_.data() + done, block.position - done);
        sink(block.data, block.length);
        done = block.position;
    }
    sink(bytes_.data() + done, bytes_.size() - done);
    blocks_.clear();
    blockBytes_ = 0;
}

size_t FBitStream::CopyTo(uint8_t* buffer)
{
    size_t written = 0;
    Emit([&](const uint8_t* data, size_t length) {
        // An empty run may come with a null pointer, which memcpy does not allow even for length
        // 0.
        if (length == 0) return;
        std::memcpy(buffer + written, data, length);
        written += length;
    });
    return written;
}

std::vector<uint8_t> FBitStream::TakeBytes()
{
    // The size has to be taken before CopyTo, which sets blockBytes_ back to 0.
    std::vector<uint8_t> out(GetSize());
    out.resize(CopyTo(out.data()));
    return out;
}

bool FBitStream::WriteToFile(const std::string& utf8Path)
{
    const auto bytes = std::make_unique_for_overwrite<uint8_t[]>(GetSize());
    const size_t size = CopyTo(bytes.get());
    return WriteBufferToFile(utf8Path, bytes.get(), size, false);
}

void FBitStream::OverwriteBytes(size_t position, const uint8_t* data, size_t length)
{
    // Subtracting avoids the overflow that position + length could have. A range outside bytes_ is
    // ignored without an error. Positions do not count blocks, so they match emitted offsets only
    // ahead of the first block.
    if (position > bytes_.size() || length > bytes_.size() - position) return;
    std::memcpy(bytes_.data() + position, data, length);
}

void FBitStream::SetError(const std::string& message)
{
    if (error_.empty()) error_ = message;
}

int CountBits(uint32_t value, int extra)
{
    int bits = 0;
    while (value != 0) {
        ++bits;
        value >>= 1;
    }
    return bits + extra;
}

uint32_t MaxMagnitude(int32_t a, int32_t b, int32_t c, int32_t d)
{
    uint32_t largest = 0;
    for (const int32_t v : {a, b, c, d}) {
        // The complement gives both signs their true width: -8 becomes 7 and needs 4 bits with the
        // sign, just as 7 does. It also avoids negating INT32_MIN, which would overflow.
        const auto magnitude = static_cast<uint32_t>(v < 0 ? ~v : v);
        largest = std::max(largest, magnitude);
    }
    return largest;
}

int SignedBitSize(int32_t a, int32_t b, int32_t c, int32_t d)
{
    return CountBits(MaxMagnitude(a, b, c, d), 1);
}

} // namespace kvx
