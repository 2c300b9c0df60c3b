// Symbols shared between movies and bound to classes: ExportAssets,
// ImportAssets and SymbolClass. Their names are movie strings like any
// other, so SWF 5 names reach labels and file names as UTF-8.
#include "swf/parse/swf_parse.h"

namespace {
constexpr uint16_t kExportAssets = 56;
constexpr uint16_t kImportAssets = 57;
constexpr uint16_t kImportAssets2 = 71;
constexpr uint16_t kSymbolClass = 76;

std::string Quoted(const std::string& name)
{
    return "\"" + name + "\"";
}
} // namespace

void CSWFParse::OnExportAssets(bool inFirstFrame)
{
    const uint16_t count = GetWord();
    CSWFTag* record = AddRootRecord(std::make_unique<CSWFTag>(0, kExportAssets, uint16_t(exportCounter_++),
                                                              header_.pendingStart, header_.pendingLength));
    for (uint32_t entry = 0; entry < count && GetReadPosition() < header_.recordEnd; ++entry) {
        const uint16_t id = GetWord();
        const std::string name = SwfStringToUtf8(GetString());
        record->sequence = id;
        record->name = name;
        CSWFTag* exported = FindCharacter(id);
        if (!exported || exported == root_.get()) continue;
        record->AddProperty("Export in first frame", inFirstFrame ? "true" : "false");
        exported->name = name;
        record->AddProperty("Export", exported->FormatLabel(false, false) + " as " + Quoted(name));
    }
}

// Each imported symbol gets a record of its own.
void CSWFParse::OnImportAssetsN(int version)
{
    const std::string url = SwfStringToUtf8(GetString());
    if (version == 2) GetWord();  // reserved
    const uint16_t count = GetWord();
    const uint16_t code = version == 2 ? kImportAssets2 : kImportAssets;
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
void CSWFParse::OnSymbolClass()
{
    CSWFTag* record = AddPlainRootRecord(kSymbolClass);
    const uint16_t count = GetWord();
    record->AddProperty("Symbols Count", count);
    for (uint32_t entry = 0; entry < count && GetReadPosition() < header_.recordEnd; ++entry) {
        const uint16_t id = GetWord();
        record->AddProperty(SwfStringToUtf8(GetString()), id);
    }
}
