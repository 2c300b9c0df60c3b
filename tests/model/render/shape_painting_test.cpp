// Shape painting: points to quarter pixels, curve flattening, and what the
// device paints for the styles and records of a shape.
#include "model/render/render_characters.h"

#include "model/object/data_keeper.h"
#include "model/render/curve_flattening.h"
#include "model/render/vg_device.h"
#include "model/value/cxform.h"
#include "model/value/matrix.h"
#include "argb_colors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kvx {

namespace {

using test::ParsedShape;
using test::Pixel;
using test::RectanglePath;
using test::ShapeRecordOf;
using test::SolidFill;
using test::SolidLine;

using test::kWhite;
using test::kRed;
using test::kBlue;

// The output holds the start as well as the anchor, so a straight curve gives two points. Three
// equal points give nothing, and a curve that returns to its start gives that start alone, even
// though its control point lies 40 units off on both axes.
TEST(CurveFlattening, DegenerateAndStraightCurves)
{
    struct Case {
        const char* name;
        QuarterPoint s, c, e;
        std::vector<QuarterPoint> expected;
    };
    const Case cases[] = {
        {"all three points equal", {5, 5}, {5, 5}, {5, 5}, {}},
        {"closed on itself: only the start", {0, 0}, {40, 40}, {0, 0}, {{0, 0}}},
        {"control on the chord: one piece", {0, 0}, {50, 50}, {100, 100}, {{0, 0}, {100, 100}}},
    };
    for (const Case& c : cases) {
        std::vector<QuarterPoint> out;
        FlattenCurve(c.s, c.c, c.e, 4.0, out);
        EXPECT_EQ(out, c.expected) << c.name;
    }
}

TEST(CurveFlattening, BentCurveEndsAtItsAnchorWithPiecesCloseToTheCurve)
{
    std::vector<QuarterPoint> out;
    FlattenCurve({0, 0}, {400, 0}, {400, 400}, 4.0, out);
    // The control point lies about 283 units from the middle of the chord, so the curve bulges
    // about 141 units away from it. A handful of pieces could not follow that bend, hence the
    // demand for more than eight points.
    ASSERT_GT(out.size(), 8u);
    EXPECT_EQ(out.front(), (QuarterPoint{0, 0}));
    EXPECT_EQ(out.back(), (QuarterPoint{400, 400}));
    // Every point lies within a few units of the curve (800t - 400t^2, 400t^2).
    for (const QuarterPoint& p : out) {
        double nearest = 1e9;
        // The curve is sampled at 1001 parameters. It moves at most 800 units per unit of t, so
        // neighbouring samples are at most 0.8 apart and the sampling adds little to the distance
        // measured against the limit of 3.
        for (int i = 0; i <= 1000; ++i) {
            const double t = i / 1000.0;
            nearest = std::min(nearest, std::hypot(p.x - (800 * t - 400 * t * t), p.y - 400 * t * t));
        }
        EXPECT_LT(nearest, 3.0) << p.x << "," << p.y;
    }
}

TEST(QuarterPixels, PointsTruncateAndStayInTheEdgeRange)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        zelMatrix matrix;
        int32_t x, y;
        QuarterPoint expected;
    };
    // A quarter pixel is 5 twips: 104 / 5 = 20.8 becomes 20 and -9 / 5 = -1.8 becomes -1. In the
    // second case x is 2 * 50 + 10 = 110, giving 22, and y is 30 + 0.5 * 50 = 55, giving 11, so
    // the third matrix value carries x into y. Results outside -32767 to 32767 are held at that
    // limit.
    const Case cases[] = {
        {"identity divides by 5 toward zero", {}, 104, -9, {20, -1}},
        {"scale, skew and translation", {2, 1, 0.5f, 0, 10, 0}, 50, 30, {22, 11}},
        {"163,835 twips is the last point", {}, 163835, -163835, {32767, -32767}},
        {"further points land on the limit", {}, 2000000000, -2000000000, {32767, -32767}},
        {"a huge scale too", {1e30f, 1e30f, 0, 0, 0, 0}, 1, -1, {32767, -32767}},
        {"not a number gives the origin", {nan, nan, 0, 0, 0, 0}, 1, 1, {0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(TransformToQuarterPixels(c.matrix, c.x, c.y), c.expected) << c.name;
}

// Draws one shape on a fresh device picture and hands back the pixels. Shape coordinates divided
// by 20 are pixel positions, so 200 twips in a test means pixel 10.
class ShapePainting : public ::testing::Test {
protected:
    // A 20 x 20 picture on white; shapes drawn at 20 twips a pixel.
    const Bitmap32& Draw(const zelShape& shape, const zelCxform& cxform = {}, const zelMatrix& matrix = {})
    {
        device.background = zelColor(255, 255, 255);
        EXPECT_TRUE(device.Create(20, 20));
        device.Clear();
        device.DrawShape(shape, cxform, matrix);
        // The reference is to the device's own bitmap, so a test that wants to keep pixels across
        // another Draw has to copy them.
        return *device.Bitmap();
    }

    ModelRun run;
    CVGDevice device;
};

TEST_F(ShapePainting, StrokesLieAboveTheFillsOfTheSameShape)
{
    // The line comes first in the records, the fill after it.
    std::vector<kvx::ShapeRecord> records = RectanglePath(0, 0, 200, 200, 1);
    // The first rectangle carries the line alone. Painting strictly in record order would let the
    // fill of the second rectangle cover the inner half of the stroke.
    std::get<kvx::StyleChangeRecord>(records[0]).fillStyle1 = 0u;
    for (const auto& r : RectanglePath(0, 0, 200, 200)) records.push_back(r);
    const auto shape =
        ParsedShape(ShapeRecordOf(1, {0, 200, 0, 200}, {{SolidFill(kRed)}, {SolidLine(60, kBlue)}}, records));
    const Bitmap32& p = Draw(*shape);
    // The line is 60 twips, or 3 pixels, centred on the outline, so it reaches from -1.5 to 1.5
    // and covers pixel 0 completely. The fill ends at pixel 10 and the stroke at 11.5, which
    // leaves pixel 15 white.
    EXPECT_EQ(Pixel(p, 0, 5), kBlue);
    EXPECT_EQ(Pixel(p, 5, 5), kRed);
    EXPECT_EQ(Pixel(p, 15, 15), kWhite);
}

TEST_F(ShapePainting, StyleIndexesOutsideTheListsDrawNothing)
{
    std::vector<kvx::ShapeRecord> records = RectanglePath(0, 0, 200, 200, 5);
    std::get<kvx::StyleChangeRecord>(records[0]).fillStyle1 = 7;
    kvx::DefineShapeRecord record =
        ShapeRecordOf(1, {0, 200, 0, 200}, {{SolidFill(kRed)}, {SolidLine(60, kBlue)}}, records);
    // Each list has one entry, and a one-bit index could hold neither 7 nor 5. Four bits let both
    // numbers get through the encoding, so the parser and the device meet them as written.
    record.shape.shape.fillBits = record.shape.shape.lineBits = 4;
    const auto shape = ParsedShape(record);
    const Bitmap32& p = Draw(*shape);
    for (const uint32_t pixel : p.pixels) ASSERT_EQ(pixel, kWhite);
}

TEST_F(ShapePainting, NewStyleListsPaintAboveTheEarlierOnes)
{
    std::vector<kvx::ShapeRecord> records = RectanglePath(0, 0, 200, 200);
    kvx::StyleChangeRecord change{.fillStyle1 = 1u};
    // The new lists replace the earlier ones for the records that follow, so index 1 now means the
    // blue fill, while the first rectangle keeps its red.
    change.newStyles = kvx::ShapeStyles{{SolidFill(kBlue)}, {}};
    change.newFillBits = 1;
    records.push_back(change);
    for (const auto& r : RectanglePath(100, 100, 300, 300)) records.push_back(r);
    const auto shape = ParsedShape(ShapeRecordOf(2, {0, 300, 0, 300}, {{SolidFill(kRed)}, {}}, records));
    const Bitmap32& p = Draw(*shape);
    // The rectangles cover pixels 0 to 10 and 5 to 15. Pixel 2 lies in the first alone, 7 in the
    // overlap where the later list has to win, and 12 in the second alone.
    EXPECT_EQ(Pixel(p, 2, 2), kRed);
    EXPECT_EQ(Pixel(p, 7, 7), kBlue);
    EXPECT_EQ(Pixel(p, 12, 12), kBlue);
}

// Players close a fill region: an outline that comes back a twip short of
// its start paints no line from the gap on to the picture's edge.
TEST_F(ShapePainting, FillOutlinesThatStopShortOfTheirStartAreClosed)
{
    for (const bool fillOnTheLeft : {false, true}) {
        SCOPED_TRACE(fillOnTheLeft);
        std::vector<kvx::ShapeRecord> records = RectanglePath(100, 100, 300, 300);
        // Back up 201 twips: the outline ends at (100, 99), a quarter pixel row above its start.
        records.back() = kvx::StraightEdgeRecord{0, -201};
        // The same outline is drawn again with the fill on its other side, because both fill sides
        // of an edge need the closing line.
        if (fillOnTheLeft) {
            auto& start = std::get<kvx::StyleChangeRecord>(records[0]);
            start.fillStyle1.reset();
            start.fillStyle0 = 1u;
        }
        const auto shape = ParsedShape(ShapeRecordOf(3, {100, 300, 99, 300}, {{SolidFill(kRed)}, {}}, records));
        const Bitmap32& p = Draw(*shape);
        EXPECT_EQ(Pixel(p, 10, 10), kRed);
        // The end at y = 99 falls in quarter row 19 and the start at y = 100 in row 20. Row 19
        // belongs to pixel row 4, where an unpaired crossing would paint to the right edge. Pixels
        // 16 to 19 lie beyond the rectangle, which ends at pixel 15.
        for (int x = 16; x < 20; ++x) EXPECT_EQ(Pixel(p, x, 4), kWhite) << x;
    }
}

TEST_F(ShapePainting, ColourTransformAppliesToSolidFillsAndPremultipliesThem)
{
    const auto shape = ParsedShape(ShapeRecordOf(3, {0, 400, 0, 400}, {{SolidFill(0xFF804020)}, {}},
                                                 RectanglePath(0, 0, 400, 400)));
    zelCxform half;
    half.alphaMul = 0.5f;
    half.redAdd = 10;
    // (0x80 + 10) at alpha 128 over white.
    const Bitmap32& p = Draw(*shape, half);
    const uint32_t pixel = Pixel(p, 10, 10);
    EXPECT_EQ(pixel >> 24, 255u);
    // Red is 0x80 + 10 = 138, and 138 * 129 >> 8 = 69. The white behind adds 127, giving 196.
    // Without premultiplying, 138 + 127 = 265 would overflow the channel. Blue gives 16 + 127 =
    // 143 in the same way.
    EXPECT_NEAR(int(pixel >> 16 & 0xFF), (0x8A * 129 >> 8) + 127, 2);
    EXPECT_NEAR(int(pixel & 0xFF), (0x20 * 129 >> 8) + 127, 2);
}

TEST_F(ShapePainting, BitmapFillsPaintTheirImageOrOpaqueRedWhenItDoesNotDecode)
{
    const auto image = test::PngImage(2, 1, {0xFF00FF00, 0xFF0000FF});
    zelImage broken;
    // The bytes start like a PNG signature but go wrong after the fourth, so the data is present
    // and cannot be decoded.
    broken.SetImageData({0x89, 'P', 'N', 'G', 1, 2, 3}, ImageFormatPng);
    for (const uint8_t type : {kvx::FillType::kClippedBitmap, kvx::FillType::kNonSmoothedClippedBitmap,
                               kvx::FillType::kNonSmoothedRepeatingBitmap}) {
        kvx::FillStyle fill;
        fill.type = type;
        fill.bitmapId = 5;
        fill.matrix.scaleX = fill.matrix.scaleY = 200 << 16;  // a texel is 10 pixels
        const auto record = ShapeRecordOf(3, {0, 400, 0, 200}, {{fill}, {}}, RectanglePath(0, 0, 400, 200));
        // The bitmap is copied here, not bound by reference, and the variable is assigned again
        // from the second drawing.
        Bitmap32 p = Draw(*ParsedShape(record, 5, &broken));
        EXPECT_EQ(Pixel(p, 5, 5), kRed) << int(type);
        p = Draw(*ParsedShape(record, 5, image.get()));
        // The two texels have their centres at pixels 5 and 15. Pixels 3 and 16 lie outside that
        // span, so smoothing between the texels does not mix their colours.
        EXPECT_EQ(Pixel(p, 3, 5), 0xFF00FF00) << int(type);
        EXPECT_EQ(Pixel(p, 16, 5), 0xFF0000FF) << int(type);
    }
}

TEST_F(ShapePainting, ShapesFarOutsideThePictureAreHeldToTheEdgeRange)
{
    // A rectangle from the picture's middle to 100 million twips still
    // covers the picture's lower right quarter.
    const auto shape =
        ParsedShape(ShapeRecordOf(3, {200, 400, 200, 400}, {{SolidFill(kRed)}, {}}, RectanglePath(200, 200, 400, 400)));
    // The deltas are stretched after parsing, since a straight edge in SWF has at most 17 bits a
    // delta. Each is 200, -200 or 0, so dividing by 200 keeps the sign: 200 + 99999800 gives 100
    // million.
    for (const auto& record : shape->records) {
        if (auto* edge = dynamic_cast<zelShapeRecordEdgeStraight*>(record.get())) {
            edge->dx = edge->dx ? edge->dx / 200 * 99999800 : 0;
            edge->dy = edge->dy ? edge->dy / 200 * 99999800 : 0;
        }
    }
    const Bitmap32& p = Draw(*shape);
    EXPECT_EQ(Pixel(p, 15, 15), kRed);
    EXPECT_EQ(Pixel(p, 19, 19), kRed);
    EXPECT_EQ(Pixel(p, 5, 5), kWhite);
}

} // namespace

} // namespace kvx
