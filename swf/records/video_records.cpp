#include "swf/records/video_records.h"

#include "swf/records/record_reader.h"

namespace kvx {

DefineVideoStreamRecord ReadDefineVideoStream(RecordReader& in)
{
    DefineVideoStreamRecord video;
    video.id = in.U16();
    video.frameCount = in.U16();
    video.width = in.U16();
    video.height = in.U16();
    {
        BitReader bits(in);
        bits.U(4);  // reserved
        video.deblocking = uint8_t(bits.U(3));
        video.smoothing = bits.Flag();
    }
    video.codec = in.U8();
    return video;
}

namespace {

constexpr uint8_t kSorensonH263 = 2;
constexpr uint8_t kVp6 = 4;
constexpr uint8_t kVp6Alpha = 5;
// VP6 with alpha puts the 24-bit offset of its alpha picture first.
constexpr size_t kVp6AlphaOffsetBytes = 3;
// The first bit of a VP6 frame header is set for a frame that depends on others.
constexpr uint8_t kVp6InterFrame = 0x80;

// The picture header: start code 1 in 17 bits, version, temporal reference,
// size code (0 and 1 followed by an 8- or 16-bit width and height), then
// the picture type, 0 for intra.
bool IsH263IntraPicture(ByteView data)
{
    RecordReader in(data);
    BitReader bits(in);
    if (bits.U(17) != 1) return false;
    bits.U(5 + 8);
    const uint32_t size = bits.U(3);
    if (size == 0) bits.U(2 * 8);
    if (size == 1) bits.U(2 * 16);
    const uint32_t type = bits.U(2);
    return !in.Overran() && type == 0;
}

} // namespace

bool IsVideoKeyFrame(uint8_t codec, ByteView data)
{
    switch (codec) {
    case kSorensonH263: return IsH263IntraPicture(data);
    case kVp6: return !data.empty() && !(data[0] & kVp6InterFrame);
    case kVp6Alpha: return data.size() > kVp6AlphaOffsetBytes && !(data[kVp6AlphaOffsetBytes] & kVp6InterFrame);
    default: return false;
    }
}

VideoFrameRecord ReadVideoFrame(RecordReader& in)
{
    VideoFrameRecord frame;
    frame.streamId = in.U16();
    frame.frameNumber = in.U16();
    frame.data = in.Rest();
    return frame;
}

} // namespace kvx
