// The one bounded reader over a movie's bytes. A reader covers one span:
// the whole movie for the walk, one record's body for its handler. Reads
// past its end give zeros and set a flag instead of reaching the next
// record; strings stop at the end. Bit-packed fields are read through a
// BitReader made for them, so alignment is visible where it happens.
#pragma once

#include "swf/records/swf_values.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace kvx {

class RecordReader {
public:
    RecordReader() = default;
    // origin: where the first byte lies in the movie buffer, so that
    // positions can be given as movie offsets.
    explicit RecordReader(std::span<const uint8_t> bytes, uint64_t origin = 0)
        : data_(bytes.data()), size_(bytes.size()), origin_(origin) {}
    RecordReader(const uint8_t* data, size_t size) : RecordReader(std::span(data, data ? size : 0)) {}

    // Little-endian.
    uint8_t U8() { return pos_ < size_ ? data_[pos_++] : Past(1); }
    uint16_t U16()
    {
        if (pos_ + 2 > size_) return uint16_t(U8() | U8() << 8);
        const uint8_t* p = data_ + pos_;
        pos_ += 2;
        return uint16_t(p[0] | p[1] << 8);
    }
    uint32_t U32()
    {
        if (pos_ + 4 > size_) return U16() | uint32_t(U16()) << 16;
        const uint8_t* p = data_ + pos_;
        pos_ += 4;
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }
    int16_t S16() { return int16_t(U16()); }
    int32_t S32() { return int32_t(U32()); }
    // EncodedU32: seven bits a byte, the low ones first, while the byte's top
    // bit is set; five bytes at most.
    uint32_t EncodedU32();
    // A 32-bit float kept as its bits would be read by U32.
    float Float();
    // The bytes up to the next NUL (not included) or the end; the position
    // moves past the NUL.
    std::string_view String();
    // 0xAARRGGBB from RGB or RGBA; alpha 0xFF without its byte.
    uint32_t Color(bool withAlpha);
    // Bit-packed values that start on a byte and end on one.
    TwipsRect Rect();
    SWFMatrix Matrix();
    SWFCxform Cxform(bool withAlpha);

    // Up to `count` bytes, as many as the span still holds; the position
    // moves by `count` either way.
    std::span<const uint8_t> Bytes(uint64_t count);
    std::span<const uint8_t> Rest() { return Bytes(Left()); }
    void Skip(uint64_t count);
    // A reader over the next `count` bytes (as many as there are), which
    // this one passes over.
    RecordReader Sub(uint64_t count);

    uint64_t Position() const { return pos_; }
    void Seek(uint64_t pos) { pos_ = pos; }
    uint64_t Size() const { return size_; }
    uint64_t Left() const { return pos_ < size_ ? size_ - pos_ : 0; }
    bool AtEnd() const { return pos_ >= size_; }
    // True once a read went past the end of the span.
    bool Overran() const { return overran_ || pos_ > size_; }
    // Movie offsets: of the span's first byte, and of the position.
    uint64_t Origin() const { return origin_; }
    uint64_t MovieOffset() const { return origin_ + pos_; }
    std::span<const uint8_t> Span() const { return {data_, size_t(size_)}; }

private:
    friend class BitReader;
    uint8_t Past(uint64_t count)
    {
        pos_ += count;
        return 0;
    }

    const uint8_t* data_ = nullptr;
    uint64_t size_ = 0;
    uint64_t pos_ = 0;
    uint64_t origin_ = 0;
    bool overran_ = false;
};

// RECORDHEADER: the code and body length of a record, from the short form
// (length up to 62 in the code word) or the long one (a 32-bit length after
// a length field of 63).
struct RecordHeader {
    uint16_t code = 0;
    uint32_t bodyLength = 0;
    uint8_t headerBytes = 2;  // 2, or 6 in the long form
};
RecordHeader ReadRecordHeader(RecordReader& reader);

// Bit fields, most significant bit first, taken from the bytes of a
// RecordReader from its position on. The bits of the last byte that no
// field took are dropped with the BitReader: the next byte read starts on
// a whole byte.
class BitReader {
public:
    explicit BitReader(RecordReader& bytes) : bytes_(bytes) {}
    BitReader(const BitReader&) = delete;
    BitReader& operator=(const BitReader&) = delete;

    uint32_t U(unsigned count);
    int32_t S(unsigned count);
    bool Flag() { return U(1) != 0; }
    // No bits left: the bytes are used up and the last one taken whole.
    bool AtEnd() const { return pending_ == 0 && bytes_.AtEnd(); }
    bool HasPendingBits() const { return pending_ != 0; }

private:
    RecordReader& bytes_;
    uint64_t buffer_ = 0;  // the last bytes taken; the low `pending_` bits are not read yet
    unsigned pending_ = 0;
};

} // namespace kvx
