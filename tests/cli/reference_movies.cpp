/*
 * Builds small SWF movies in memory, one per function, each centred on one drawing feature such as
 * masks, filters, blend modes, strokes, embedded text or colour transforms. A function makes its
 * own writer, defines characters through Add, which hands back their ids, places those ids at
 * depths, ends the main timeline with one ShowFrame and passes the writer to Finish for the bytes.
 * Definitions go in before the places that name them, so nested content is built from the inside
 * out. Coordinates are twips, 20 to a pixel, with y growing downwards.
 */
#include "reference_movies.h"

#include "support/swf_fixture_builder.h"
#include "swf/records/bit_stream.h"
#include "swf/records/tag_code.h"
#include "swf/write/basic_records.h"
#include "swf/write/bitmap_tags.h"
#include "swf/write/block_tag.h"
#include "swf/write/control_tags.h"
#include "swf/write/edit_text_tag.h"
#include "swf/write/fill_styles.h"
#include "swf/write/font_tag.h"
#include "swf/write/line_styles.h"
#include "swf/write/movie_writer.h"
#include "swf/write/place_object.h"
#include "swf/write/shape_records.h"
#include "swf/write/shape_tags.h"
#include "swf/write/sprite_tag.h"
#include "swf/write/text_tags.h"

#include <cstring>
#include <memory>
#include <stdexcept>

namespace kvx {

namespace test::reference {

namespace {

// In twips: 200 by 150 pixels. The layouts below are worked out by hand against this size.
constexpr int32_t kStageWidth = 4000, kStageHeight = 3000;

// The last step of each movie, once all tags are in the writer. A failed build throws with the
// writer's own error, so a caller never receives a half-built movie as if it were a good one.
Movie Finish(FMovieWriter& writer)
{
    FBitStream out;
    if (!writer.BuildMovie(out, 0, kStageWidth, 0, kStageHeight, 12.0f, 10, false))
        throw std::runtime_error("reference movie: " + writer.LastError());
    return out.TakeBytes();
}

// Both flags are false, so the scale and rotation numbers beside them carry nothing and the matrix
// only moves, by x and y twips.
FMatrix Translation(int32_t x, int32_t y) { return FMatrix(false, 0, 0, false, 0, 0, x, y); }

// Hands the tag over to the writer and returns the id by which later tags place or refer to it. It
// works for any tag type that has GetId.
template <class Tag>
uint16_t Add(FMovieWriter& writer, std::unique_ptr<Tag> tag)
{
    // Read before the move: afterwards tag is empty and could not be asked for its id.
    const uint16_t id = tag->GetId();
    writer.AddTag(std::move(tag));
    return id;
}

// Edges are relative: each starts where the one before ended, from the point the last change
// record moved to. A closed outline therefore needs its steps to add up to zero in x and in y.
void AddEdges(kvx::ShapeTagBase& shape, std::initializer_list<std::pair<int32_t, int32_t>> edges)
{
    for (const auto& [dx, dy] : edges) shape.AddShapeRec(std::make_unique<FShapeRecEdgeStraight>(dx, dy));
}

// Draws the outline from (0, 0) right, down, left and back up, with no stroke. The order matters
// to the format: fill styles first, then FinishStyles, then the records that use them, and an end
// record last.
uint16_t Rectangle(FMovieWriter& writer, int32_t w, int32_t h, std::unique_ptr<FFillStyle> fill)
{
    auto shape = std::make_unique<FDTDefineShape3>(writer, FRect(0, 0, w, h));
    shape->AddFillStyle(std::move(fill));
    shape->FinishStyles();
    // Style numbers count from 1 and 0 means none, so the 1 picks the fill just added and the
    // final 0 leaves the edges without a line.
    shape->AddShapeRec(std::make_unique<FShapeRecChange>(false, false, false, true, true, 0, 0, 1, 0, 0, nullptr, nullptr));
    AddEdges(*shape, {{w, 0}, {0, h}, {-w, 0}, {0, -h}});
    shape->AddShapeRec(std::make_unique<FShapeRecEnd>());
    return Add(writer, std::move(shape));
}

uint16_t Rectangle(FMovieWriter& writer, int32_t w, int32_t h, const FColor& colour)
{
    return Rectangle(writer, w, h, std::make_unique<FFillStyleSolid>(colour));
}

// A clipDepth other than 0 turns the character into a mask: it isn't drawn itself but clips what
// lies at the depths above its own, up to and including clipDepth. With the default of 0 it is an
// ordinary place.
std::unique_ptr<FObj> Place(uint16_t depth, uint16_t id, const FMatrix& matrix, uint16_t clipDepth = 0)
{
    return std::make_unique<FCTPlaceObject2>(clipDepth != 0, false, true, false, depth, id, matrix, std::nullopt, 0,
                                             std::nullopt, clipDepth);
}

// A matrix is packed in bits and may end in the middle of a byte. Flushing pads it to a whole
// byte, so the filters or blend mode that PlaceWith appends start on a byte boundary.
ByteVector MatrixBytes(const FMatrix& matrix)
{
    FBitStream bits;
    matrix.Write(bits);
    bits.FlushBits();
    return bits.TakeBytes();
}

// PlaceObject3 of a character with a matrix and a filter list or a blend mode.
std::unique_ptr<FObj> PlaceWith(FMovieWriter& writer, uint16_t depth, uint16_t id, const FMatrix& matrix,
                                const ByteVector& filters, uint8_t blendMode)
{
    // Bit 0x01 announces a filter list and 0x02 a blend mode. A blur with mode 0 gives 1, no
    // filters with mode 3 gives 2. The flags must match what is appended below, or a reader takes
    // the wrong bytes for the next field.
    const uint8_t flags2 = (filters.empty() ? 0 : 0x01) | (blendMode ? 0x02 : 0);
    Bytes body;
    // 0x06 is 0x02, a character id follows, plus 0x04, a matrix follows. The filter list comes
    // after the matrix and brings its own count byte, which the callers put in front.
    body.U8(0x06).U8(flags2).U16(depth).U16(id).Raw(MatrixBytes(matrix)).Raw(filters);
    if (blendMode) body.U8(blendMode);
    return std::make_unique<FDTDefineBlockTag>(writer, TagCode::PlaceObject3, body.data(), false, 0);
}

// 16.16 fixed point, cut towards zero: 8 becomes 0x00080000 and 0.785398 becomes 51471. Going
// through int32_t keeps negative values well defined, as a negative double can't be converted
// straight to an unsigned type.
ByteVector Fixed16(double value) { return Bytes().U32(uint32_t(int32_t(value * 65536))); }

} // namespace

// Five masks, each inside the content of the one around it, so the red shows only where all five
// squares overlap. The sprites sit at the origin, so the offsets add nothing up: the outermost
// square starts at (500, 250), the innermost at (1700, 850), and what is left is x 1700 to 2900
// and y 850 to 2250, or 60 by 70 pixels.
Movie NestedMasks()
{
    FMovieWriter writer;
    constexpr int kLevels = 5;
    uint16_t inner = Rectangle(writer, kStageWidth, kStageHeight, FColor(255, 0, 0, 255));
    // Runs from the innermost level outwards, because a sprite can only place an id that is
    // already defined.
    for (int level = kLevels; level >= 1; --level) {
        // Each square lies 300 twips further right and down than the one above it.
        const uint16_t square = Rectangle(writer, 2400, 2000, FColor(0, 0, 0, 255));
        auto sprite = std::make_unique<FDTSprite>(writer);
        // The square at depth 1 clips through depth 2, which is where the content goes on the next
        // line.
        sprite->AddTag(Place(1, square, Translation(200 + 300 * level, 100 + 150 * level), 2));
        sprite->AddTag(Place(2, inner, Translation(0, 0)));
        sprite->AddTag(std::make_unique<FCTShowFrame>());
        // The finished sprite becomes the content of the next level out; after the loop inner is
        // the outermost one.
        inner = Add(writer, std::move(sprite));
    }
    writer.AddTag(Place(1, inner, Translation(0, 0)));
    writer.AddTag(std::make_unique<FCTShowFrame>());
    return Finish(writer);
}

Movie FilteredRectangles()
{
    FMovieWriter writer;
    const uint16_t red = Rectangle(writer, 800, 800, FColor(255, 0, 0, 255));
    const uint16_t blue = Rectangle(writer, 800, 800, FColor(0, 0, 255, 255));
    // Blur 8 x 8, two passes; a black drop shadow 6 pixels away at 45
    // degrees; a green outer glow; a blur half off the stage's left edge.
    const ByteVector blur = Bytes().U8(1).U8(1).Raw(Fixed16(8)).Raw(Fixed16(8)).U8(2 << 3);
    // The first byte counts the filters and the second names the kind. Colours are written low
    // byte first, so 0xFF000000 comes out as red 0, green 0, blue 0, alpha 255. The strength 0x100
    // is 1.0 in 8.8, and the last byte holds one pass in its low five bits, with 0x20 keeping the
    // source picture on top of the shadow.
    const ByteVector shadow = Bytes()
                                  .U8(1).U8(0).U32(0xFF000000).Raw(Fixed16(4)).Raw(Fixed16(4))
                                  .Raw(Fixed16(0.785398)).Raw(Fixed16(6)).U16(0x100).U8(0x21);
    // Laid out as the shadow but without angle and distance, which a glow doesn't have; its
    // strength of 0x200 is 2.0.
    const ByteVector glow =
        Bytes().U8(1).U8(2).U32(0xFF00FF00).Raw(Fixed16(6)).Raw(Fixed16(6)).U16(0x200).U8(0x21);
    writer.AddTag(PlaceWith(writer, 1, red, Translation(400, 400), blur, 0));
    writer.AddTag(PlaceWith(writer, 2, blue, Translation(1800, 400), shadow, 0));
    writer.AddTag(PlaceWith(writer, 3, red, Translation(2800, 1600), glow, 0));
    writer.AddTag(PlaceWith(writer, 4, blue, Translation(-400, 1800), blur, 0));
    writer.AddTag(std::make_unique<FCTShowFrame>());
    return Finish(writer);
}

Movie MoreFilters()
{
    FMovieWriter writer;
    const uint16_t red = Rectangle(writer, 1000, 800, FColor(220, 40, 40, 255));
    // An inner bevel 4 pixels deep, white highlight, black shadow, light from the top left.
    const ByteVector bevel = Bytes()
                                 .U8(1).U8(3).U32(0xFFFFFFFF).U32(0xFF000000).Raw(Fixed16(4)).Raw(Fixed16(4))
                                 .Raw(Fixed16(0.785398)).Raw(Fixed16(4)).U16(0x100).U8(0xA1);
    Bytes grey;
    grey.U8(1).U8(6);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 5; ++column) {
            // Rows give the new red, green, blue and alpha; columns weigh the old ones, with a
            // constant last. The three colour rows each take a third of red, green and blue, so
            // (220, 40, 40) becomes 300 / 3 = 100 in each. The last row passes alpha through
            // unchanged.
            const float weight = row == 3 ? (column == 3 ? 1.0f : 0.0f) : column < 3 ? 1.0f / 3 : 0.0f;
            uint32_t bits;
            // The matrix is stored as 32-bit floats, so the float's bits are copied as they are; a
            // plain conversion to uint32_t would turn 1/3 into 0.
            std::memcpy(&bits, &weight, sizeof bits);
            grey.U32(bits);
        }
    writer.AddTag(PlaceWith(writer, 1, red, Translation(300, 300), bevel, 0));
    writer.AddTag(PlaceWith(writer, 3, red, Translation(300, 1800), grey.data(), 0));
    writer.AddTag(std::make_unique<FCTShowFrame>());
    return Finish(writer);
}

Movie BlendModes()
{
    FMovieWriter writer;
    // The backdrop: orange above, a dark teal below.
    writer.AddTag(Place(1, Rectangle(writer, kStageWidth, 1500, FColor(240, 160, 40, 255)), Translation(0, 0)));
    // Two bands of 1500 fill the stage height of 3000. The squares, from y 300 to 2700, cross the
    // seam, so each mode is seen against both colours.
    writer.AddTag(Place(2, Rectangle(writer, kStageWidth, 1500, FColor(20, 90, 110, 255)), Translation(0, 1500)));
    const uint16_t square = Rectangle(writer, 500, 2400, FColor(120, 200, 250, 200));
    uint16_t depth = 3;
    // No mode here is 0, so PlaceWith writes a blend byte for each. Depths start at 3, above the
    // two bands.
    for (const uint8_t mode : {3, 4, 5, 6, 7, 8, 9, 10, 13, 14}) {
        // The squares are 500 wide but only 380 apart, so each covers 120 twips of its left
        // neighbour and blends with that result as well as with the backdrop.
        writer.AddTag(PlaceWith(writer, depth, square, Translation(100 + 380 * (depth - 3), 300), {}, mode));
        ++depth;
    }
    writer.AddTag(std::make_unique<FCTShowFrame>());
    return Finish(writer);
}

Movie StrokeStyles()
{
    FMovieWriter writer;
    auto shape = std::make_unique<FDTDefineShape4>(writer, FRect(0, 0, 3800, 1400));
    shape->SetEdgeBounds(FRect(200, 200, 3600, 1200));
    shape->SetStrokeFlags(false, true);
    // Caps and joins are numbered separately, so kNone and kBevel are both 1, and kSquare and
    // kMiter both 2. Which one a number means depends on its argument: start cap second, join
    // third, end cap eighth.
    constexpr uint8_t kRound = 0, kNone = 1, kSquare = 2, kBevel = 1, kMiter = 2;
    // The limit 3 << 8 is 3.0 in 8.8. The peak drawn with this style rises 900 over 400 on each
    // side, which makes its miter about 2.46 line widths long, under the limit, so the point isn't
    // cut off.
    shape->AddLineStyle(std::make_unique<FLineStyle2>(240, kNone, kMiter, false, false, false, true, kNone, 3 << 8,
                                                      FColor(0, 0, 0, 255), nullptr));
    shape->AddLineStyle(std::make_unique<FLineStyle2>(240, kSquare, kBevel, false, false, false, true, kSquare, 3 << 8,
                                                      FColor(0, 0, 160, 255), nullptr));
    auto gradient = std::make_unique<FGradient>();
    gradient->AddGradRecord(std::make_unique<FGradRecord>(0, FColor(255, 0, 0, 255)));
    gradient->AddGradRecord(std::make_unique<FGradRecord>(255, FColor(0, 200, 0, 255)));
    // A gradient is defined on a square of 32768 twips, which this scale shrinks to about 3932,
    // centred on (3000, 700). It reaches from x 1034 to 4966, well past the third peak at 2500 to
    // 3500.
    const FMatrix across(true, 7864, 7864, false, 0, 0, 3000, 700);  // 0.12 in 16.16
    shape->AddLineStyle(std::make_unique<FLineStyle2>(
        240, kRound, kRound, false, false, false, true, kRound, 0, FColor(0, 0, 0, 255),
        std::make_unique<FFillStyleGradient>(true, across, std::move(gradient))));
    shape->FinishStyles();
    // Starts a separate path. Here x and y count from the shape's origin, unlike the edges after
    // it, and line is the number of a line style in the order added, from 1. The lambda uses shape
    // by reference, so its calls must come before shape is moved into Add.
    auto move = [&](int32_t x, int32_t y, uint32_t line) {
        shape->AddShapeRec(std::make_unique<FShapeRecChange>(false, true, false, false, true, x, y, 0, 0, line, nullptr,
                                                             nullptr));
    };
    move(300, 1200, 1);
    AddEdges(*shape, {{400, -900}, {400, 900}});
    move(1500, 1200, 2);
    AddEdges(*shape, {{400, -900}, {400, 900}});
    move(2500, 1200, 3);
    AddEdges(*shape, {{500, -900}, {500, 900}});
    shape->AddShapeRec(std::make_unique<FShapeRecEnd>());
    writer.AddTag(Place(1, Add(writer, std::move(shape)), Translation(0, 0)));

    // A 2-pixel line that stays 2 pixels under a scale of 4.
    auto thin = std::make_unique<FDTDefineShape4>(writer, FRect(0, 0, 800, 200));
    thin->SetEdgeBounds(FRect(0, 0, 800, 200));
    thin->SetStrokeFlags(true, false);
    thin->AddLineStyle(std::make_unique<FLineStyle2>(40, kRound, kRound, true, true, false, true, kRound, 0,
                                                     FColor(160, 0, 160, 255), nullptr));
    thin->FinishStyles();
    thin->AddShapeRec(std::make_unique<FShapeRecChange>(false, true, false, false, true, 0, 0, 0, 0, 1, nullptr, nullptr));
    AddEdges(*thin, {{800, 200}});
    thin->AddShapeRec(std::make_unique<FShapeRecEnd>());
    // 4 << 16 is 4.0 in 16.16, so the 800 by 200 line runs from (300, 1800) to (3500, 2600).
    writer.AddTag(Place(2, Add(writer, std::move(thin)), FMatrix(true, 4 << 16, 4 << 16, false, 0, 0, 300, 1800)));
    writer.AddTag(std::make_unique<FCTShowFrame>());
    return Finish(writer);
}

// "KitShapes": "A" a triangle, "B" a square, both 800 units high on the
// baseline and 900 wide, and a space 400 wide; ascent 900, descent 200.
uint16_t AddShapeGlyphFont(FMovieWriter& writer)
{
    auto font = std::make_unique<FDTDefineFont2>(writer, "KitShapes", FDTDefineFont2::kNone, false, false, 900, 200,
                                                 0, 1);
    // Glyphs have no styles of their own: fill 1 stands for whatever colour the text sets, so
    // there is no FinishStyles here. The pen starts on the baseline at (0, 0), and up is negative
    // y.
    auto glyph = [](std::initializer_list<std::pair<int32_t, int32_t>> edges) {
        auto shape = std::make_unique<FShape>();
        shape->AddShapeRec(
            std::make_unique<FShapeRecChange>(false, false, true, false, true, 0, 0, 0, 1, 0, nullptr, nullptr));
        for (const auto& [dx, dy] : edges) shape->AddShapeRec(std::make_unique<FShapeRecEdgeStraight>(dx, dy));
        shape->AddShapeRec(std::make_unique<FShapeRecEnd>());
        return shape;
    };
    // "A" a triangle, "B" a square, both 800 units high on the baseline.
    font->AddGlyph(glyph({{400, -800}, {400, 800}, {-800, 0}}), 'A', 900, FRect(0, -800, 800, 0));
    font->AddGlyph(glyph({{0, -800}, {800, 0}, {0, 800}, {-800, 0}}), 'B', 900, FRect(0, -800, 800, 0));
    // With no edges the outline is just a start and an end record: nothing is drawn, but the text
    // still advances by 400.
    font->AddGlyph(glyph({}), ' ', 400, FRect(0, 0, 0, 0));
    return Add(writer, std::move(font));
}

Movie EmbeddedGlyphTexts()
{
    FMovieWriter writer;
    const uint16_t fontId = AddShapeGlyphFont(writer);
    auto text = std::make_unique<FDTDefineText2>(writer, FRect(0, -800, 2800, 0), FMatrix());
    text->AddTextRecord(
        std::make_unique<FTextChangeRecord>(true, true, true, true, fontId, 1000, FColor(0, 0, 160, 255), 0, 0, true));
    auto glyphs = std::make_unique<FTextGlyphRecord>();
    // Static text names glyphs by their index in the font, not by character, so this line depends
    // on the glyphs of AddShapeGlyphFont. Three advances of 900 make 2700, inside the text's width
    // of 2800.
    for (const int index : {0, 1, 0}) glyphs->AddGlyphEntry(uint16_t(index), 900);
    text->AddTextRecord(std::move(glyphs));
    writer.AddTag(Place(1, Add(writer, std::move(text)), Translation(400, 1200)));

    FDTDefineEditText::Params params;
    // useOutlines makes the field draw with the embedded glyphs, so the picture doesn't depend on
    // the fonts installed where it is played.
    params.hasFont = params.hasText = params.useOutlines = params.hasColor = params.readOnly = params.noSelect = true;
    params.fontId = fontId;
    params.height = 1000;
    params.color = FColor(160, 0, 0, 255);
    params.initialText = "ABA";
    writer.AddTag(Place(2, Add(writer, std::make_unique<FDTDefineEditText>(writer, FRect(0, 0, 3400, 1400), params)),
                        Translation(400, 1500)));
    writer.AddTag(std::make_unique<FCTShowFrame>());
    return Finish(writer);
}

Movie SmoothedBitmaps()
{
    FMovieWriter writer;
    // Three by two texels, each pixel its unused byte, red, green and blue.
    const ByteVector pixels = {0, 255, 0, 0, 0, 0, 200, 0, 0, 0, 0, 255,
                               0, 255, 255, 255, 0, 0, 0, 0, 0, 255, 220, 0};
    // Three by two pixels of four bytes each are the 24 bytes above; size and data have to change
    // together. This format has no colour table, hence the empty span.
    auto image = std::make_unique<FDTDefineBitsLosslessBase>(writer, 5, 3, 2, std::span<const uint8_t>(), 0, pixels);
    const uint16_t bitmap = Add(writer, std::move(image));
    // Each texel 600 twips (30 pixels) a side: smoothed, not smoothed, and
    // smoothed repeating 20 pixels a texel across a band.
    const auto fill = [&](bool repeating, bool smoothed, int32_t texel) {
        // The matrix takes one texel to the given number of twips, in 16.16. At 600, the three by
        // two bitmap covers 1800 by 1200, just the size of the first two rectangles.
        return std::make_unique<FFillStyleBitmap>(repeating, bitmap, FMatrix(true, texel << 16, texel << 16, false, 0, 0, 0, 0),
                                                  smoothed);
    };
    writer.AddTag(Place(1, Rectangle(writer, 1800, 1200, fill(false, true, 600)), Translation(100, 200)));
    writer.AddTag(Place(2, Rectangle(writer, 1800, 1200, fill(false, false, 600)), Translation(2100, 200)));
    // At 400 a copy is 1200 by 800, so the 3800 by 1200 band holds a little over three across and
    // one and a half down, with seams in both directions.
    writer.AddTag(Place(3, Rectangle(writer, 3800, 1200, fill(true, true, 400)), Translation(100, 1600)));
    writer.AddTag(std::make_unique<FCTShowFrame>());
    return Finish(writer);
}

Movie HtmlEditTexts()
{
    FMovieWriter writer;
    const uint16_t fontId = AddShapeGlyphFont(writer);
    FDTDefineEditText::Params params;
    params.hasFont = params.hasText = params.useOutlines = params.hasColor = params.readOnly = params.noSelect = true;
    params.html = params.multiline = params.wordWrap = true;
    params.fontId = fontId;
    params.height = 240;
    params.color = FColor(0, 0, 160, 255);
    // One box each, two lines at most: players round line heights their own way.
    const char* texts[] = {
        "<p align=\"center\"><font face=\"KitShapes\">AB <u>BA</u></font></p>"
        "<p align=\"right\"><font face=\"KitShapes\">AAB</font></p>",
        "<p><font face=\"KitShapes\">A<br>B</font></p>",
        "<textformat leftmargin=\"10\" indent=\"20\" tabstops=\"[60]\">"
        "<p><font face=\"KitShapes\">A\tB</font></p></textformat>",
        "<p align=\"justify\"><font face=\"KitShapes\">AB AB AB AB AB AB AB AB</font></p>",
    };
    uint16_t depth = 1;
    int32_t top = 100;
    for (const char* text : texts) {
        params.initialText = text;
        writer.AddTag(Place(depth++, Add(writer, std::make_unique<FDTDefineEditText>(writer, FRect(0, 0, 2800, 680), params)),
                            Translation(200, top)));
        // Boxes 680 high leave gaps of 40. The tops run 100, 820, 1540 and 2260, so the last box
        // ends at 2940, just inside the stage; a fifth would fall off it.
        top += 720;
    }
    writer.AddTag(std::make_unique<FCTShowFrame>());
    return Finish(writer);
}

Movie ColourTransformEdges()
{
    FMovieWriter writer;
    const uint16_t red = Rectangle(writer, 600, 600, FColor(255, 0, 0, 255));
    // Like Place, but with a colour transform and never a mask.
    const auto place = [&](uint16_t depth, uint16_t id, int32_t x, int32_t y, const FCXFormWAlpha& cxform) {
        return std::make_unique<FCTPlaceObject2>(false, false, true, false, depth, id, Translation(x, y), cxform, 0,
                                                 std::nullopt, 0);
    };
    // Multipliers red, green, blue, alpha in 8.8; then additions.
    writer.AddTag(place(1, red, 200, 200, FCXFormWAlpha(true, true, 256, 256, 256, 1024, 0, 0, 0, -1024)));
    // Alpha is 255 x 4 - 768 = 252, almost opaque. Limiting the product to 255 before the addition
    // would make it 0 and the square would vanish.
    writer.AddTag(place(2, red, 1000, 200, FCXFormWAlpha(true, true, 256, 256, 256, 1024, 0, 0, 0, -768)));
    // Red is 255 x 4 - 1024 = -4, held at 0: an opaque black square.
    writer.AddTag(place(3, red, 1800, 200, FCXFormWAlpha(true, true, 1024, 256, 256, 256, -1024, 0, 0, 0)));
    // The second flag is off, so only the additions count. Blue becomes 300, held at 255, and the
    // red square turns magenta.
    writer.AddTag(place(4, red, 2600, 200, FCXFormWAlpha(true, false, 256, 256, 256, 256, 0, 0, 300, 0)));
    // The inner transform first, then the sprite's: the alpha goes to 0 and stays there.
    auto sprite = std::make_unique<FDTSprite>(writer);
    sprite->AddTag(place(1, red, 0, 0, FCXFormWAlpha(true, true, 256, 256, 256, 1024, 0, 0, 0, -1024)));
    sprite->AddTag(std::make_unique<FCTShowFrame>());
    const uint16_t holder = Add(writer, std::move(sprite));
    writer.AddTag(place(5, holder, 200, 1200, FCXFormWAlpha(true, true, 256, 256, 256, 128, 0, 0, 0, 128)));
    writer.AddTag(std::make_unique<FCTShowFrame>());
    return Finish(writer);
}

// The sprites are defined side by side and nested only through their places, one id for each
// level. Each level shifts the rectangle by 10 twips: with levels at 3 it lands at (230, 230).
// With 0 the rectangle is placed directly on the stage.
Movie DeepSprites(int levels)
{
    FMovieWriter writer;
    uint16_t inner = Rectangle(writer, 2000, 1500, FColor(0, 160, 0, 255));
    for (int level = 0; level < levels; ++level) {
        auto sprite = std::make_unique<FDTSprite>(writer);
        sprite->AddTag(Place(1, inner, Translation(10, 10)));
        sprite->AddTag(std::make_unique<FCTShowFrame>());
        inner = Add(writer, std::move(sprite));
    }
    writer.AddTag(Place(1, inner, Translation(200, 200)));
    writer.AddTag(std::make_unique<FCTShowFrame>());
    return Finish(writer);
}

Movie OpenFillOutlines()
{
    FMovieWriter writer;
    // The same open outline, filled through either of the two fill slots of an edge. The bounds
    // start at y -1 to take in the point where the outline ends.
    const auto square = [&](bool fillOnTheLeft) {
        auto shape = std::make_unique<FDTDefineShape3>(writer, FRect(0, -1, 1000, 1000));
        shape->AddFillStyle(std::make_unique<FFillStyleSolid>(FColor(0, 0, 200, 255)));
        shape->FinishStyles();
        // The slot in use gets both its flag and style 1, the other neither, so the flags and the
        // numbers have to switch together.
        shape->AddShapeRec(std::make_unique<FShapeRecChange>(false, false, !fillOnTheLeft, fillOnTheLeft, true, 0, 0,
                                                             fillOnTheLeft ? 1 : 0, fillOnTheLeft ? 0 : 1, 0, nullptr,
                                                             nullptr));
        // Back up a twip further than down: the outline ends at (0, -1).
        AddEdges(*shape, {{1000, 0}, {0, 1000}, {-1000, 0}, {0, -1001}});
        shape->AddShapeRec(std::make_unique<FShapeRecEnd>());
        return Add(writer, std::move(shape));
    };
    // Its start on a quarter pixel's edge, its end a quarter pixel row above.
    writer.AddTag(Place(1, square(false), Translation(400, 400)));
    // 1600 is a multiple of 5 twips, a quarter pixel, so the start lies on a row's edge while the
    // end, at 1599, falls in the row above.
    writer.AddTag(Place(2, square(true), Translation(2000, 1600)));
    writer.AddTag(std::make_unique<FCTShowFrame>());
    return Finish(writer);
}

} // namespace test::reference

} // namespace kvx
