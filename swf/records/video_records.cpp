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

VideoFrameRecord ReadVideoFrame(RecordReader& in)
{
    VideoFrameRecord frame;
    frame.streamId = in.U16();
    frame.frameNumber = in.U16();
    frame.data = in.Rest();
    return frame;
}

} // namespace kvx
