// Handlers of records that define nothing drawable: unknown records,
// removals and exports.
#include "swf/parse/swf_parse.h"

namespace {
constexpr uint16_t kExportAssets = 56;
constexpr uint16_t kFreeCharacter = 3;
}

void CSWFParse::OnUnknownTag(uint16_t code)
{
    AddRootRecord(std::make_unique<CSWFTag>(0, code, pendingSequence_, header_.pendingStart, header_.pendingLength));
}

void CSWFParse::OnFreeCharacter()
{
    AddFrameRecord(kFreeCharacter);
    GetWord();  // the character id; nothing keeps it
}

void CSWFParse::OnExportAssets(bool inFirstFrame)
{
    const uint16_t count = GetWord();
    CSWFTag* record = AddRootRecord(std::make_unique<CSWFTag>(0, kExportAssets, uint16_t(exportCounter_++),
                                                              header_.pendingStart, header_.pendingLength));
    for (uint32_t entry = 0; entry < count && GetReadPosition() < header_.recordEnd; ++entry) {
        const uint16_t id = GetWord();
        const std::string name(GetString());
        record->sequence = id;
        record->name = name;
        CSWFTag* exported = root_->FindById(id, true);
        if (!exported || exported == root_.get()) continue;
        record->AddProperty("Export in first frame", inFirstFrame ? "true" : "false");
        exported->name = name;
        record->AddProperty("Export", exported->FormatLabel(false, false) + " as \"" + name + "\"");
    }
}
