// Small font tags built in code for the font and text tests.
#pragma once

#include "swf/records/bit_stream.h"
#include "swf/records/font_records.h"
#include "swf/records/tag_code.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace kvx {

namespace test {

using TagBytes = std::vector<uint8_t>;

inline TagBytes Tag(uint16_t code, const std::vector<uint8_t>& body)
{
    FBitStream out;
    out.WriteTagHeader(code, body.size());
    for (const uint8_t byte : body) out.WriteByte(byte);
    return out.TakeBytes();
}

// A square glyph of the given size: a move that selects fill 1, four edges.
inline kvx::Shape SquareGlyph(int32_t size)
{
    kvx::Shape glyph{.fillBits = 1};
    glyph.records.push_back(kvx::StyleChangeRecord{.moveTo = kvx::TwipsPoint{0, -size}, .fillStyle1 = 1});
    glyph.records.push_back(kvx::StraightEdgeRecord{size, 0});
    glyph.records.push_back(kvx::StraightEdgeRecord{0, size});
    glyph.records.push_back(kvx::StraightEdgeRecord{-size, 0});
    glyph.records.push_back(kvx::StraightEdgeRecord{0, -size});
    return glyph;
}

// The body of a DefineFont2 (or DefineFont3) of square glyphs, one per
// code, with narrow offsets.
inline TagBytes DefineFont2Body(int version, uint16_t id, const std::string& name, std::vector<uint16_t> codes,
                                bool wideCodes, std::vector<int16_t> advances = {})
{
    kvx::DefineFont2Record font;
    font.version = uint8_t(version);
    font.id = id;
    font.name = name;
    font.wideCodes = wideCodes;
    font.glyphCount = uint16_t(codes.size());
    for (size_t i = 0; i < codes.size(); ++i) font.glyphs.push_back(SquareGlyph(int32_t(100 + i)));
    font.codes = std::move(codes);
    if (!advances.empty()) {
        font.hasLayout = true;
        font.layout = kvx::FontLayout{.ascent = 900, .descent = 200, .advances = std::move(advances)};
        font.layout->bounds.resize(font.glyphCount);
    }
    FBitStream body;
    kvx::WriteDefineFont2(body, font);
    return body.TakeBytes();
}

inline uint16_t DefineFont2Code(int version)
{
    return version == 3 ? TagCode::DefineFont3 : TagCode::DefineFont2;
}

inline TagBytes DefineFont2Tag(int version, uint16_t id, const std::string& name, std::vector<uint16_t> codes,
                               bool wideCodes, std::vector<int16_t> advances = {})
{
    return Tag(DefineFont2Code(version), DefineFont2Body(version, id, name, std::move(codes), wideCodes,
                                                         std::move(advances)));
}

// DefineFontInfo (version 1) or DefineFontInfo2: id, name, flags, the
// language byte of version 2, codes in the width the flag says.
inline TagBytes DefineFontInfoTag(int version, uint16_t id, const std::string& name, uint8_t flags,
                                  std::initializer_list<uint16_t> codes)
{
    std::vector<uint8_t> body{uint8_t(id), uint8_t(id >> 8), uint8_t(name.size())};
    body.insert(body.end(), name.begin(), name.end());
    body.push_back(flags);
    if (version == 2) body.push_back(1);  // Latin
    for (const uint16_t code : codes) {
        body.push_back(uint8_t(code));
        if (flags & 0x01) body.push_back(uint8_t(code >> 8));
    }
    return Tag(version == 2 ? TagCode::DefineFontInfo2 : TagCode::DefineFontInfo, body);
}

// DefineFont: id, the offset table, then the glyphs.
inline TagBytes DefineFontTag(uint16_t id, int glyphCount)
{
    FBitStream glyphs;
    std::vector<uint16_t> offsets;
    for (int i = 0; i < glyphCount; ++i) {
        offsets.push_back(uint16_t(2 * glyphCount + glyphs.GetSize()));
        kvx::WriteShape(glyphs, SquareGlyph(50 + i));
    }
    std::vector<uint8_t> body{uint8_t(id), uint8_t(id >> 8)};
    for (const uint16_t offset : offsets) body.push_back(uint8_t(offset)), body.push_back(uint8_t(offset >> 8));
    const std::vector<uint8_t> shapes = glyphs.TakeBytes();
    body.insert(body.end(), shapes.begin(), shapes.end());
    return Tag(TagCode::DefineFont, body);
}

} // namespace test

} // namespace kvx
