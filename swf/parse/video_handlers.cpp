// DefineVideoStream and VideoFrame: one record per embedded video with its
// frames as children. The frame data stays in the movie until the video is
// turned into an FLV file.
#include "swf/parse/tag_walker.h"
#include "swf/records/tag_code.h"

#include "swf/parse/media_texts.h"

#include <algorithm>

namespace {

constexpr unsigned kScreenVideo = 3;
constexpr unsigned kVp6 = 4;

} // namespace

void kvx::TagWalker::OnDefineVideoStream()
{
    const uint16_t id = GetWord();
    CSWFTag* record = AddRootRecord(
        std::make_unique<CSWFTag>(id, TagCode::DefineVideoStream, 0, header_.pendingStart, header_.pendingLength));
    if (currentSprite_) {
        currentSprite_->referencedIds.insert(id);
        currentSprite_->AddChild(record);
        record->placingTimelines.insert(currentSprite_->characterId);
    }
    record->AddProperty("Frame Count", GetWord());
    const uint16_t width = GetWord();
    const uint16_t height = GetWord();
    record->bounds = {0, width * 20, 0, height * 20};
    const uint8_t flags = GetByte();
    const uint8_t codec = GetByte();
    if (codec == kScreenVideo) movie_.requiredVersion_ = std::max<uint8_t>(movie_.requiredVersion_, 7);
    if (codec >= kVp6) movie_.requiredVersion_ = std::max<uint8_t>(movie_.requiredVersion_, 8);
    record->AddProperty("Codec", std::string(GetVideoCodecName(codec)));
    record->AddProperty("Smoothing", std::string(GetVideoSmoothingName(flags & 1)));
    record->AddProperty("Deblocking", std::string(GetVideoDeblockingName(flags >> 1)));
}

// A frame of a stream that no record defines stays under the root alone.
void kvx::TagWalker::OnVideoFrame()
{
    const uint16_t streamId = GetWord();
    const uint16_t frameNumber = GetWord();
    CSWFTag* record = AddRootRecord(
        std::make_unique<CSWFTag>(streamId, TagCode::VideoFrame, frameNumber, header_.pendingStart, header_.pendingLength));
    if (CSWFTag* stream = movie_.root_->FindVideoStream(streamId)) stream->AddChild(record);
}
