/*
 * Renders a sound instance as 16-bit PCM at a chosen rate and channel count, from any output
 * position. Read copies from a held window of finished samples and has Fill rebuild it when the
 * position lies outside. Fill gathers source samples from WAVE data or the MP3 decoder, wraps them
 * at the end of a pass, applies the envelope at the source rate and then resamples. MP3 decoding
 * runs forward through a small cache, so reading in ascending order is cheap, while a step back or
 * a new loop decodes again from the first frame.
 */
#include "model/sound/sound_mixer.h"

#include "model/sound/mp3_probe.h"
#include "model/sound/sound.h"
#include "model/sound/sound_instance.h"
#include "model/sound/sound_rate.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kvx {

namespace {

// Bytes fed to the MP3 decoder at a time.
constexpr size_t kFeedBytes = 1024;
// Decoder calls in a row that give nothing before the data counts as dry.
constexpr int kMixerIdleCalls = 10;

// Decoder calls one pass through the data may take: each decoded frame
// takes at least 4 bytes, and a dry decoder is asked a few times more.
uint64_t CallBudget(std::span<const uint8_t> mp3)
{
    // For 40960 bytes this allows 10240 + 40 + 40 = 10320 calls.
    return mp3.size() / 4 + mp3.size() / kFeedBytes + 4 * kMixerIdleCalls;
}

int16_t Clamp16(double value)
{
    return int16_t(std::clamp(value, -32768.0, 32767.0));
}

uint32_t Position44k(double position)
{
    // Saturates at the 32-bit limit, since converting a larger double to uint32_t is undefined.
    return uint32_t(std::clamp(position, 0.0, double(std::numeric_limits<uint32_t>::max())));
}

uint32_t SourceRate(const zelSoundInstance& instance)
{
    // Without a sound a real rate is still needed, because the ratio is built from it and later
    // divided by.
    return instance.sound ? SoundRateToHz(instance.sound->rateCode) : 44100;
}

// The samples one pass of the sound holds: its own count, but never more
// than its data holds, so a damaged count cannot make work without end.
uint64_t PassSamples(const zelSound& sound, std::span<const uint8_t>& mp3, WaveFormat& wave, uint64_t& dataOffset)
{
    const std::span<const uint8_t> data(sound.Data());
    if (sound.format == SoundDataMp3) {
        Mp3Summary summary;
        uint64_t first = 0;
        if (!FindFirstMp3Frame(data, first) || !ScanMp3Frames(data, summary)) return 0;
        // A non-empty `mp3` is what the mixer later takes as the sign of an MP3 source, so it is
        // set only once both scans have succeeded.
        mp3 = data.subspan(first);
        return std::min<uint64_t>(sound.sampleCount, summary.sampleCount);
    }
    if (sound.format == SoundDataWave && ParseWaveHeader(data, wave, dataOffset))
        return std::min<uint64_t>(sound.sampleCount, wave.sampleCount);
    return 0;
}

} // namespace

CSoundMixer::CSoundMixer(const zelSoundInstance& instance, uint32_t outRate, bool outStereo, size_t capacity)
    : sound_(instance.sound), info_(instance.info), filter_(SourceRate(instance), std::max<uint32_t>(outRate, 1))
{
    // The copied info asks its owner for the total length on every refill, so the instance must
    // outlive the mixer.
    info_.owner = &instance;
    // A loop count below 1 plays the sound once.
    loops_ = instance.hasLoops ? uint64_t(std::max(instance.loopCount, 1)) : 1;
    sourceRate_ = SourceRate(instance);
    outRate_ = std::max<uint32_t>(outRate, 1);
    outStereo_ = outStereo ? 1 : 0;
    // Source samples per output sample: 22050 Hz played at 44100 Hz gives 0.5.
    ratio_ = float(sourceRate_) / float(outRate_);
    if (sound_) {
        sourceStereo_ = sound_->typeByte ? 1 : 0;
        sampleCount_ = PassSamples(*sound_, mp3_, waveFormat_, waveDataOffset_);
        if (sound_->format == SoundDataWave) wave_ = sound_->Data();
    }
    // The length in output samples: 22050 source samples, two loops and a ratio of 0.5 give 88200.
    total_ = uint64_t(double(sampleCount_) * double(loops_) / double(ratio_));
    if (!mp3_.empty()) {
        decoder_ = std::make_unique<Mp3Decoder>();
        skip_ = kMp3CodecDelay;
        callBudget_ = CallBudget(mp3_);
    }
    // At least one sample per channel, so that every refill lets the loop in Read advance.
    perChannel_ = std::max<size_t>(capacity >> outStereo_, 1);
    out_.assign(perChannel_ << outStereo_, 0);
    // Enough source for one window plus the filter's reach: 57600 output samples at a ratio of 0.5
    // need 28800, the filter length and one more for the truncated fraction.
    const size_t needed = size_t(double(perChannel_) * double(ratio_)) + size_t(filter_.Length()) + 1;
    sourceLeft_.resize(needed);
    sourceRight_.resize(needed);
}

CSoundMixer::~CSoundMixer() = default;

size_t CSoundMixer::Read(std::span<int16_t> buffer, uint64_t position, size_t count)
{
    count = std::min(count, buffer.size() >> outStereo_);
    // The whole requested range is cleared first, so a read across the end leaves silence after
    // the samples counted in the return value.
    std::fill(buffer.begin(), buffer.begin() + ptrdiff_t(count << outStereo_), int16_t(0));
    if (position >= total_) return 0;
    const size_t deliver = size_t(std::min<uint64_t>(count, total_ - position));
    size_t done = 0;
    while (done < deliver) {
        const uint64_t next = position + done;
        if (next < heldFirst_ || next >= heldFirst_ + heldCount_) Fill(next);
        // A run stops at the end of the held window; the next turn refills from there.
        const size_t run = size_t(std::min<uint64_t>(deliver - done, heldFirst_ + heldCount_ - next));
        const size_t from = size_t(next - heldFirst_) << outStereo_;
        std::copy_n(out_.begin() + ptrdiff_t(from), run << outStereo_, buffer.begin() + ptrdiff_t(done << outStereo_));
        done += run;
    }
    return deliver;
}

void CSoundMixer::Fill(uint64_t first)
{
    const uint64_t sourceStart = uint64_t(double(first) * double(ratio_));
    const double factor = 44100.0 / double(sourceRate_);
    // The constructor's copy of the info came without a working envelope, so it has to be built
    // before the first sample is scaled.
    info_.PrepareEnvelope();
    // Whatever the gathering below cannot supply stays silent and does not repeat the previous
    // window.
    std::fill(out_.begin(), out_.end(), int16_t(0));
    std::fill(sourceLeft_.begin(), sourceLeft_.end(), int16_t(0));
    std::fill(sourceRight_.begin(), sourceRight_.end(), int16_t(0));
    const size_t needed = sourceLeft_.size();
    // The start position is not reduced to a single pass, so the envelope stretches over all
    // loops. Source sample 500 at 22050 Hz lies at position 1000.
    double base = std::trunc(double(sourceStart) * factor);
    size_t gathered = 0;
    while (gathered < needed && sampleCount_ > 0) {
        int16_t* left = sourceLeft_.data() + gathered;
        int16_t* right = sourceRight_.data() + gathered;
        const size_t want = needed - gathered;
        // Either source may return fewer samples than wanted, at the end of a pass or of the
        // decoded cache, and is then asked again from where it stopped.
        const size_t got = !mp3_.empty() ? DecodeMp3At(sourceStart + gathered, {left, want}, {right, want})
                                         : GatherWave(sourceStart + gathered, left, right, want);
        if (got == 0) break;
        for (size_t k = 0; k < got; ++k) {
            const uint32_t position = Position44k(double(k) * factor + base);
            if (outStereo_ && sourceStereo_) {
                left[k] = info_.ApplyEnvelope(left[k], position, 0);
                right[k] = info_.ApplyEnvelope(right[k], position, 1);
            } else if (outStereo_) {
                // The right channel comes first because both are made from `left[k]`; in the other
                // order the right one would be scaled by both levels.
                right[k] = info_.ApplyEnvelope(left[k], position, 1);
                left[k] = info_.ApplyEnvelope(left[k], position, 0);
            } else if (sourceStereo_) {
                // Both channels are added, not averaged, so 20000 and 20000 clip to 32767.
                left[k] = Clamp16(double(info_.ApplyEnvelope(left[k], position, 0)) +
                                  double(info_.ApplyEnvelope(right[k], position, 1)));
            } else {
                left[k] = info_.ApplyEnvelope(left[k], position, 0);
            }
        }
        base += std::trunc(double(got) * factor);
        gathered += got;
    }
    ResampleChannel(sourceLeft_, outStereo_, 0);
    if (outStereo_) ResampleChannel(sourceRight_, outStereo_, 1);
    heldFirst_ = first;
    heldCount_ = perChannel_;
}

// Makes each output sample a weighted sum of `length + 1` source samples around its time, with the
// weights chosen by the fractional part of that time.
void CSoundMixer::ResampleChannel(std::span<const int16_t> channel, int stereoShift, int channelIndex)
{
    const int length = filter_.Length();
    const int phases = filter_.Phases();
    const double ratio = ratio_;
    const int64_t size = int64_t(channel.size());
    for (size_t i = 0; i < perChannel_; ++i) {
        const double time = ratio * double(i);
        const int64_t j = int64_t(std::floor(time));
        // An odd length moves the centre by half a sample, which puts the offset between -0.5 and
        // 0.5 and maps it to tables 0 through twice the phase count.
        const double offset = time - (double(j) + 0.5 * (length % 2));
        // A ratio just off an integer lets the offset pass one phase table:
        // the nearest table is used.
        const int table = std::clamp(int(std::floor(phases + 2.0 * phases * offset + 0.5)), 0, 2 * phases);
        const float* coefficients = filter_.Table(table);
        double sum = 0;
        const int64_t from = j - length / 2;
        for (int m = 0; m <= length; ++m) {
            const int64_t at = from + m;
            // Near either edge the filter reaches outside the buffer; those places count as zero.
            if (at >= 0 && at < size) sum += double(channel[size_t(at)]) * coefficients[m];
        }
        // Interleaves stereo output: sample 3 goes to index 6 for the left channel and 7 for the
        // right.
        const size_t index = size_t(channelIndex) + (i << stereoShift);
        if (index < out_.size()) out_[index] = Clamp16(sum);
    }
}

size_t CSoundMixer::GatherWave(uint64_t start, int16_t* left, int16_t* right, size_t want) const
{
    WaveByteRange range;
    // The start wraps into the pass: sample 25000 of a 22050-sample sound reads from 2950.
    if (sampleCount_ == 0 || !GetWaveSampleRange(waveFormat_, waveDataOffset_, wave_.size(), start % sampleCount_, range))
        return 0;
    const uint64_t frameBytes = uint64_t(waveFormat_.channels) * waveFormat_.BytesPerSample();
    const uint64_t inPass = sampleCount_ - start % sampleCount_;
    // Limited by the request, the whole frames left in the data and the end of the pass. The next
    // pass begins with the caller's next request.
    const size_t count = size_t(std::min<uint64_t>({want, range.count / frameBytes, inPass}));
    const uint8_t* p = wave_.data() + range.offset;
    const bool wide = waveFormat_.sizeByte == 1;
    auto sample = [&](const uint8_t*& at) {
        // 16-bit samples are stored low byte first. 8-bit ones are unsigned around 0x80, so 0x80
        // becomes 0, 0xFF becomes 32512 and 0 becomes -32768.
        const int16_t value = wide ? int16_t(at[0] | at[1] << 8) : int16_t((int(at[0]) - 0x80) * 256);
        at += wide ? 2 : 1;
        return value;
    };
    for (size_t k = 0; k < count; ++k) {
        // The lambda moves the shared pointer on, so left must be read before right.
        left[k] = sample(p);
        right[k] = waveFormat_.channels == 2 ? sample(p) : left[k];
    }
    return count;
}

// Resets the read offset, delay, call budget and cache together with the decoder, since cache
// positions are counted from the first sample after the codec delay.
void CSoundMixer::RestartMp3()
{
    decoder_->Restart();
    fed_ = 0;
    skip_ = kMp3CodecDelay;
    callBudget_ = CallBudget(mp3_);
    cacheFirst_ = 0;
    cacheLeft_.clear();
    cacheRight_.clear();
}

size_t CSoundMixer::DecodeMp3At(uint64_t sample, std::span<int16_t> left, std::span<int16_t> right)
{
    if (!decoder_ || sampleCount_ == 0) return 0;
    const uint64_t s = sample % sampleCount_;
    // The decoder only goes forward. A restart in the middle of the data
    // leaves it without the frames before (their bit reservoir and overlap),
    // so a step back decodes again from the first frame.
    if (s < cacheFirst_) RestartMp3();
    // Frames before the wanted sample are decoded and discarded. The cache keeps more than one
    // frame can add, so the wanted sample is still in it when the loop ends.
    while (s >= cacheFirst_ + cacheLeft_.size())
        if (!DecodeNextMp3Frame()) return 0;
    const size_t from = size_t(s - cacheFirst_);
    const size_t count = std::min({left.size(), right.size(), cacheLeft_.size() - from});
    std::copy_n(cacheLeft_.begin() + ptrdiff_t(from), count, left.begin());
    std::copy_n(cacheRight_.begin() + ptrdiff_t(from), count, right.begin());
    return count;
}

// Decodes the next frame into the cache, feeding the decoder blocks of the
// data as it asks; false when the data gives no more samples.
bool CSoundMixer::DecodeNextMp3Frame()
{
    int16_t left[Mp3Decoder::kFrameSamples] = {}, right[Mp3Decoder::kFrameSamples] = {};
    Mp3StreamInfo info;
    int idle = 0;
    for (;;) {
        // Bounds the work on data that yields no samples; a restart grants a new budget.
        if (callBudget_ == 0) return false;
        --callBudget_;
        std::span<const uint8_t> block;
        // New data is fed only after a call that gave nothing, so frames the decoder already holds
        // come out first.
        if (idle > 0 && fed_ < mp3_.size()) {
            block = mp3_.subspan(fed_, std::min<size_t>(kFeedBytes, mp3_.size() - fed_));
            fed_ += block.size();
            idle = 0;
        }
        const int got = decoder_->DecodeHeaders(block, left, right, info);
        if (got <= 0) {
            // Once all data is fed, the decoder gets further empty calls to release what it still
            // holds; the eleventh in a row without samples ends the pass.
            if (fed_ >= mp3_.size() && ++idle > kMixerIdleCalls) return false;
            idle = std::max(idle, 1);
            continue;
        }
        if (info.channels == 1) std::copy_n(left, got, right);
        // The delay may span frames: a skip of 1500 with frames of 1152 drops the first whole and
        // 348 samples of the second.
        const uint32_t skipped = std::min<uint32_t>(skip_, uint32_t(got));
        skip_ -= skipped;
        if (skipped == uint32_t(got)) continue;
        cacheLeft_.insert(cacheLeft_.end(), left + skipped, left + got);
        cacheRight_.insert(cacheRight_.end(), right + skipped, right + got);
        // Two frames are kept: a refill starts a filter's length before
        // where the last one stopped, which may lie in the frame before.
        const size_t keep = 2 * Mp3Decoder::kFrameSamples;
        if (cacheLeft_.size() > keep) {
            const size_t drop = cacheLeft_.size() - keep;
            cacheLeft_.erase(cacheLeft_.begin(), cacheLeft_.begin() + ptrdiff_t(drop));
            cacheRight_.erase(cacheRight_.begin(), cacheRight_.begin() + ptrdiff_t(drop));
            // Moves with the erased samples so that the cache's first entry keeps its true
            // position: 3456 cached samples cut to 2304 advance it by 1152.
            cacheFirst_ += drop;
        }
        return true;
    }
}

} // namespace kvx
