/*
 * Gives the SVG tests their round trip: text goes into the reader, the definitions are written to
 * one byte stream, and SplitTags cuts that stream into tags with code, id and body. ShapeOf and
 * SpritePlacements parse such a body into typed records, while PlacementOf does the same for a
 * single placement object.
 */
#include "modify/svg/svg_tags.h"

#include "swf/codec/png_encoder.h"
#include "swf/parse/tag_table.h"
#include "swf/records/bit_stream.h"
#include "swf/records/record_reader.h"
#include "swf/records/tag_code.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kvx {

namespace test {

void ReadSvg(CSvgReader& reader, std::string_view svg)
{
    // ASSERT leaves only this helper, so the calling test goes on after a refused document.
    ASSERT_TRUE(reader.ReadDocumentText(svg)) << svg;
}

std::string SvgDocument(std::string_view elements)
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
           "width=\"200\" height=\"100\">" +
           std::string(elements) + "</svg>";
}

namespace {

std::string Base64(const std::vector<uint8_t>& bytes)
{
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t n = std::min<size_t>(3, bytes.size() - i);
        uint32_t group = uint32_t(bytes[i]) << 16;
        if (n > 1) group |= uint32_t(bytes[i + 1]) << 8;
        if (n > 2) group |= bytes[i + 2];
        // n bytes fill n + 1 digits and the rest is padding. The single byte 0x4D becomes
        // 0x4D0000, whose first two groups of six bits are 19 and 16, giving "TQ==".
        for (size_t k = 0; k < 4; ++k) text += k <= n ? kAlphabet[group >> (18 - 6 * k) & 63] : '=';
    }
    return text;
}

std::vector<SvgTag> SplitTags(std::span<const uint8_t> bytes)
{
    std::vector<SvgTag> tags;
    kvx::RecordReader in(bytes);
    while (!in.AtEnd()) {
        const kvx::RecordHeader header = kvx::ReadRecordHeader(in);
        kvx::RecordReader body = in.Sub(header.bodyLength);
        SvgTag tag{header.code, 0, {}};
        const auto rest = body.Rest();
        tag.body.assign(rest.begin(), rest.end());
        // A definition's body starts with its id, low byte first. Bodies under two bytes keep id
        // 0.
        if (tag.body.size() >= 2) tag.id = uint16_t(tag.body[0] | tag.body[1] << 8);
        tags.push_back(std::move(tag));
    }
    return tags;
}

} // namespace

std::string PngDataUri(const std::vector<uint8_t>& rgba, uint32_t width, uint32_t height, const char* type)
{
    std::vector<uint8_t> png;
    EXPECT_TRUE(EncodeRgbaAsPng(png, rgba, width, height));
    // The type changes only the label; the data is PNG whatever it says, so a test can pair a
    // wrong type with it.
    return std::string("data:image/") + type + ";base64," + Base64(png);
}

std::vector<SvgTag> WrittenDefinitions(const CSvgReader& reader)
{
    FBitStream out;
    for (const auto& definition : reader.Definitions()) definition->Write(out);
    EXPECT_EQ(out.Error(), "");
    const std::vector<uint8_t> bytes = out.TakeBytes();
    // SplitTags copies the bodies, so the tags outlive the local bytes.
    return SplitTags(bytes);
}

std::string TagList(const std::vector<SvgTag>& tags)
{
    std::string list;
    for (const SvgTag& tag : tags) {
        if (!list.empty()) list += ", ";
        list += std::string(GetTagNameByCode(tag.code)) + " " + std::to_string(tag.id);
    }
    return list;
}

kvx::DefineShapeRecord ShapeOf(const SvgTag& tag)
{
    kvx::RecordReader in(tag.body);
    return kvx::ReadDefineShape(in, kvx::DefineShapeVersion(tag.code));
}

std::vector<kvx::PlaceObject2Record> SpritePlacements(const SvgTag& sprite)
{
    std::vector<kvx::PlaceObject2Record> placements;
    kvx::RecordReader in(sprite.body);
    // The sprite's id and frame count take two bytes each; its nested tags follow. The records may
    // view the sprite's body, so keep the sprite alive while using them.
    in.Skip(4);
    while (!in.AtEnd()) {
        const kvx::RecordHeader header = kvx::ReadRecordHeader(in);
        kvx::RecordReader body = in.Sub(header.bodyLength);
        if (header.code == TagCode::PlaceObject2) placements.push_back(kvx::ReadPlaceObject2(body, 2, 10));
    }
    return placements;
}

kvx::PlaceObject2Record PlacementOf(FCTPlaceObject2& placement)
{
    FBitStream out;
    placement.Write(out);
    static std::vector<std::vector<uint8_t>> kept;  // the record's views point into it
    // When the outer vector grows it moves the inner ones, whose buffers stay put, so records
    // returned earlier remain valid.
    kept.push_back(out.TakeBytes());
    kvx::RecordReader in(kept.back());
    const kvx::RecordHeader header = kvx::ReadRecordHeader(in);
    kvx::RecordReader body = in.Sub(header.bodyLength);
    return kvx::ReadPlaceObject2(body, 2, 10);
}

// The pointer goes into the caller's list and lasts only as long as that list is unchanged; null
// means no such tag.
const SvgTag* FirstOf(const std::vector<SvgTag>& tags, uint16_t code)
{
    for (const SvgTag& tag : tags)
        if (tag.code == code) return &tag;
    return nullptr;
}

} // namespace test

} // namespace kvx
