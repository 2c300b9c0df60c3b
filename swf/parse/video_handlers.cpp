// DefineVideoStream and VideoFrame: one record per embedded video with its
// frames as children. The frame data stays in the movie until the video is
// turned into an FLV file.
#include "swf/parse/tag_walker.h"
#include "swf/records/tag_code.h"

#include "swf/parse/media_properties.h"
#include "swf/records/video_records.h"

#include <algorithm>

namespace kvx {

namespace {

constexpr unsigned kScreenVideoCodec = 3;
constexpr unsigned kFirstVp6Codec = 4;

} // namespace

void TagWalker::OnDefineVideoStream()
{
    const DefineVideoStreamRecord video = ReadDefineVideoStream(Bytes());
    CSWFTag* record = AddRootRecord(std::make_unique<CSWFTag>(video.id, TagCode::DefineVideoStream, 0,
                                                              header_.pendingStart, header_.pendingLength));
    if (currentSprite_) {
        currentSprite_->referencedIds.insert(video.id);
        currentSprite_->AddChild(record);
        record->placingTimelines.insert(currentSprite_->characterId);
    }
    record->bounds = {0, video.width * 20, 0, video.height * 20};
    if (video.codec == kScreenVideoCodec) movie_.requiredVersion_ = std::max<uint8_t>(movie_.requiredVersion_, 7);
    if (video.codec >= kFirstVp6Codec) movie_.requiredVersion_ = std::max<uint8_t>(movie_.requiredVersion_, 8);
    AddVideoProperties(*record, video);
}

// A frame of a stream that no record defines stays under the root alone.
void TagWalker::OnVideoFrame()
{
    const VideoFrameRecord frame = ReadVideoFrame(Bytes());
    CSWFTag* record = AddRootRecord(std::make_unique<CSWFTag>(frame.streamId, TagCode::VideoFrame, frame.frameNumber,
                                                              header_.pendingStart, header_.pendingLength));
    if (CSWFTag* stream = movie_.root_->FindVideoStream(frame.streamId)) stream->AddChild(record);
}

} // namespace kvx
