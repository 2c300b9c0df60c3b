// The records that name symbols rather than define them: ExportAssets,
// ImportAssets (placeholder sprites for what another movie supplies) and
// SymbolClass.
#include "model/import/swf_importer.h"

#include "model/library/library.h"
#include "model/timeline/sprite.h"
#include "swf/parse/swf_parse.h"
#include "swf/records/asset_records.h"
#include "swf/records/record_reader.h"
#include "swf/records/tag_code.h"

#include <unordered_set>

namespace kvx {

void SWFImporter::ApplyExportAssets(const CSWFTag& record)
{
    kvx::RecordReader body(parser_.GetRecordBody(record));
    const bool inFirstFrame = record.GetPropertyText("Export in first frame") == "true";
    for (const kvx::SymbolEntry& entry : kvx::ReadExportAssets(body).entries) {
        zelObj* object = library_.FindComponent(entry.characterId);
        if (!object) continue;
        object->exportState = ExportLinked;
        object->exportInFirstFrame = inFirstFrame;
        object->linkageName = parser_.SwfStringToUtf8(entry.name);
    }
}

void SWFImporter::MakeImportPlaceholders(const CSWFTag& record)
{
    kvx::RecordReader body(parser_.GetRecordBody(record));
    const kvx::ImportAssetsRecord imports = kvx::ReadImportAssets(body, record.tagCode);
    const std::string url = parser_.SwfStringToUtf8(imports.url);
    // The ids in use, looked up once: a record may import thousands of
    // symbols, and the library finds an id by walking all its components.
    std::unordered_set<uint16_t> used;
    for (const auto& component : library_.Components()) used.insert(component->characterId);
    for (const kvx::SymbolEntry& entry : imports.entries) {
        // An id the movie uses already keeps its first owner.
        if (entry.characterId == 0 || !used.insert(entry.characterId).second) continue;
        auto sprite = std::make_unique<zelSprite>();
        zelMovieClip& timeline = sprite->Timeline();
        timeline.AddLayer(std::make_unique<zelLayer>(timeline.NextLayerName(), 1));
        sprite->tagCode = TagCode::ImportAssets;
        sprite->characterId = entry.characterId;
        sprite->exportState = ExportImported;
        sprite->exportInFirstFrame = true;
        sprite->linkageName = parser_.SwfStringToUtf8(entry.name);
        sprite->importSource = url;
        zelObj* added = AddByLabel(std::move(sprite), record);
        if (library_.onComponentRead) library_.onComponentRead(0, added);
        added->bounds = Rect{record.bounds.xmin, record.bounds.ymin, record.bounds.xmax, record.bounds.ymax};
    }
}

void SWFImporter::ApplySymbolClass(const CSWFTag& record)
{
    kvx::RecordReader body(parser_.GetRecordBody(record));
    for (const kvx::SymbolEntry& entry : kvx::ReadSymbolClass(body).entries) {
        const std::string name = parser_.SwfStringToUtf8(entry.name);
        zelObj* object = entry.characterId == 0 ? root_ : library_.FindComponent(entry.characterId);
        if (entry.characterId == 0) documentClass_ = name;
        if (!object) continue;
        object->exportState = ExportLinked;
        object->exportInFirstFrame = true;
        object->linkageName = name;
        object->className = name;
    }
}

} // namespace kvx
