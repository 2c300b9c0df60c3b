// The font tags of a movie read into a font: its own glyphs through the
// SWF layer's typed font records, its name and style, and the system
// outline of every code it has.
#include "model/text/font.h"

#include "model/object/kept_tag_body.h"
#include "model/shape/swf_shape_records.h"
#include "swf/records/font_records.h"
#include "swf/records/tag_code.h"
#include "util/ansi.h"

namespace kvx {

namespace {

// The model keeps names as UTF-8; movies below SWF 6 store them in the
// legacy code page.
std::string ModelName(const std::string& bytes, bool unicodeStrings)
{
    return unicodeStrings ? bytes : AnsiToUtf8(bytes);
}

} // namespace

void zelFont::AddImportedShape(std::unique_ptr<zelShape> shape)
{
    importedShapes_.push_back(std::make_unique<FontShape>(std::move(shape), true, 1));
}

void zelFont::AddCode(uint16_t code, bool unicodeStrings)
{
    // A wide code of an old movie is a double-byte character, lead byte high.
    if (!unicodeStrings && code > 0xFF) {
        const char bytes[2] = {char(code >> 8), char(code & 0xFF)};
        code = AnsiFirstWideChar(std::string_view(bytes, 2));
    }
    GetGlyphShape(code, false);
    codeTable_.push_back(code);
    ownIndex_.clear();
}

bool zelFont::ConvertFontTag(bool unicodeStrings, bool glyphOutlines)
{
    KeptTagBody tag = ReadKeptTagBody(*this);
    const uint32_t code = tag.code;
    kvx::RecordReader& in = tag.body;
    bool whole = tag.whole;

    const auto addGlyphs = [&](const std::vector<kvx::Shape>& glyphs) {
        if (!glyphOutlines) return;
        for (const kvx::Shape& glyph : glyphs) {
            auto shape = std::make_unique<zelShape>();
            auto fill = std::make_unique<zelFillStyle>();
            fill->type = FillSolid;
            shape->fillStyles.push_back(std::move(fill));
            AppendGlyphRecords(glyph, *shape);
            AddImportedShape(std::move(shape));
        }
    };

    if (code == TagCode::DefineFont) {
        const kvx::DefineFontRecord font = kvx::ReadDefineFont(in);
        addGlyphs(font.glyphs);
        return whole && font.glyphs.size() == font.glyphCount && !in.Overran();
    }
    if (code != TagCode::DefineFont2 && code != TagCode::DefineFont3) return false;

    const kvx::DefineFont2Record font = kvx::ReadDefineFont2(in, code == TagCode::DefineFont3 ? 3 : 2);
    bold = font.bold;
    italic = font.italic;
    wideCodes = font.wideCodes;
    faceName = ModelName(font.name, unicodeStrings);
    ClearGlyphs();
    addGlyphs(font.glyphs);
    whole = whole && font.glyphs.size() == font.glyphCount && font.codes && font.codes->size() == font.glyphCount;
    if (font.codes)
        for (const uint16_t glyphCode : *font.codes) AddCode(glyphCode, unicodeStrings);
    if (font.layout)
        for (const int16_t advance : font.layout->advances) advanceTable_.push_back(uint16_t(advance));
    return whole && !in.Overran();
}

bool zelFont::ConvertFontInfoTag(bool unicodeStrings)
{
    KeptTagBody tag = ReadKeptTagBody(*this);
    const uint32_t code = tag.code;
    if (code != TagCode::DefineFontInfo && code != TagCode::DefineFontInfo2) return false;
    kvx::RecordReader& in = tag.body;
    const bool whole = tag.whole;

    const int version = code == TagCode::DefineFontInfo2 ? 2 : 1;
    const kvx::DefineFontInfoRecord info = kvx::ReadDefineFontInfo(in, version);
    faceName = ModelName(info.name, unicodeStrings);
    italic = info.italic;
    bold = info.bold;
    // DefineFontInfo2 always has wide codes; one that says otherwise is read
    // as if it did, rather than as bytes that split each code in two.
    wideCodes = info.wideCodes || version == 2;
    ClearGlyphs();
    if (info.wideCodes || version == 1) {
        for (const uint16_t glyphCode : info.codes) AddCode(glyphCode, unicodeStrings);
    } else {
        for (size_t i = 0; i + 1 < info.codes.size(); i += 2)
            AddCode(uint16_t(info.codes[i] | info.codes[i + 1] << 8), unicodeStrings);
    }
    return whole && !in.Overran();
}

} // namespace kvx
