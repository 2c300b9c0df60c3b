// libmp3lame's MP3 decoder (its hip decoder) and encoder, owned. The
// decoder keeps the sample offsets the model relies on: decoding from the
// first frame, a sound's first sample is decoded sample 1104.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

// The codec fills process-wide tables when a decoder or encoder is set up;
// runs on other threads (a batch export beside a preview) set theirs up one
// at a time under this lock.
namespace kvx {

std::mutex& LameSetupMutex();

// What the decoder's header record tells once a frame was decoded.
struct Mp3StreamInfo {
    bool headerParsed = false;
    int channels = 0;
    int sampleRate = 0;
    int bitRate = 0;
    int mode = 0;  // 0 stereo, 1 joint stereo, 2 dual channel, 3 mono
};

class Mp3Decoder {
public:
    // Samples per channel one frame decodes to, at most.
    static constexpr size_t kFrameSamples = 1152;

    Mp3Decoder();
    ~Mp3Decoder();
    Mp3Decoder(const Mp3Decoder&) = delete;
    Mp3Decoder& operator=(const Mp3Decoder&) = delete;

    bool Valid() const { return handle_ != nullptr; }
    // Forgets everything fed so far.
    void Restart();
    // Adds the bytes (none: only what was fed before) and decodes at most
    // one frame into the two buffers of kFrameSamples each: the samples
    // per channel, 0 when more input is needed, -1 on a damaged frame.
    int Decode(std::span<const uint8_t> bytes, int16_t* left, int16_t* right);
    // The same, filling the header record.
    int DecodeHeaders(std::span<const uint8_t> bytes, int16_t* left, int16_t* right, Mp3StreamInfo& info);

private:
    void* handle_ = nullptr;
};

class Mp3Encoder {
public:
    // Output buffer of one encoder call.
    static constexpr size_t kOutputBytes = 8640;

    Mp3Encoder() = default;
    ~Mp3Encoder();
    Mp3Encoder(const Mp3Encoder&) = delete;
    Mp3Encoder& operator=(const Mp3Encoder&) = delete;

    // False when the encoder refuses the settings.
    bool Open(int inRate, int outRate, bool stereo, int bitRate);
    // Encodes up to kFrameSamples samples per channel; the MP3 bytes made
    // (often none), or false on an encoder error.
    bool Encode(const int16_t* left, const int16_t* right, size_t count, std::vector<uint8_t>& out);
    // The rest of the frames, the last one padded with silence.
    bool Flush(std::vector<uint8_t>& out);

private:
    void* handle_ = nullptr;
};

// The decoded samples of MP3 data from its first frame on, after the codec
// delay, chunk by chunk, with bounded work on any data.
class Mp3PcmReader {
public:
    // Called per decoded chunk (left and right samples, their count per
    // channel); returns false to stop.
    using Sink = bool (*)(void* context, const int16_t* left, const int16_t* right, size_t count);

    // Feeds all bytes (from the first frame) and decodes until the header
    // record is parsed. False when it never is.
    bool Open(std::span<const uint8_t> frames);
    const Mp3StreamInfo& Info() const { return info_; }
    // Decodes to the end, skipping the first `skip` samples, and hands the
    // rest to `sink`. Decoding that yields nothing is tried again, up to
    // 10 passes. Returns the samples handed on, or -1 when the sink stopped.
    int64_t Run(uint32_t skip, Sink sink, void* context);
    // Run with a callable.
    template <typename F>
    int64_t Run(uint32_t skip, F&& f)
    {
        return Run(skip, [](void* c, const int16_t* l, const int16_t* r, size_t n) { return (*static_cast<F*>(c))(l, r, n); },
                   &f);
    }

private:
    Mp3Decoder decoder_;
    Mp3StreamInfo info_;
    // Chunks decoded while looking for the header, handed on first.
    std::vector<int16_t> pendingLeft_, pendingRight_;
    // Every decoder call consumes a frame of at least 4 bytes, or gives
    // nothing: more calls than this are a decoder going round in circles.
    uint64_t callBudget_ = 0;
};

} // namespace kvx
