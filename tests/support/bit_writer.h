// Bit fields for test data, most significant bit first, as SWF bit-packed
// fields and ADPCM sound data hold them.
#pragma once

#include <cstdint>
#include <vector>

namespace kvx {

namespace test {

class BitWriter {
public:
    BitWriter& Put(uint32_t value, unsigned count)
    {
        for (unsigned bit = count; bit-- > 0;) {
            if (used_ % 8 == 0) bytes_.push_back(0);
            if (value >> bit & 1) bytes_.back() |= uint8_t(0x80 >> used_ % 8);
            ++used_;
        }
        return *this;
    }
    // The last byte is padded with zero bits.
    const std::vector<uint8_t>& Finish() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
    uint64_t used_ = 0;
};

} // namespace test

} // namespace kvx
