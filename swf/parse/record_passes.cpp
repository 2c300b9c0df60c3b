/*
 * Completes a parsed record tree, first by linking records to those they refer to, then by
 * flagging exports that no timeline places. Both passes rely on the references and placing
 * timelines gathered during the walk, so they must run after it.
 */
#include "swf/parse/record_passes.h"
#include "swf/records/tag_code.h"

#include "swf/parse/swf_tag.h"

namespace kvx {

void LinkReferencedRecords(CSWFTag& root)
{
    const auto& rootIds = root.IdMap();
    for (CSWFTag* record : root.Children()) {
        for (const uint16_t id : record->referencedIds) {
            // Id 0 names no character; the map only holds ids above 0.
            if (id == 0 || record->IdMap().contains(id)) continue;
            // An id without a root record is left unlinked.
            if (const auto it = rootIds.find(id); it != rootIds.end()) record->AddChild(it->second);
        }
    }
}

void MarkFirstFrameExports(CSWFTag& root)
{
    for (CSWFTag* record : root.Children()) {
        if (record->tagCode != TagCode::ExportAssets || !record->placingTimelines.empty()) continue;
        const CSWFTag* exported = root.FindById(record->sequence, true);
        // A look-up that ends at the root itself has found no exported character.
        if (exported && exported != &root && exported->placingTimelines.empty())
            record->SetProperty("Export in first frame", "true");
    }
}

} // namespace kvx
