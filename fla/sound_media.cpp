// The media stream of a sound: the shared media bytes with the document's
// format codes.
#include "exportkit/sound_media.h"
#include "fla/stream_writers.h"
#include "model/sound/sound.h"

#include <algorithm>

namespace kvx {

namespace {

constexpr int kRateCodeUnit = 11025;
constexpr int kHighestRateCode = 3;
constexpr uint16_t kMp3Formats = 0x22;

FlaSoundMedia Mp3Media(SoundMediaBytes& bytes)
{
    const int rateCode = std::min(bytes.sampleRate / kRateCodeUnit, kHighestRateCode);
    FlaSoundMedia media;
    media.soundFormat = uint16_t(kMp3Formats + 4 * rateCode + (bytes.channels - 1));
    media.sampleCount = bytes.sampleCount;
    media.mp3ByteCount = bytes.mp3ByteCount;
    media.waveformByteCount = bytes.waveformByteCount;
    media.data = std::move(bytes.data);
    // Rates below 11,025 Hz would give a negative format: the lowest one is taken.
    media.exportFormat = uint16_t(std::max(2 * rateCode + bytes.channels - 3, 0));
    media.bitRateIndex = uint16_t(SoundBitRateIndex(bytes.sourceBitRate));
    media.clearFlag = true;
    return media;
}

FlaSoundMedia WaveMedia(SoundMediaBytes& bytes)
{
    FlaSoundMedia media;
    media.soundFormat = uint16_t(4 * bytes.wave.rateCode + 2 * bytes.wave.sizeByte + bytes.wave.typeByte);
    media.sampleCount = bytes.sampleCount;
    media.data = std::move(bytes.data);
    return media;
}

} // namespace

std::optional<FlaSoundMedia> BuildSoundMedia(zelSound& sound)
{
    std::string error;
    std::optional<SoundMediaBytes> bytes = EncodeSoundMedia(sound, error);
    if (!bytes) return std::nullopt;
    return bytes->mp3 ? Mp3Media(*bytes) : WaveMedia(*bytes);
}

} // namespace kvx
