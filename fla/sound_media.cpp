// The media stream of a sound: MP3 data encoded again at 64 kbit/s with
// its waveform, or the PCM samples of a WAVE buffer.
#include "exportkit/mp3_reencoder.h"
#include "fla/stream_writers.h"
#include "model/sound/sound.h"
#include "model/sound/wave_probe.h"

#include <algorithm>
#include <array>

namespace kvx {

namespace {

constexpr int kRateCodeUnit = 11025;
constexpr int kHighestRateCode = 3;
constexpr uint16_t kMp3Formats = 0x22;
constexpr std::array<int, 12> kBitRates = {8, 16, 20, 24, 32, 48, 56, 64, 80, 112, 128, 160};
constexpr uint16_t kFirstBitRateIndex = 6;
constexpr uint16_t kOtherBitRateIndex = 7;
// Separates the MP3 frames from the waveform bytes in the stream.
constexpr uint8_t kWaveformMark = 1;

uint16_t BitRateIndex(int kbits)
{
    const auto* at = std::find(kBitRates.begin(), kBitRates.end(), kbits);
    return at == kBitRates.end() ? kOtherBitRateIndex : uint16_t(kFirstBitRateIndex + (at - kBitRates.begin()));
}

std::optional<FlaSoundMedia> Mp3Media(zelSound& sound)
{
    std::optional<Mp3Reencoding> encoded = Mp3Reencoder::Reencode(sound.Data());
    if (!encoded) return std::nullopt;
    const int rateCode = std::min(encoded->sampleRate / kRateCodeUnit, kHighestRateCode);
    const std::vector<uint8_t> waveform = Mp3Reencoder::Waveform(encoded->signal, encoded->sampleRate);

    FlaSoundMedia media;
    media.soundFormat = uint16_t(kMp3Formats + 4 * rateCode + (encoded->channels - 1));
    const uint32_t stored = sound.ReadSampleCount();
    media.sampleCount = int32_t(stored != 0 ? stored : uint32_t(std::min<uint64_t>(encoded->decodedSamples, INT32_MAX)));
    media.mp3ByteCount = int32_t(encoded->mp3.size());
    media.waveformByteCount = int32_t(waveform.size());
    media.data = std::move(encoded->mp3);
    media.data.push_back(kWaveformMark);
    media.data.insert(media.data.end(), waveform.begin(), waveform.end());
    // Rates below 11,025 Hz would give a negative format: the lowest one is taken.
    media.exportFormat = uint16_t(std::max(2 * rateCode + encoded->channels - 3, 0));
    media.bitRateIndex = BitRateIndex(encoded->sourceBitRate);
    media.clearFlag = true;
    return media;
}

std::optional<FlaSoundMedia> WaveMedia(const zelSound& sound)
{
    const std::span<const uint8_t> data = sound.Data();
    WaveInfo info;
    WaveByteRange samples;
    if (!ReadWaveInfo(data, info) || !GetWaveSampleData(data, samples)) return std::nullopt;
    FlaSoundMedia media;
    media.soundFormat = uint16_t(4 * info.rateCode + 2 * info.sizeByte + info.typeByte);
    media.sampleCount = int32_t(info.sampleCount);
    // Only the data chunk's own bytes: chunks after it are no samples.
    media.data.assign(data.begin() + ptrdiff_t(samples.offset), data.begin() + ptrdiff_t(samples.offset + samples.count));
    return media;
}

} // namespace

std::optional<FlaSoundMedia> BuildSoundMedia(zelSound& sound)
{
    if (sound.format == SoundDataMp3) return Mp3Media(sound);
    return WaveMedia(sound);
}

} // namespace kvx
