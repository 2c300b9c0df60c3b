/*
 * Decodes little-endian fields from a byte span it does not own, moving a single cursor forward.
 * Fixed-size reads ask Need first; the first shortfall records one error and parks the cursor at
 * the end, so later reads yield zeros or empty data. A caller can therefore read a run of fields
 * and test Truncated() once afterwards.
 */
#include "as3/abc_input.h"

#include <algorithm>
#include <bit>

namespace kvx {

bool AS3AbcInput::Need(size_t count)
{
    if (count <= Remaining()) return true;
    MarkTruncated("needs " + std::to_string(count) + " bytes at byte " + std::to_string(position_) + " of " +
                  std::to_string(bytes_.size()));
    // Leftover bytes are given up, so a smaller field after a failed one is not decoded from the
    // wrong place.
    position_ = bytes_.size();
    return false;
}

void AS3AbcInput::MarkTruncated(const std::string& reason)
{
    if (truncated_) return;
    truncated_ = true;
    std::string where;
    // With method 3 and its optional value 0 being read, this gives " in method 3, optional value
    // 0"; an index of -1 prints no number.
    for (const auto& [what, index] : where_) {
        where += where.empty() ? " in " : ", ";
        where += what;
        if (index >= 0) where += ' ' + std::to_string(index);
    }
    error_ = "ABC block truncated" + where + ": " + reason;
}

uint8_t AS3AbcInput::ReadU8()
{
    return Need(1) ? bytes_[position_++] : 0;
}

uint16_t AS3AbcInput::ReadU16()
{
    if (!Need(2)) return 0;
    const uint16_t value = uint16_t(bytes_[position_] | bytes_[position_ + 1] << 8);
    position_ += 2;
    return value;
}

uint32_t AS3AbcInput::ReadU32()
{
    if (!Need(4)) return 0;
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | bytes_[position_ + i];
    position_ += 4;
    return value;
}

uint32_t AS3AbcInput::ReadU30()
{
    uint32_t value = 0;
    for (int shift = 0; shift < 35; shift += 7) {
        // Bytes AC 02 give 0x2C + (2 << 7) = 300. At the end of the data the byte is 0, which has
        // no continuation bit, so the loop stops.
        const uint8_t byte = ReadU8();
        // The fifth byte's bits above 32 fall off the 32-bit value.
        value |= uint32_t(byte & 0x7F) << shift;
        if (!(byte & 0x80)) break;
    }
    return value;
}

double AS3AbcInput::ReadDouble()
{
    if (!Need(8)) return 0.0;
    uint64_t bits = 0;
    for (int i = 7; i >= 0; --i) bits = bits << 8 | bytes_[position_ + i];
    position_ += 8;
    return std::bit_cast<double>(bits);
}

std::string AS3AbcInput::ReadString()
{
    const uint32_t length = ReadU30();
    const size_t take = std::min<size_t>(length, Remaining());
    const auto begin = bytes_.begin() + std::ptrdiff_t(position_);
    std::string text(begin, begin + std::ptrdiff_t(take));
    // Need is sure to fail here: it records the shortfall and moves to the end, while the text
    // keeps the bytes that were left.
    if (take < length) Need(length);
    else position_ += take;
    return text;
}

std::vector<uint8_t> AS3AbcInput::ReadBytes(uint32_t count)
{
    const size_t take = std::min<size_t>(count, Remaining());
    const auto begin = bytes_.begin() + std::ptrdiff_t(position_);
    std::vector<uint8_t> bytes(begin, begin + std::ptrdiff_t(take));
    if (take < count) Need(count);
    else position_ += take;
    return bytes;
}

void AS3AbcInput::SkipZeroTerminated()
{
    while (!truncated_ && ReadU8() != 0) {
    }
}

std::vector<uint32_t> AS3AbcInput::ReadU30List(uint32_t count)
{
    std::vector<uint32_t> values;
    values.reserve(std::min<size_t>(count, Remaining()));  // each value takes a byte
    for (uint32_t i = 0; i < count && !truncated_; ++i) values.push_back(ReadU30());
    return values;
}

} // namespace kvx
