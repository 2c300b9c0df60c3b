// Loading a sound file or new sound data into the sound component.
#include "model/sound/sound.h"

#include "model/sound/mp3_probe.h"
#include "model/sound/wav_convert.h"
#include "model/sound/wave_probe.h"
#include "util/file_io.h"
#include "util/limits.h"

namespace kvx {

namespace {

// The file as MP3 (kept as it is) or as 16-bit PCM WAVE; empty when it is
// neither. A temporary WAVE file made on the way is removed.
std::vector<uint8_t> ReadSoundFile(const std::string& utf8Path, uint8_t& format)
{
    const uint64_t cap = kvx::GetLimits().soundBytes;
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(utf8Path, bytes, cap)) return {};
    uint64_t first = 0;
    if (FindFirstMp3Frame(bytes, first)) {
        format = SoundDataMp3;
        return bytes;
    }
    std::string temp;
    if (!ConvertToWavFile(utf8Path, temp)) return {};
    if (!temp.empty()) {
        const bool read = ReadFileBytes(temp, bytes, cap);
        DeleteFileAnsi(temp);
        if (!read) return {};
    }
    if (!IsWaveData(bytes)) return {};
    format = SoundDataWave;
    return bytes;
}

} // namespace

bool zelSound::LoadFromFile(const std::string& utf8Path)
{
    Report(0, 0, 100);
    data_.clear();
    format = SoundDataNone;
    uint8_t found = SoundDataNone;
    std::vector<uint8_t> bytes = ReadSoundFile(utf8Path, found);
    data_ = std::move(bytes);
    // A file without a single sample is no sound either.
    const bool recognised = !data_.empty() && ComputeDuration() && format == found && sampleCount > 0;
    auto forget = [this] {
        data_.clear();
        waveform_.clear();
        preview_.clear();
        format = SoundDataNone;
        duration = 0;
    };
    if (!recognised) {
        forget();
        Report(2, 100, 100);
        return false;
    }
    // A stop asked for by the callback ends the load at once.
    if (!BuildWaveform()) {
        forget();
        return false;
    }
    Report(2, 100, 100);
    return true;
}

bool zelSound::SetSoundData(std::vector<uint8_t> data)
{
    data_ = std::move(data);
    format = SoundDataNone;
    if (!ComputeDuration()) return false;
    BuildWaveform();
    return true;
}

} // namespace kvx
