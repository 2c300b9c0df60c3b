// Assets embedded in MXML: classes bound through SymbolClass records to an
// image or binary-data record, written beside the rebuilt sources as the
// file and a wrapper class carrying its Embed line.
#include "web/flex/banana_parse.h"

#include "as3/abc_file.h"
#include "as3/output_mode.h"
#include "script/code_formatter.h"
#include "swf/parse/swf_parse.h"
#include "swf/parse/swf_tag.h"
#include "swf/records/tag_code.h"
#include "util/file_io.h"
#include "util/overwrite_prompt.h"
#include "util/path_name.h"
#include "web/flex/mxml_node.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>

namespace kvx {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kSymbolsCount = "Symbols Count";
// The framework's own busy cursor is no asset of the document.
constexpr std::string_view kBusyCursorClass = "_CursorManagerStyle__embed_css_Assets_swf_mx_skins_cursor_BusyCursor";

// The file's path inside the folder; empty when the name would leave it.
std::string PathInFolder(const std::string& folder, const std::string& fileName)
{
    // The joined path is what gets checked, so a name with ".." parts is judged by where it leads.
    // Callers take an empty result as a reason not to write.
    const fs::path path = fs::path(folder) / fileName;
    return kvx::PathStaysInside(folder, path) ? path.string() : std::string();
}

} // namespace

// The records are pointers to tags of the scanned movie and belong to the assets list, so the
// lists are emptied together.
void CBananaParse::ClearEmbedAssets()
{
    assets.clear();
    assetFiles.clear();
    assetRecords.clear();
    assetWarnings.clear();
}

// Works in two passes: the first collects class names with their character ids, the second finds
// the records that define those ids. It has to run before ExportEmbeddedAssets, which reads both
// lists, and the movie must stay alive as long as the records are used.
void CBananaParse::ScanSymbols(const CSWFParse& movie)
{
    ClearEmbedAssets();
    const CSWFTag* movieRoot = movie.MovieRoot();
    if (!movieRoot) return;
    for (const CSWFTag* record : movieRoot->Children()) {
        // "Symbols Count" and one property per class: an asset needs two classes bound.
        if (!record || record->tagCode != uint16_t(TagCode::SymbolClass) || record->Properties().size() <= 2) continue;
        for (const CSWFTag::Property& property : record->Properties()) {
            if (kvx::Contains(property.name, kSymbolsCount) || kvx::Contains(property.name, kBusyCursorClass)) continue;
            // The property's name is the class and its value starts with the character id. The
            // target name stays empty until ParseConstructor finds the member that holds the
            // class.
            assets.push_back({property.name, "", kvx::LeadingInteger(property.value)});
        }
    }
    if (assets.empty()) return;
    // Id 0 binds the document class to the main timeline; records without an
    // id, and later records that only use an id, are no definitions.
    std::set<uint16_t> ids;
    // Two classes bound to the same id share one entry here, and later one record.
    for (const EmbedAsset& asset : assets)
        if (uint16_t(asset.characterId) != 0) ids.insert(uint16_t(asset.characterId));
    for (const CSWFTag* record : movieRoot->Children()) {
        if (ids.empty()) break;
        // erase returns 1 just the first time an id is met: with ids 3 and 5, the first record
        // with id 3 is kept and a second one finds nothing to erase. Once the set is empty, the
        // loop stops.
        if (record && ids.erase(record->characterId)) assetRecords.push_back(record);
    }
}

// Pairs each asset with its record by id and writes it by category. An asset without a record, or
// with a record of another category, is passed over without a warning.
void CBananaParse::ExportEmbeddedAssets(const CSWFParse& movie, std::string folder)
{
    for (const EmbedAsset& asset : assets) {
        const auto record = std::find_if(assetRecords.begin(), assetRecords.end(), [&](const CSWFTag* r) {
            return r->characterId == uint16_t(asset.characterId);
        });
        if (record == assetRecords.end()) continue;
        if ((*record)->GetCategory() == ResourceCategory::Image)
            ExportEmbeddedImage(asset, **record, movie, folder);
        else if ((*record)->GetCategory() == ResourceCategory::BinaryData)
            ExportEmbeddedBinary(asset, **record, movie, folder);
        // Checked after each asset, so a cancelled run leaves the remaining assets unwritten but
        // keeps the files already there.
        if (IsOverwriteRunCancelled()) return;
    }
}

void CBananaParse::ExportEmbeddedImage(const EmbedAsset& asset, const CSWFTag& record, const CSWFParse& movie,
                                       const std::string& folder)
{
    // The class name becomes one safe file name inside the folder.
    std::string imagePath;
    std::string error;
    // ExportImage reports the path it used, and both the Embed line and the class file's name are
    // taken from it. An image at "out/Logo.png" gives the source "Logo.png" and the class file
    // "Logo.as".
    if (!movie.ExportImage(folder, record, asset.className, &imagePath, &error)) {
        assetWarnings.push_back("asset " + asset.className + ": " + error);
        return;
    }
    const std::string imageName = fs::path(imagePath).filename().string();
    WriteAssetClass(asset, "[Embed(source=\"" + imageName + "\")]", folder, fs::path(imagePath).stem().string());
}

void CBananaParse::ExportEmbeddedBinary(const EmbedAsset& asset, const CSWFTag& record, const CSWFParse& movie,
                                        const std::string& folder)
{
    const std::string dataName = kvx::SafeFileName(asset.className, "dat");
    const std::string dataPath = PathInFolder(folder, dataName);
    // An unusable path or a declined overwrite ends this asset without a warning, and its wrapper
    // class is not written either.
    if (dataPath.empty() || !ConfirmOverwriteFile(dataPath)) return;
    if (!movie.ExportBinaryData(dataPath, record)) {
        assetWarnings.push_back("asset " + asset.className + ": cannot write " + dataPath);
        return;
    }
    WriteAssetClass(asset,
                    "[Embed(source=\"" + dataName + "\", mimeType=\"application/octet-stream\")]", folder,
                    fs::path(dataName).stem().string());
}

// Runs after the image or data file has been written, so a failure here leaves that file in place.
// The class is looked up by its full name in abcBlocks, which may be null.
void CBananaParse::WriteAssetClass(const EmbedAsset& asset, const std::string& insertLine, const std::string& folder,
                                   const std::string& stem)
{
    const AS3ClassSource* assetClass =
        abcBlocks ? kvx::FindClassByFullName(*abcBlocks, asset.className) : nullptr;
    if (!assetClass) {
        assetWarnings.push_back("asset " + asset.className + ": its file was written without its class");
        return;
    }
    std::ostringstream source;
    {
        // The inner block limits the plain format mode to producing the source text; the file work
        // below runs outside it.
        const kvx::FormatModeScope plain(kvx::FormatMode::kPlain);
        assetClass->WriteSourceWithInsert(source, insertLine, 1, AS3_SOURCE, 1, 0, 4);
    }
    const std::string path = PathInFolder(folder, stem + ".as");
    if (path.empty() || !ConfirmOverwriteFile(path)) return;
    if (!WriteStringToFile(path, source.str(), true)) {
        assetWarnings.push_back("asset " + asset.className + ": cannot write " + path);
        return;
    }
    // Reached when the class file has been written, so the list gets the path of the wrapper class
    // and not that of the image or data file.
    assetFiles.push_back(path);
}

// Needs the element tree and the target names, both of which ParseConstructor supplies, so it must
// run after it. Where an attribute value is the member's name, the class name in braces takes its
// place.
void CBananaParse::ApplyEmbedBindings()
{
    for (const EmbedAsset& asset : assets) {
        if (asset.targetName.empty()) continue;
        if (MxmlNode* node = kvx::FindNodeByAttribute(root.get(), asset.targetName, false))
            node->ReplaceAttributeValue(asset.targetName, "{" + asset.className + "}");
    }
}

} // namespace kvx
