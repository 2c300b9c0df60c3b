// The waveform a sound keeps for display.
#include "model/sound/sound.h"

#include "model/sound/mp3_codec.h"
#include "model/sound/mp3_probe.h"
#include "model/sound/sound_instance.h"
#include "model/sound/sound_mixer.h"

#include <algorithm>

namespace kvx {

namespace {

// The waveform's rate: one value per 1/5512 s.
constexpr uint32_t kWaveformRate = 5512;
// Values of the waveform of a sound that decodes to nothing.
constexpr size_t kSilentWaveform = 256;
// The mixer's output buffer, in 16-bit values.
constexpr size_t kWaveformMixerCapacity = 115200;

// A 16-bit sample as an unsigned 8-bit one.
uint8_t EightBit(int16_t sample)
{
    return uint8_t((sample >> 8) - 0x80);
}

} // namespace

bool zelSound::BuildWaveform()
{
    if (format == SoundDataMp3) return BuildMp3Waveform();
    if (format == SoundDataWave) return BuildWavePreview();
    return true;
}

bool zelSound::BuildMp3Waveform()
{
    waveform_.clear();
    uint64_t first = 0;
    Mp3PcmReader reader;
    if (!FindFirstMp3Frame(data_, first) || !reader.Open(std::span<const uint8_t>(data_).subspan(first))) {
        waveform_.assign(kSilentWaveform, 0);
        return true;
    }
    const bool stereo = reader.Info().channels == 2;
    // n bytes of the 8-bit samples give one value: the first of each whole group.
    const uint64_t group = std::max<uint64_t>(uint64_t(reader.Info().sampleRate) / kWaveformRate, 1);
    uint64_t bytes = 0, collected = 0;
    uint8_t groupFirst = 0;
    auto add = [&](int16_t sample) {
        if (bytes % group == 0) groupFirst = EightBit(sample);
        if (bytes % group == group - 1) waveform_.push_back(groupFirst);
        ++bytes;
    };
    const int64_t handed = reader.Run(kMp3CodecDelay, [&](const int16_t* left, const int16_t* right, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            add(left[i]);
            if (stereo) add(right[i]);
        }
        collected += count;
        return sampleCount == 0 || Report(1, int(std::min<uint64_t>(collected * 100 / sampleCount, 100)), 100);
    });
    if (handed < 0) {
        waveform_.clear();
        return false;
    }
    if (handed == 0) waveform_.assign(kSilentWaveform, 0);
    return true;
}

bool zelSound::BuildWavePreview()
{
    waveform_.clear();
    preview_.clear();
    zelSoundInstance instance(this);
    instance.loopCount = 1;
    CSoundMixer mixer(instance, kWaveformRate, typeByte != 0, kWaveformMixerCapacity);
    const size_t channels = typeByte ? 2 : 1;
    const uint64_t total = mixer.TotalSamples();
    preview_.reserve(size_t(total * channels));
    std::vector<int16_t> block(kWaveformMixerCapacity);
    const size_t perRead = kWaveformMixerCapacity / channels;
    for (uint64_t position = 0; position < total;) {
        const size_t got = mixer.Read(block, position, perRead);
        if (got == 0) break;
        for (size_t i = 0; i < got * channels; ++i) preview_.push_back(EightBit(block[i]));
        position += got;
        if (!Report(1, int(position * 100 / total), 100)) {
            preview_.clear();
            return false;
        }
    }
    return true;
}

} // namespace kvx
