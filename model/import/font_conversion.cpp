// Fonts and texts: fonts from their own records or from their information
// records, their glyph shapes as shape symbols, and texts either as text
// objects or, with glyph outlines, as one-frame sprites of glyph placements.
#include "model/import/glyph_names.h"
#include "model/import/swf_importer.h"

#include "model/library/library.h"
#include "model/text/font.h"
#include "model/text/glyph_key_sink.h"
#include "model/text/text.h"
#include "model/timeline/sprite.h"
#include "swf/parse/swf_parse.h"
#include "swf/records/tag_code.h"

namespace kvx {

namespace {

// Must look for the same child records as FontSource: MakeFont leaves out a font on this answer,
// and FontSource then leads to the record that does make it.
bool HasFontInfo(const CSWFTag& font)
{
    for (const CSWFTag* child : font.Children())
        if (child->tagCode == TagCode::DefineFontInfo || child->tagCode == TagCode::DefineFontInfo2) return true;
    return false;
}

// The record a text's font comes from: the information record of a
// DefineFont that has one, else the font record itself.
const CSWFTag* FontSource(const CSWFTag& font)
{
    for (const CSWFTag* child : font.Children())
        if (child->tagCode == TagCode::DefineFontInfo || child->tagCode == TagCode::DefineFontInfo2) return child;
    return &font;
}

// Places a static text's glyphs in the frame clip of its sprite, as the
// glyphs' shape symbols.
class GlyphClipSink : public zelGlyphKeySink {
public:
    GlyphClipSink(zelFrameClip& clip, const std::map<const zelObj*, zelObj*>& symbols)
        : clip_(clip), symbols_(symbols) {}

    void AddCharacterKey(zelObj* character, const zelMatrix& matrix, const zelCxform& cxform) override
    {
        // The map's keys are the fonts' own shapes; a glyph without a symbol is placed as the
        // character itself.
        const auto symbol = symbols_.find(character);
        clip_.AddCharacterKey(symbol != symbols_.end() ? symbol->second : character, matrix, cxform, 0, nullptr);
    }

private:
    zelFrameClip& clip_;
    const std::map<const zelObj*, zelObj*>& symbols_;
};

} // namespace

// Builds a font from its own record. A DefineFont yields nothing unless glyph outlines are wanted
// and it has no information record; other font records yield a font, with outlines when either
// outline option is set.
std::unique_ptr<zelObj> SWFImporter::MakeFont(const CSWFTag& record)
{
    const bool unicode = parser_.GetVersion() >= 6;
    if (record.tagCode == TagCode::DefineFont) {
        // Such a font comes from its information record.
        if (!options_.glyphOutlines || HasFontInfo(record)) return nullptr;
        auto font = std::make_unique<zelFont>();
        KeepTag(*font, record);
        font->ConvertFontTag(unicode, true);
        // Without an information record there are no character codes to name glyphs by, so their
        // symbols are numbered.
        AddGlyphSymbols(*font, true);
        return font;
    }
    auto font = std::make_unique<zelFont>();
    KeepTag(*font, record);
    font->ConvertFontTag(unicode, options_.glyphOutlines || options_.fontOutlines);
    // DefineFont3 stores glyph coordinates at 20 times the resolution of earlier font tags, so
    // 20480 stands for 1024.
    if (record.tagCode == TagCode::DefineFont3) font->glyphScaleDivisor = 20;
    if (options_.glyphOutlines) AddGlyphSymbols(*font, false);
    return font;
}

// Builds a font from its information record, which has names and codes but no outlines; those come
// from the DefineFont of the same id when an option asks for them. Without that tag the font is
// returned as it is.
std::unique_ptr<zelObj> SWFImporter::MakeFontFromInfo(const CSWFTag& record)
{
    const bool unicode = parser_.GetVersion() >= 6;
    auto font = std::make_unique<zelFont>();
    KeepTag(*font, record);
    font->ConvertFontInfoTag(unicode);
    if (!options_.glyphOutlines && !options_.fontOutlines) return font;
    const CSWFTag* glyphs = parser_.GetRoot()->FindByIdAndCode(record.characterId, TagCode::DefineFont, false);
    if (!glyphs) return font;
    // The font reads its glyphs from the DefineFont tag, then keeps its own tag again.
    std::vector<uint8_t> info = font->TagBytes();
    KeepTag(*font, *glyphs);
    font->ConvertFontTag(unicode, true);
    font->SetTagBytes(std::move(info));
    font->tagCode = record.tagCode;
    if (options_.glyphOutlines) AddGlyphSymbols(*font, false);
    return font;
}

// Turns a font's glyph shapes into library symbols and records them in glyphSymbols_ for
// GlyphClipSink. The key is the address of the font's own shape, the value its clone in the
// library. Numbered names give Sans_Bold_1 for the first glyph of a bold Sans; otherwise code 65
// gives Sans_Bold_A.
void SWFImporter::AddGlyphSymbols(const zelFont& font, bool numberedNames)
{
    std::string face = font.faceName;
    if (font.bold) face += "_Bold";
    if (font.italic) face += "_Italic";
    const auto& shapes = font.ImportedShapes();
    const auto& codes = font.CodeTable();
    const bool unicode = parser_.GetVersion() >= 6;
    for (size_t i = 0; i < shapes.size(); ++i) {
        if (!shapes[i]->shape) continue;
        std::unique_ptr<zelObj> symbol = shapes[i]->shape->Clone();
        if (!symbol) continue;
        // Glyphs without a code take "?".
        const uint16_t code = i < codes.size() ? codes[i] : uint16_t('?');
        symbol->name = face + "_" + (numberedNames ? std::to_string(i + 1) : kvx::GlyphLabel(code, unicode));
        glyphSymbols_[shapes[i]->shape.get()] = library_.AddComponent(std::move(symbol), true);
    }
}

// Builds a text object or, for static text with glyph outlines, a sprite with one clip of glyph
// placements. Order matters: the loop over the children converts the fonts, and so fills the glyph
// symbols, before ConvertTextTag runs.
std::unique_ptr<zelObj> SWFImporter::MakeText(const CSWFTag& record)
{
    std::unique_ptr<zelText> text = std::make_unique<zelText>();
    KeepTag(*text, record);
    // The factory may supply the caller's own kind of text. A null or non-text result is dropped
    // and the plain text stays; an accepted one takes over the tag bytes, id and code already
    // kept.
    if (library_.textFactory) {
        std::unique_ptr<zelObj> made = library_.textFactory();
        if (made && made->IsType(GObjText)) {
            made->SetTagBytes(text->TagBytes());
            made->characterId = text->characterId;
            made->tagCode = text->tagCode;
            text.reset(static_cast<zelText*>(made.release()));
        }
    }
    text->bounds = Rect{record.bounds.xmin, record.bounds.ymin, record.bounds.xmax, record.bounds.ymax};
    for (const CSWFTag* child : record.Children()) {
        if (child->tagCode == TagCode::CsmTextSettings)
            text->ApplyTextSettings(parser_.GetRecordBody(*child));
        else
            ConvertMissing(FontSource(*child));
    }
    const bool unicode = parser_.GetVersion() >= 6;
    const bool isStatic = record.tagCode == TagCode::DefineText || record.tagCode == TagCode::DefineText2;
    // Other text tags stay text objects even with glyph outlines.
    if (!options_.glyphOutlines || !isStatic) {
        text->ConvertTextTag(unicode, nullptr);
        return text;
    }
    auto sprite = std::make_unique<zelSprite>();
    // The sprite takes over the text's id, so a placement of that id finds the sprite.
    sprite->characterId = text->characterId;
    sprite->tagCode = TagCode::DefineSprite;
    zelMovieClip& timeline = sprite->Timeline();
    zelLayer* layer = timeline.AddLayer(std::make_unique<zelLayer>(timeline.NextLayerName()));
    zelFrameClip* clip = layer->SplitFrameClip(std::make_unique<zelFrameClip>(0, 1), 0, false);
    GlyphClipSink sink(*clip, glyphSymbols_);
    text->ConvertTextTag(unicode, &sink);
    sprite->bounds = text->bounds;
    return sprite;
}

} // namespace kvx
