/*
 * Decodes the basic values of a record from a byte range. Whole-byte values come straight from
 * RecordReader, while rectangles, matrices and colour transforms go through a BitReader that draws
 * its bytes from the same reader. Each of those makes its own BitReader, so it starts on a byte
 * boundary and the unused bits of its last byte are dropped. The position may move past the end,
 * which keeps an overrun visible to callers, while the views handed out are cut to the bytes held.
 */
#include "swf/records/record_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace kvx {

RecordHeader ReadRecordHeader(RecordReader& reader)
{
    constexpr uint16_t kLongForm = 0x3F;
    RecordHeader header;
    // The low six bits hold the length and the rest the code: 0x0085 is code 2 with 5 bytes. A
    // length of 63 means that a 32-bit length follows, as in 0x00BF, so a body of exactly 63 bytes
    // needs the long form too.
    const uint16_t word = reader.U16();
    header.code = word >> 6;
    header.bodyLength = word & kLongForm;
    if (header.bodyLength == kLongForm) {
        header.bodyLength = reader.U32();
        header.headerBytes = 6;
    }
    return header;
}

float RecordReader::Float()
{
    return std::bit_cast<float>(U32());
}

uint32_t RecordReader::EncodedU32()
{
    uint32_t value = 0;
    // Seven bits come from each byte, lowest group first: 0xAC 0x02 gives 44 + (2 << 7) = 300. The
    // loop ends after five bytes even if the last one still asks for more, and bits above the 32nd
    // are lost.
    for (unsigned shift = 0; shift < 35; shift += 7) {
        const uint8_t byte = U8();
        value |= uint32_t(byte & 0x7F) << shift;
        if (!(byte & 0x80)) break;
    }
    return value;
}

std::string_view RecordReader::String()
{
    if (pos_ >= size_) {
        overran_ = true;  // the position stays: a string at the end is empty
        return {};
    }
    const char* start = reinterpret_cast<const char*>(data_ + pos_);
    const size_t left = size_t(size_ - pos_);
    const void* nul = std::memchr(start, 0, left);
    const size_t length = nul ? size_t(static_cast<const char*>(nul) - start) : left;
    // The extra one steps over the NUL. Without a NUL the string takes all that is left and the
    // position ends one past the end.
    pos_ += length + 1;
    return {start, length};
}

uint32_t RecordReader::Color(bool withAlpha)
{
    // Each channel has its own statement because the order of calls within one expression is not
    // fixed, and the bytes must be taken in stored order.
    const uint32_t r = U8();
    const uint32_t g = U8();
    const uint32_t b = U8();
    const uint32_t a = withAlpha ? U8() : 0xFF;
    return a << 24 | r << 16 | g << 8 | b;
}

TwipsRect RecordReader::Rect()
{
    BitReader bits(*this);
    const unsigned size = bits.U(5);
    const int32_t a = bits.S(size);
    const int32_t b = bits.S(size);
    const int32_t c = bits.S(size);
    const int32_t d = bits.S(size);
    // Each pair is sorted, so a rectangle stored with its sides swapped still comes out with the
    // minimum first.
    return {std::min(a, b), std::max(a, b), std::min(c, d), std::max(c, d)};
}

SWFMatrix RecordReader::Matrix()
{
    BitReader bits(*this);
    SWFMatrix out;
    // The scale and rotation pairs are optional and have their own bit sizes; a missing pair keeps
    // the defaults of SWFMatrix. The translation has no flag and is read every time.
    if (bits.Flag()) {
        const unsigned size = bits.U(5);
        out.scaleX = bits.S(size);
        out.scaleY = bits.S(size);
    }
    if (bits.Flag()) {
        const unsigned size = bits.U(5);
        out.rotateSkew0 = bits.S(size);
        out.rotateSkew1 = bits.S(size);
    }
    const unsigned size = bits.U(5);
    out.translateX = bits.S(size);
    out.translateY = bits.S(size);
    return out;
}

SWFCxform RecordReader::Cxform(bool withAlpha)
{
    BitReader bits(*this);
    SWFCxform out;
    // The add flag comes first, yet the multiply terms are stored before the add terms. Both share
    // a four-bit size, so a term has at most 15 bits and fits int16_t.
    const bool hasAdd = bits.Flag();
    const bool hasMul = bits.Flag();
    const unsigned size = bits.U(4);
    if (hasMul) {
        out.redMul = int16_t(bits.S(size));
        out.greenMul = int16_t(bits.S(size));
        out.blueMul = int16_t(bits.S(size));
        if (withAlpha) out.alphaMul = int16_t(bits.S(size));
    }
    if (hasAdd) {
        out.redAdd = int16_t(bits.S(size));
        out.greenAdd = int16_t(bits.S(size));
        out.blueAdd = int16_t(bits.S(size));
        if (withAlpha) out.alphaAdd = int16_t(bits.S(size));
    }
    return out;
}

std::span<const uint8_t> RecordReader::Bytes(uint64_t count)
{
    const uint64_t start = std::min(pos_, size_);
    const uint64_t held = std::min(count, size_ - start);
    // The position moves by the full count, not by what was held: asking for 5 bytes at 8 of 10
    // returns 2 and leaves the position at 13.
    pos_ += count;
    return {data_ + start, size_t(held)};
}

void RecordReader::Skip(uint64_t count)
{
    pos_ += count;
}

RecordReader RecordReader::Sub(uint64_t count)
{
    // The start has to be noted before Bytes moves the position. Adding it to the origin keeps the
    // new reader's place within the outermost data.
    const uint64_t start = std::min(pos_, size_);
    const std::span<const uint8_t> bytes = Bytes(count);
    return RecordReader(bytes, origin_ + start);
}

uint32_t BitReader::U(unsigned count)
{
    // A field wider than 32 bits keeps its low 32.
    while (count > 32) {
        // The leading bits are read and thrown away: for 40 bits, 8 go first and 32 remain.
        const unsigned high = std::min(count - 32, 32u);
        U(high);
        count -= high;
    }
    // Whole bytes go into the buffer below the pending bits; the field is
    // then taken from the top of what is pending.
    while (pending_ < count) {
        buffer_ = buffer_ << 8 | bytes_.U8();
        pending_ += 8;
    }
    pending_ -= count;
    // Asking for 5 bits of 0x78 leaves 3 pending and returns 0x78 >> 3 = 15. A count of 0 reads
    // nothing and the empty mask gives 0.
    return uint32_t(buffer_ >> pending_ & ((uint64_t{1} << count) - 1));
}

int32_t BitReader::S(unsigned count)
{
    uint32_t value = U(count);
    // A set top bit is spread upwards: the five bits 11110 become -2. Counts of 0 and of 32 or
    // more are left out, because the shifts would be undefined and a full word already has its
    // sign.
    if (count > 0 && count < 32 && (value >> (count - 1) & 1)) value |= ~0u << count;
    return static_cast<int32_t>(value);
}

} // namespace kvx
