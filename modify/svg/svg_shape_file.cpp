// The SVG import into a shape file (".zls"): the reader's definitions as
// complete SWF tags, in the reader's order, through the shape file's writer.
#include "modify/svg/svg_reader.h"

#include "model/shape/shape_file.h"
#include "swf/records/bit_stream.h"
#include "swf/write/control_tags.h"
#include "util/utf.h"

namespace kvx {

// Acts only when topLevelPlaced_ is set, placements are waiting and an id can be had. TakeId
// stands last in the test, so it is not called when there is nothing to group.
void CSvgReader::GroupTopLevelPlacements()
{
    if (!topLevelPlaced_ || topPlacements_.empty() || !TakeId()) return;
    // A shape file keeps no placements of its own: one group holds them.
    auto sprite = std::make_unique<FDTSprite>(ids_);
    for (auto& placement : topPlacements_) sprite->AddTag(std::move(placement));
    topPlacements_.clear();
    // The player shows placed objects at a ShowFrame tag, so it has to follow the placements in
    // the sprite.
    sprite->AddTag(std::make_unique<FCTShowFrame>());
    const uint16_t id = sprite->GetId();
    // The sprite goes in after the shapes it places, because SWF wants a character defined before
    // it is used.
    definitions_.push_back(std::move(sprite));
    topLevelPlaced_ = false;
    topPlacements_.push_back(BuildPlaceObject(1, id, std::nullopt, std::nullopt, 0));
}

// Returns false with the reason in diagnostics_. Grouping comes before the size test and the loop
// because it may append one more definition: 65535 tags pass, 65536 do not.
bool CSvgReader::BuildShapeFile(ShapeFileWriter& file)
{
    file.Init();
    GroupTopLevelPlacements();
    if (definitions_.size() > UINT16_MAX) {
        diagnostics_.push_back("more tags than a shape file can hold");
        return false;
    }
    for (const auto& definition : definitions_) {
        FBitStream tag;
        definition->Write(tag);
        if (!tag.Error().empty()) {
            diagnostics_.push_back(tag.Error());
            return false;
        }
        if (file.AppendTag(tag.TakeBytes()) == 0) {
            diagnostics_.push_back("the shape file would pass 4 GiB");
            return false;
        }
    }
    return true;
}

// The tests run left to right, so nothing is built after a failed read or once ids ran out. The
// lists are emptied on success and failure alike.
bool CSvgReader::LoadFile(const std::string& svgPath, const std::string& outPath)
{
    const bool read = ReadDocument(svgPath);
    ShapeFileWriter file;
    const bool built = read && !ranOutOfIds_ && BuildShapeFile(file);
    topPlacements_.clear();
    namedDefinitions_.clear();
    definitions_.clear();
    if (!built) return false;
    if (!file.WriteFile(outPath)) {
        diagnostics_.push_back(file.LastError());
        return false;
    }
    return true;
}

bool ConvertSvgToZls(const std::u16string& svgPath, const std::u16string& outPath)
{
    CSvgReader reader;
    return reader.LoadFile(WideToUtf8String(svgPath), WideToUtf8String(outPath));
}

} // namespace kvx
