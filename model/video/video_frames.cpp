#include "model/video/video_frames.h"

#include "model/image/image.h"
#include "model/video/av_library.h"
#include "model/video/video.h"

using namespace kvx;

#include <algorithm>

namespace kvx {

namespace {

constexpr int32_t kSorenson = 2, kScreenVideo = 3, kVp6 = 4, kVp6Alpha = 5;

// Big-endian bits, as the codecs' headers are written; 0 past the end.
class HeaderBits {
public:
    explicit HeaderBits(const std::vector<uint8_t>& data) : data_(data) {}
    uint32_t Read(int count)
    {
        uint32_t value = 0;
        for (int i = 0; i < count; ++i, ++at_) {
            const size_t byte = at_ / 8;
            const uint32_t bit = byte < data_.size() ? (data_[byte] >> (7 - at_ % 8)) & 1 : 0;
            value = value << 1 | bit;
        }
        return value;
    }
    bool Past() const { return at_ > data_.size() * 8; }

private:
    const std::vector<uint8_t>& data_;
    size_t at_ = 0;
};

// Sorenson H.263: start code, version, temporal reference, the size (8 or
// 16 bits a side when given), then the picture type, 0 for intra.
bool IsSorensonKeyFrame(const std::vector<uint8_t>& data)
{
    HeaderBits bits(data);
    if (bits.Read(17) != 1) return false;
    bits.Read(5 + 8);
    const uint32_t sizeCode = bits.Read(3);
    if (sizeCode == 0) bits.Read(16);
    if (sizeCode == 1) bits.Read(32);
    const uint32_t type = bits.Read(2);
    return !bits.Past() && type == 0;
}

// Screen video: a frame whose every block carries data repeats nothing of
// the one before it (an empty block keeps the earlier pixels).
bool IsScreenKeyFrame(const std::vector<uint8_t>& data)
{
    HeaderBits bits(data);
    const uint32_t blockWidth = (bits.Read(4) + 1) * 16, width = bits.Read(12);
    const uint32_t blockHeight = (bits.Read(4) + 1) * 16, height = bits.Read(12);
    if (bits.Past() || width == 0 || height == 0) return false;
    const uint64_t blocks = uint64_t((width + blockWidth - 1) / blockWidth) * ((height + blockHeight - 1) / blockHeight);
    size_t at = 4;
    for (uint64_t i = 0; i < blocks; ++i) {
        if (at + 2 > data.size()) return false;
        const size_t size = size_t(data[at]) << 8 | data[at + 1];
        if (size == 0) return false;
        at += 2 + size;
    }
    return true;
}

AVCodecID CodecOf(int32_t codecId)
{
    switch (codecId) {
    case kSorenson: return AV_CODEC_ID_FLV1;
    case kScreenVideo: return AV_CODEC_ID_FLASHSV;
    case kVp6: return AV_CODEC_ID_VP6F;
    case kVp6Alpha: return AV_CODEC_ID_VP6A;
    default: return AV_CODEC_ID_NONE;
    }
}

bool IsVp6(int32_t codecId) { return codecId == kVp6 || codecId == kVp6Alpha; }

} // namespace

bool IsVideoKeyFrame(int32_t codecId, const std::vector<uint8_t>& data)
{
    switch (codecId) {
    case kSorenson: return IsSorensonKeyFrame(data);
    case kScreenVideo: return IsScreenKeyFrame(data);
    // After the size adjustment byte (and the alpha offset), the frame mode bit: 0 for intra.
    case kVp6: return data.size() > 1 && (data[1] & 0x80) == 0;
    case kVp6Alpha: return data.size() > 4 && (data[4] & 0x80) == 0;
    default: return false;
    }
}

class VideoFrames::Stream {
public:
    explicit Stream(const zelVideo& video) : video_(video), av_(LoadedAvLibrary())
    {
        if (!av_) return;
        const AVCodec* codec = av_->avcodec_find_decoder(CodecOf(video.codecId));
        if (!codec || video.frames.empty()) return;
        context_ = av_->avcodec_alloc_context3(codec);
        frame_ = av_->av_frame_alloc();
        packet_ = av_->av_packet_alloc();
        if (!context_ || !frame_ || !packet_) return;
        context_->thread_count = 1;
        context_->max_pixels = kMaxVideoPixels;
        // VP6 streams crop the decoded picture by the first byte of their
        // first frame, which the decoder takes as its extra data.
        if (IsVp6(video.codecId) && !video.frames.front().empty()) {
            context_->extradata = static_cast<uint8_t*>(av_->av_mallocz(1 + AV_INPUT_BUFFER_PADDING_SIZE));
            if (!context_->extradata) return;
            context_->extradata[0] = video.frames.front()[0];
            context_->extradata_size = 1;
        }
        open_ = av_->avcodec_open2(context_, codec, nullptr) == 0;
    }

    ~Stream()
    {
        if (!av_) return;
        av_->sws_freeContext(scale_);
        av_->av_packet_free(&packet_);
        av_->av_frame_free(&frame_);
        av_->avcodec_free_context(&context_);
    }

    zelImage* Frame(int index)
    {
        if (!open_) return nullptr;
        const int last = int(video_.frames.size()) - 1;
        index = std::clamp(index, 0, last);
        if (index == shown_) return &image_;
        // Go on from the last frame sent unless a key frame lies between.
        int from = index;
        const int floor = index > sent_ ? sent_ + 1 : 0;
        while (from > floor && !IsVideoKeyFrame(video_.codecId, video_.frames[size_t(from)])) --from;
        if (from != sent_ + 1) av_->avcodec_flush_buffers(context_);
        bool decoded = false;
        for (int i = from; i <= index; ++i) {
            sent_ = i;
            decoded = Decode(video_.frames[size_t(i)]);
        }
        shown_ = -1;
        if (!decoded || !Show()) return nullptr;
        shown_ = index;
        return &image_;
    }

private:
    // True when the data gave a picture, now in frame_.
    bool Decode(const std::vector<uint8_t>& data)
    {
        const size_t skip = IsVp6(video_.codecId) ? 1 : 0;
        if (data.size() <= skip || data.size() - skip > size_t(INT32_MAX - AV_INPUT_BUFFER_PADDING_SIZE)) return false;
        if (av_->av_new_packet(packet_, int(data.size() - skip)) != 0) return false;
        std::copy(data.begin() + std::ptrdiff_t(skip), data.end(), packet_->data);
        const bool sent = av_->avcodec_send_packet(context_, packet_) == 0;
        av_->av_packet_unref(packet_);
        return sent && av_->avcodec_receive_frame(context_, frame_) == 0;
    }

    // frame_ scaled to the stream's size, as a premultiplied bitmap.
    bool Show()
    {
        const int width = video_.width ? video_.width : frame_->width;
        const int height = video_.height ? video_.height : frame_->height;
        if (frame_->width <= 0 || frame_->height <= 0 || int64_t(width) * height > kMaxVideoPixels) return false;
        scale_ = av_->sws_getCachedContext(scale_, frame_->width, frame_->height, AVPixelFormat(frame_->format), width,
                                      height, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        auto bitmap = std::make_unique<zelBitmap32>();
        if (!scale_ || !bitmap->Allocate(uint32_t(width), uint32_t(height), nullptr)) return false;
        // 0xAARRGGBB words are B, G, R, A bytes in memory.
        uint8_t* rows[4] = {reinterpret_cast<uint8_t*>(bitmap->pixels.data()), nullptr, nullptr, nullptr};
        const int strides[4] = {width * 4, 0, 0, 0};
        if (av_->sws_scale(scale_, frame_->data, frame_->linesize, 0, frame_->height, rows, strides) != height)
            return false;
        if (video_.codecId == kVp6Alpha)
            for (uint32_t& pixel : bitmap->pixels) pixel = PremultiplyPixel(pixel);
        image_.SetShownBitmap(std::move(bitmap));
        return true;
    }

    const zelVideo& video_;
    const AvLibrary* av_;
    AVCodecContext* context_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
    SwsContext* scale_ = nullptr;
    bool open_ = false;
    int sent_ = -1;  // the last frame given to the decoder
    int shown_ = -1;  // the frame image_ shows
    zelImage image_;
};

VideoFrames::VideoFrames() = default;
VideoFrames::~VideoFrames() = default;

zelImage* VideoFrames::Frame(const zelVideo& video, int index)
{
    std::unique_ptr<Stream>& stream = streams_[&video];
    if (!stream) stream = std::make_unique<Stream>(video);
    return stream->Frame(index);
}

void VideoFrames::Forget(const zelVideo& video)
{
    streams_.erase(&video);
}

} // namespace kvx
