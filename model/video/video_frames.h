// The pictures of embedded video streams, decoded with libavcodec: Sorenson
// H.263, screen video and VP6 (with or without alpha). A stream's frames
// depend on the ones before them, so each stream's decoder stays where it
// stopped and the next picture goes on from there, or from the nearest key
// frame before it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace kvx {

class zelImage;
class zelVideo;

// Whether a frame's data starts a picture of its own (no earlier frame
// needed); false for data too short to tell or a codec not decoded.
bool IsVideoKeyFrame(int32_t codecId, const std::vector<uint8_t>& data);

// Decoded pictures are refused past this many pixels, whatever the stream says.
inline constexpr int64_t kMaxVideoPixels = int64_t(4096) * 4096;

class VideoFrames {
public:
    VideoFrames();
    ~VideoFrames();
    VideoFrames(const VideoFrames&) = delete;
    VideoFrames& operator=(const VideoFrames&) = delete;

    // Frame `index` of the stream (in the order of its frames; past the
    // last, the last) as an image of the stream's size, valid until the
    // next call for the same stream. Null when the codec is not one of the
    // above, the size is 0 or past the cap, or the frame does not decode.
    // The stream must outlive this object, or be dropped by Forget.
    zelImage* Frame(const zelVideo& video, int index);
    void Forget(const zelVideo& video);

private:
    class Stream;
    std::map<const zelVideo*, std::unique_ptr<Stream>> streams_;
};

} // namespace kvx
