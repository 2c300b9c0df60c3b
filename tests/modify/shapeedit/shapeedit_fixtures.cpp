/*
 * Builds a small movie from hand-made tag bodies and lists a folder's file names. Both squares
 * come from one helper that varies only the fill and the outline. The image goes into the movie
 * before the square that refers to its id.
 */
#include "shapeedit_fixtures.h"

#include "modify/engine/replace_fixtures.h"
#include "swf/records/bit_stream.h"
#include "swf/records/define_shape.h"

#include <algorithm>

namespace kvx {

namespace shapeedit_test {

namespace {

test::Body SquareShapeBody(uint16_t id, const kvx::FillStyle& fill, bool withLine)
{
    kvx::DefineShapeRecord record;
    record.version = 3;
    record.id = id;
    // The 40-twip line is centred on the edge, so it reaches 20 twips beyond 0..2000 on each side.
    record.bounds = {-20, 2020, -20, 2020};
    kvx::ShapeWithStyle& shape = record.shape;
    shape.styles.fillStyles = {fill};
    if (withLine) shape.styles.lineStyles = {kvx::LineStyle{40, 0xFF0000FF}};
    shape.shape.fillBits = 1;
    shape.shape.lineBits = withLine ? 1 : 0;
    kvx::StyleChangeRecord start;
    start.moveTo = kvx::TwipsPoint{0, 0};
    // Style indexes count from 1. The edges run right, down, left and up with y downwards, so the
    // inside lies on their right, the side fillStyle1 paints.
    start.fillStyle1 = 1;
    if (withLine) start.lineStyle = 1;
    shape.shape.records = {start, kvx::StraightEdgeRecord{2000, 0}, kvx::StraightEdgeRecord{0, 2000},
                           kvx::StraightEdgeRecord{-2000, 0}, kvx::StraightEdgeRecord{0, -2000}};
    FBitStream out;
    kvx::WriteDefineShape(out, record);
    return out.TakeBytes();
}

} // namespace

void WriteSquaresMovie(const std::filesystem::path& file)
{
    kvx::FillStyle red;
    red.color = 0xFFFF0000;
    kvx::FillStyle bitmap;
    bitmap.type = kvx::FillType::kClippedBitmap;
    bitmap.bitmapId = 2;
    // In 16.16 fixed point, 20 makes one image pixel cover 20 twips.
    bitmap.matrix.scaleX = bitmap.matrix.scaleY = 20 * 65536;
    test::WriteMovie(file, 8,
                     {{32, SquareShapeBody(1, red, true)},
                      {20, test::LosslessBody(2)},
                      {32, SquareShapeBody(3, bitmap, false)},
                      {1, {}}});
}

std::vector<std::string> FilesIn(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
    // directory_iterator promises no order, so sorting makes the result comparable.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace shapeedit_test

} // namespace kvx
