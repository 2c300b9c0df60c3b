#include "modify/shapeedit/text_outline.h"

#include "model/shape/shape.h"
#include "model/text/edit_text_display.h"
#include "model/text/font.h"
#include "model/text/text.h"
#include "modify/shapeedit/drawing_flattener.h"

#include <algorithm>

namespace kvx {

namespace {

// The glyph's outline filled with its colour, and the matrix that puts it
// at its place and height; no shape for a glyph without an outline.
std::unique_ptr<zelShape> GlyphShape(const zelTextGlyphRecord& glyph, zelMatrix& placed)
{
    if (!glyph.font) return nullptr;
    // The movie's own outline wins over the installed face's, as players draw them.
    const zelShape* outline = glyph.font->OwnGlyphShape(glyph.code);
    double em = 1024.0 * std::max(glyph.font->glyphScaleDivisor, 1);
    if (!outline) {
        outline = glyph.font->GetGlyphShape(glyph.code, false);
        em = 1020.0;
    }
    if (!outline || outline->records.empty()) return nullptr;
    std::unique_ptr<zelShape> shape(static_cast<zelShape*>(outline->Clone().release()));
    shape->fillStyles.clear();
    shape->lineStyles.clear();
    auto fill = std::make_unique<zelFillStyle>();
    fill->type = FillSolid;
    fill->color = glyph.color;
    shape->fillStyles.push_back(std::move(fill));
    const auto scale = float(glyph.height / em);
    placed = zelMatrix(scale, scale, 0, 0, glyph.x, glyph.y);
    return shape;
}

} // namespace

std::unique_ptr<zelShape> TextOutlineShape(zelText& text)
{
    std::vector<zelTextGlyphRecord> glyphs;
    zelMatrix textMatrix;
    if (text.kind == zelText::kDynamic && text.glyphRecords.empty()) {
        glyphs = LayOutEditText(text).glyphs;
    } else {
        for (const auto& record : text.glyphRecords) glyphs.push_back(*record);
        textMatrix = text.textMatrix;
    }
    std::vector<std::unique_ptr<zelShape>> shapes;
    std::vector<PlacedShape> drawing;
    for (const zelTextGlyphRecord& glyph : glyphs) {
        zelMatrix placed;
        std::unique_ptr<zelShape> shape = GlyphShape(glyph, placed);
        if (!shape) continue;
        drawing.push_back({shape.get(), placed.Concat(textMatrix), zelCxform()});
        shapes.push_back(std::move(shape));
    }
    if (drawing.empty()) return nullptr;
    return FlattenDrawing(drawing);
}

} // namespace kvx
