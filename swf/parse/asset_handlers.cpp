// Symbols shared between movies and bound to classes: ExportAssets,
// ImportAssets and SymbolClass. Their names are movie strings like any
// other, so SWF 5 names reach labels and file names as UTF-8.
#include "swf/parse/tag_walker.h"
#include "swf/records/tag_code.h"

namespace {

std::string Quoted(const std::string& name)
{
    return "\"" + name + "\"";
}
} // namespace

void kvx::TagWalker::OnExportAssets(bool inFirstFrame)
{
    const uint16_t count = GetWord();
    CSWFTag* record = AddRootRecord(std::make_unique<CSWFTag>(0, TagCode::ExportAssets, uint16_t(exportCounter_++),
                                                              header_.pendingStart, header_.pendingLength));
    for (uint32_t entry = 0; entry < count && GetReadPosition() < header_.recordEnd; ++entry) {
        const uint16_t id = GetWord();
        const std::string name = SwfStringToUtf8(GetString());
        record->sequence = id;
        record->name = name;
        CSWFTag* exported = FindCharacter(id);
        if (!exported || exported == movie_.root_.get()) continue;
        record->AddProperty("Export in first frame", inFirstFrame ? "true" : "false");
        exported->name = name;
        record->AddProperty("Export", exported->FormatLabel(false, false) + " as " + Quoted(name));
    }
}

// Each imported symbol gets a record of its own.
void kvx::TagWalker::OnImportAssetsN(int version)
{
    const std::string url = SwfStringToUtf8(GetString());
    if (version == 2) GetWord();  // reserved
    const uint16_t count = GetWord();
    const uint16_t code = version == 2 ? TagCode::ImportAssets2 : TagCode::ImportAssets;
    for (uint32_t entry = 0; entry < count && GetReadPosition() < header_.recordEnd; ++entry) {
        const uint16_t id = GetWord();
        const std::string name = SwfStringToUtf8(GetString());
        CSWFTag* record = AddRootRecord(std::make_unique<CSWFTag>(id, code, uint16_t(importCounter_++),
                                                                  header_.pendingStart, header_.pendingLength));
        record->AddProperty("From", url);
        record->name = name;
        record->AddProperty("Import", "Symbol " + std::to_string(id) + " as " + Quoted(name));
    }
}

// The count comes from the movie; the entries end with the record.
void kvx::TagWalker::OnSymbolClass()
{
    CSWFTag* record = AddPlainRootRecord(TagCode::SymbolClass);
    const uint16_t count = GetWord();
    record->AddProperty("Symbols Count", count);
    for (uint32_t entry = 0; entry < count && GetReadPosition() < header_.recordEnd; ++entry) {
        const uint16_t id = GetWord();
        record->AddProperty(SwfStringToUtf8(GetString()), id);
    }
}
