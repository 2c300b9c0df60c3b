/*
 * Opens a media file with libavformat, picks its best video and audio streams and translates their
 * codec ids into FLV codes. Each stream fills its own part of the facts, so a file with sound
 * alone still gives a result. Only a file that cannot be opened or probed gives none.
 */
#include "preview/core/video_stream_facts.h"

#include <algorithm>
#include <memory>

using namespace kvx;

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace kvx {

namespace {

struct CodecCode {
    AVCodecID codec;
    int code;
};

constexpr CodecCode kVideoCodes[] = {
    {AV_CODEC_ID_MJPEG, 1},   {AV_CODEC_ID_FLV1, 2},     {AV_CODEC_ID_FLASHSV, 3}, {AV_CODEC_ID_VP6F, 4},
    {AV_CODEC_ID_VP6A, 5},    {AV_CODEC_ID_FLASHSV2, 6}, {AV_CODEC_ID_H264, 7},
};

// Codecs may share a code: unsigned 8-bit and big-endian 16-bit PCM both give 0.
constexpr CodecCode kSoundCodes[] = {
    {AV_CODEC_ID_PCM_U8, 0},     {AV_CODEC_ID_PCM_S16BE, 0}, {AV_CODEC_ID_ADPCM_SWF, 1}, {AV_CODEC_ID_MP3, 2},
    {AV_CODEC_ID_PCM_S16LE, 3},  {AV_CODEC_ID_NELLYMOSER, 6}, {AV_CODEC_ID_PCM_ALAW, 7}, {AV_CODEC_ID_PCM_MULAW, 8},
    {AV_CODEC_ID_AAC, 10},       {AV_CODEC_ID_SPEEX, 11},
};

// Past the sound format table: named "Unknown".
constexpr int kUnknownSound = -1;

template <size_t N>
std::optional<int> CodeOf(const CodecCode (&table)[N], int avCodecId)
{
    for (const CodecCode& row : table)
        if (row.codec == avCodecId) return row.code;
    return std::nullopt;
}

// Closes the input however the reading ends.
struct InputCloser {
    // avformat_close_input sets the pointer it is given to null; here that is just the parameter's
    // copy.
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};

} // namespace

std::optional<int> FlvVideoCodecOf(int avCodecId) { return CodeOf(kVideoCodes, avCodecId); }

std::optional<int> FlvSoundFormatOf(int avCodecId, int sampleRate, int channels)
{
    // Mono at 16000 Hz gives 4 and at 8000 Hz gives 5; other rates and stereo fall through to the
    // table's 6.
    if (avCodecId == AV_CODEC_ID_NELLYMOSER && channels == 1) {
        if (sampleRate == 16000) return 4;
        if (sampleRate == 8000) return 5;
    }
    return CodeOf(kSoundCodes, avCodecId);
}

std::optional<VideoStreamFacts> ReadVideoStreamFacts(const std::string& path)
{
    AVFormatContext* opened = nullptr;
    if (avformat_open_input(&opened, path.c_str(), nullptr, nullptr) != 0) return std::nullopt;
    // Owned from here on, so the early return below closes the input too.
    const std::unique_ptr<AVFormatContext, InputCloser> input(opened);
    if (avformat_find_stream_info(input.get(), nullptr) < 0) return std::nullopt;
    VideoStreamFacts facts;
    // The duration counts in units of 1/AV_TIME_BASE second, so 12500000 gives 12.5. An unknown
    // duration is negative and leaves 0.
    if (input->duration > 0) facts.duration = double(input->duration) / AV_TIME_BASE;
    const int video = av_find_best_stream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    // A negative index means no such stream; the codec id then stays empty, which sets a missing
    // picture apart from an unknown codec.
    if (video >= 0) {
        const AVCodecParameters& codec = *input->streams[video]->codecpar;
        // A codec outside the FLV tables still has a picture: code 0, "Unknown".
        facts.videoCodecId = FlvVideoCodecOf(codec.codec_id).value_or(0);
        facts.width = std::max(0, codec.width);
        facts.height = std::max(0, codec.height);
    }
    const int audio = av_find_best_stream(input.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (audio >= 0) {
        const AVCodecParameters& codec = *input->streams[audio]->codecpar;
        facts.audioChannels = std::max(0, codec.ch_layout.nb_channels);
        facts.audioSampleRate = std::max(0, codec.sample_rate);
        // Needs the rate and channels set just above, since they choose among the Nellymoser
        // codes.
        facts.audioCodecId = FlvSoundFormatOf(codec.codec_id, facts.audioSampleRate, facts.audioChannels).value_or(kUnknownSound);
        // Bits per second become whole kilobits, 128000 giving 128, and the clamp keeps the result
        // within int.
        facts.audioDataRate = int(std::clamp<int64_t>(codec.bit_rate / 1000, 0, INT32_MAX));
    }
    return facts;
}

} // namespace kvx
