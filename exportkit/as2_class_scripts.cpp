#include "exportkit/as2_class_scripts.h"

#include "as2/movie_segments.h"
#include "model/action/zel_action.h"

namespace kvx {

std::vector<As2ClassScript> MovieAs2ClassScripts(const CSWFParse& movie)
{
    std::vector<As2ClassScript> classes;
    const MovieSegments segments(movie);
    for (const SegmentPlace& place : segments.Places()) {
        const CSWFActionSegment& segment = *place.segment;
        if (segment.GetKind() != ASK_INIT_CLIP || !segment.GetData()) continue;
        zelAction action;
        action.kind = ActionKindInitClip;
        action.swfVersion = segment.GetSwfVersion();
        zelActionBlock block;
        block.bytes.assign(segment.GetData(), segment.GetData() + segment.GetLength());
        block.keyCodeOrInitOrder = segment.GetInitOrder();
        block.flag = 1;
        action.blocks.push_back(std::move(block));
        action.BuildScriptText();
        if (action.IsClassDefinition()) classes.push_back({action.GetClassName(), action.scriptText});
    }
    return classes;
}

} // namespace kvx
