#include "modify/engine/sound_payload.h"

#include "model/sound/mp3_probe.h"
#include "model/sound/sound.h"
#include "model/sound/sound_rate.h"
#include "modify/engine/replace_record.h"
#include "swf/write/movie_writer.h"
#include "swf/write/sound_tags.h"

#include <algorithm>

namespace kvx {

namespace {

constexpr uint8_t kMp3Format = 2;
// The lowest rate that both MP3 and a DefineSound have.
constexpr uint32_t kLowestMp3Rate = 11025;

bool FailSound(std::string* error, std::string text)
{
    if (error) *error = std::move(text);
    return false;
}

} // namespace

bool EncodeSound(zelSound& sound, ReplacePayload& payload, std::string* error)
{
    uint32_t rate = SoundRateToHz(sound.outputRateCode);
    uint16_t bitRate = sound.outputBitRate;
    bool stereo = sound.outputStereo != 0;
    if (sound.keepSource == 1) {
        const zelPcmFormat own = sound.GetPcmFormat();
        rate = own.rate;
        bitRate = own.bitRate;
        stereo = own.stereo != 0;
    }
    // MP3 has no 5512 Hz: a lower rate would be encoded at one no
    // DefineSound can name.
    rate = std::max(rate, kLowestMp3Rate);

    std::vector<uint8_t> mp3 = sound.EncodeToMp3(rate, bitRate, stereo);
    if (mp3.empty()) return FailSound(error, "the sound does not encode as MP3");
    Mp3Summary frames;
    if (!ScanMp3Frames(mp3, frames) || frames.rateCode > 3)
        return FailSound(error, "the encoded MP3 data has no frame a DefineSound can hold");

    FMovieWriter writer;
    FDTDefineSound tag(writer);
    tag.SetFormat(kMp3Format, frames.rateCode, frames.sizeByte != 0, frames.typeByte != 0);
    const double sourceRate = SoundRateToHz(sound.rateCode);
    const auto samples = uint32_t(double(sound.sampleCount) / (sourceRate / double(rate)));
    // The MP3 data starts with the samples the decoder delays the sound by.
    std::vector<uint8_t> data{uint8_t(kMp3CodecDelay & 0xFF), uint8_t(kMp3CodecDelay >> 8)};
    data.insert(data.end(), mp3.begin(), mp3.end());
    tag.SetSamples(samples, std::move(data));
    payload.body = kvx::WrittenTagBody(tag);
    payload.tagCode = FDTDefineSound::kCode;
    return true;
}

void KeepSoundQuality(zelSound& sound)
{
    const uint32_t rate = SoundRateToHz(sound.rateCode);
    // MP3 frames a DefineSound can name are kept byte for byte.
    sound.keepSource = sound.format == SoundDataMp3 && (rate == 11025 || rate == 22050 || rate == 44100);
    const uint32_t outRate = rate > 22050 ? 44100 : rate > 11025 ? 22050 : 11025;
    const bool stereo = sound.typeByte != 0;
    sound.outputRateCode = HzToSoundRate(outRate);
    sound.outputStereo = stereo;
    // Rates whose MP3 sounds as the source does at ordinary listening; an
    // MP3 source keeps at least its own bit rate.
    const uint16_t transparent = outRate == 44100 ? (stereo ? 192 : 128) : outRate == 22050 ? (stereo ? 128 : 96)
                                                                                            : (stereo ? 64 : 48);
    const uint16_t highest = outRate == 44100 ? 320 : 160;
    sound.outputBitRate = std::min(std::max(transparent, sound.bitRate), highest);
}

bool EncodeSoundFile(const std::string& path, ReplacePayload& payload, std::string* error)
{
    zelSound sound;
    if (!sound.LoadFromFile(path)) return FailSound(error, "cannot be read as a sound");
    KeepSoundQuality(sound);
    return EncodeSound(sound, payload, error);
}

bool LoadSoundReplacement(const CReplaceRecord& record, ReplacePayloadVector& payloads, std::string* error)
{
    ReplacePayload payload;
    payload.target = record.target;
    if (!EncodeSoundFile(record.path, payload, error)) return false;
    payloads.PushBack(payload);
    return true;
}

} // namespace kvx
