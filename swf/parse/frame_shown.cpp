// What one frame of a timeline shows: the definitions its placements name
// and the video pictures of the streams it places.
#include "swf/parse/standalone_movie.h"
#include "swf/parse/swf_base_parse.h"
#include "swf/parse/swf_tag.h"
#include "swf/parse/tag_table.h"
#include "swf/parse/timeline_records.h"
#include "swf/records/record_reader.h"
#include "swf/records/tag_code.h"
#include "swf/records/video_records.h"

#include <algorithm>

namespace kvx {

namespace {

// The VideoFrame records a placed stream needs to show the frame its ratio
// names (the last of its frames numbered up to the ratio): that frame and
// those back to the key frame its picture is decoded from, or back to the
// stream's first frame when the codec does not tell key frames apart.
void CollectShownVideoFrames(const CSWFBaseParse& source, const CSWFTag& stream, uint16_t ratio,
                             std::vector<const CSWFTag*>& needed)
{
    std::vector<const CSWFTag*> frames;
    for (const CSWFTag* child : stream.Children())
        if (child->tagCode == TagCode::VideoFrame && child->sequence <= ratio) frames.push_back(child);
    if (frames.empty()) return;
    RecordReader streamIn(source.GetRecordBody(stream));
    const uint8_t codec = ReadDefineVideoStream(streamIn).codec;
    size_t first = frames.size() - 1;
    for (; first > 0; --first) {
        RecordReader frameIn(source.GetRecordBody(*frames[first]));
        if (IsVideoKeyFrame(codec, ReadVideoFrame(frameIn).data)) break;
    }
    needed.insert(needed.end(), frames.begin() + ptrdiff_t(first), frames.end());
}

} // namespace

// Movies may define an id twice, and may use id 0 (ffmpeg's give their video stream id 0 and
// every frame's image id 0), which the root's own id lookup takes for the root.
ShownDefinitions DefinitionsAt(const CSWFTag& root, uint32_t offset)
{
    ShownDefinitions shown;
    for (CSWFTag* record : root.Children()) {
        if (!IsDefinitionTag(record->tagCode) || record->isPlaceholder) continue;
        const auto [at, added] = shown.try_emplace(record->characterId, record);
        if (!added && record->recordOffset < offset) at->second = record;
    }
    return shown;
}

CSWFTag* DefinitionShown(const CSWFTag& root, uint16_t id, const CSWFFrame& frame)
{
    CSWFTag* shown = nullptr;
    for (CSWFTag* record : root.Children()) {
        if (record->characterId != id || !IsDefinitionTag(record->tagCode) || record->isPlaceholder) continue;
        if (shown && record->recordOffset >= frame.recordOffset) break;
        shown = record;
    }
    return shown;
}

std::vector<CSWFTag*> FillBitmaps(const CSWFTag& shape, const ShownDefinitions& shown)
{
    std::vector<CSWFTag*> bitmaps;
    const ResourceCategory category = shape.GetCategory();
    if (category != ResourceCategory::Shape && category != ResourceCategory::MorphShape) return bitmaps;
    // The ids in the order the fills first name them, then those the parse
    // linked to no record (id 0).
    std::vector<uint16_t> ids;
    for (const CSWFTag* child : shape.Children()) ids.push_back(child->characterId);
    for (const uint16_t id : shape.referencedIds)
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    for (const uint16_t id : ids) {
        const auto bitmap = shown.find(id);
        if (bitmap == shown.end() || bitmap->second->GetCategory() != ResourceCategory::Image) continue;
        if (std::find(bitmaps.begin(), bitmaps.end(), bitmap->second) == bitmaps.end())
            bitmaps.push_back(bitmap->second);
    }
    return bitmaps;
}

void AddShownVideoFrames(StandaloneMovie& movie, const CSWFTag& root, const CSWFFrame& frame)
{
    std::vector<const CSWFTag*> videoFrames;
    for (const auto& entry : frame.Characters()) {
        const CSWFTag* placed = DefinitionShown(root, entry.value->characterId, frame);
        if (placed && placed->tagCode == TagCode::DefineVideoStream)
            CollectShownVideoFrames(movie.Source(), *placed, entry.value->ratio, videoFrames);
    }
    // A stream placed twice may need frames of both: each once, in file order.
    std::sort(videoFrames.begin(), videoFrames.end(),
              [](const CSWFTag* a, const CSWFTag* b) { return a->recordOffset < b->recordOffset; });
    for (const CSWFTag* videoFrame : videoFrames) movie.AddBlock(*videoFrame, true);
}

} // namespace kvx
