#include "xfl/xfl_import.h"

#include "swf/parse/swf_parse.h"
#include "swf/parse/swf_tag.h"
#include "swf/records/tag_code.h"

#include <algorithm>

namespace kvx {

namespace {

// Records that neither define nor place a character: an empty library and
// timeline hold all a movie of only these says.
constexpr uint16_t kModelFreeCodes[] = {
    TagCode::End,          TagCode::ShowFrame,    TagCode::SetBackgroundColor, TagCode::Protect,
    TagCode::ProductInfo,  TagCode::FrameLabel,   TagCode::EnableDebugger,     TagCode::DebugId,
    TagCode::EnableDebugger2, TagCode::ScriptLimits, TagCode::FileAttributes,  TagCode::DoAbc,
    TagCode::SymbolClass,  TagCode::Metadata,     TagCode::DoAbc2,             TagCode::DefineSceneAndFrameLabelData,
};

bool IsModelFree(const CSWFTag& record)
{
    return std::find(std::begin(kModelFreeCodes), std::end(kModelFreeCodes), record.tagCode) !=
           std::end(kModelFreeCodes);
}

// The class a SymbolClass record binds to character 0, the main timeline.
std::string DocumentClassOf(const CSWFTag& symbols)
{
    const auto& properties = symbols.Properties();
    // The first property is the count; each further one a class and its id.
    for (size_t i = 1; i < properties.size(); ++i)
        if (properties[i].value == "0") return properties[i].name;
    return {};
}

} // namespace

bool ImportForExport(const CSWFParse& movie, const XflImportOptions&, zelLibrary&, zelSprite&,
                     std::string& documentClass, std::string& error)
{
    documentClass.clear();
    const CSWFTag* root = movie.GetRoot();
    if (!root) {
        error = "the movie holds no records";
        return false;
    }
    for (const CSWFTag* record : root->Children()) {
        if (!IsModelFree(*record)) {
            error = "the importer is not built yet";
            return false;
        }
        if (record->tagCode == TagCode::SymbolClass && documentClass.empty()) documentClass = DocumentClassOf(*record);
    }
    return true;
}

} // namespace kvx
