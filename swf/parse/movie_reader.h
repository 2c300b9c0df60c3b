// The one bounded reader over a movie's bytes. Reads past the end give zeros
// and strings stop at the end, so a damaged record can never read outside
// the movie.
#pragma once

#include "swf/parse/swf_values.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace kvx {

class MovieReader {
public:
    MovieReader() = default;
    MovieReader(const uint8_t* data, size_t size) { AttachBytes(data, size); }

    // Byte-aligned reads, little-endian; each drops the pending bits first.
    uint8_t GetByte()
    {
        bitCount_ = 0;
        return pos_ < size_ ? data_[pos_++] : (++pos_, 0);
    }
    uint16_t GetWord()
    {
        bitCount_ = 0;
        if (pos_ + 2 <= size_) {
            const uint8_t* p = data_ + pos_;
            pos_ += 2;
            return uint16_t(p[0] | p[1] << 8);
        }
        const uint16_t lo = GetByte();
        return uint16_t(lo | GetByte() << 8);
    }
    uint32_t GetDWord()
    {
        bitCount_ = 0;
        if (pos_ + 4 <= size_) {
            const uint8_t* p = data_ + pos_;
            pos_ += 4;
            return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
        }
        const uint32_t lo = GetWord();
        return lo | uint32_t(GetWord()) << 16;
    }
    // The bytes up to the next NUL (not included) or the end of the movie;
    // the position moves past the NUL.
    std::string_view GetString();
    // 0xAARRGGBB; alpha 0xFF when the colour has no alpha byte.
    uint32_t GetColor(bool withAlpha);
    void Skip(uint64_t count)
    {
        bitCount_ = 0;
        pos_ += count;
    }
    void ResetBits() { bitCount_ = 0; }
    // Bits of the last byte read that no field has taken yet.
    bool HasPendingBits() const { return bitCount_ != 0; }

    // Bit fields, most significant bit first; unused bits of a byte stay
    // pending for the next field.
    uint32_t GetBits(unsigned count);
    int32_t GetSBits(unsigned count);
    void GetRect(TwipsRect& out);
    void GetMatrix(SWFMatrix& out);
    void GetCxform(SWFCxform& out, bool withAlpha);

    uint64_t GetReadPosition() const { return pos_; }
    void SetReadPosition(uint64_t pos)
    {
        bitCount_ = 0;
        pos_ = pos;
    }
    // True once a read went past the end of the bytes.
    bool ReadPastEnd() const { return pos_ > size_; }

protected:
    void AttachBytes(const uint8_t* data, size_t size)
    {
        data_ = data;
        size_ = data ? size : 0;
    }
    void ResetReader()
    {
        pos_ = 0;
        bitCount_ = 0;
        bitBuffer_ = 0;
    }
    // Bytes at an offset without moving the position; zeros past the end.
    uint16_t PeekWord(uint64_t offset) const
    {
        const uint8_t lo = offset < size_ ? data_[offset] : 0;
        const uint8_t hi = offset + 1 < size_ ? data_[offset + 1] : 0;
        return uint16_t(lo | hi << 8);
    }

private:
    const uint8_t* data_ = nullptr;
    uint64_t size_ = 0;
    uint64_t pos_ = 0;
    uint32_t bitBuffer_ = 0;
    unsigned bitCount_ = 0;
};

} // namespace kvx
