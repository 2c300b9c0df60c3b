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
    movie.rect = rect = stage;
    movie.AddJpegTables();
    // One list for all placements: a character placed twice, or needed by
    // another, is listed once.
    std::vector<CSWFTag*> needed;
    for (const auto& entry : frame.Characters()) {
        CSWFTag* placed = DefinitionShown(*root, entry.value->characterId, frame);
        if (!placed) continue;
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
    for (const CSWFTag* record : needed)
        if (!IsTimelineMedia(record->tagCode)) movie.AddBlock(*record, true);
    AddShownVideoFrames(movie, *root, frame);
    // Scripts come with the clip actions: what a frame shows may be built by them.
    if (withClipActions) AddInitialisingScripts(movie, source, needed);
    for (const auto& entry : frame.Characters()) movie.Add(entry.value->ToPlaceObject2(withClipActions, source));
    movie.Add(std::make_unique<FCTShowFrame>());
    return movie.Write(path);
}

} // namespace kvx
