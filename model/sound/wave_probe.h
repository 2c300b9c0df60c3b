// Probes that read RIFF/WAVE files with PCM samples: the format chunk, the
// data chunk and sample ranges in it. The bytes are outside input: every
// chunk must lie inside the buffer, and the walk advances by at least its
// 8-byte chunk header per step.
#pragma once

#include <cstdint>
#include <span>

namespace kvx {

struct WaveFormat {
    uint16_t formatTag = 1;  // PCM
    uint8_t rateCode = 0;    // HzToSoundRate's codes
    uint8_t sizeByte = 0;    // 1: 16-bit samples, 0: 8-bit
    uint16_t channels = 1;   // 1 or 2
    uint32_t sampleCount = 0;  // per channel
    uint32_t dataBytes = 0;

    uint8_t TypeByte() const { return uint8_t(channels - 1); }
    uint32_t BytesPerSample() const { return sizeByte + 1u; }
};

// Reads the RIFF header and walks the chunks to the buffer end. Refused:
// a RIFF size other than the buffer length - 8, a chunk that runs past the
// buffer, a format other than PCM, 0 or more than 2 channels, samples of
// other than 8 or 16 bits, a rate whose kHz value lies outside 4..255 and
// a "data" chunk before the "fmt " chunk. Chunks of odd size are followed
// by a pad byte (a missing pad byte at the very end is accepted).
bool ParseWaveHeader(std::span<const uint8_t> buffer, WaveFormat& format, uint64_t& dataOffset);
bool IsWaveData(std::span<const uint8_t> buffer);

struct WaveByteRange {
    uint64_t offset = 0;
    uint64_t count = 0;
};

// The bytes of the data chunk from sample `start` (of every channel) on:
// false, with the range at the data end and empty, when `start` lies at or
// past the end of the data.
bool GetWaveSampleRange(const WaveFormat& format, uint64_t dataOffset, uint64_t bufferSize, uint64_t start,
                        WaveByteRange& range);
bool GetWaveSampleRange(std::span<const uint8_t> buffer, uint64_t start, WaveByteRange& range);
bool GetWaveSampleData(std::span<const uint8_t> buffer, WaveByteRange& range);

struct WaveInfo {
    uint32_t sampleCount = 0;
    uint8_t sizeByte = 0;
    uint8_t typeByte = 0;  // channels - 1
    uint8_t rateCode = 0;
};

bool ReadWaveInfo(std::span<const uint8_t> buffer, WaveInfo& info);

} // namespace kvx
