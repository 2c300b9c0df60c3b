// One frame's placements written as a one-frame movie.
#include "swf/parse/placement_scripts.h"
#include "swf/parse/standalone_movie.h"
#include "swf/parse/swf_parse.h"
#include "swf/records/record_reader.h"
#include "swf/records/tag_code.h"
#include "swf/records/video_records.h"

#include "util/overwrite_prompt.h"
#include "swf/write/control_tags.h"
#include "swf/write/place_object.h"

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

// The definition a placement in the frame shows: the last record defining
// the id before the frame ends, as a player meets them. Movies may define an
// id twice, and may use id 0 (ffmpeg's give their video stream id 0 and
// every frame's image id 0), which the root's own id lookup takes for the root.
CSWFTag* DefinitionShown(const CSWFSpriteTag& root, uint16_t id, const CSWFFrame& frame)
{
    CSWFTag* shown = nullptr;
    for (CSWFTag* record : root.Children()) {
        if (record->characterId != id || !IsDefinitionTag(record->tagCode) || record->isPlaceholder) continue;
        if (shown && record->recordOffset >= frame.recordOffset) break;
        shown = record;
    }
    return shown;
}

} // namespace

bool ExportPlacementMovie(const CSWFParse& source, const std::string& path, const CSWFFrame& frame,
                          const TwipsRect& stage, TwipsRect& rect, bool withClipActions)
{
    if (!ConfirmOverwriteFile(path)) return false;
    CSWFSpriteTag* root = source.GetRoot();
    StandaloneMovie movie(source, root);
    movie.rect = rect = stage;
    movie.AddJpegTables();
    // One list for all placements: a character placed twice, or needed by
    // another, is listed once.
    std::vector<CSWFTag*> needed;
    std::vector<const CSWFTag*> videoFrames;
    for (const auto& entry : frame.Characters()) {
        CSWFTag* placed = DefinitionShown(*root, entry->value->characterId, frame);
        if (!placed) continue;
        // A stream shows the picture its placement names, which the
        // timeline's own VideoFrame records carry.
        if (placed->tagCode == TagCode::DefineVideoStream)
            CollectShownVideoFrames(source, *placed, entry->value->ratio, videoFrames);
        if (std::find(needed.begin(), needed.end(), placed) != needed.end()) continue;
        placed->CollectDependencies(needed);
        needed.push_back(placed);
    }
    if (withClipActions) {
        const auto& entries = frame.Characters();
        const bool placesClipActions = std::any_of(entries.begin(), entries.end(), [](const auto& entry) {
            return entry->value->clipActionsLength != 0;
        });
        AddClassPackages(source, needed, placesClipActions);
    }
    for (const CSWFTag* record : needed)
        if (!IsTimelineMedia(record->tagCode)) movie.AddBlock(*record, true);
    // A stream placed twice may need frames of both: each once, in file order.
    std::sort(videoFrames.begin(), videoFrames.end(),
              [](const CSWFTag* a, const CSWFTag* b) { return a->recordOffset < b->recordOffset; });
    for (const CSWFTag* videoFrame : videoFrames) movie.AddBlock(*videoFrame, true);
    // Scripts come with the clip actions: what a frame shows may be built by them.
    if (withClipActions) AddInitialisingScripts(movie, source, needed);
    for (const auto& entry : frame.Characters()) movie.Add(entry->value->ToPlaceObject2(withClipActions, source));
    movie.Add(std::make_unique<FCTShowFrame>());
    return movie.Write(path);
}

} // namespace kvx
