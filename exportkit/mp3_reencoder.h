// MP3 sound data decoded whole and encoded again at 64 kbit/s with the
// source's sample rate and channel count, as authoring documents store
// sounds, with the 8-bit signal their waveform pictures are cut from.
// Shared by the FLA and XFL sound writers.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kvx {

struct Mp3Reencoding {
    // The new frames from the first one the encoder made on, flushed.
    std::vector<uint8_t> mp3;
    // Every decoded 16-bit sample as its high byte + 128, channels interleaved.
    std::vector<uint8_t> signal;
    int channels = 0;
    int sampleRate = 0;
    int sourceBitRate = 0;  // kbit/s, from the first frame header
    uint64_t decodedSamples = 0;  // per channel
};

class Mp3Reencoder {
public:
    static constexpr int kBitRate = 64;

    // None when the data holds no frame header, decodes to nothing or the
    // encoder refuses the source's settings. The work is bounded by the
    // data's size, whatever the bytes.
    static std::optional<Mp3Reencoding> Reencode(std::span<const uint8_t> data);

    // One signal sample in this many: (rate / 5512) mod 256, at least 1.
    static unsigned WaveformStep(int sampleRate);
    // The signal's samples at 0, step, 2 × step …: (signal size) / step bytes.
    static std::vector<uint8_t> Waveform(const std::vector<uint8_t>& signal, int sampleRate);
};

} // namespace kvx
