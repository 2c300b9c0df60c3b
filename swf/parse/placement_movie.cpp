// One frame's placements written as a one-frame movie.
#include "swf/parse/placement_scripts.h"
#include "swf/parse/standalone_movie.h"
#include "swf/parse/swf_parse.h"
#include "swf/records/tag_code.h"

#include "util/overwrite_prompt.h"
#include "swf/write/control_tags.h"
#include "swf/write/place_object.h"

#include <algorithm>

namespace kvx {

bool ExportPlacementMovie(const CSWFParse& source, const std::string& path, const CSWFFrame& frame,
                          const TwipsRect& stage, TwipsRect& rect, bool withClipActions)
{
    if (!ConfirmOverwriteFile(path)) return false;
    CSWFSpriteTag* root = source.GetRoot();
    StandaloneMovie movie(source, root);
    movie.rect = stage;
    movie.AddJpegTables();
    // One list for all placements: a character placed twice, or needed by
    // another, is listed once.
    std::vector<CSWFTag*> needed;
    const ShownDefinitions shown = DefinitionsAt(*root, frame.recordOffset);
    for (const auto& entry : frame.Characters()) {
        const auto found = shown.find(entry.value->characterId);
        if (found == shown.end()) continue;
        CSWFTag* placed = found->second;
        if (std::find(needed.begin(), needed.end(), placed) != needed.end()) continue;
        placed->CollectDependencies(needed);
        needed.push_back(placed);
    }
    if (withClipActions) {
        const auto& entries = frame.Characters();
        const bool placesClipActions = std::any_of(entries.begin(), entries.end(), [](const auto& entry) {
            return entry.value->clipActionsLength != 0;
        });
        AddClassPackages(source, needed, placesClipActions);
    }
    // The bitmaps a shape fills with as the frame shows them (ffmpeg's
    // pictures are all defined under id 0), each before the shape.
    for (const CSWFTag* record : needed) {
        if (IsTimelineMedia(record->tagCode)) continue;
        if (record->GetCategory() == ResourceCategory::Image && shown.at(record->characterId) != record) continue;
        for (const CSWFTag* bitmap : FillBitmaps(*record, shown)) movie.AddBlock(*bitmap, true);
        movie.AddBlock(*record, true);
    }
    AddShownVideoFrames(movie, *root, frame);
    // Scripts come with the clip actions: what a frame shows may be built by them.
    if (withClipActions) AddInitialisingScripts(movie, source, needed);
    for (const auto& entry : frame.Characters()) movie.Add(entry.value->ToPlaceObject2(withClipActions, source));
    // The frame's own scripts may draw what it shows (set its texts, build clips).
    if (withClipActions)
        for (const RecordSpan& record : frame.Records())
            if (record.tagCode == TagCode::DoAction) movie.AddControlRecord(record);
    movie.Add(std::make_unique<FCTShowFrame>());
    const bool written = movie.Write(path);
    rect = movie.rect;
    return written;
}

} // namespace kvx
