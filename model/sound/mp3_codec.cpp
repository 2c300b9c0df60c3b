/*
 * Wraps LAME's decoder and encoder, and builds on the decoder a reader that hands PCM to a sink.
 * The reader's Open feeds in all the frames at once and decodes until a frame header is known,
 * keeping the samples that come out meanwhile; Run passes those on first, then drains the decoder.
 * Open must therefore come before Run, and both draw on one budget of decoder calls. Codecs are
 * set up under a shared mutex, while decoding and encoding take no lock.
 */
#include "model/sound/mp3_codec.h"

#include <lame/lame.h>

#include <algorithm>
#include <cstdarg>
#include <mutex>

namespace kvx {

namespace {

// The decoder's complaints about damaged frames are not the user's business.
void Quiet(const char*, va_list) {}

hip_t Hip(void* handle)
{
    return static_cast<hip_t>(handle);
}

lame_t Lame(void* handle)
{
    return static_cast<lame_t>(handle);
}

hip_t OpenHip()
{
    std::lock_guard lock(LameSetupMutex());
    hip_t hip = hip_decode_init();
    if (hip) {
        hip_set_errorf(hip, Quiet);
        hip_set_debugf(hip, Quiet);
        hip_set_msgf(hip, Quiet);
    }
    return hip;
}

// The decoder takes its input as writable bytes but only copies them.
unsigned char* Input(std::span<const uint8_t> bytes)
{
    return bytes.empty() ? nullptr : const_cast<unsigned char*>(bytes.data());
}

// Decoder calls that give nothing, one after the other, before a pass ends.
constexpr int kIdleCalls = 10;

} // namespace

// A local static is made on first use, so codecs built during static initialisation find it ready.
// The mutex is not recursive: a thread holding it must not open a decoder or encoder here.
std::mutex& LameSetupMutex()
{
    static std::mutex mutex;
    return mutex;
}

Mp3Decoder::Mp3Decoder() : handle_(OpenHip()) {}

Mp3Decoder::~Mp3Decoder()
{
    if (handle_) hip_decode_exit(Hip(handle_));
}

void Mp3Decoder::Restart()
{
    if (handle_) hip_decode_exit(Hip(handle_));
    // Cleared first so that the destructor cannot free the old decoder again if opening throws. If
    // opening fails, the handle stays null and decoding gives -1.
    handle_ = nullptr;
    handle_ = OpenHip();
}

// At most one frame comes out per call, so both buffers need room for one. The result is the
// samples per channel, 0 when more input is needed, or -1 on error.
int Mp3Decoder::Decode(std::span<const uint8_t> bytes, int16_t* left, int16_t* right)
{
    if (!handle_) return -1;
    return hip_decode1(Hip(handle_), Input(bytes), bytes.size(), left, right);
}

int Mp3Decoder::DecodeHeaders(std::span<const uint8_t> bytes, int16_t* left, int16_t* right, Mp3StreamInfo& info)
{
    if (!handle_) return -1;
    mp3data_struct data{};
    const int result = hip_decode1_headers(Hip(handle_), Input(bytes), bytes.size(), left, right, &data);
    // Without a parsed header info keeps what it held.
    if (data.header_parsed == 1) info = {true, data.stereo, data.samplerate, data.bitrate, data.mode};
    return result;
}

Mp3Encoder::~Mp3Encoder()
{
    if (handle_) lame_close(Lame(handle_));
}

bool Mp3Encoder::Open(int inRate, int outRate, bool stereo, int bitRate)
{
    std::lock_guard lock(LameSetupMutex());
    if (handle_) lame_close(Lame(handle_));
    handle_ = lame_init();
    if (!handle_) return false;
    lame_t lame = Lame(handle_);
    lame_set_errorf(lame, Quiet);
    lame_set_debugf(lame, Quiet);
    lame_set_msgf(lame, Quiet);
    lame_set_in_samplerate(lame, inRate);
    lame_set_out_samplerate(lame, outRate);
    lame_set_mode(lame, stereo ? STEREO : MONO);
    lame_set_brate(lame, bitRate);
    // No Xing/Info frame: it would be an extra frame of silence in front of
    // the sound, and shift every sample offset by a frame.
    lame_set_bWriteVbrTag(lame, 0);
    // The settings above take effect in this call, so they must all come before it. After a
    // failure the handle stays and is closed by the next Open or the destructor.
    return lame_init_params(lame) >= 0;
}

// The output buffer is opened to full size, then cut to the bytes made. No bytes with a result of
// true is normal, as LAME holds samples back until a frame is full.
bool Mp3Encoder::Encode(const int16_t* left, const int16_t* right, size_t count, std::vector<uint8_t>& out)
{
    out.resize(kOutputBytes);
    if (!handle_ || count > Mp3Decoder::kFrameSamples) return out.clear(), false;
    const int made = lame_encode_buffer(Lame(handle_), left, right, int(count), out.data(), int(out.size()));
    out.resize(std::max(made, 0));
    return made >= 0;
}

// Fetches what LAME still holds back, so it belongs after the last Encode.
bool Mp3Encoder::Flush(std::vector<uint8_t>& out)
{
    out.resize(kOutputBytes);
    if (!handle_) return out.clear(), false;
    const int made = lame_encode_flush(Lame(handle_), out.data(), int(out.size()));
    out.resize(std::max(made, 0));
    return made >= 0;
}

bool Mp3PcmReader::Open(std::span<const uint8_t> frames)
{
    info_ = {};
    pendingLeft_.clear();
    pendingRight_.clear();
    // A frame header alone takes 4 bytes, so a quarter of the size is more than the frames can
    // number; 4000 bytes allow 1020 calls.
    callBudget_ = frames.size() / 4 + 2 * kIdleCalls;
    if (!decoder_.Valid() || frames.empty()) return false;
    int16_t left[Mp3Decoder::kFrameSamples] = {}, right[Mp3Decoder::kFrameSamples] = {};
    std::span<const uint8_t> feed = frames;
    int idle = 0;
    while (!info_.headerParsed && idle < kIdleCalls && callBudget_ > 0) {
        --callBudget_;
        const int got = decoder_.DecodeHeaders(feed, left, right, info_);
        // The first call hands over all the input; later ones pass none and draw on what the
        // decoder has buffered.
        feed = {};
        if (got > 0) {
            pendingLeft_.insert(pendingLeft_.end(), left, left + got);
            pendingRight_.insert(pendingRight_.end(), right, right + got);
            idle = 0;
        } else {
            ++idle;
        }
    }
    return info_.headerParsed && info_.channels >= 1 && info_.channels <= 2 && info_.sampleRate > 0;
}

int64_t Mp3PcmReader::Run(uint32_t skip, Sink sink, void* context)
{
    int64_t handed = 0;
    // The skip carries over from block to block: with 1500 to skip and blocks of 1152, the first
    // is swallowed whole, 348 remain, and the second hands on 804.
    auto take = [&](const int16_t* left, const int16_t* right, size_t count) {
        const size_t skipped = std::min<size_t>(skip, count);
        skip -= uint32_t(skipped);
        if (skipped == count) return true;
        handed += int64_t(count - skipped);
        return sink(context, left + skipped, right + skipped, count - skipped);
    };
    if (!pendingLeft_.empty()) {
        const bool go = take(pendingLeft_.data(), pendingRight_.data(), pendingLeft_.size());
        pendingLeft_.clear();
        pendingRight_.clear();
        if (!go) return -1;
    }
    int16_t left[Mp3Decoder::kFrameSamples] = {}, right[Mp3Decoder::kFrameSamples] = {};
    // A call without samples ends a pass; another pass follows only while nothing has reached the
    // sink.
    for (int pass = 0; pass < kIdleCalls && handed == 0; ++pass) {
        while (callBudget_ > 0) {
            --callBudget_;
            const int got = decoder_.Decode({}, left, right);
            if (got <= 0) break;
            if (!take(left, right, size_t(got))) return -1;
        }
    }
    return handed;
}

} // namespace kvx
