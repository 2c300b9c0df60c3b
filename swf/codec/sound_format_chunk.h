// The "fmt " chunk of a PCM WAV file built from a movie's sound fields, and
// the WAV file image around PCM samples.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace kvx {

class CSoundFormatChunk {
public:
    static constexpr size_t kSize = 24;  // with its id and size fields

    // soundType 0 mono, 1 stereo; is16Bit false for 8-bit samples;
    // rateCode the movie's 2-bit rate (5512, 11025, 22050, 44100 Hz).
    CSoundFormatChunk(int soundType, bool is16Bit, int rateCode);

    // The rate of a 2-bit rate code. Codes 1 to 3 are the standard rates, not
    // 5512 shifted left, which players would resample.
    static uint32_t SampleRate(int rateCode);

    uint16_t channels;
    uint32_t sampleRate;
    uint32_t byteRate;    // block align x sample rate
    uint16_t blockAlign;  // channels x bytes per sample
    uint16_t bitsPerSample;

    // The chunk as stored: "fmt ", size 16, format 1 (PCM) and the fields.
    std::array<uint8_t, kSize> Bytes() const;
};

// The WAV file image ("RIFF" header, the format chunk, "data" and the PCM
// bytes). False, with `out` empty, when the PCM is too long for the 32-bit
// size fields.
bool BuildWav(const CSoundFormatChunk& chunk, std::vector<uint8_t>& out, std::span<const uint8_t> pcm);

} // namespace kvx
