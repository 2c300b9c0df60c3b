// DefineVideoStream and VideoFrame as typed values. Frame data views point
// into the movie buffer (byte_view.h).
#pragma once

#include "swf/records/byte_view.h"

#include <cstdint>

namespace kvx {

class RecordReader;

struct DefineVideoStreamRecord {
    uint16_t id = 0;
    uint16_t frameCount = 0;
    uint16_t width = 0;  // pixels
    uint16_t height = 0;
    uint8_t deblocking = 0;  // 3 bits: 0 as each packet says, 1 off, 2 on
    bool smoothing = false;
    uint8_t codec = 0;  // CodecID: 2 Sorenson H.263, 3 screen video, 4 VP6, 5 VP6 with alpha
    friend bool operator==(const DefineVideoStreamRecord&, const DefineVideoStreamRecord&) = default;
};

struct VideoFrameRecord {
    uint16_t streamId = 0;
    uint16_t frameNumber = 0;
    ByteView data;  // VideoData up to the record end, in the stream's codec
    friend bool operator==(const VideoFrameRecord&, const VideoFrameRecord&) = default;
};

DefineVideoStreamRecord ReadDefineVideoStream(RecordReader& in);
// A body too short for the two fields leaves the reader overrun and the data empty.
VideoFrameRecord ReadVideoFrame(RecordReader& in);

// Whether a frame's data in the stream's codec is a picture that decodes
// without the frames before it: an intra picture of Sorenson H.263, a key
// frame of VP6 (with or without alpha). False for codecs whose frames do
// not say so (screen video) and for data too short to tell.
bool IsVideoKeyFrame(uint8_t codec, ByteView data);

} // namespace kvx
