// The standalone movie of a font: every glyph shown in pages of up to 400,
// one page a second, each a grid of glyph cells in a text of its own.
#include "swf/parse/standalone_movie.h"
#include "swf/records/tag_code.h"
#include "swf/parse/swf_base_parse.h"
#include "swf/parse/swf_tag.h"
#include "swf/parse/tag_movie_branches.h"
#include "swf/records/font_records.h"
#include "swf/records/record_reader.h"

#include "swf/write/control_tags.h"
#include "swf/write/place_object.h"
#include "swf/write/text_tags.h"

#include <algorithm>

namespace kvx {

namespace {

constexpr uint32_t kGlyphsPerPage = 400;
constexpr int32_t kCell = 960;
constexpr uint16_t kGlyphHeight = 720;
constexpr int32_t kPagePosition = 200;
// The first row's baseline below the text's origin.
constexpr int32_t kBaseline = 36;

// The count the parse saw: DefineFont's from its offset table, DefineFont2
// and 3 as stored.
uint32_t GlyphCount(const CSWFBaseParse& source, const CSWFTag& font)
{
    RecordReader reader(source.GetRecordBody(font));
    if (font.tagCode == TagCode::DefineFont) return ReadDefineFont(reader).glyphCount;
    return ReadDefineFont2(reader, font.tagCode == TagCode::DefineFont3 ? 3 : 2).glyphCount;
}

// Fewest columns of a square grid holding the glyphs.
int32_t Columns(uint32_t glyphs)
{
    int32_t columns = 0;
    while (uint32_t(columns * columns) < glyphs) ++columns;
    return columns;
}

// Rows of up to `columns` glyph cells, each row's line set by the style
// record that starts it: a style record without glyphs after it would end
// the text record list early.
std::unique_ptr<FDTDefineText2> PageText(FMovieWriter& writer, uint16_t fontId, const FColor& color,
                                         uint32_t firstGlyph, uint32_t endGlyph, int32_t columns)
{
    const int32_t side = columns * kCell;
    auto text = std::make_unique<FDTDefineText2>(writer, FRect(0, 0, side, side + kCell),
                                                 FMatrix(false, 0, 0, false, 0, 0, 0, kGlyphHeight));
    uint32_t glyph = firstGlyph;
    for (int32_t row = 0; row < columns && glyph < endGlyph; ++row) {
        const bool first = row == 0;
        text->AddTextRecord(std::make_unique<FTextChangeRecord>(first, first, true, true, fontId, kGlyphHeight, color,
                                                                0, int16_t(row * kCell + kBaseline), true));
        auto line = std::make_unique<FTextGlyphRecord>();
        for (int32_t column = 0; column < columns && glyph < endGlyph; ++column)
            line->AddGlyphEntry(uint16_t(glyph++), int16_t(kCell));
        text->AddTextRecord(std::move(line));
    }
    return text;
}

} // namespace

bool BuildFontMovie(StandaloneMovie& movie, const CSWFTag& font, bool)
{
    if (font.tagCode != TagCode::DefineFont && font.tagCode != TagCode::DefineFont2 && font.tagCode != TagCode::DefineFont3) return true;
    movie.AddBlock(font, true);
    if (font.tagCode == TagCode::DefineFont) {
        for (const CSWFTag* child : font.Children()) {
            if (child->tagCode != TagCode::DefineFontInfo || child->isPlaceholder) continue;
            movie.AddBlock(*child, false);
            break;
        }
    }

    const uint32_t glyphs = GlyphCount(movie.Source(), font);
    const uint32_t pages = (glyphs + kGlyphsPerPage - 1) / kGlyphsPerPage;
    // The texts take the ids after the font's; past 65535 they would wrap
    // onto other characters.
    if (uint32_t(font.characterId) + pages > 0xFFFF) return false;
    FMovieWriter& writer = movie.Writer();
    for (uint16_t handedOut = 0; handedOut < font.characterId;) handedOut = writer.NextCharacterId();

    const uint32_t background = movie.Background();
    const FColor inverse(uint8_t(255 - (background >> 16 & 0xFF)), uint8_t(255 - (background >> 8 & 0xFF)),
                         uint8_t(255 - (background & 0xFF)), 255);
    int32_t widest = 0;
    for (uint32_t page = 0; page < pages; ++page) {
        const uint32_t first = page * kGlyphsPerPage;
        const uint32_t end = std::min(glyphs, first + kGlyphsPerPage);
        const int32_t columns = Columns(end - first);
        widest = std::max(widest, columns);
        auto text = PageText(writer, font.characterId, inverse, first, end, columns);
        const uint16_t textId = text->GetId();
        movie.Add(std::move(text));
        if (page > 0) movie.Add(std::make_unique<FCTRemoveObject2>(1));
        movie.Add(std::make_unique<FCTPlaceObject2>(false, false, true, false, 1, textId,
                                                    FMatrix(false, 0, 0, false, 0, 0, kPagePosition, kPagePosition),
                                                    std::nullopt, 0, std::nullopt, 0));
        movie.Add(std::make_unique<FCTShowFrame>());
    }
    movie.rect.xmax = widest * kCell + 2 * kPagePosition;
    movie.rect.ymax = widest * kCell + kCell + 2 * kPagePosition;
    movie.rate = 1.0f;
    return true;
}

} // namespace kvx
