/*
 * Turns model shapes, images, fonts and texts into SWF tags and adds them to a movie writer. The
 * Make functions build the parts of a tag without touching the writer; the Build and Emit
 * functions create whole tags, take their ids and hand them over. Images go out before the shape
 * that fills with them and fonts before the text that draws with them, because fills and text
 * records copy the characterId found in the model object at that moment. A nonzero characterId
 * also marks an image or font as already written, so it must belong to the writer in use.
 */
#include "modify/engine/swf_engine.h"

#include "model/image/image.h"
#include "model/shape/shape.h"
#include "model/text/font.h"
#include "model/text/layout_math.h"
#include "model/text/text.h"
#include "modify/engine/image_payload.h"
#include "swf/records/shape_styles.h"
#include "swf/write/bitmap_tags.h"
#include "swf/write/edit_text_tag.h"
#include "swf/write/font_tag.h"
#include "swf/write/movie_writer.h"
#include "swf/write/shape_tags.h"
#include "swf/write/text_tags.h"
#include "util/utf.h"

#include <algorithm>
#include <set>
#include <tuple>

namespace kvx {

namespace {

constexpr int32_t kFixedOne = 0x10000;
constexpr uint16_t kNoBitmap = 0xFFFF;
// Model glyph measures are in 1/1020 of the text height.
constexpr double kGlyphUnits = 1020.0;

// Values out of range stop at the edge instead of wrapping: 40000 becomes 32767, not -25536.
int16_t ToInt16(int64_t value)
{
    return int16_t(std::clamp<int64_t>(value, INT16_MIN, INT16_MAX));
}

uint16_t ToUInt16(int64_t value)
{
    return uint16_t(std::clamp<int64_t>(value, 0, UINT16_MAX));
}

FRect MakeRect(const Rect& rect)
{
    return FRect(rect.left, rect.top, rect.right, rect.bottom);
}

// Styles can be replaced in the middle of a shape, so the style changes among the records are
// searched as well as the shape's first list.
template <typename Visit>
void ForEachLineStyle(const zelShape& shape, Visit visit)
{
    for (const auto& line : shape.lineStyles) visit(*line);
    for (const auto& record : shape.records) {
        if (record->Kind() != ShapeRecordStyleChange) continue;
        for (const auto& line : static_cast<const zelShapeRecordChange&>(*record).newLineStyles) visit(*line);
    }
}

template <typename Visit>
void ForEachFillStyle(const zelShape& shape, Visit visit)
{
    for (const auto& fill : shape.fillStyles) visit(*fill);
    for (const auto& record : shape.records) {
        if (record->Kind() != ShapeRecordStyleChange) continue;
        for (const auto& fill : static_cast<const zelShapeRecordChange&>(*record).newFillStyles) visit(*fill);
    }
    // A line may be painted with a fill of its own; counting it here lets UsesImages notice a
    // bitmap that only a line uses.
    ForEachLineStyle(shape, [&](const zelLineStyle& line) {
        if (line.fill) visit(*line.fill);
    });
}

std::unique_ptr<FFillStyleArray> MakeFillArray(const std::vector<std::unique_ptr<zelFillStyle>>& fills, bool alpha,
                                               bool extended)
{
    auto array = std::make_unique<FFillStyleArray>();
    for (const auto& fill : fills)
        if (auto style = zelSWFEngine::MakeFillStyle(*fill, alpha, extended)) array->AddFillStyle(std::move(style));
    return array;
}

std::unique_ptr<FLineStyleArray> MakeLineArray(const std::vector<std::unique_ptr<zelLineStyle>>& lines, bool alpha,
                                               bool extended)
{
    auto array = std::make_unique<FLineStyleArray>();
    for (const auto& line : lines) array->AddLineStyle(zelSWFEngine::MakeLineStyle(*line, alpha, extended));
    return array;
}

// Writes any of the four shape tags. The flags must suit the tag: `alpha` from DefineShape3 on,
// `extended` for DefineShape4 only, as BuildDefineShape passes them.
template <typename Tag>
uint16_t BuildShapeTag(FMovieWriter& writer, const zelShape& shape, bool alpha, bool extended)
{
    auto tag = std::make_unique<Tag>(writer, MakeRect(shape.bounds));
    // Compiled for DefineShape4 alone, so the other tag types need no edge bounds or stroke flags.
    if constexpr (std::is_same_v<Tag, FDTDefineShape4>) {
        Rect edges = shape.hasEdgeBounds ? shape.edgeBounds : shape.bounds;
        tag->SetEdgeBounds(MakeRect(edges));
        // Flags read from a movie are kept as they were: bit 2 is non-scaling strokes, bit 1
        // scaling strokes, bit 4 the winding rule. A value of 5 thus gives scaling strokes with
        // the winding rule.
        if (shape.shape4Flags) {
            tag->SetStrokeFlags((*shape.shape4Flags & 2) != 0, (*shape.shape4Flags & 1) != 0);
            tag->SetFillWindingRule((*shape.shape4Flags & 4) != 0);
        } else {
            bool nonScaling = false, scaling = false;
            // Only 3, no scaling in either direction, counts as non-scaling; a line held in one
            // direction still counts as scaling. Both flags can end up set, and a shape without
            // lines sets neither.
            ForEachLineStyle(shape, [&](const zelLineStyle& line) {
                (line.scaleFlags == 3 ? nonScaling : scaling) = true;
            });
            tag->SetStrokeFlags(nonScaling, scaling);
        }
    }
    if (zelSWFEngine::UsesImages(shape)) {
        // The styles travel in a first style change, after the images'
        // ids are known.
        tag->FinishStyles();
        // Only the new-styles flag is set, so this change neither moves the pen nor selects a
        // style; the shape's own records do that after it.
        tag->AddShapeRec(std::make_unique<FShapeRecChange>(true, false, false, false, false, 0, 0, 0, 0, 0,
                                                           MakeFillArray(shape.fillStyles, alpha, extended),
                                                           MakeLineArray(shape.lineStyles, alpha, extended)));
    } else {
        for (const auto& fill : shape.fillStyles)
            if (auto style = zelSWFEngine::MakeFillStyle(*fill, alpha, extended)) tag->AddFillStyle(std::move(style));
        for (const auto& line : shape.lineStyles) tag->AddLineStyle(zelSWFEngine::MakeLineStyle(*line, alpha, extended));
        tag->FinishStyles();
    }
    for (const auto& record : shape.records)
        if (auto converted = zelSWFEngine::MakeShapeRecord(*record, alpha, extended))
            tag->AddShapeRec(std::move(converted));
    // MakeShapeRecord gives nothing for kinds other than changes and edges, so the end record is
    // added here, once.
    tag->AddShapeRec(std::make_unique<FShapeRecEnd>());
    // The id is read before the tag is moved into the writer, after which the pointer is empty.
    const uint16_t id = tag->GetId();
    writer.AddTag(std::move(tag));
    return id;
}

// The glyph's advance in twips: up to the next glyph when that one follows
// on the same line, else the font's own advance at the glyph's height.
int32_t GlyphAdvance(const zelTextGlyphRecord& glyph, const zelTextGlyphRecord* next)
{
    // A next glyph to the left, or more than 32767 twips away, does not fit a forward 16-bit
    // advance. The difference is taken in 64 bits so that far apart places cannot overflow.
    if (next && next->y == glyph.y && next->x >= glyph.x && next->x - int64_t(glyph.x) <= INT16_MAX)
        return next->x - glyph.x;
    if (!glyph.font) return 0;
    // An advance of 510 at height 240 gives 510 * 240 / 1020 = 120 twips.
    return TruncateToInt32(double(glyph.font->GetAdvance(glyph.code, 0)) * glyph.height / kGlyphUnits);
}

void EmitFontOnce(FMovieWriter& writer, zelFont* font)
{
    // BuildDefineFont does not look at the id itself, so this test is what keeps a font shared by
    // many glyphs from being written again.
    if (font && font->characterId == 0) zelSWFEngine::BuildDefineFont(writer, *font);
}

} // namespace

FColor zelSWFEngine::MakeColor(const zelColor& color, bool alpha)
{
    return alpha ? FColor(color.r, color.g, color.b, color.a) : FColor(color.r, color.g, color.b);
}

FMatrix zelSWFEngine::MakeMatrix(const zelMatrix& matrix)
{
    // 16.16 fixed point, with the rest cut off: 1.5 becomes 98304.
    const int32_t scaleX = TruncateToInt32(double(matrix.scaleX) * kFixedOne);
    const int32_t scaleY = TruncateToInt32(double(matrix.scaleY) * kFixedOne);
    const int32_t skew0 = TruncateToInt32(double(matrix.skew0) * kFixedOne);
    const int32_t skew1 = TruncateToInt32(double(matrix.skew1) * kFixedOne);
    // Scale is left out only when both factors are exactly one after conversion; a matrix scaled
    // in x alone still writes both. The same goes for the pair of skews.
    const bool hasScale = !(scaleX == kFixedOne && scaleY == kFixedOne);
    const bool hasRotate = skew0 != 0 || skew1 != 0;
    return FMatrix(hasScale, scaleX, scaleY, hasRotate, skew0, skew1, matrix.translateX, matrix.translateY);
}

std::unique_ptr<FGradient> zelSWFEngine::MakeGradient(const zelGradient& gradient, bool alpha, bool extended,
                                                      bool focal)
{
    std::unique_ptr<FGradient> made;
    // Spread, interpolation and focal point are passed on only in the extended form; otherwise
    // just the colour stops remain.
    if (!extended)
        made = std::make_unique<FGradient>();
    else if (focal || gradient.focalPoint != 0)
        made = std::make_unique<FGradient>(gradient.spreadMode, gradient.interpolationMode,
                                           int16_t(gradient.focalPoint));
    else
        made = std::make_unique<FGradient>(gradient.spreadMode, gradient.interpolationMode);
    for (const auto& record : gradient.records)
        made->AddGradRecord(std::make_unique<FGradRecord>(record->ratio, MakeColor(record->color, alpha)));
    return made;
}

std::unique_ptr<FAFillStyle> zelSWFEngine::MakeFillStyle(const zelFillStyle& fill, bool alpha, bool extended)
{
    switch (fill.type) {
    case FillSolid: return std::make_unique<FFillStyleSolid>(MakeColor(fill.color, alpha));
    case FillLinearGradient:
    case FillRadialGradient: {
        // Used when a gradient fill has no gradient, so that it still yields a style and there is
        // no null to follow.
        zelGradient none;
        // A focal gradient read from a movie stays one even at focal point 0.
        const bool focal = fill.type == FillRadialGradient && fill.swfType == kvx::FillType::kFocalGradient;
        return std::make_unique<FFillStyleGradient>(
            fill.type == FillLinearGradient, MakeMatrix(fill.gradientMatrix),
            MakeGradient(fill.gradient ? *fill.gradient : none, alpha, extended, focal));
    }
    case FillRepeatingBitmap:
    case FillClippedBitmap:
    case FillRepeatingBitmapUnsmoothed:
    case FillClippedBitmapUnsmoothed: {
        const bool repeating = fill.type == FillRepeatingBitmap || fill.type == FillRepeatingBitmapUnsmoothed;
        const bool smoothed = fill.type == FillRepeatingBitmap || fill.type == FillClippedBitmap;
        // The id is copied now, so the image must have been through EmitImage before; a fill
        // without an image gets 0xFFFF.
        const uint16_t id = fill.bitmap ? fill.bitmap->characterId : kNoBitmap;
        return std::make_unique<FFillStyleBitmap>(repeating, id, MakeMatrix(fill.bitmapMatrix), smoothed);
    }
    default: return nullptr;
    }
}

std::unique_ptr<FALineStyle> zelSWFEngine::MakeLineStyle(const zelLineStyle& line, bool alpha, bool extended)
{
    // Negative widths become 0 and widths above 65535 stop there.
    const uint16_t width = ToUInt16(line.width);
    // The plain line style has room for width and colour only; caps, joins, scaling flags and a
    // fill of the line are dropped.
    if (!extended) return std::make_unique<FLineStyle>(width, MakeColor(line.color, alpha));
    const bool noHScale = line.scaleFlags == 2 || line.scaleFlags == 3;
    const bool noVScale = line.scaleFlags == 1 || line.scaleFlags == 3;
    // Caps and joins in the SWF coding come only with a line read from a
    // LINESTYLE2; any other line (drawn in the editor, say) is round, as the
    // renderer draws it.
    const uint8_t startCap = line.startCap ? *line.startCap : 0;
    // Whether startCap is present, not its value, decides if `cap` and `join` are used; a start
    // cap of 0 still lets both through.
    const uint8_t endCap = line.startCap ? line.cap : 0;
    const uint8_t join = line.startCap ? line.join : 0;
    // Colour and fill are made with alpha whatever the caller asked for, since LINESTYLE2 stores
    // RGBA.
    return std::make_unique<FLineStyle2>(width, startCap, join, noHScale, noVScale, line.pixelHinting != 0, line.noClose,
                                         endCap, line.miterLimit, MakeColor(line.color, true),
                                         line.fill ? MakeFillStyle(*line.fill, true, true) : nullptr);
}

std::unique_ptr<FShapeRec> zelSWFEngine::MakeShapeRecord(const zelShapeRecord& record, bool alpha, bool extended)
{
    switch (record.Kind()) {
    case ShapeRecordStyleChange: {
        const auto& change = static_cast<const zelShapeRecordChange&>(record);
        std::unique_ptr<FFillStyleArray> fills;
        std::unique_ptr<FLineStyleArray> lines;
        // The arrays stay null unless the record brings new styles, in step with the first flag
        // passed below.
        if (change.stateNewStyles) {
            fills = MakeFillArray(change.newFillStyles, alpha, extended);
            lines = MakeLineArray(change.newLineStyles, alpha, extended);
        }
        // Mind the order: the flags run line, fill 1, fill 0, while the values after the move run
        // fill 0, fill 1, line. Swapping two of them would still compile.
        return std::make_unique<FShapeRecChange>(change.stateNewStyles != 0, change.stateLineStyle != 0,
                                                 change.stateFillStyle1 != 0, change.stateFillStyle0 != 0,
                                                 change.stateMoveTo != 0, change.moveX, change.moveY,
                                                 uint32_t(change.fillStyle0), uint32_t(change.fillStyle1),
                                                 uint32_t(change.lineStyle), std::move(fills), std::move(lines));
    }
    case ShapeRecordStraightEdge: {
        const auto& edge = static_cast<const zelShapeRecordEdgeStraight&>(record);
        return std::make_unique<FShapeRecEdgeStraight>(edge.dx, edge.dy);
    }
    case ShapeRecordCurvedEdge: {
        const auto& edge = static_cast<const zelShapeRecordEdgeCurved&>(record);
        return std::make_unique<FShapeRecEdgeCurved>(edge.controlDx, edge.controlDy, edge.anchorDx, edge.anchorDy);
    }
    default: return nullptr;
    }
}

// Takes the outline records only; the model shape's own style lists and bounds are not written, as
// a font's glyph has neither in its SHAPE.
std::unique_ptr<FShape> zelSWFEngine::MakeGlyphShape(const zelShape& glyph)
{
    auto shape = std::make_unique<FShape>();
    for (const auto& record : glyph.records)
        if (auto converted = MakeShapeRecord(*record, true, false)) shape->AddShapeRec(std::move(converted));
    shape->AddShapeRec(std::make_unique<FShapeRecEnd>());
    return shape;
}

bool zelSWFEngine::UsesImages(const zelShape& shape)
{
    bool uses = false;
    ForEachFillStyle(shape, [&](const zelFillStyle& fill) { uses = uses || IsBitmapFill(fill.type); });
    return uses;
}

uint16_t zelSWFEngine::BuildDefineShape(FMovieWriter& writer, zelShape& shape)
{
    std::vector<zelObj*> components;
    shape.GetUsedComponents(components);
    // Runs before any fill is made, because the fills read the ids that EmitImage stores in the
    // images.
    for (zelObj* component : components)
        if (component->IsType(GObjImage)) EmitImage(writer, static_cast<zelImage&>(*component));
    int version = shape.GetDefineShapeVersion();
    // New styles inside the records need DefineShape2 at least.
    if (version == 1 && UsesImages(shape)) version = 2;
    switch (version) {
    case 1: return BuildShapeTag<FDTDefineShape>(writer, shape, false, false);
    case 2: return BuildShapeTag<FDTDefineShape2>(writer, shape, false, false);
    case 3: return BuildShapeTag<FDTDefineShape3>(writer, shape, true, false);
    case 4: return BuildShapeTag<FDTDefineShape4>(writer, shape, true, true);
    // 0 tells the caller that no shape tag was written, though images may already have been added
    // above.
    default: return 0;
    }
}

uint16_t zelSWFEngine::EmitImage(FMovieWriter& writer, zelImage& image)
{
    // An image used by several fills or shapes is written once, and later calls get the same id.
    if (image.characterId != 0) return image.characterId;
    std::unique_ptr<FDT> tag;
    if (image.format == ImageFormatJpeg) {
        std::vector<uint8_t> colors, alpha;
        // Three outcomes for a JPEG: pixels that cannot be split into colours and alpha go to the
        // lossless encoder, no alpha gives DefineBitsJPEG2, and alpha gives DefineBitsJPEG3 with
        // both parts.
        if (!image.GetRGBAndAlpha(colors, alpha))
            tag = EncodeLossless2(image, writer, nullptr);
        else if (alpha.empty())
            tag = std::make_unique<FDTDefineBitsJPEG2>(writer, colors, true);
        else
            tag = std::make_unique<FDTDefineBitsJPEG3>(writer, colors, alpha);
    } else if (image.format == ImageFormatPng || image.format == ImageFormatBmp) {
        tag = EncodeLossless2(image, writer, nullptr);
        // When the lossless encoder returns no tag, the image's data goes into a DefineBitsJPEG2
        // instead.
        if (!tag) tag = std::make_unique<FDTDefineBitsJPEG2>(writer, image.Data(), true);
    }
    // The image's id stays 0 on failure, so the next call tries again instead of taking it as
    // written.
    if (!tag) return 0;
    image.characterId = tag->GetId();
    writer.AddTag(std::move(tag));
    return image.characterId;
}

uint16_t zelSWFEngine::BuildDefineFont(FMovieWriter& writer, zelFont& font)
{
    const SystemFontMetrics& metrics = font.GetTextMetrics();
    // Leading is what ascent and descent take beyond the text height of 1020 units: 900 and 240
    // give 120.
    const int16_t leading = int16_t(uint16_t(metrics.ascent + metrics.descent - int32_t(kGlyphUnits)));
    auto tag = std::make_unique<FDTDefineFont2>(writer, font.faceName, FDTDefineFont2::kNone, font.italic != 0,
                                                font.bold != 0, ToInt16(metrics.ascent), ToInt16(metrics.descent),
                                                leading, font.GetLanguageCode());
    // A DefineFont2 lists its codes in ascending order, so they are sorted before the first glyph
    // is added.
    font.SortUsedCodes();
    for (const uint16_t code : font.UsedCodes()) {
        if (!font.HasGlyph(code)) continue;
        // The advance of the glyph alone: kerning belongs to pairs, which a
        // font tag's advance table cannot hold.
        tag->AddGlyph(MakeGlyphShape(*font.GetGlyphShape(code, false)), code, ToInt16(font.GetAdvance(code, 0)),
                      FRect(0, 0, 0, 0));
    }
    // Text records and edit fields read this id from the font, so it has to be set before they are
    // built.
    font.characterId = tag->GetId();
    writer.AddTag(std::move(tag));
    return font.characterId;
}

void zelSWFEngine::BuildTextRecords(FMovieWriter& writer, zelText& text)
{
    if (text.kind == zelText::kStatic)
        BuildStaticText(writer, text);
    else
        BuildEditText(writer, text);
}

// Mirrors the state a player keeps while reading the records: font, height, colour and pen. A
// change record is written only where the next glyph departs from that state, and the glyphs
// between two changes share one glyph record.
void zelSWFEngine::AddTextRecords(FDTDefineText2& tag, const zelText& text)
{
    uint16_t fontId = 0;
    int16_t height = 0;
    zelColor color(0, 0, 0, 0);
    int32_t x = 0, y = 0;
    std::unique_ptr<FTextGlyphRecord> open;
    const auto& glyphs = text.glyphRecords;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const zelTextGlyphRecord& glyph = *glyphs[i];
        const uint16_t glyphFont = glyph.font ? glyph.font->characterId : 0;
        const bool fontChanged = glyphFont != fontId || glyph.height != height;
        const bool colorChanged = !(glyph.color == color);
        const bool xChanged = glyph.x != x, yChanged = glyph.y != y;
        // `!open` forces a change record before the first glyph even when it matches the starting
        // state of font 0, height 0, transparent black and pen 0,0.
        if (fontChanged || colorChanged || xChanged || yChanged || !open) {
            if (open) tag.AddTextRecord(std::move(open));
            tag.AddTextRecord(std::make_unique<FTextChangeRecord>(
                fontChanged, colorChanged, xChanged, yChanged, glyphFont, ToUInt16(glyph.height),
                MakeColor(glyph.color, true), ToInt16(glyph.x), ToInt16(glyph.y), true));
            open = std::make_unique<FTextGlyphRecord>();
        }
        const zelTextGlyphRecord* next = i + 1 < glyphs.size() ? glyphs[i + 1].get() : nullptr;
        // Since the advance normally reaches to the next glyph, the pen lands on it and the run
        // goes on: glyphs at 0 and 150 on one baseline give an advance of 150 and no change
        // record. A new baseline or a step to the left starts a new run.
        const int32_t advance = GlyphAdvance(glyph, next);
        open->AddGlyphEntry(glyph.font ? glyph.font->GetGlyphIndex(glyph.code) : 0, ToInt16(advance));
        fontId = glyphFont;
        height = glyph.height;
        color = glyph.color;
        x = glyph.x + advance;
        y = glyph.y;
    }
    // The last run has no change after it to close it; a text without glyphs has none to add.
    if (open) tag.AddTextRecord(std::move(open));
}

uint16_t zelSWFEngine::BuildStaticText(FMovieWriter& writer, zelText& text)
{
    // AddTextRecords reads font ids and glyph indices, so each font must be written by then.
    for (const auto& glyph : text.glyphRecords) EmitFontOnce(writer, glyph->font);
    auto tag = std::make_unique<FDTDefineText2>(writer, MakeRect(text.bounds), FMatrix());
    AddTextRecords(*tag, text);
    const uint16_t id = tag->GetId();
    writer.AddTag(std::move(tag));
    return id;
}

uint16_t zelSWFEngine::BuildEditText(FMovieWriter& writer, zelText& text)
{
    const zelDynaTextInfo& info = text.dynaInfo;
    uint16_t fontId = 0;
    if (info.HasFont()) {
        // The text's own font first; fonts of the runs that are not it after,
        // in name order so that the choice never depends on addresses.
        EmitFontOnce(writer, info.font);
        std::set<zelFont*> collected;
        text.CollectFonts(collected);
        std::vector<zelFont*> others;
        // Fonts are compared by face, bold and italic, not by object, so a run's separate copy of
        // the field's own font is not written a second time.
        for (zelFont* font : collected)
            if (!info.font || !font->Matches(info.font->faceName, info.font->bold, info.font->italic))
                others.push_back(font);
        std::sort(others.begin(), others.end(), [](const zelFont* a, const zelFont* b) {
            return std::tie(a->faceName, a->bold, a->italic) < std::tie(b->faceName, b->bold, b->italic);
        });
        for (zelFont* font : others) EmitFontOnce(writer, font);
        // The field's own font wins, else the first by name; with neither the id stays 0.
        if (info.font)
            fontId = info.font->characterId;
        else if (!others.empty())
            fontId = others.front()->characterId;
    }
    Rect bounds = text.bounds;
    // The box is written 100 twips (5 pixels) taller than the model's, so a bottom of 400 becomes
    // 500. The sum is made in 64 bits and clamped, so a bottom near the limit cannot wrap around.
    bounds.bottom = ClampToInt32(int64_t(bounds.bottom) + 100);

    FDTDefineEditText::Params params;
    params.hasFont = info.HasFont();
    params.hasMaxLength = info.HasMaxLength();
    params.hasColor = info.HasTextColor();
    params.readOnly = info.IsReadOnly();
    params.password = info.IsPassword();
    params.multiline = info.IsMultiline();
    params.wordWrap = info.IsWordWrap();
    params.hasText = info.HasText();
    params.useOutlines = info.UseOutlines();
    params.html = info.IsHtml();
    params.border = info.HasBorder();
    // Only a read-only field can refuse selection; an editable one stays selectable whatever its
    // own setting says.
    params.noSelect = info.IsReadOnly() && !info.IsSelectable();
    params.hasLayout = info.HasLayout();
    params.autoSize = info.IsAutoSize();
    params.fontId = fontId;
    params.height = info.fontHeight;
    params.color = MakeColor(info.textColor, true);
    params.maxLength = info.maxLength;
    params.alignment = info.alignment;
    params.leftMargin = uint16_t(info.leftMargin);
    params.rightMargin = uint16_t(info.rightMargin);
    params.indent = uint16_t(info.indent);
    params.leading = info.leading;
    params.variableName = WideToUtf8String(info.variableName);
    params.initialText = WideToUtf8String(info.initialText);
    auto tag = std::make_unique<FDTDefineEditText>(writer, MakeRect(bounds), params);
    const uint16_t id = tag->GetId();
    writer.AddTag(std::move(tag));
    return id;
}

} // namespace kvx
