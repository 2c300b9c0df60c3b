/*
 * Decodes the operands of a lookupswitch in byte order, using the result's own end field as the
 * read cursor, so end already lies past the operands when reading stops.
 */
#include "as3/lookup_switch.h"

#include <algorithm>

namespace {

// Reads like the decompiler's code readers: a read past the end gives 0,
// leaves the reader at the end and marks the operands cut.
class OperandReader {
public:
    OperandReader(std::span<const uint8_t> code, size_t at, As3LookupSwitch& result)
        : code_(code), result_(result)
    {
        result_.end = std::min(at, code.size());
    }
    bool Need(size_t count)
    {
        // The constructor clamps end to the code size, so this subtraction cannot wrap.
        if (count <= code_.size() - result_.end) return true;
        result_.cut = true;
        result_.end = code_.size();
        return false;
    }
    int32_t S24()
    {
        if (!Need(3)) return 0;
        const size_t at = result_.end;
        const uint32_t bits = code_[at] | code_[at + 1] << 8 | code_[at + 2] << 16;
        result_.end += 3;
        // Sign-extend from bit 23.
        return int32_t(bits << 8) >> 8;
    }
    uint32_t U30()
    {
        uint32_t value = 0;
        // At most five bytes, low seven bits first: 0x85 0x01 gives 5 + (1 << 7) = 133.
        for (int shift = 0; shift < 35; shift += 7) {
            if (!Need(1)) break;
            const uint8_t byte = code_[result_.end++];
            value |= uint32_t(byte & 0x7F) << shift;
            if (!(byte & 0x80)) break;
        }
        return value;
    }

private:
    std::span<const uint8_t> code_;
    As3LookupSwitch& result_;
};

} // namespace

As3LookupSwitch ReadLookupSwitchOperands(std::span<const uint8_t> code, size_t at)
{
    As3LookupSwitch operands;
    OperandReader reader(code, at, operands);
    operands.defaultOffset = reader.S24();
    operands.caseCount = reader.U30();
    // A count of 0 still reads one offset. The 64-bit counter can pass a count of 0xFFFFFFFF, and
    // testing Need first keeps a missing entry from being stored as 0.
    for (uint64_t i = 0; i <= operands.caseCount && reader.Need(3); ++i) operands.caseOffsets.push_back(reader.S24());
    return operands;
}
