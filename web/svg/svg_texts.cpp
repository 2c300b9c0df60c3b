// Texts drawn glyph by glyph: static texts as the clips of glyph shapes the
// importer makes of them, dynamic texts laid out and outlined here.
#include "web/svg/svg_writer.h"

#include "model/import/swf_importer.h"
#include "model/library/library.h"
#include "model/object/data_keeper.h"
#include "model/shape/shape.h"
#include "model/text/font.h"
#include "model/text/text.h"
#include "model/timeline/movie_clip.h"
#include "model/timeline/sprite.h"
#include "model/value/cxform.h"
#include "model/value/swf_conversions.h"
#include "swf/parse/swf_parse.h"
#include "swf/parse/timeline_records.h"
#include "swf/records/tag_code.h"
#include "web/html5/html5_writer.h"
#include "web/html5/matrix_text.h"
#include "web/svg/svg_counters.h"

#include <algorithm>

namespace kvx {

namespace {

// The units of the installed fonts' outlines to one text height.
constexpr double kOutlineEm = 1020.0;

// Values outside a byte go to the nearest end: -5 gives 0 and 300 gives 255. A bare cast would
// wrap instead, making 300 into 44.
uint8_t Channel(int32_t value) { return uint8_t(std::clamp(value, 0, 255)); }

bool IsTextDefinition(uint16_t code)
{
    return code == TagCode::DefineText || code == TagCode::DefineText2 || code == TagCode::DefineEditText;
}

} // namespace

// Needs a movie with a root, which the loop reads without a check. Each text is converted and
// written before the next, so the picture keeps the order of the movie's records; both branches
// end in WriteSvgGlyphShape.
void CSvgWriter::WriteSvgOfTexts(const CSWFParse& movie)
{
    const ModelRun model;
    auto library = std::make_unique<zelLibrary>();
    library->onComponentRead = CHtml5Writer::OnHtml5ComponentRead;
    library->textFactory = [] { return std::make_unique<zelText>(); };
    zelDataKeeper& keeper = zelDataKeeper::Instance();
    keeper.SetLibrary(std::move(library));
    keeper.analysis.MotionAnalysePrecision = 1;
    keeper.analysis.GenerateGuideLine = false;
    // A static text becomes a clip of glyph shapes.
    SWFImporter importer(movie, keeper.Library(), {.glyphOutlines = true});
    for (const CSWFTag* record : movie.GetRoot()->Children()) {
        if (!IsTextDefinition(record->tagCode)) continue;
        const std::unique_ptr<zelObj> converted = importer.ConvertTag(*record);
        if (!converted) continue;
        if (converted->IsType(GObjSprite)) {
            zelMatrix unused;
            int n = 0;
            // Only the filter number is wanted here; it stays 0 for a text that is not placed. A
            // filter goes into the output during this call, so it stands ahead of the group that
            // refers to it.
            FindFirstPlacement(movie, record->characterId, unused, n, record->bounds.xmax - record->bounds.xmin,
                               record->bounds.ymax - record->bounds.ymin);
            if (n != 0) out_ << "<g style=\"filter:url(#filter" << n << ");\">\n";
            WriteSvgTimeline(static_cast<const zelSprite&>(*converted).Timeline());
            if (n != 0) out_ << "</g>\n";
        } else if (converted->IsType(GObjText)) {
            WriteSvgEditText(movie, static_cast<zelText&>(*converted));
        }
    }
}

void CSvgWriter::WriteSvgTimeline(const zelMovieClip& clip)
{
    const auto& layers = clip.Layers();
    // SVG paints later elements over earlier ones, so walking the layers from last to first puts
    // the first layer on top.
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
        if ((*layer)->GetFrameCount() == 0) continue;
        for (const auto& frameClip : (*layer)->FrameClips())
            for (const auto& key : frameClip->Keys()) {
                const zelObj* placed = key->GetPlacedObject();
                const zelCharacter* entry = key->GetCharacter(0);
                if (!placed) continue;
                if (placed->IsType(GObjShape)) {
                    zelMatrix matrix = entry ? entry->matrix : zelMatrix();
                    // Puts the corner of the stage at the picture's origin: with xmin 200, a
                    // translation of 500 becomes 300. The matrix is a copy, so the model keeps its
                    // own.
                    matrix.translateX -= frameRect_.xmin;
                    matrix.translateY -= frameRect_.ymin;
                    const zelCxform cxform = entry ? entry->cxform : zelCxform();
                    WriteSvgGlyphShape(static_cast<const zelShape&>(*placed), matrix, &cxform);
                } else if (placed->IsType(GObjSprite)) {
                    WriteSvgTimeline(static_cast<const zelSprite&>(*placed).Timeline());
                }
            }
    }
}

void CSvgWriter::WriteSvgGlyphShape(const zelShape& shape, const zelMatrix& matrix, const zelCxform* cxform)
{
    const int n = ++SvgCounters().glyphPath;
    out_ << "<g " << "id=\"" << "PathID_" << n << "\"" << " transform=\"" << MatrixText(matrix) << "\"" << ">\n";
    std::string style;
    const zelFillStyle* fill = shape.fillStyles.empty() ? nullptr : shape.fillStyles.front().get();
    // Only the first fill style counts. The paint element of a fill that is not solid is written
    // right here, inside the group and before the path; an empty id means there is none, and a
    // plain colour takes over.
    if (fill && fill->type != FillSolid) {
        const std::string id = WriteSvgFillDefinition(*fill);
        if (!id.empty()) style = "style=\"fill:url(#" + id + ")\" ";
    }
    if (style.empty()) {
        // The glyph's colour is the transform's addition; a glyph without
        // fill styles takes it too, or black without a transform.
        if (cxform)
            style = "style=\"" + SolidFillText(Channel(cxform->redAdd), Channel(cxform->greenAdd),
                                               Channel(cxform->blueAdd), Channel(cxform->alphaAdd)) + "\" ";
        else if (fill)
            style = "style=\"" + SolidFillText(fill->color.r, fill->color.g, fill->color.b, fill->color.a) + "\" ";
        else
            style = "style=\"" + SolidFillText(0, 0, 0, 255) + "\" ";
    }
    out_ << "<path " << style << "d=\"";
    bool started = false;
    for (const auto& record : shape.records) {
        switch (record->Kind()) {
        case ShapeRecordStyleChange: {
            const auto& change = static_cast<const zelShapeRecordChange&>(*record);
            // A later style change without a move adds nothing to the path. The first one writes
            // its move even when the flag is off, since the path has no start yet.
            if (!change.stateMoveTo && started) break;
            // Records hold twips and the path pixels, 20 to 1: a move to 100, 50 gives "M5 2.5".
            out_ << "M" << change.moveX / 20.0 << " " << change.moveY / 20.0;
            started = true;
            break;
        }
        case ShapeRecordStraightEdge: {
            const auto& edge = static_cast<const zelShapeRecordEdgeStraight&>(*record);
            // Path data must start with a move.
            if (!started) out_ << "M0 0";
            started = true;
            out_ << "l" << edge.dx / 20.0 << " " << edge.dy / 20.0;
            break;
        }
        case ShapeRecordCurvedEdge: {
            const auto& edge = static_cast<const zelShapeRecordEdgeCurved&>(*record);
            if (!started) out_ << "M0 0";
            started = true;
            // Both points of "q" count from the start of the curve, while the record's anchor
            // counts from its control point, so the deltas are added. Control 20, 0 and anchor 20,
            // 40 give "q1 0 2 2". The sum is taken in 64 bits so that large deltas cannot
            // overflow.
            out_ << "q" << edge.controlDx / 20.0 << " " << edge.controlDy / 20.0 << " "
                 << (int64_t(edge.controlDx) + edge.anchorDx) / 20.0 << " "
                 << (int64_t(edge.controlDy) + edge.anchorDy) / 20.0;
            break;
        }
        default: break;
        }
    }
    out_ << "\" />\n";
    out_ << "</g>\n";
}

void CSvgWriter::WriteSvgEditText(const CSWFParse& movie, zelText& text)
{
    if (text.kind != zelText::kDynamic || !text.dynaInfo.HasText()) return;
    text.Layout();
    text.BuildGlyphRecords();
    zelMatrix placement;
    int n = 0;
    FindFirstPlacement(movie, text.characterId, placement, n, text.bounds.right - text.bounds.left,
                       text.bounds.bottom - text.bounds.top);
    if (n != 0) out_ << "<g style=\"filter:url(#filter" << n << ");\">\n";
    for (const auto& glyph : text.glyphRecords) {
        // Spaces and control characters have nothing to draw. Each record carries its own
        // position, so leaving them out does not shift the glyphs after them.
        if (glyph->code <= 32 || !glyph->font) continue;
        zelFont& font = *glyph->font;
        const zelShape* shape = nullptr;
        int divisor = 20;
        const auto& codes = font.CodeTable();
        const auto found = std::find(codes.begin(), codes.end(), glyph->code);
        const size_t index = size_t(found - codes.begin());
        // The imported outline is preferred. The shape list may be shorter than the code table or
        // have empty slots, so both are checked before the entry is used.
        if (found != codes.end() && index < font.ImportedShapes().size() && font.ImportedShapes()[index]) {
            shape = font.ImportedShapes()[index]->shape.get();
        } else {
            shape = font.GetGlyphShape(glyph->code, false);
            divisor = 1;
        }
        if (!shape) continue;
        // WriteSvgGlyphShape takes a solid colour from the additions alone, so the glyph's colour
        // travels in them.
        zelCxform colour;
        colour.redAdd = glyph->color.r;
        colour.greenAdd = glyph->color.g;
        colour.blueAdd = glyph->color.b;
        colour.alphaAdd = glyph->color.a;
        // Imported outlines count as twenty times finer. At height 240 an imported glyph is scaled
        // by 240 / 20 / 1020, about 0.0118, and one from GetGlyphShape by 240 / 1020, about 0.235.
        const float scale = float((glyph->height / divisor) / kOutlineEm);
        const zelMatrix glyphMatrix(scale, scale, 0, 0, glyph->x, glyph->y);
        WriteSvgGlyphShape(*shape, glyphMatrix.Concat(placement).Concat(text.textMatrix), &colour);
    }
    if (n != 0) out_ << "</g>\n";
}

// The search ends at the first match in frame order, so later placements of the id have no effect.
// The size comes in twips and reaches the filter in whole pixels, cut off: 1190 becomes 59.
void CSvgWriter::FindFirstPlacement(const CSWFParse& movie, uint16_t id, zelMatrix& matrix, int& filterNumber,
                                    int32_t w, int32_t h)
{
    if (!movie.GetRoot()) return;
    for (const auto& frame : movie.GetRoot()->Frames())
        for (const auto& entry : frame->Characters()) {
            if (!entry.value || entry.value->characterId != id) continue;
            MatrixFromSwf(entry.value->matrix, matrix);
            filterNumber = WriteSvgFilter(entry.value->filters, int(w / 20.0), int(h / 20.0));
            return;
        }
}

} // namespace kvx
