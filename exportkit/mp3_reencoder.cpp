/*
 * Decodes MP3 data and encodes it again in a single pass: each decoded block goes to the 8-bit
 * signal and then to the encoder. Any failure on the way drops the whole result. Waveform later
 * thins the signal out by the step that WaveformStep derives from the sample rate.
 */
#include "exportkit/mp3_reencoder.h"

#include "model/sound/mp3_codec.h"
#include "model/sound/mp3_probe.h"

#include <algorithm>

namespace kvx {

namespace {

constexpr int kWaveformBaseRate = 5512;

// Shifts the signed range to an unsigned one: -32768 gives 0, silence gives 128 and 32767 gives
// 255.
uint8_t EightBit(int16_t sample) { return uint8_t((uint16_t(sample) >> 8) + 128); }

} // namespace

std::optional<Mp3Reencoding> Mp3Reencoder::Reencode(std::span<const uint8_t> data)
{
    uint64_t first = 0;
    if (!FindFirstMp3Frame(data, first)) return std::nullopt;
    Mp3PcmReader reader;
    if (!reader.Open(data.subspan(size_t(first)))) return std::nullopt;
    Mp3Reencoding result;
    result.channels = reader.Info().channels;
    result.sampleRate = reader.Info().sampleRate;
    result.sourceBitRate = reader.Info().bitRate;
    const bool stereo = result.channels == 2;

    Mp3Encoder encoder;
    if (!encoder.Open(result.sampleRate, result.sampleRate, stereo, kBitRate)) return std::nullopt;
    std::vector<uint8_t> made;
    bool started = false, failed = false;
    // Bytes the encoder hands back before its first frame are no frame.
    const auto keep = [&] {
        // An MP3 frame header starts with the byte 0xFF; once one buffer has begun with it, later
        // buffers are kept untested.
        if (!started && (made.empty() || made.front() != 0xFF)) return;
        started = true;
        result.mp3.insert(result.mp3.end(), made.begin(), made.end());
    };
    const int64_t decoded = reader.Run(0, [&](const int16_t* left, const int16_t* right, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            result.signal.push_back(EightBit(left[i]));
            if (stereo) result.signal.push_back(EightBit(right[i]));
        }
        // The encoder takes at most one frame's samples a call.
        for (size_t at = 0; at < count; at += Mp3Decoder::kFrameSamples) {
            const size_t n = std::min(Mp3Decoder::kFrameSamples, count - at);
            // Mono passes the left channel twice. The assignment records the failure and makes the
            // callback return false in one go.
            if (!encoder.Encode(left + at, (stereo ? right : left) + at, n, made)) return !(failed = true);
            keep();
        }
        return true;
    });
    if (failed || decoded <= 0 || !encoder.Flush(made)) return std::nullopt;
    result.mp3.insert(result.mp3.end(), made.begin(), made.end());
    result.decodedSamples = uint64_t(decoded);
    return result;
}

unsigned Mp3Reencoder::WaveformStep(int sampleRate)
{
    // 44100 / 5512 gives 8. A rate below 5512 gives 0, as does a quotient of 256 after the modulo,
    // and both are raised to 1 so that Waveform can divide by it.
    const unsigned step = unsigned(std::max(sampleRate, 0) / kWaveformBaseRate) % 256;
    return std::max(step, 1u);
}

std::vector<uint8_t> Mp3Reencoder::Waveform(const std::vector<uint8_t>& signal, int sampleRate)
{
    const unsigned step = WaveformStep(sampleRate);
    std::vector<uint8_t> waveform;
    waveform.reserve(signal.size() / step);
    // The step counts bytes of the interleaved signal, not sample pairs. A remainder is dropped:
    // 100 bytes at step 8 give 12, the last from index 88.
    for (size_t i = 0; i < signal.size() / step; ++i) waveform.push_back(signal[i * step]);
    return waveform;
}

} // namespace kvx
