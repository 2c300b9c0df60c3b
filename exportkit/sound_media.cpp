/*
 * Turns a sound into the bytes and counts an authoring document stores, taking one of two paths by
 * the sound's format. An MP3 is decoded and encoded again, and its data becomes the new frames, a
 * marker byte and the waveform, in that order. Any other format is parsed as a WAVE buffer, of
 * which just the sample bytes are copied. Both paths give no value and fill the error text when
 * their input cannot be used.
 */
#include "exportkit/sound_media.h"

#include "exportkit/mp3_reencoder.h"
#include "model/sound/sound.h"

#include <algorithm>
#include <array>

namespace kvx {

namespace {

constexpr std::array<int, 12> kBitRates = {8, 16, 20, 24, 32, 48, 56, 64, 80, 112, 128, 160};
constexpr int32_t kFirstBitRateIndex = 6;
constexpr int32_t kOtherBitRateIndex = 7;
// Separates the MP3 frames from the waveform bytes.
constexpr uint8_t kWaveformMark = 1;

// The media fields are int32 while sizes are 64-bit: 3,000,000,000 becomes 2,147,483,647 instead
// of turning negative.
int32_t CappedInt32(uint64_t value) { return int32_t(std::min<uint64_t>(value, INT32_MAX)); }

std::optional<SoundMediaBytes> Mp3Media(zelSound& sound, std::string& error)
{
    std::optional<Mp3Reencoding> encoded = Mp3Reencoder::Reencode(sound.Data());
    if (!encoded) {
        error = "the MP3 data does not decode and encode again";
        return std::nullopt;
    }
    const std::vector<uint8_t> waveform = Mp3Reencoder::Waveform(encoded->signal, encoded->sampleRate);
    SoundMediaBytes media;
    media.mp3 = true;
    const uint32_t stored = sound.ReadSampleCount();
    media.sampleCount = CappedInt32(stored != 0 ? stored : encoded->decodedSamples);
    // Both lengths leave out the marker byte, so the data is one byte longer than their sum unless
    // one was capped. The MP3 length has to be read before the move below empties that vector.
    media.mp3ByteCount = CappedInt32(encoded->mp3.size());
    media.waveformByteCount = CappedInt32(waveform.size());
    media.sampleRate = encoded->sampleRate;
    media.channels = encoded->channels;
    media.sourceBitRate = encoded->sourceBitRate;
    media.data = std::move(encoded->mp3);
    media.data.push_back(kWaveformMark);
    media.data.insert(media.data.end(), waveform.begin(), waveform.end());
    return media;
}

std::optional<SoundMediaBytes> WaveMedia(const zelSound& sound, std::string& error)
{
    const std::span<const uint8_t> data = sound.Data();
    WaveFormat format;
    uint64_t dataOffset = 0;
    WaveByteRange samples;
    if (!ParseWaveHeader(data, format, dataOffset) ||
        !GetWaveSampleRange(format, dataOffset, data.size(), 0, samples)) {
        error = "no WAV sample data";
        return std::nullopt;
    }
    SoundMediaBytes media;
    media.wave = {format.sampleCount, format.sizeByte, format.TypeByte(), format.rateCode};
    media.sampleCount = CappedInt32(media.wave.sampleCount);
    // Only the data chunk's own bytes: chunks after it are no samples.
    media.data.assign(data.begin() + ptrdiff_t(samples.offset), data.begin() + ptrdiff_t(samples.offset + samples.count));
    return media;
}

} // namespace

std::optional<SoundMediaBytes> EncodeSoundMedia(zelSound& sound, std::string& error)
{
    return sound.format == SoundDataMp3 ? Mp3Media(sound, error) : WaveMedia(sound, error);
}

int32_t SoundBitRateIndex(int kbits)
{
    const auto* at = std::find(kBitRates.begin(), kBitRates.end(), kbits);
    // 64 stands at position 7 and gives 13, 8 gives 6. A rate outside the list, such as 96, gives
    // 7, the same as 16.
    return at == kBitRates.end() ? kOtherBitRateIndex : kFirstBitRateIndex + int32_t(at - kBitRates.begin());
}

} // namespace kvx
