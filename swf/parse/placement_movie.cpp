// One frame's placements written as a one-frame movie.
#include "swf/parse/standalone_movie.h"
#include "swf/parse/swf_parse.h"

#include "util/overwrite_prompt.h"
#include "swf/write/control_tags.h"
#include "swf/write/place_object.h"

#include <algorithm>

bool CSWFParse::WritePlacementMovie(const std::string& path, const CSWFFrame& frame, const kvx::TwipsRect& stage,
                                    kvx::TwipsRect& rect, bool withClipActions)
{
    if (!ConfirmOverwriteFile(path)) return false;
    kvx::StandaloneMovie movie(*this, root_.get());
    movie.rect = rect = stage;
    movie.AddJpegTables();
    // One list for all placements: a character placed twice, or needed by
    // another, is listed once.
    std::vector<CSWFTag*> needed;
    for (const auto& entry : frame.Characters()) {
        CSWFTag* placed = root_->FindById(entry->value->characterId, false);
        if (!placed || placed == root_.get() || std::find(needed.begin(), needed.end(), placed) != needed.end())
            continue;
        placed->CollectDependencies(needed);
        needed.push_back(placed);
    }
    for (const CSWFTag* record : needed)
        if (!kvx::IsTimelineMedia(record->tagCode)) movie.AddBlock(*record, true);
    for (const auto& entry : frame.Characters()) movie.Add(entry->value->ToPlaceObject2(withClipActions, *this));
    movie.Add(std::make_unique<FCTShowFrame>());
    return movie.Write(path);
}

bool CSWFParse::ExportPlacementsAsMovie(const std::string& path, const CSWFFrame& frame, kvx::TwipsRect& rect,
                                        bool withClipActions)
{
    return WritePlacementMovie(path, frame, stageRect_, rect, withClipActions);
}

bool CMySWFParse::ExportPlacementsAsMovie(const std::string& path, const CSWFTag& boundsRecord,
                                          const CSWFFrame& frame, kvx::TwipsRect& rect, bool withClipActions)
{
    return WritePlacementMovie(path, frame, boundsRecord.bounds, rect, withClipActions);
}
