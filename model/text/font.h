// The model's font (object type 259, a library component). Its glyphs come
// from two places: the movie's own outlines, codes and advances read from
// its font tags, and the installed font of the same face and style, whose
// outlines are built on demand and cached by code. Outlines, advances and
// kerning are in 1/1020 of the text height; y grows downward.
//
// The installed font is opened when first needed: a face fontconfig does
// not have measures and draws with the "Arial" face (whatever fontconfig
// gives for it) and keeps its own name; when that fails too, glyphs are
// empty and measures 0.
#pragma once

#include "model/object/component.h"
#include "model/text/font_shape.h"
#include "model/text/system_font.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

class zelFont : public zelComponent {
public:
    // Languages of the SWF DefineFont2 language code.
    static constexpr uint8_t kLanguageNone = 0;
    static constexpr uint8_t kLanguageLatin = 1;

    // "Arial", regular.
    zelFont();
    zelFont(std::string_view faceName, bool bold, bool italic);
    ~zelFont() override;

    // The component part; the face name; bold, italic and wide-codes bytes.
    void WriteToBinStream(oBinStream& out) const override;
    // The same; the glyph tables start empty again. The movie's glyphs
    // (code table, imported shapes, advances) are not part of the stream.
    bool ReadFromBinStream(iBinStream& in) override;
    // Face name, the three style bytes and the glyph-scale divisor; the
    // target then measures with the installed font of its new face, and
    // drops the system outlines it had built. -1 for a null target.
    int Copy(zelObj* target) const override;
    std::unique_ptr<zelObj> Clone() const override;

    // The face name (exact bytes) and both style bytes equal: how the
    // library finds a font.
    bool Matches(std::string_view faceName, bool bold, bool italic) const;
    std::string GetFontName() const { return faceName; }
    // The face name as UTF-16: the model keeps it as UTF-8, but a name from
    // an old movie may be in the legacy code page.
    std::u16string GetWideFaceName() const;
    // "unnamed font", for fonts the movie gives no name; the tables start empty.
    void SetUnnamed();

    // The installed font's outline of the code, cached; with rebuild a new
    // outline replaces the cached one and the code is appended to the used
    // codes again. A code that cannot be outlined gives an empty shape that
    // the font keeps (not among the used codes). Never null; the font owns
    // the shape.
    zelShape* GetGlyphShape(uint16_t code, bool rebuild);
    // Whether the code's installed outline was built and cached.
    bool HasGlyph(uint16_t code) const;
    // Puts the used codes in ascending order, each once, so that glyph
    // indexes follow the order a font tag writes them in.
    void SortUsedCodes();
    // The position of the code among the used codes whose outline was
    // built; 0 when absent.
    uint16_t GetGlyphIndex(uint16_t code) const;
    // The code's advance, plus the kerning of (code, next) when next is not 0.
    int32_t GetAdvance(uint16_t code, uint16_t next);
    int32_t GetKerning(uint16_t first, uint16_t second);
    const SystemFontMetrics& GetTextMetrics();
    // The SWF language code of the installed font's character set.
    uint8_t GetLanguageCode();
    static uint8_t LanguageCodeOf(uint8_t charSet);
    // The font file drawn with; empty when none opened.
    std::string GetSystemFontPath();

    // Reads the kept tag: DefineFont (its glyphs appended), DefineFont2 or
    // DefineFont3 (name, style, glyphs, codes, advances). Glyph shapes are
    // made only with glyphOutlines (the importer's option). Names of movies
    // below SWF 6 (unicodeStrings false) and their double-byte codes are in
    // the legacy code page. False when the tag is no such font or is cut
    // short; what it held up to there is kept.
    bool ConvertFontTag(bool unicodeStrings, bool glyphOutlines);
    // DefineFontInfo or DefineFontInfo2: name, style and code table. False
    // for another tag or one cut short.
    bool ConvertFontInfoTag(bool unicodeStrings);

    // Codes whose system outline was built, in build order; the text
    // conversion maps glyph indexes to codes through them.
    const std::vector<uint16_t>& UsedCodes() const { return usedCodes_; }
    // Glyph index to code, as the movie's tags give them.
    const std::vector<uint16_t>& CodeTable() const { return codeTable_; }
    // The movie's own outlines by glyph index.
    const std::vector<std::unique_ptr<FontShape>>& ImportedShapes() const { return importedShapes_; }
    // From a DefineFont2/3 layout, by glyph index.
    const std::vector<uint16_t>& AdvanceTable() const { return advanceTable_; }
    // The movie's own outline of the code and its advance, in units of an
    // em of 1024 x glyphScaleDivisor: a player draws with these wherever
    // the font has them. Null (0) when it has none for the code.
    const zelShape* OwnGlyphShape(uint16_t code) const;
    int32_t OwnAdvance(uint16_t code) const;

    std::string faceName = "Arial";
    uint8_t bold = 0;
    uint8_t italic = 0;
    // Travels in the stream and in font references; plays no part in lookups.
    uint8_t wideCodes = 0;
    // 20 for DefineFont3 fonts, whose outlines are drawn 20 times finer.
    int32_t glyphScaleDivisor = 1;

private:
    // The installed font, opened on first use; null when neither the face
    // nor the fallback opens.
    SystemFont* System();
    void ReleaseSystemFont();
    // The system outlines with the installed font they came from.
    void ClearSystemGlyphs();
    // Everything: the system outlines and the movie's tables.
    void ClearGlyphs();
    void AddImportedShape(std::unique_ptr<zelShape> shape);
    void AddCode(uint16_t code, bool unicodeStrings);

    std::unique_ptr<SystemFont> system_;
    bool systemOpened_ = false;
    std::vector<uint16_t> usedCodes_;
    std::map<uint16_t, std::unique_ptr<FontShape>> glyphCache_;
    std::vector<uint16_t> codeTable_;
    std::vector<std::unique_ptr<FontShape>> importedShapes_;
    std::vector<uint16_t> advanceTable_;
    // Code to glyph index, made on first use.
    mutable std::map<uint16_t, size_t> ownIndex_;
    // The glyph index of the code's own outline; SIZE_MAX when none.
    size_t OwnIndex(uint16_t code) const;
};

} // namespace kvx
