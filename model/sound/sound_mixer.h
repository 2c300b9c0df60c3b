// Reads a sound (MP3 or PCM WAVE) from any output sample on, with the
// volume envelope of a sound instance applied, converted to mono or
// stereo and resampled to another rate with a windowed-sinc filter. One
// mixer serves one waveform build or one encoding run: its output buffer
// is refilled by position, so sequential reads decode the source once.
#pragma once

#include "model/sound/mp3_codec.h"
#include "model/sound/resample_filter.h"
#include "model/sound/sound_info.h"
#include "model/sound/wave_probe.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace kvx {

class zelSound;
class zelSoundInstance;

class CSoundMixer {
public:
    // The instance (and its sound) must outlive the mixer. `capacity` is the
    // output buffer in 16-bit values, both channels.
    CSoundMixer(const zelSoundInstance& instance, uint32_t outRate, bool outStereo, size_t capacity);
    ~CSoundMixer();
    CSoundMixer(const CSoundMixer&) = delete;
    CSoundMixer& operator=(const CSoundMixer&) = delete;

    // Output samples in all: the sound's samples times its loops at the
    // output rate.
    uint64_t TotalSamples() const { return total_; }
    // Writes `count` output samples from `position` on into `buffer`
    // (interleaved when stereo; zeros past the end of the sound); returns
    // the samples of the sound delivered, min(count, total - position).
    size_t Read(std::span<int16_t> buffer, uint64_t position, size_t count);
    // Refills the output buffer with the output samples from `first` on.
    void Fill(uint64_t first);
    // Decoded source samples from `sample` (taken modulo the sound's
    // sample count) on, as many as are decoded in a row and fit; 0 when
    // nothing can be decoded there.
    size_t DecodeMp3At(uint64_t sample, std::span<int16_t> left, std::span<int16_t> right);
    // Resamples one channel of gathered source samples into the output
    // buffer: value index channel + (i << stereoShift).
    void ResampleChannel(std::span<const int16_t> channel, int stereoShift, int channelIndex);

private:
    // Raw source samples from `start` on into the two channel buffers.
    size_t GatherWave(uint64_t start, int16_t* left, int16_t* right, size_t want) const;
    bool DecodeNextMp3Frame();
    void RestartMp3();

    const zelSound* sound_;
    zelSoundInfo info_;
    uint64_t loops_ = 1;
    uint64_t sampleCount_ = 0;  // per channel, of one pass through the sound
    uint64_t total_ = 0;
    int outStereo_ = 0;
    int sourceStereo_ = 0;
    uint32_t outRate_ = 0;
    uint32_t sourceRate_ = 0;
    float ratio_ = 1;

    // MP3: the frames from the first on, the decoder, the bytes fed so far,
    // and the last two frames decoded (samples from cacheFirst_ on).
    std::span<const uint8_t> mp3_;
    std::unique_ptr<Mp3Decoder> decoder_;
    uint64_t fed_ = 0;
    uint32_t skip_ = 0;
    uint64_t callBudget_ = 0;
    uint64_t cacheFirst_ = 0;
    std::vector<int16_t> cacheLeft_, cacheRight_;

    // WAVE: the data and its format.
    std::span<const uint8_t> wave_;
    WaveFormat waveFormat_;
    uint64_t waveDataOffset_ = 0;

    std::vector<int16_t> out_;
    size_t perChannel_ = 0;
    uint64_t heldFirst_ = 0;
    uint64_t heldCount_ = 0;

    ResampleFilter filter_;
    std::vector<int16_t> sourceLeft_, sourceRight_;
};

} // namespace kvx
