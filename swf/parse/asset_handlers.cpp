// Symbols shared between movies and bound to classes: ExportAssets,
// ImportAssets and SymbolClass. Their names are movie strings like any
// other, so SWF 5 names reach labels and file names as UTF-8.
#include "swf/parse/control_properties.h"
#include "swf/parse/tag_walker.h"
#include "swf/records/asset_records.h"
#include "swf/records/tag_code.h"

// The record takes the id and name of its last entry.
namespace kvx {

void TagWalker::OnExportAssets(bool inFirstFrame)
{
    const ExportAssetsRecord exports = ReadExportAssets(Bytes());
    CSWFTag* record = AddRootRecord(std::make_unique<CSWFTag>(0, TagCode::ExportAssets, uint16_t(exportCounter_++),
                                                              header_.pendingStart, header_.pendingLength));
    for (const SymbolEntry& entry : exports.entries) {
        const std::string name = SwfStringToUtf8(entry.name);
        record->sequence = entry.characterId;
        record->name = name;
        CSWFTag* exported = FindCharacter(entry.characterId);
        if (!exported || exported == movie_.root_.get()) continue;
        exported->name = name;
        AddExportProperties(*record, *exported, name, inFirstFrame);
    }
}

// Each imported symbol gets a record of its own.
void TagWalker::OnImportAssetsN(int version)
{
    const uint16_t code = version == 2 ? TagCode::ImportAssets2 : TagCode::ImportAssets;
    const ImportAssetsRecord imports = ReadImportAssets(Bytes(), code);
    const std::string url = SwfStringToUtf8(imports.url);
    for (const SymbolEntry& entry : imports.entries) {
        const std::string name = SwfStringToUtf8(entry.name);
        CSWFTag* record = AddRootRecord(std::make_unique<CSWFTag>(entry.characterId, code, uint16_t(importCounter_++),
                                                                  header_.pendingStart, header_.pendingLength));
        record->name = name;
        AddImportProperties(*record, url, entry.characterId, name);
    }
}

void TagWalker::OnSymbolClass()
{
    const SymbolClassRecord symbols = ReadSymbolClass(Bytes());
    AddSymbolClassProperties(*AddPlainRootRecord(TagCode::SymbolClass), symbols, movie_);
}

} // namespace kvx
