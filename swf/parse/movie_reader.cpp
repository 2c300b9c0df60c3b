/*
 * Decodes strings, colours and bit-packed structures at the reader's one position. GetBits feeds
 * the signed fields, and those feed the rectangle, matrix and colour transform. These three drop
 * pending bits first, so each starts on a whole byte, while the bits left after their last field
 * stay pending until a byte-aligned read or a reset.
 */
#include "swf/parse/movie_reader.h"

#include <algorithm>

namespace kvx {

std::string_view MovieReader::GetString()
{
    bitCount_ = 0;
    if (pos_ >= size_) return {};
    const char* start = reinterpret_cast<const char*>(data_ + pos_);
    const size_t left = size_ - pos_;
    const void* nul = std::memchr(start, 0, left);
    const size_t length = nul ? size_t(static_cast<const char*>(nul) - start) : left;
    // Without a NUL this lands one past the end, so ReadPastEnd() tells an unterminated string
    // from one whose NUL is the last byte.
    pos_ += length + 1;
    return {start, length};
}

uint32_t MovieReader::GetColor(bool withAlpha)
{
    // Separate statements fix the byte order; calls inside one expression could run in any order.
    const uint32_t r = GetByte();
    const uint32_t g = GetByte();
    const uint32_t b = GetByte();
    const uint32_t a = withAlpha ? GetByte() : 0xFF;
    return a << 24 | r << 16 | g << 8 | b;
}

uint32_t MovieReader::GetBits(unsigned count)
{
    uint32_t value = 0;
    while (count > 0) {
        if (bitCount_ == 0) {
            bitBuffer_ = pos_ < size_ ? data_[pos_] : 0;
            // Moves on even past the end, where the bits are zeros, so that ReadPastEnd() notices.
            ++pos_;
            bitCount_ = 8;
        }
        const unsigned take = std::min(count, bitCount_);
        // Takes the highest untaken bits: 5 bits of a fresh 0x78 give 15 and leave 3 pending.
        const uint32_t bits = (bitBuffer_ >> (bitCount_ - take)) & ((1u << take) - 1);
        value = value << take | bits;
        bitCount_ -= take;
        count -= take;
    }
    return value;
}

int32_t MovieReader::GetSBits(unsigned count)
{
    uint32_t value = GetBits(count);
    // Copies the sign bit upwards: 3 bits 101 become 0xFFFFFFFD, which is -3. Counts 0 and 32 are
    // kept out because their shifts would be undefined.
    if (count > 0 && count < 32 && (value >> (count - 1) & 1)) value |= ~0u << count;
    return static_cast<int32_t>(value);
}

void MovieReader::GetRect(TwipsRect& out)
{
    ResetBits();
    const unsigned size = GetBits(5);
    const int32_t a = GetSBits(size);
    const int32_t b = GetSBits(size);
    const int32_t c = GetSBits(size);
    const int32_t d = GetSBits(size);
    // Edges stored in reverse are swapped, so each pair comes out smaller first.
    out = {std::min(a, b), std::max(a, b), std::min(c, d), std::max(c, d)};
}

void MovieReader::GetMatrix(SWFMatrix& out)
{
    ResetBits();
    out = SWFMatrix{};
    if (GetBits(1)) {
        const unsigned size = GetBits(5);
        out.scaleX = GetSBits(size);
        out.scaleY = GetSBits(size);
    }
    if (GetBits(1)) {
        const unsigned size = GetBits(5);
        out.rotateSkew0 = GetSBits(size);
        out.rotateSkew1 = GetSBits(size);
    }
    // The translation has no presence bit, so its size is read even when scale and rotation are
    // absent.
    const unsigned size = GetBits(5);
    out.translateX = GetSBits(size);
    out.translateY = GetSBits(size);
}

void MovieReader::GetCxform(SWFCxform& out, bool withAlpha)
{
    ResetBits();
    out = SWFCxform{};
    const bool hasAdd = GetBits(1);
    const bool hasMul = GetBits(1);
    const unsigned size = GetBits(4);
    // The flags come add first, but the values come multiply first.
    if (hasMul) {
        out.redMul = int16_t(GetSBits(size));
        out.greenMul = int16_t(GetSBits(size));
        out.blueMul = int16_t(GetSBits(size));
        if (withAlpha) out.alphaMul = int16_t(GetSBits(size));
    }
    if (hasAdd) {
        out.redAdd = int16_t(GetSBits(size));
        out.greenAdd = int16_t(GetSBits(size));
        out.blueAdd = int16_t(GetSBits(size));
        if (withAlpha) out.alphaAdd = int16_t(GetSBits(size));
    }
}

} // namespace kvx
