// The text tags of a movie read into a text through the SWF layer's typed
// text records: static texts (DefineText, DefineText2) as glyph records,
// edit texts (DefineEditText) as their properties.
#include "model/text/text.h"

#include "model/library/library.h"
#include "model/object/data_keeper.h"
#include "model/object/kept_tag_body.h"
#include "model/text/font.h"
#include "model/text/glyph_key_sink.h"
#include "model/value/swf_conversions.h"
#include "swf/records/edit_text.h"
#include "swf/records/font_metadata.h"
#include "swf/records/tag_code.h"
#include "swf/records/text_records.h"
#include "util/ansi.h"
#include "util/utf.h"

#include <algorithm>
#include <cstdint>

namespace kvx {

namespace {

// A movie string as UTF-16: UTF-8 from SWF 6 on, the legacy code page
// before. Bytes that are no UTF-8 in a newer movie were written in the
// legacy code page by a tool that ignored the version; they are read so.
std::u16string MovieText(const std::string& bytes, bool unicodeStrings)
{
    if (unicodeStrings)
        if (const std::optional<std::string> utf8 = NativeUtf8(bytes, true)) return NativeUtf8ToWide(*utf8);
    return AnsiToWide(bytes);
}

Rect ModelRect(const kvx::TwipsRect& rect)
{
    Rect model;
    model.Set(rect.xmin, rect.ymin, rect.xmax, rect.ymax);
    return model;
}

} // namespace

zelFont* zelText::FindFont(uint16_t id)
{
    zelObj* component = zelDataKeeper::Instance().Library().FindComponent(id);
    // An id that belongs to another kind of component gives null, just like an unknown id.
    return component && component->IsType(GObjFont) ? dynamic_cast<zelFont*>(component) : nullptr;
}

zelFont* zelText::FontOrArial(uint16_t id)
{
    if (zelFont* font = FindFont(id)) return font;
    return zelDataKeeper::Instance().Library().GetOrCreateFont("Arial", false, false);
}

bool zelText::ConvertTextTag(bool unicodeStrings, zelGlyphKeySink* glyphs)
{
    // Tags other than the three text tags convert nothing and give false. The checks for a whole
    // body and for reads past its end come last, so a false result can still leave this text's
    // fields changed.
    KeptTagBody tag = ReadKeptTagBody(*this);
    bool converted = false;
    if (tag.code == TagCode::DefineText || tag.code == TagCode::DefineText2)
        converted = ConvertStaticText(tag.body, tag.code == TagCode::DefineText2 ? 2 : 1, glyphs);
    else if (tag.code == TagCode::DefineEditText)
        converted = ConvertEditText(tag.body, unicodeStrings);
    return converted && tag.whole && !tag.body.Overran();
}

bool zelText::ConvertStaticText(kvx::RecordReader& body, int version, zelGlyphKeySink* glyphs)
{
    const kvx::DefineTextRecord text = kvx::ReadDefineText(body, version);
    kind = kStatic;
    bounds = ModelRect(text.bounds);
    MatrixFromSwf(text.matrix, textMatrix);
    // The pen starts at the origin and is then carried from record to record.
    currentX = currentY = 0;
    for (const kvx::TextRecord& record : text.records) ConvertTextRecord(record, version == 2, glyphs);
    return true;
}

void zelText::ConvertTextRecord(const kvx::TextRecord& record, bool withAlpha, zelGlyphKeySink* glyphs)
{
    // A record names only what changes: font, colour, offsets and height otherwise stay as the
    // previous record left them.
    if (record.fontId) currentFont = FontOrArial(*record.fontId);
    if (record.color) {
        const zelColor color = zelColor::FromArgb(*record.color);
        // Colours in DefineText have no alpha, so there the current alpha stays; DefineText2
        // brings its own.
        currentColor = zelColor(color.r, color.g, color.b, withAlpha ? color.a : currentColor.a);
    }
    if (record.xOffset) currentX = *record.xOffset;
    if (record.yOffset) currentY = *record.yOffset;
    // The format stores a height only together with a font, so without a font the record's height
    // means nothing and the earlier one stays in force.
    if (record.fontId) currentHeight = record.height;

    const std::vector<uint16_t>& usedCodes = currentFont->UsedCodes();
    int32_t x = currentX;
    for (const kvx::GlyphEntry& glyph : record.glyphs) {
        // Glyph entries hold positions in the font, not characters. The font's used codes
        // translate them; a position past that table serves as the code itself, cut to 16 bits.
        const uint16_t code = glyph.index < usedCodes.size() ? usedCodes[glyph.index] : uint16_t(glyph.index);
        AddGlyphRecord(code, currentFont, currentColor, x, currentY, int16_t(currentHeight));
        if (glyphs) PlaceGlyph(glyph.index, code, x, *glyphs);
        // Hostile advances may not wrap around.
        x = int32_t(std::clamp<int64_t>(int64_t(x) + glyph.advance, INT32_MIN, INT32_MAX));
    }
    // A following record without an x offset goes on here: a start at 100 with advances of 40 and
    // 60 leaves the pen at 200.
    currentX = x;
}

void zelText::PlaceGlyph(uint32_t index, uint16_t code, int32_t x, zelGlyphKeySink& glyphs) const
{
    const auto& shapes = currentFont->ImportedShapes();
    // Spaces, positions past the imported shapes and entries without a shape place nothing; the
    // caller still moves the pen by their advance.
    if (index >= shapes.size() || code == ' ' || !shapes[index]->shape) return;
    const double divisor = currentFont->glyphScaleDivisor != 0 ? currentFont->glyphScaleDivisor : 1;
    // With divisor 1 a height of 510 gives a scale of 0.5. A divisor of 0 was taken as 1 above,
    // which keeps the division defined.
    const float scale = float(currentHeight / 1020.0 / divisor);
    const zelMatrix placed = zelMatrix(scale, scale, 0, 0, x, currentY).Concat(textMatrix);
    zelCxform cxform;
    // The text colour travels in the additive terms of the colour transform, so the shared shape
    // itself is not recoloured.
    cxform.alphaAdd = currentColor.a;
    cxform.redAdd = currentColor.r;
    cxform.greenAdd = currentColor.g;
    cxform.blueAdd = currentColor.b;
    glyphs.AddCharacterKey(shapes[index]->shape.get(), placed, cxform);
}

bool zelText::ConvertEditText(kvx::RecordReader& body, bool unicodeStrings)
{
    // The typed record reads the font class, which lies before the font
    // height: every later field stays where it belongs.
    const kvx::DefineEditTextRecord text = kvx::ReadDefineEditText(body);
    kind = kDynamic;
    bounds = ModelRect(text.bounds);
    currentX = currentY = 0;
    zelDynaTextInfo& info = dynaInfo;
    info.flags = text.flags;
    info.font = nullptr;
    info.fontHeight = 0;
    if (info.HasFont()) {
        // No Arial fallback yet: a null font here skips the embedding step below, and the end of
        // the method fills the gap.
        info.font = FindFont(text.fontId);
        if (info.font && info.UseOutlines()) {
            const std::vector<uint16_t>& codes = info.font->CodeTable();
            // The font's codes are appended to those already there, without a check for
            // duplicates.
            embedCharacters->extraCodes.insert(embedCharacters->extraCodes.end(), codes.begin(), codes.end());
        }
        info.fontHeight = text.fontHeight;
    }
    if (info.HasTextColor()) info.textColor = zelColor::FromArgb(text.color);
    info.maxLength = info.HasMaxLength() ? text.maxLength : 0;
    const bool layout = info.HasLayout();
    // Without the layout flag these fields are zeroed, so a repeated conversion keeps no alignment
    // or margins from an earlier one. The text colour and initial text are different: they keep
    // their old value when their flag is missing.
    info.alignment = layout ? text.align : 0;
    info.leftMargin = layout ? int16_t(text.leftMargin) : 0;
    info.rightMargin = layout ? int16_t(text.rightMargin) : 0;
    info.indent = layout ? int16_t(text.indent) : 0;
    info.leading = layout ? text.leading : 0;
    info.SetVariableName(MovieText(text.variableName, unicodeStrings));
    if (info.HasText()) info.initialText = MovieText(text.initialText, unicodeStrings);
    // Covers both a text without a font and one whose font id was not found. It runs after the
    // embedding step, so the codes of the fallback font are not added.
    if (!info.font) info.font = FontOrArial(0);
    return true;
}

void zelText::ApplyTextSettings(std::span<const uint8_t> body)
{
    kvx::RecordReader in(body);
    const kvx::CsmTextSettingsRecord settings = kvx::ReadCsmTextSettings(in);
    thickness = settings.thickness;
    sharpness = settings.sharpness;
    // Mode 2 needs both values to be nonzero: thickness 0 with sharpness 50 gives mode 1. A grid
    // fit of 0 leaves the mode as it was.
    if (settings.gridFit != 0) antiAliasMode = thickness != 0 && sharpness != 0 ? 2 : 1;
}

} // namespace kvx
