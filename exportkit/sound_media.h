// The media bytes an authoring document keeps for a sound, shared by the
// FLA and XFL writers: MP3 data encoded again at 64 kbit/s followed by a
// marker byte and its waveform, or the samples of a WAVE buffer's data
// chunk.
#pragma once

#include "model/sound/wave_probe.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kvx {

class zelSound;

struct SoundMediaBytes {
    std::vector<uint8_t> data;
    // Per channel: the sound's stored count, else what the MP3 data decoded to.
    int32_t sampleCount = 0;
    bool mp3 = false;
    // MP3 only: the parts of the data and what the encoder was given.
    int32_t mp3ByteCount = 0;
    int32_t waveformByteCount = 0;
    int sampleRate = 0;
    int channels = 0;
    int sourceBitRate = 0;  // kbit/s
    // WAVE only: the format of the samples.
    WaveInfo wave;
};

// None, with the reason in `error`, when MP3 data does not decode and
// encode again or a WAVE buffer holds no samples.
std::optional<SoundMediaBytes> EncodeSoundMedia(zelSound& sound, std::string& error);

// 6 + the bit rate's place in the authoring tool's list (8 to 160 kbit/s),
// 7 for a rate not in it.
int32_t SoundBitRateIndex(int kbits);

} // namespace kvx
