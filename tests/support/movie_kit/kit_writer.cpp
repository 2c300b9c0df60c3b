/*
 * Makes the tags that the kit's movies have in common and turns a filled FMovieWriter into the
 * bytes of a file. The writer holds the state that the calls share. A builder adds its definitions
 * first, then placements that use the returned ids, then a frame, and calls Finish last;
 * PlacedOnce does the steps after the definitions in one call. A tag without a class of its own
 * passes through Block with a body already encoded.
 */
#include "kit_writer.h"

#include "swf/records/bit_stream.h"
#include "swf/records/morph_shape.h"
#include "swf/records/tag_code.h"
#include "swf/write/block_tag.h"
#include "swf/write/control_tags.h"
#include "swf/write/fill_styles.h"
#include "swf/write/place_object.h"
#include "swf/write/shape_records.h"
#include "swf/write/shape_tags.h"

#include <stdexcept>

namespace kvx {

namespace test::kit {

namespace {

// A square edge path from the origin, filled with fill style 1.
kvx::Shape SquareEdges(int32_t side)
{
    kvx::StyleChangeRecord start;
    start.moveTo = kvx::TwipsPoint{0, 0};
    start.fillStyle0 = 1;
    kvx::Shape shape;
    // One bit is enough to write fill index 1; a higher index would need more.
    shape.fillBits = 1;
    shape.records = {start, kvx::StraightEdgeRecord{side, 0}, kvx::StraightEdgeRecord{0, side},
                     kvx::StraightEdgeRecord{-side, 0}, kvx::StraightEdgeRecord{0, -side}};
    return shape;
}

} // namespace

Movie Finish(FMovieWriter& writer, uint8_t version)
{
    // Sizes are in twips, 20 to a pixel: 11000 / 20 = 550 and 8000 / 20 = 400. A failed build
    // throws, so a test never goes on with a broken movie.
    FBitStream out;
    if (!writer.BuildMovie(out, 0, 11000, 0, 8000, 12.0f, version, false))
        throw std::runtime_error("kit movie: " + writer.LastError());
    return out.TakeBytes();
}

uint16_t AddRectangle(FMovieWriter& writer, int32_t w, int32_t h, const FColor& color)
{
    auto shape = std::make_unique<FDTDefineShape>(writer, FRect(0, 0, w, h));
    // The fill style has to be in place before FinishStyles, and the records that refer to it as
    // number 1 come after.
    shape->AddFillStyle(std::make_unique<FFillStyleSolid>(color));
    shape->FinishStyles();
    shape->AddShapeRec(
        std::make_unique<FShapeRecChange>(false, false, false, true, true, 0, 0, 1, 0, 0, nullptr, nullptr));
    shape->AddShapeRec(std::make_unique<FShapeRecEdgeStraight>(w, 0));
    shape->AddShapeRec(std::make_unique<FShapeRecEdgeStraight>(0, h));
    shape->AddShapeRec(std::make_unique<FShapeRecEdgeStraight>(-w, 0));
    shape->AddShapeRec(std::make_unique<FShapeRecEdgeStraight>(0, -h));
    shape->AddShapeRec(std::make_unique<FShapeRecEnd>());
    return Add(writer, std::move(shape));
}

FMatrix Translation(int32_t x, int32_t y) { return FMatrix(false, 0, 0, false, 0, 0, x, y); }

uint16_t AddSquareMorph(FMovieWriter& writer)
{
    kvx::DefineMorphShapeRecord morph;
    morph.id = writer.NextCharacterId();
    morph.startBounds = {0, 1000, 0, 1000};
    morph.endBounds = {0, 3000, 0, 3000};
    morph.fillStyles.push_back({.startColor = 0xFFFF0000, .endColor = 0xFF0000FF});
    // Both outlines come from the same helper, so they have the same number of edges in the same
    // order and each start edge has its partner in the end shape.
    morph.startEdges = SquareEdges(1000);
    morph.endEdges = SquareEdges(3000);
    FBitStream body;
    kvx::WriteDefineMorphShape(body, morph);
    writer.AddTag(Block(writer, TagCode::DefineMorphShape, body.TakeBytes()));
    return morph.id;
}
std::unique_ptr<FObj> Place(uint16_t depth, uint16_t id, const FMatrix& matrix, uint16_t clipDepth)
{
    // An id of 0 means no character, which sets the move flag instead; a clipDepth of 0 means the
    // placement is no mask.
    return std::make_unique<FCTPlaceObject2>(clipDepth != 0, false, id != 0, id == 0, depth, id, matrix,
                                             std::nullopt, 0, std::nullopt, clipDepth);
}

std::unique_ptr<FObj> ShowFrame() { return std::make_unique<FCTShowFrame>(); }

uint16_t Add(FMovieWriter& writer, std::unique_ptr<FDT> definition)
{
    // The id is read first because the move on the next line leaves the pointer empty.
    const uint16_t id = definition->GetId();
    writer.AddTag(std::move(definition));
    return id;
}

Movie PlacedOnce(FMovieWriter& writer, uint16_t id, int32_t x, int32_t y)
{
    writer.AddTag(Place(1, id, Translation(x, y)));
    writer.AddTag(ShowFrame());
    return Finish(writer);
}

std::unique_ptr<FObj> Block(FMovieWriter& writer, uint16_t code, std::vector<uint8_t> body)
{
    return std::make_unique<FDTDefineBlockTag>(writer, code, std::move(body), false, 0);
}

} // namespace test::kit

} // namespace kvx
