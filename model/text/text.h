// A text character of the model (object type 514): a static text or a
// dynamic (edit) text. Its SWF face is the kind, the edit-text properties
// and the glyph records; its rich-text face is the lines of runs that
// layout builds from it and rebuilds the glyph records from.
#pragma once

#include "model/object/zel_obj.h"
#include "model/text/dyna_text_info.h"
#include "model/text/embed_character_set.h"
#include "model/text/paragraph.h"
#include "model/text/text_edit_base.h"
#include "model/text/text_glyph_record.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace kvx {

class zelFont;
class zelGlyphKeySink;

class RecordReader;
struct TextRecord;

class zelText : public zelObj {
public:
    static constexpr int32_t kStatic = 1;
    static constexpr int32_t kDynamic = 2;

    // A static text whose current font is the library's "Arial", height 12.
    zelText();
    ~zelText() override;

    // The zelObj part, the kind, the edit-text properties (dynamic texts),
    // the glyph records, the option byte, the embedded character set, the
    // text box (left, right, top, bottom) and the lines.
    void WriteToBinStream(oBinStream& out) const override;
    // Streams of version 1.61 and older have no option byte and no
    // character set.
    bool ReadFromBinStream(iBinStream& in) override;
    // The kind, the edit-text properties, clones of the glyph records
    // (appended), the character set, the option byte and the anti-alias
    // settings; not the lines, the text box or the text matrix. -1 for a
    // null target.
    int Copy(zelObj* target) const override;
    // Through the stream: the lines and the text box come along, the text
    // matrix and the anti-alias settings do not.
    std::unique_ptr<zelObj> Clone() const override;

    // Reads the kept DefineText, DefineText2 or DefineEditText tag. Strings
    // of movies from SWF 6 on (unicodeStrings) are UTF-8; text that is not
    // is read in the legacy code page, as are older movies' strings. With a
    // sink, glyphs the fonts defined themselves are placed in it as shapes.
    // False for another tag or one cut short.
    bool ConvertTextTag(bool unicodeStrings, zelGlyphKeySink* glyphs);
    // A CSMTextSettings body (text id first): thickness, sharpness and,
    // when grid fitting is asked, the anti-alias mode.
    void ApplyTextSettings(std::span<const uint8_t> body);
    // Builds the system outline of every glyph's code in its font.
    void PrepareGlyphShapes();
    void AddGlyphRecord(uint16_t code, zelFont* font, const zelColor& color, int32_t x, int32_t y, int16_t height);
    void ClearGlyphRecords() { glyphRecords.clear(); }
    // The library font of every run's face and style.
    void CollectFonts(std::set<zelFont*>& fonts) const;
    // The substitute of a face name (its case ignored), else the name.
    std::u16string MapFontName(std::u16string_view faceName) const;

    // Builds the lines, when there are none, from the glyph records of a
    // static text or the initial text of a dynamic one, and lays them out.
    void PrepareLayout();
    // PrepareLayout; the first layout also derives the text box (from the
    // first glyph of a static text and its lines, from the character's
    // bounds for a dynamic one); then every line is wrapped into the box.
    void Layout();
    // The glyph records again from the lines; a dynamic text's edit-text
    // properties and initial text follow its first line and run.
    void BuildGlyphRecords();
    // BuildGlyphRecords, and the layout counts as done.
    void RefreshGlyphRecords();

    int32_t kind = kStatic;
    zelMatrix textMatrix;  // DefineText's matrix; neither streamed nor copied
    std::vector<std::unique_ptr<zelTextGlyphRecord>> glyphRecords;
    zelDynaTextInfo dynaInfo;

    // The conversion's state between text records.
    zelFont* currentFont = nullptr;
    zelColor currentColor;
    uint16_t currentHeight = 12;
    int32_t currentX = 0;
    int32_t currentY = 0;

    std::unique_ptr<zelEmbedCharacterSet> embedCharacters = std::make_unique<zelEmbedCharacterSet>();
    uint8_t option = 0;  // streamed and copied; nothing gives it a meaning
    // 0 none given, 1 anti-alias for readability, 2 custom; from CSMTextSettings.
    uint8_t antiAliasMode = 0;
    float thickness = 0;
    float sharpness = 0;

    CTextEditBase editBase{this};
    Rect textBounds;  // the layout's text box
    std::vector<std::unique_ptr<CParagraph>> paragraphs;
    int32_t layoutDirty = 1;
    // Face name to replacement face name (UTF-8).
    std::map<std::string, std::string> fontSubstitutions;

    // The lines, which are empty, of the dynamic text's HTML: one per
    // paragraph, break and list item, read as a player reads them.
    void BuildHtmlParagraphs();

private:
    // A line per baseline of the glyph records, a run per glyph.
    void BuildStaticParagraphs();
    // A line per carriage return of the plain initial text.
    void BuildPlainParagraphs();
    // A first line of the settings, holding an empty run of the format.
    CParagraph& AddFirstLine(const ParagraphSettings& settings, const CTextFormat& format);
    bool ConvertStaticText(kvx::RecordReader& body, int version, zelGlyphKeySink* glyphs);
    void ConvertTextRecord(const kvx::TextRecord& record, bool withAlpha, zelGlyphKeySink* glyphs);
    void PlaceGlyph(uint32_t index, uint16_t code, int32_t x, zelGlyphKeySink& glyphs) const;
    bool ConvertEditText(kvx::RecordReader& body, bool unicodeStrings);
    // The current library's font of the id; null when it holds none.
    static zelFont* FindFont(uint16_t id);
    // That font, else the library's "Arial".
    static zelFont* FontOrArial(uint16_t id);
};

} // namespace kvx
