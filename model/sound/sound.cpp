/*
 * Keeps a sound's file bytes together with the properties derived from them. ComputeDuration reads
 * the bytes and sets the format, sample count and rate code; the 44.1 kHz count and the
 * re-encoding format are then worked out from those fields, so they are only as current as its
 * last run.
 */
#include "model/sound/sound.h"

#include "model/sound/mp3_probe.h"
#include "model/sound/sound_rate.h"
#include "model/sound/wave_probe.h"
#include "util/file_io.h"

#include <algorithm>
#include <limits>

namespace kvx {

zelSound::zelSound()
{
    type = GObjSound;
}

zelSound::~zelSound()
{
    if (!tempPath.empty()) DeleteFileAnsi(tempPath);
}

int zelSound::Copy(zelObj* target) const
{
    if (zelComponent::Copy(target) < 0) return -1;
    auto* sound = dynamic_cast<zelSound*>(target);
    // The component part is copied by now. A target that is no zelSound, or is this sound itself,
    // still counts as success.
    if (!sound || sound == this) return 1;
    // The temporary file stays with this sound alone: two owners would
    // delete it under each other.
    sound->fileName = fileName;
    sound->data_ = data_;
    sound->waveform_ = waveform_;
    sound->preview_ = preview_;
    sound->duration = duration;
    sound->format = format;
    sound->sampleCount = sampleCount;
    sound->sizeByte = sizeByte;
    sound->typeByte = typeByte;
    sound->rateCode = rateCode;
    sound->bitRate = bitRate;
    sound->settingByte = settingByte;
    sound->outputStereo = outputStereo;
    sound->outputRateCode = outputRateCode;
    sound->outputBitRate = outputBitRate;
    sound->keepSource = keepSource;
    return 1;
}

std::unique_ptr<zelObj> zelSound::Clone() const
{
    auto copy = std::make_unique<zelSound>();
    if (Copy(copy.get()) < 0) return nullptr;
    return copy;
}

bool zelSound::ComputeDuration()
{
    const std::span<const uint8_t> data(data_);
    Mp3Summary mp3;
    WaveInfo wave;
    if (ScanMp3Frames(data, mp3)) {
        format = SoundDataMp3;
        sampleCount = mp3.sampleCount;
        sizeByte = mp3.sizeByte;
        typeByte = mp3.typeByte;
        rateCode = mp3.rateCode;
        bitRate = mp3.bitRate;
    } else if (ReadWaveInfo(data, wave)) {
        format = SoundDataWave;
        sampleCount = wave.sampleCount;
        sizeByte = wave.sizeByte;
        typeByte = wave.typeByte;
        rateCode = wave.rateCode;
        bitRate = 0;
    } else {
        // Only the duration and format are reset; the sample fields keep their earlier values, so
        // check the format before using them.
        duration = 0;
        format = SoundDataNone;
        return false;
    }
    duration = double(sampleCount) / double(SoundRateToHz(rateCode));
    return true;
}

uint32_t zelSound::ReadSampleCount()
{
    if (TagBytes().empty()) return 0;
    // The count sits behind the format byte, so the order of these reads matters. They also move
    // the tag's read position.
    SeekTo(0);
    ReadU8();  // the sound format byte
    return ReadU32();
}

uint32_t zelSound::GetSampleCount44k() const
{
    // 1000 samples at 22050 Hz become 2000. The cap comes before the cast because converting a
    // double beyond the uint32_t range is undefined.
    const double scaled = 44100.0 / double(SoundRateToHz(rateCode)) * double(sampleCount);
    return uint32_t(std::min(scaled, double(std::numeric_limits<uint32_t>::max())));
}

zelPcmFormat zelSound::GetPcmFormat() const
{
    zelPcmFormat pcm;
    const uint32_t hz = SoundRateToHz(rateCode);
    // The limits lie a little above the nominal rates so that a rate rounded up, such as 5513,
    // stays in its own step.
    pcm.rate = hz <= 5513 ? 5512 : hz <= 11026 ? 11025 : hz <= 22050 ? 22050 : 44100;
    if (format == SoundDataMp3) {
        // Index 0 (free format) and 15 (invalid) name no bit rate.
        const bool mpeg1 = pcm.rate == 44100;
        for (unsigned index = 1; index < 15; ++index) {
            // The table rises with the index, so the first match is the nearest rate at or above:
            // 100 kbit/s at 44100 Hz gives 112. WAVE sounds skip this and keep the default of 16.
            if (Mp3BitRate(mpeg1, index) >= bitRate) {
                pcm.bitRate = uint16_t(Mp3BitRate(mpeg1, index));
                break;
            }
        }
    }
    pcm.stereo = typeByte;
    return pcm;
}

} // namespace kvx
