// ADPCM sound data for tests: hand-written bit fields, the audio packets of
// an FLV file made by ffmpeg, and 16-bit samples as ffmpeg writes them.
#pragma once

#include "bit_writer.h"

#include <cstdint>
#include <vector>

namespace kvx {

namespace test {

// ADPCM data written field by field.
class AdpcmBitWriter : public BitWriter {
public:
    AdpcmBitWriter& Put(uint32_t value, unsigned bits)
    {
        BitWriter::Put(value, bits);
        return *this;
    }
    // A packet header: raw sample and step index.
    AdpcmBitWriter& Header(int16_t sample, int index) { return Put(static_cast<uint16_t>(sample), 16).Put(index, 6); }
    const std::vector<uint8_t>& bytes() const { return Finish(); }
};

// The audio packets of an FLV file, without their sound-format byte: one
// ADPCM packet each, every one starting with its own code-size field.
std::vector<std::vector<uint8_t>> FlvAudioPackets(const std::vector<uint8_t>& flv);

// Little-endian 16-bit samples ("s16le").
std::vector<int16_t> S16le(const std::vector<uint8_t>& bytes);

} // namespace test

} // namespace kvx
