// The SVG reader's definitions read back as the typed records of the tags
// it writes, for the SVG tests.
#pragma once

#include "modify/svg/svg_reader.h"
#include "swf/records/define_shape.h"
#include "swf/records/placement_records.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

namespace test {

struct SvgTag {
    uint16_t code = 0;
    uint16_t id = 0;
    std::vector<uint8_t> body;
};

// Reads the document text; fails the test when the reader refuses it.
void ReadSvg(CSvgReader& reader, std::string_view svg);
// A whole document around the elements, 200 x 100 pixels.
std::string SvgDocument(std::string_view elements);
// The RGBA pixels as a PNG file in a base64 data reference of the type.
std::string PngDataUri(const std::vector<uint8_t>& rgba, uint32_t width, uint32_t height, const char* type = "png");

std::vector<SvgTag> WrittenDefinitions(const CSvgReader& reader);
// "DefineShape3 1, DefineSprite 2, ..." in list order.
std::string TagList(const std::vector<SvgTag>& tags);
kvx::DefineShapeRecord ShapeOf(const SvgTag& tag);
// The placements inside a DefineSprite.
std::vector<kvx::PlaceObject2Record> SpritePlacements(const SvgTag& sprite);
// A placement as written and read back.
kvx::PlaceObject2Record PlacementOf(FCTPlaceObject2& placement);
// The definition whose kind is the one asked, the first of it.
const SvgTag* FirstOf(const std::vector<SvgTag>& tags, uint16_t code);

} // namespace test

} // namespace kvx
