// Re-encoding a sound as MP3.
#include "model/sound/sound.h"

#include "model/sound/mp3_codec.h"
#include "model/sound/mp3_probe.h"
#include "model/sound/sound_instance.h"
#include "model/sound/sound_mixer.h"
#include "model/sound/sound_rate.h"

#include <algorithm>

namespace kvx {

namespace {

// Counts values of both channels together: the mixer holds 115200 samples per channel for mono
// output but 57600 for stereo.
constexpr size_t kMixerCapacity = 115200;
constexpr size_t kBlock = Mp3Decoder::kFrameSamples;
constexpr int kDualChannel = 2;

// Collects the encoder's output from its first frame on: the encoder may
// hand back bytes that are no frame before it.
class Mp3Output {
public:
    // With `fromSync` true, a chunk opens the output only if its first byte is 0xFF, the start of
    // an MPEG frame sync. With false, leading zero bytes are dropped instead.
    explicit Mp3Output(bool fromSync) : fromSync_(fromSync) {}
    void Add(const std::vector<uint8_t>& made)
    {
        if (!started_) {
            auto start = made.begin();
            if (fromSync_) {
                // The chunk is dropped whole and not searched for a later 0xFF, so the output can
                // begin only at a chunk's first byte.
                if (made.empty() || made.front() != 0xFF) return;
            } else {
                // A first chunk of 00 00 FF FB is stored as FF FB. A chunk of nothing but zeros
                // leaves the output unstarted.
                start = std::find_if(made.begin(), made.end(), [](uint8_t b) { return b != 0; });
                if (start == made.end()) return;
            }
            started_ = true;
            bytes.insert(bytes.end(), start, made.end());
            return;
        }
        bytes.insert(bytes.end(), made.begin(), made.end());
    }
    std::vector<uint8_t> bytes;

private:
    bool fromSync_;
    bool started_ = false;
};

} // namespace

std::vector<uint8_t> zelSound::EncodeToMp3(uint32_t outRate, uint16_t outBitRate, bool outStereo)
{
    if (format == SoundDataMp3) return EncodeMp3Data(outRate, outBitRate, outStereo);
    if (format == SoundDataWave) return EncodeWaveData(outRate, outBitRate, outStereo);
    return {};
}

std::vector<uint8_t> zelSound::EncodeMp3Data(uint32_t outRate, uint16_t outBitRate, bool outStereo)
{
    uint64_t first = 0;
    if (!FindFirstMp3Frame(data_, first)) return {};
    const std::span<const uint8_t> frames = std::span<const uint8_t>(data_).subspan(first);
    Mp3PcmReader reader;
    if (!reader.Open(frames)) return {};
    const Mp3StreamInfo& info = reader.Info();
    const bool swfRate = info.sampleRate == 44100 || info.sampleRate == 22050 || info.sampleRate == 11025;
    // On this path the bytes go out unchanged from the first frame on, so the requested rate, bit
    // rate and channel choice have no effect.
    if (keepSource == 1 && info.mode != kDualChannel && swfRate) return {frames.begin(), frames.end()};

    Mp3Encoder encoder;
    if (!encoder.Open(info.sampleRate, int(outRate), outStereo, outBitRate)) return {};
    Mp3Output output(true);
    std::vector<uint8_t> made;
    bool failed = false;
    const bool stereo = info.channels == 2;
    const int64_t decoded = reader.Run(kMp3CodecDelay, [&](const int16_t* left, const int16_t* right, size_t count) {
        // Mono input passes its left samples as both channels. The assignment inside the return
        // records the encoder error and yields false, which the check after the run uses to
        // discard the output.
        if (!encoder.Encode(left, stereo ? right : left, count, made)) return !(failed = true);
        output.Add(made);
        return true;
    });
    if (failed || decoded <= 0 || !encoder.Flush(made)) return {};
    output.Add(made);
    // A member of a local object is not moved implicitly on return; without the move the whole
    // output would be copied.
    return std::move(output.bytes);
}

std::vector<uint8_t> zelSound::EncodeWaveData(uint32_t outRate, uint16_t outBitRate, bool outStereo)
{
    Mp3Encoder encoder;
    if (!encoder.Open(int(SoundRateToHz(rateCode)), int(outRate), outStereo, outBitRate)) return {};
    // Must be declared before the mixer, which keeps a pointer to it and so has to be destroyed
    // first.
    zelSoundInstance instance(this);
    instance.loopCount = 1;
    const bool stereo = typeByte != 0;
    // Input and output rates are equal, so the mixer's ratio is 1 and the encoder does the rate
    // change.
    CSoundMixer mixer(instance, SoundRateToHz(rateCode), stereo, kMixerCapacity);
    Mp3Output output(false);
    std::vector<int16_t> block(kBlock * 2), left(kBlock), right(kBlock);
    std::vector<uint8_t> made;
    for (uint64_t position = 0; position < sampleCount;) {
        const size_t got = mixer.Read(block, position, kBlock);
        // The mixer limits itself to the samples the data really holds, so a `sampleCount` that is
        // too large ends here and not in an endless loop.
        if (got == 0) break;
        for (size_t i = 0; i < got; ++i) {
            // Stereo blocks are interleaved: sample 3 has its left value at index 6 and its right
            // at 7.
            left[i] = block[stereo ? 2 * i : i];
            right[i] = stereo ? block[2 * i + 1] : left[i];
        }
        if (!encoder.Encode(left.data(), right.data(), got, made)) return {};
        output.Add(made);
        position += got;
    }
    // The encoder's flush pads the last frame with silence itself, so no
    // block of silence is added in front of it: that would lengthen the
    // sound by more than a frame.
    if (!encoder.Flush(made)) return {};
    output.Add(made);
    return std::move(output.bytes);
}

} // namespace kvx
