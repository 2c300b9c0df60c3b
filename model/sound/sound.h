// The model's sound component: the whole sound file (MP3, or RIFF/WAVE with
// PCM samples), the SWF sound properties derived from it, its duration and
// a small 8-bit waveform for display.
#pragma once

#include "model/object/component.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kvx {

enum zelSoundDataFormat : uint8_t {
    SoundDataNone = 0,
    SoundDataMp3 = 1,
    SoundDataWave = 2,  // RIFF/WAVE with PCM samples
};

// The encoding format MP3 re-encoding uses.
struct zelPcmFormat {
    uint32_t rate = 11025;  // Hz
    uint16_t bitRate = 16;  // kbit/s
    uint8_t stereo = 0;
};

class zelSound : public zelComponent {
public:
    // Stage (0 start, 1 working, 2 done), position and range; returns true
    // to go on.
    using Progress = std::function<bool(int stage, int position, int range)>;

    zelSound();
    // Deletes the temporary file when there is one.
    ~zelSound() override;

    // The component part; blob sound data; format byte; double duration;
    // int32 sample count; size, type and rate bytes; int16 bit rate; the
    // three setting bytes; int16 output bit rate; blob waveform; the file
    // name; keep-source byte.
    void WriteToBinStream(oBinStream& out) const override;
    // The layout the keeper's version picks; the old ones compute what they
    // lack from the sound data. False when the stream is damaged.
    bool ReadFromBinStream(iBinStream& in) override;
    // Both strings, the data, waveform and preview samples, every value;
    // not the callback.
    int Copy(zelObj* target) const override;
    std::unique_ptr<zelObj> Clone() const override;

    // Recognises the data (MP3 first, then WAVE) and sets the format, the
    // sample fields and the duration; false, format 0 and duration 0 when it
    // is neither.
    bool ComputeDuration();
    // The sample count of the kept DefineSound body (the tag body after the
    // id): after its format byte; 0 without kept bytes.
    uint32_t ReadSampleCount();
    // The sample count at 44.1 kHz, truncated.
    uint32_t GetSampleCount44k() const;
    // The format MP3 re-encoding takes from the sound itself: the next SWF
    // rate at or above its own, for MP3 the next standard bit rate at or
    // above its own, and its channels.
    zelPcmFormat GetPcmFormat() const;

    // Loads a sound file: MP3 is kept as it is, every other format that
    // libsndfile reads is kept as 16-bit PCM WAVE. False, the sound without
    // data, when the file cannot be read or holds no sound, or when the
    // progress callback stops the waveform.
    bool LoadFromFile(const std::string& utf8Path);
    // Takes new sound data (MP3 or PCM WAVE file bytes). False when they are
    // not recognised (they stay with the sound); else builds the waveform.
    bool SetSoundData(std::vector<uint8_t> data);
    // MP3: the 8-bit waveform, one value per 1/5512 s; WAVE: the preview
    // samples at 5512 Hz. False only when the progress callback stops it.
    bool BuildWaveform();
    // The sound as MP3 at the rate (Hz), bit rate (kbit/s) and channels
    // asked, or, with keep-source set, its own MP3 frames where their format
    // fits. Empty when nothing could be decoded or encoded.
    std::vector<uint8_t> EncodeToMp3(uint32_t outRate, uint16_t outBitRate, bool outStereo);

    const std::vector<uint8_t>& Data() const { return data_; }
    const std::vector<uint8_t>& Waveform() const { return waveform_; }
    const std::vector<uint8_t>& PreviewSamples() const { return preview_; }

    // Deleted with the sound when not empty (a UTF-8 path).
    std::string tempPath;
    Progress progress;
    double duration = 0;
    uint8_t format = SoundDataNone;
    uint32_t sampleCount = 0;  // per channel
    uint8_t sizeByte = 0;      // SWF SoundSize: 1 16-bit
    uint8_t typeByte = 0;      // SWF SoundType: 1 stereo
    uint8_t rateCode = 0;      // SoundRateToHz's codes
    uint16_t bitRate = 0;      // of the first MP3 frame; 0 for WAVE
    // Carried along unchanged.
    uint8_t settingByte = 2;
    // The MP3 format the replacement engine encodes the sound to.
    uint8_t outputStereo = 0;
    uint8_t outputRateCode = 1;
    uint16_t outputBitRate = 32;
    std::string fileName;
    // 1: encode with GetPcmFormat and keep the sound's own MP3 frames
    // where they fit.
    uint8_t keepSource = 0;

private:
    enum class Layout { Current, V1_0, UpTo1_60, UpTo1_61, UpTo2_1 };
    static Layout ChooseLayout();
    bool Report(int stage, int position, int range) const { return !progress || progress(stage, position, range); }
    bool BuildMp3Waveform();
    bool BuildWavePreview();
    std::vector<uint8_t> EncodeMp3Data(uint32_t outRate, uint16_t outBitRate, bool outStereo);
    std::vector<uint8_t> EncodeWaveData(uint32_t outRate, uint16_t outBitRate, bool outStereo);

    std::vector<uint8_t> data_;
    std::vector<uint8_t> waveform_;
    std::vector<uint8_t> preview_;  // 8-bit samples, offset by 0x80
};

} // namespace kvx
