/*
 * Checks the colours that gradient, bitmap and solid fills give, from the tables they are looked
 * up in to the pixels a rasterizer paints. Expected values mostly come from slower, plainer
 * arithmetic written here (stepping, intersecting a ray with a circle, weighting four texels), so
 * the production code is held to its definition. A fill record is made, then set up by
 * SetUpFillTransform or PrepareRecord, then sampled directly or painted by calling Attach,
 * ResetEdges, Submit and Paint in that order; painted records are released afterwards. Gradient
 * stops keep red in their lowest byte, while ramps, texels and canvas pixels are premultiplied
 * ARGB with red in bits 16 to 23.
 */
#include "model/image/bitmap32.h"
#include "model/render/bitmap_fill.h"
#include "model/render/color_record.h"
#include "model/render/color_table.h"
#include "model/render/gradient_fill.h"
#include "model/render/paint_row.h"
#include "model/render/raster_scene.h"
#include "model/render/rasterizer.h"
#include "model/render/stack_compositing.h"
#include "argb_colors.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace kvx {

namespace {

using test::Canvas;
using test::EdgeList;

using test::kWhite;

// Takes pairs of ratio (0 to 255) and colour with red in the low byte. The count serves as the
// next free slot, so the stops stay in the order given; nothing here sorts them.
GradientStops Stops(std::initializer_list<std::pair<uint8_t, uint32_t>> stops)
{
    GradientStops s;
    for (const auto& [ratio, rgba] : stops) {
        s.ratio[s.count] = ratio;
        s.colour[s.count++] = rgba;
    }
    return s;
}

std::array<uint32_t, kRampEntries> Ramp(const GradientStops& stops, bool linearRgb = false)
{
    // Cleared first, so an entry the builder left alone would read as transparent black rather
    // than as noise.
    std::array<uint32_t, kRampEntries> ramp{};
    BuildGradientRamp(stops, linearRgb, ramp.data());
    return ramp;
}

// The spread as its definition steps it, 256 at a time.
int64_t SpreadByStepping(int64_t i, SpreadMode mode)
{
    // A mode that is neither Reflect nor Repeat pads, which also covers values outside the
    // enumeration, such as the SpreadMode(7) tried below.
    if (mode != SpreadMode::Reflect && mode != SpreadMode::Repeat) return i > 256 ? 256 : i < 0 ? 0 : i;
    int steps = 0;
    // The comparison is strict, so 256 stays 256 and 257 becomes 1. Results therefore span 0 to
    // 256 inclusive, 257 values, and a multiple of 256 above zero ends at 256, not 0.
    for (; i > 256; ++steps) i -= 256;
    for (; i < 0; ++steps) i += 256;
    // An odd number of steps lands in a mirrored copy of the ramp. For 300 one step leaves 44:
    // Repeat gives 44 and Reflect gives 256 - 44 = 212.
    return mode == SpreadMode::Reflect && steps % 2 ? 256 - i : i;
}

TEST(GradientRamp, SingleStopFillsEveryEntryAndAlphaZeroStopsAreTransparentBlack)
{
    // The lone stop sits in the middle of the range, so the entries before it and after it must
    // both take its colour. Red is 0x99 in the stop's low byte and moves up to bits 16 to 23 in
    // the ramp.
    const auto single = Ramp(Stops({{128, 0xFF336699}}));
    for (uint32_t entry : single) EXPECT_EQ(entry, 0xFF996633);

    // Opaque red fades to green with alpha zero. Premultiplication wipes out that green, so the
    // last entries are zero as a whole, not just in their alpha.
    const auto fading = Ramp(Stops({{0, 0xFF0000FF}, {255, 0x0000FF00}}));
    EXPECT_EQ(fading[0], 0xFFFF0000);
    EXPECT_EQ(fading[255], 0u);
    EXPECT_EQ(fading[256], 0u);
    // Half way: half the red, premultiplied by half the alpha.
    EXPECT_EQ(fading[128] >> 24, 0x7Fu);
    // A premultiplied channel can't exceed its alpha; blending relies on this to stay within a
    // byte.
    EXPECT_LE((fading[128] >> 16 & 0xFF), fading[128] >> 24);
    // With no stops there is nothing to interpolate, and the ramp stays transparent black.
    EXPECT_EQ(Ramp({})[100], 0u);
}

TEST(GradientRamp, FifteenStopsAllShow)
{
    // The arrays are filled directly, with the count set at the end. The ratios run from 0 to 14 x
    // 18 = 252 and red from 0 to 14 x 17 = 238.
    GradientStops stops;
    for (int i = 0; i < 15; ++i) {
        stops.ratio[i] = uint8_t(i * 18);
        stops.colour[i] = 0xFF000000u | uint32_t(i * 17);  // red rises stop by stop
    }
    stops.count = 15;
    const auto ramp = Ramp(stops);
    for (int i = 0; i < 15; ++i) EXPECT_EQ(ramp[i * 18], 0xFF000000u | uint32_t(i * 17) << 16) << "stop " << i;
    // Past the last stop, at ratio 252, the ramp holds its colour: 238 is 0xEE.
    EXPECT_EQ(ramp[256], 0xFFEE0000);
}

TEST(GradientRamp, LinearLightKeepsTheEndsAndBrightensTheMiddle)
{
    // Black and white have the same values in either space, so the ends must match exactly and
    // only the entries between can differ. Interpolating the stored values gives 128 at entry 128,
    // whereas half the light is stored as roughly 188 in sRGB, hence the bound of 180.
    const GradientStops blackToWhite = Stops({{0, 0xFF000000}, {255, 0xFFFFFFFF}});
    const auto plain = Ramp(blackToWhite), linear = Ramp(blackToWhite, true);
    EXPECT_EQ(linear[0], 0xFF000000);
    EXPECT_EQ(linear[255], 0xFFFFFFFF);
    EXPECT_EQ(plain[128] & 0xFF, 128u);
    EXPECT_GT(linear[128] & 0xFF, 180u);
}

TEST(GradientSpread, DivisionGivesWhatStepping256AtATimeGives)
{
    // The range covers five full periods on either side of zero, so odd and even step counts and
    // the exact multiples of 256 are met in both directions.
    for (SpreadMode mode : {SpreadMode::Pad, SpreadMode::Reflect, SpreadMode::Repeat, SpreadMode(7)})
        for (int64_t i = -1300; i <= 1300; ++i) ASSERT_EQ(SpreadRampIndex(i, mode), SpreadByStepping(i, mode)) << i;
    // Values this large would take billions of steps, so the results are written out. 2^40 is a
    // multiple of 256 and ends at 256, as 512 would.
    EXPECT_EQ(SpreadRampIndex(int64_t(1) << 40, SpreadMode::Repeat), 256);
    // From -2^40 - 1, 2^32 steps reach -1 and one more reaches 255. That is an odd count, so
    // Reflect gives 256 - 255 = 1.
    EXPECT_EQ(SpreadRampIndex(-(int64_t(1) << 40) - 1, SpreadMode::Reflect), 1);
}

// A linear gradient whose square spans pixels 0..32 of a row (its centre at
// pixel 16). The shape's matrix is picked so that the pixels come out whole
// after the twips-to-pixels scale (1/20 truncated to 0xCCC): 64/65536 pixel
// a gradient unit, the centre 16 pixels right.
ColorRecord LinearAcross32Pixels(Rasterizer& r, SpreadMode spread)
{
    ColorRecord record;
    MakeGradient(record, &r, 1, kLinearGradient, {}, Stops({{0, 0xFF000000}, {255, 0xFF0000FF}}), spread, false, 0);
    // 1281 x 3276 / 65536 is just over 64 and 321 x 3276 / 65536 just over 16, where 1280 and 320
    // would fall just short of those. The gradient square is 32768 units wide, so at 64/65536 of a
    // pixel each it covers 32 pixels.
    SetUpFillTransform(record, {1281, 0, 0, 1281, 321, 0}, {});
    return record;
}

TEST(LinearGradient, SpansTheSquareFromIndexZeroToTheLastAndSpreadsBeyond)
{
    Rasterizer r;
    for (SpreadMode spread : {SpreadMode::Pad, SpreadMode::Reflect, SpreadMode::Repeat}) {
        ColorRecord record = LinearAcross32Pixels(r, spread);
        std::array<PixelWords, 64> colours;
        // Samples 64 pixels of row 0 starting at pixel -16, so that half a period before the
        // square and half a period after it are covered as well.
        GradientColours(record, -16, 0, 64, colours.data());
        for (int x = -16; x < 48; ++x) {
            // Red equals the ramp index up to 255 (entry 256 repeats 255).
            const int64_t index = SpreadByStepping(8 * x, spread);
            // The 32 pixels share 256 index steps, so pixel x lies at index 8x. Pixel 40, for
            // example, is at 320: Pad gives 256 (shown as 255), Reflect 192 and Repeat 64.
            EXPECT_EQ(PackArgb(colours[size_t(x + 16)]) >> 16 & 0xFF, std::min<int64_t>(index, 255)) << x;
        }
        ReleaseRecord(record);
    }
}

TEST(LinearGradient, PaintedSpanHoldsTheColoursOfItsPixels)
{
    Rasterizer r;
    ColorRecord record = LinearAcross32Pixels(r, SpreadMode::Reflect);
    Canvas canvas(48, 3, kWhite);
    EdgeList edges;
    // Edge coordinates are in quarter pixels: 192 by 12 covers the canvas of 48 by 3 pixels
    // exactly, so no pixel is partly covered and the colours can be compared for equality.
    edges.Polygon({{0, 0}, {192, 0}, {192, 12}, {0, 12}}, &record);
    r.Attach(canvas.Target(), {0, 0, 48, 3});
    r.ResetEdges();
    r.Submit(edges.Head(), test::Chain({&record}));
    r.Paint();
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 48; ++x) EXPECT_EQ(canvas.At(x, y), PackArgb(GradientColourAt(record, x, y)));
    test::DumpPng(canvas, "linear-gradient-reflect");
    ReleaseRecord(record);
}

TEST(RadialGradient, FocalPointsUpToTheEdgeGiveIndexesInRange)
{
    // Points are given in gradient units with 8 fraction bits, so the circle's radius of 16384
    // units is 16384 x 256 = 2^22.
    const int64_t edge = int64_t(1) << 22;
    for (int32_t focal : {-256, -255, 0, 255, 256}) {
        for (int64_t v = -2 * edge; v <= 2 * edge; v += edge / 8)
            for (int64_t u = -2 * edge; u <= 2 * edge; u += edge / 8) {
                // The focal formula measures from the focal point, not from the circle's centre.
                // The focal value is a share of the radius in 256ths, so shifting by 14 puts it on
                // the same scale as u: 256 << 14 is 2^22, the radius.
                const int64_t shifted = u - (int64_t(focal) << 14);
                const int64_t i = focal ? FocalRampIndex(shifted, v, focal) : RadialRampIndex(u, v);
                ASSERT_GE(i, 0) << focal << " " << u << " " << v;
                ASSERT_LE(i, int64_t(1) << 40);
            }
        // At the focal point the ramp starts; straight away from it, on the circle, it ends.
        EXPECT_EQ(FocalRampIndex(0, 0, focal), 0);
        // A focal point on the circle itself is left out here and checked apart below.
        if (std::abs(focal) < 256) {
            // For focal 0 the formula is called with 1 instead, without moving the point. The ray
            // is then 16320 units long rather than 16384, and the index is about 257, within the
            // tolerance of 2.
            const int64_t far = focal > 0 ? -edge : edge;  // the far side of the circle
            EXPECT_NEAR(double(FocalRampIndex(far - (int64_t(focal) << 14), 0, focal ? focal : 1)), 256.0, 2.0);
        }
    }
    // Behind a focal point on the edge the formula divides by zero: the edge colour.
    EXPECT_EQ(FocalRampIndex(-edge / 2, 0, -256), 256);
    EXPECT_EQ(FocalRampIndex(edge / 2, edge / 2, 256), 256);
    EXPECT_EQ(RadialRampIndex(edge, 0), 256);
}

// How far along the ray from the focal point to the circle a point lies,
// x 256: by intersecting the ray and the circle (radius 16384). None
// (-1) where the ray leaves the circle at once.
double RampShareOnTheRay(int64_t u, int64_t v, int32_t focal)
{
    // The division by 256 drops the fraction bits and gives plain gradient units. The focal point
    // lies on the horizontal axis at fx, so focal 128 puts it 8192 units right of the centre.
    const long double R = 16384, fx = focal * R / 256, du = u / 256.0L, dv = v / 256.0L;
    const long double length = std::sqrt(du * du + dv * dv);
    const long double along = fx * du / length;  // the focal point's position along the ray
    // t^2 + 2 along t - (R^2 - fx^2) = 0, solved without cancelling terms.
    const long double c = (R - fx) * (R + fx), root = std::sqrt(along * along + c);
    // Both branches give the same root; the choice avoids subtracting two nearly equal numbers
    // when the ray points away from the centre. With focal 128 and a ray to the right, along is
    // 8192, root 16384 and c 8192 x 24576, so t is 8192, the remaining distance to the circle.
    const long double t = along > 0 ? c / (along + root) : root - along;
    // With the focal point on the circle c is zero, and a ray pointing outwards or along the
    // tangent gives t = 0. Returning -1 keeps that case from dividing by zero.
    return t > 0 ? double(256 * length / t) : -1;
}

TEST(RadialGradient, FocalIndexIsTheShareOfTheRayToTheCircleRightUpToTheFocalPoint)
{
    // Close to a focal point near the edge (a few gradient units: the
    // specks a rounding formula leaves) and across the whole circle.
    struct Area {
        int64_t reach, step;
    };
    // Focal 0 is absent because such gradients are indexed by RadialRampIndex.
    for (int32_t focal : {-256, -255, -254, -128, 1, 100, 254, 255, 256}) {
        SCOPED_TRACE(focal);
        // The first area reaches about 12 gradient units from the focal point, and its odd step of
        // 61 varies the fraction bits. The second reaches three radii in steps of 512 units.
        for (const Area area : {Area{3000, 61}, Area{int64_t(3) << 22, int64_t(1) << 17}})
            for (int64_t v = -area.reach; v <= area.reach; v += area.step)
                for (int64_t u = -area.reach; u <= area.reach; u += area.step) {
                    // The focal point itself has no direction, so the reference would divide by a
                    // length of zero. The grid of the wide area does hit this point.
                    if (u == 0 && v == 0) continue;
                    const double share = RampShareOnTheRay(u, v, focal);
                    const int64_t index = FocalRampIndex(u, v, focal);
                    // Where the ray is almost a tangent the share grows without a useful limit, so
                    // both sides are capped at 100000 before they are compared to within one
                    // index.
                    if (share < 0)
                        ASSERT_EQ(index, 256) << u << " " << v;  // the edge colour
                    else
                        ASSERT_NEAR(double(std::min<int64_t>(index, 100000)), std::min(share, 100000.0), 1.0)
                            << u << " " << v;
                }
    }
}

TEST(RadialGradient, FocalGradientsPaintTheRampFromTheFocalPointOutToTheCircle)
{
    // A circle of radius 30 pixels centred on pixel 32 of a 64 x 64 target,
    // red rising with the ramp index; the focal point on the centre row.
    for (int32_t focal : {-256, -255, 0, 255, 256}) {
        SCOPED_TRACE(focal);
        Rasterizer r;
        ColorRecord record;
        // 2400/65536 x 16384 units is 600 twips, or 30 pixels, and the offset of 640 twips is 32
        // pixels.
        MakeGradient(record, &r, 1, kRadialGradient, {2400, 0, 0, 2400, 640, 640},
                     Stops({{0, 0xFF000000}, {255, 0xFF0000FF}}), SpreadMode::Pad, false, focal);
        SetUpFillTransform(record, {}, {});
        ASSERT_EQ(record.kind, RecordKind::Gradient);
        Canvas canvas(64, 64, kWhite);
        EdgeList edges;
        // 256 quarter pixels a side fill the whole 64 x 64 target, so the area outside the circle
        // is painted too.
        edges.Rectangle(0, 0, 256, 256, &record);
        r.Attach(canvas.Target(), {0, 0, 64, 64});
        r.ResetEdges();
        r.Submit(edges.Head(), test::Chain({&record}));
        r.Paint();
        test::DumpPng(canvas, "radial-focal-" + std::to_string(focal));
        auto red = [&](int32_t x, int32_t y) { return int(canvas.At(x, y) >> 16 & 0xFF); };
        // Outside the circle, pad gives the last colour.
        for (auto [x, y] : {std::pair{0, 0}, {63, 0}, {0, 63}, {63, 63}, {32, 0}}) EXPECT_EQ(red(x, y), 255);
        // The ramp starts at the focal point, and from there towards the far
        // side of the circle it only rises, to the last colour.
        int32_t at = 0;
        // Finds the darkest pixel of the centre row, keeping the leftmost one on a tie.
        for (int32_t x = 1; x < 64; ++x)
            if (red(x, 32) < red(at, 32)) at = x;
        // The division truncates: focal 255 gives 32 + 29 = 61 and focal -256 gives 32 - 30 = 2.
        // Two pixels of slack absorb this and the sampling position.
        EXPECT_NEAR(at, 32 + 30 * focal / 256, 2);
        EXPECT_LE(red(at, 32), 24);
        // The circle covers pixels 2 to 62 of the row, so the walk ends at pixel 1 or 62, just
        // past the side farther from the focal point.
        const int32_t far = focal > 0 ? 1 : 62, step = focal > 0 ? -1 : 1;
        for (int32_t x = at; x != far; x += step) EXPECT_LE(red(x, 32), red(x + step, 32)) << x;
        EXPECT_EQ(red(far, 32), 255);
        ReleaseRecord(record);
    }
}

TEST(ColourTable, AdditionKeepsTransparentTexelsTransparent)
{
    FixedCxform add;
    // An addition of 255 to alpha would make a clear texel opaque if it were applied blindly; the
    // first check demands that it stays all zero, the second that a half transparent texel does
    // become opaque.
    add.alphaAdd = 255;
    add.flags = 2;
    std::vector<uint8_t> table(kColourTableBytes);
    BuildColourTable(add, true, table.data());
    EXPECT_EQ(ApplyColourTable(table.data(), {}), PixelWords{});
    const PixelWords half = UnpackArgb(0x80402010);
    EXPECT_EQ(AlphaOf(ApplyColourTable(table.data(), half)), 255u);
}

TEST(ColourTable, ColourAboveAlphaIsClampedInsideTheTable)
{
    // An exact-size table: a lookup past it is an error under the address sanitizer.
    FixedCxform halfRed;
    halfRed.redMul = 128;
    halfRed.flags = 1;
    std::vector<uint8_t> table(kColourTableBytes);
    BuildColourTable(halfRed, true, table.data());
    // The first three are not valid premultiplied colours, since their channels exceed their
    // alpha. The output still has to obey channel <= alpha, which for alpha 0 means all zero.
    for (uint32_t argb : {0x01FFFFFFu, 0x10FF8040u, 0x00FFFFFFu, 0xFFFFFFFFu}) {
        const PixelWords out = ApplyColourTable(table.data(), UnpackArgb(argb));
        const uint32_t packed = PackArgb(out);
        for (int shift : {0, 8, 16}) EXPECT_LE(packed >> shift & 0xFF, packed >> 24) << std::hex << argb;
    }
    // A multiplier of 256 stands for one, so 128 halves the red: 255 x 128 >> 8 = 127, or 0x7F.
    EXPECT_EQ(PackArgb(ApplyColourTable(table.data(), UnpackArgb(0xFFFFFFFF))), 0xFF7FFFFFu);
}

TEST(ColourTable, OpaqueTexelsGetWhatTheChannelTablesGive)
{
    // Green gets half the multiplier and the negated addition, and blue keeps a multiplier of one,
    // so a mix-up between channels shows in the result.
    const auto cxform = [](int16_t mul, int16_t add, int16_t alphaMul, int16_t alphaAdd) {
        FixedCxform cx;
        cx.redMul = mul;
        cx.greenMul = int16_t(mul / 2);
        cx.blueMul = 256;
        cx.redAdd = add;
        cx.greenAdd = int16_t(-add);
        cx.alphaMul = alphaMul;
        cx.alphaAdd = alphaAdd;
        cx.flags = 3;
        return cx;
    };
    // Several cases leave the range of a byte: doubling 255 and adding 40 gives 550, and alpha 255
    // times 4 less 1024 gives -4. The second case inverts red.
    const FixedCxform cases[] = {cxform(128, 0, 256, 0), cxform(-256, 255, 256, 0), cxform(512, 40, 128, 0),
                                 cxform(256, -30, 1024, -1024), cxform(300, 10, 256, -100)};
    std::vector<uint8_t> table(kColourTableBytes);
    for (const FixedCxform& cx : cases)
        for (bool transparent : {false, true}) {
            // The table is built for both kinds of source because opaque texels must come out the
            // same whichever kind they belong to.
            BuildColourTable(cx, transparent, table.data());
            for (uint32_t c = 0; c < 256; ++c) {
                // Red counts up, green counts down, and blue visits all 256 values too, because 7
                // is odd. One loop thus puts each input value through each channel.
                const uint32_t argb = 0xFF000000 | c << 16 | (255 - c) << 8 | (c * 7 & 0xFF);
                EXPECT_EQ(ApplyColourTableArgb(table.data(), argb), TransformThroughChannels(table.data(), argb))
                    << std::hex << argb << " " << cx.redMul << " " << transparent;
            }
        }
}

TEST(PixelWords, PackedBlendGivesTheBlendOfTheWords)
{
    for (uint32_t alpha = 0; alpha < 256; alpha += 5)
        for (uint32_t dst : {0xFFFFFFFFu, 0x00000000u, 0x80402010u, 0xFF123456u, 0x00FFFFFFu}) {
            // Scales a channel by the alpha to build a valid premultiplied source; 0x80 at alpha
            // 255 stays 0x80 and at alpha 0 becomes 0.
            const auto c = [alpha](uint32_t v) { return v * alpha / 255; };
            const uint32_t src = alpha << 24 | c(255) << 16 | c(0x80) << 8 | c(7);
            EXPECT_EQ(BlendOverArgb(dst, src), PackArgb(BlendOver(UnpackArgb(dst), UnpackArgb(src))))
                << std::hex << dst << " " << src;
        }
}

TEST(BitmapFill, ALoneSeeThroughBitmapBlendsOverTheTargetOrOverClearWhite)
{
    // One texel a pixel: opaque, half, clear.
    std::array<uint32_t, 3> texels = {0xFFFF0000, 0x80000080, 0x00000000};
    BitmapSource source{texels.data(), 5, 3, 1, 12};
    for (uint8_t code : {kClippedUnsmoothedBitmap, kRepeatingUnsmoothedBitmap})
        for (bool read : {true, false}) {
            SCOPED_TRACE(testing::Message() << int(code) << " " << read);
            Rasterizer r;
            ColorRecord record;
            // 20 twips make one pixel, so 20 << 16 in 16.16 maps one texel to one pixel.
            MakeBitmap(record, &r, 1, code, &source, {20 << 16, 0, 0, 20 << 16, 0, 0});
            SetUpFillTransform(record, {}, {});
            Canvas canvas(3, 1, 0x80402010);
            EdgeList edges;
            edges.Rectangle(0, 0, 12, 4, &record);
            r.Attach(canvas.Target(), {0, 0, 3, 1});
            r.SetReadDestination(read);
            r.ResetEdges();
            r.Submit(edges.Head(), test::Chain({&record}));
            r.Paint();
            // When the target may not be read, the fill blends over white with alpha zero instead.
            // The canvas still holds 0x80402010, so using it by mistake would show, most plainly
            // at the clear third texel.
            const PixelWords below = UnpackArgb(read ? 0x80402010 : 0x00FFFFFF);
            for (int32_t x = 0; x < 3; ++x)
                EXPECT_EQ(canvas.At(x, 0), PackArgb(BlendOver(below, UnpackArgb(texels[size_t(x)]))))
                    << x << " " << std::hex << canvas.At(x, 0);
            ReleaseRecord(record);
        }
}

// A record over a 4 x 2 bitmap whose texel (c, r) is 0xFF000000 | c << 8 | r,
// with its inverse set straight: one texel per pixel from (u, v).
struct BitmapCase {
    // The source points at this array inside the same object, so a copied or moved BitmapCase
    // would go on reading the first one's texels. Construct it in place.
    std::array<uint32_t, 8> pixels;
    BitmapSource source;
    ColorRecord record;

    BitmapCase(uint8_t code, int64_t u, int64_t v, int64_t du, int64_t dv)
    {
        for (uint32_t r = 0; r < 2; ++r)
            for (uint32_t c = 0; c < 4; ++c) pixels[r * 4 + c] = 0xFF000000 | c << 8 | r;
        source.pixels = pixels.data();
        source.width = 4;
        source.height = 2;
        source.rowBytes = 16;
        MakeBitmap(record, nullptr, 1, code, &source, {});
        PrepareRecord(record);
        // Set after PrepareRecord, so that sampling uses these exact 16.16 values. Each pixel to
        // the right adds (du, dv), and 0x10000 is one texel.
        record.inverse = {du, dv, 0, 0x10000, u, v};
    }
    // Column and row of the texel each pixel showed.
    std::vector<std::pair<int, int>> Texels(int count)
    {
        std::vector<PixelWords> out{size_t(count), PixelWords{}};
        BitmapColours(record, 0, 0, count, out.data());
        std::vector<std::pair<int, int>> texels;
        // The texel's own colour names it: the column is in the green byte and the row in the blue
        // byte. The texels are opaque, so their channels come through unchanged.
        for (const PixelWords& p : out) texels.emplace_back(int(PackArgb(p) >> 8 & 0xFF), int(PackArgb(p) & 0xFF));
        return texels;
    }
};

TEST(BitmapFill, RepeatingWrapsEveryWayAndClippedRepeatsTheEdgeTexels)
{
    constexpr int64_t one = 0x10000;
    using T = std::vector<std::pair<int, int>>;
    struct Case {
        const char* name;
        uint8_t code;
        int64_t u, v, du, dv;
        T expected;
    };
    // Positions are rounded down before they wrap, so u = -1, a tiny bit left of zero, is column
    // -1 and wraps to 3, while -4 texels wraps to 0. Clipped fills clamp instead: columns -2 and
    // -1 both show column 0, and row 5 shows row 1. The 300 pixels standing still exercise a long
    // run with no step at all.
    const Case cases[] = {
        {"at exactly -W: column 0", kRepeatingUnsmoothedBitmap, -4 * one, 0, one, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 0}}},
        {"just left of 0: the last column", kRepeatingUnsmoothedBitmap, -1, one, one, 0, {{3, 1}, {0, 1}, {1, 1}}},
        {"stepping left from column 0", kRepeatingUnsmoothedBitmap, 0, 0, -one, 0, {{0, 0}, {3, 0}, {2, 0}, {1, 0}, {0, 0}}},
        {"standing still (du = 0)", kRepeatingUnsmoothedBitmap, 2 * one, 0, 0, 0, T(300, {2, 0})},
        {"down a column", kRepeatingUnsmoothedBitmap, one, -one / 2, 0, one, {{1, 1}, {1, 0}, {1, 1}, {1, 0}}},
        {"clipped, across", kClippedUnsmoothedBitmap, -2 * one, 5 * one, one, 0, {{0, 1}, {0, 1}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {3, 1}}},
        {"clipped, outside throughout", kClippedUnsmoothedBitmap, 9 * one, -one, 0, -one, {{3, 0}, {3, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BitmapCase bitmap(c.code, c.u, c.v, c.du, c.dv);
        EXPECT_EQ(bitmap.Texels(int(c.expected.size())), c.expected);
    }
}

// A black and a white texel four pixels each: smoothed fills blend the
// texels nearest each pixel's centre, repeating the bitmap past its edges
// or, clipped, going on with its edge texels.
TEST(BitmapFill, SmoothedFillsBlendTheNearestTexels)
{
    std::array<uint32_t, 2> pixels = {0xFF000000, 0xFFFFFFFF};
    const struct {
        uint8_t code;
        // Pixel 0's centre is at 0.5 / 4 = 0.125 texels, or -0.375 from the first texel's centre.
        // It takes 0.625 of texel 0 (black) and 0.375 of texel -1: that wraps to white, giving 96,
        // or clamps to black, giving 0.
        std::array<int, 8> red;
    } cases[] = {
        {kRepeatingBitmap, {96, 32, 32, 96, 159, 223, 223, 159}},
        {kClippedBitmap, {0, 0, 32, 96, 159, 223, 255, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.code));
        BitmapSource source{pixels.data(), 5, 2, 1, 8};
        ColorRecord record;
        MakeBitmap(record, nullptr, 1, c.code, &source, {});
        PrepareRecord(record);
        // 0x4000 is a quarter of a texel, so each texel spans four pixels.
        record.inverse = {0x4000, 0, 0, 0x4000, 0, 0};
        std::array<PixelWords, 8> out;
        BitmapColours(record, 0, 0, 8, out.data());
        for (size_t i = 0; i < out.size(); ++i) EXPECT_NEAR(int(PackArgb(out[i]) >> 16 & 0xFF), c.red[i], 2) << i;
    }
}

// A smoothed repeating fill gives at every pixel the four texels nearest
// its centre, wrapped into the bitmap, weighted as the definition says:
// whichever way and however far each pixel steps, and where the four
// texels wrap round the last column or line.
TEST(BitmapFill, SmoothedRepeatingSamplesAreTheWeightedTexelsWrapped)
{
    constexpr int32_t kW = 5, kH = 3;
    std::array<uint32_t, kW * kH> pixels;
    // The product wraps at 32 bits and scatters the colours, so picking a wrong neighbour is
    // unlikely to give the right blend.
    for (uint32_t i = 0; i < pixels.size(); ++i) pixels[i] = 0xFF000000 | (i * 2654435761u >> 8);
    pixels[7] = 0x80402010;  // see-through
    const auto expected = [&](int64_t u, int64_t v) {
        // The remainder of a negative number is negative or zero in C++, so the range is added
        // before the second remainder: -1 in a range of 5 becomes 4.
        const auto wrap = [](int64_t at, int64_t range) { return (at % range + range) % range; };
        const int64_t c0 = wrap(u >> 16, kW), c1 = wrap((u >> 16) + 1, kW);
        const int64_t l0 = wrap(v >> 16, kH), l1 = wrap((v >> 16) + 1, kH);
        // Only the top 8 bits of the 16-bit fraction count, so the weights are multiples of 1/256.
        const uint32_t fu = uint32_t(u >> 8) & 0xFF, fv = uint32_t(v >> 8) & 0xFF;
        const uint32_t w00 = (256 - fu) * (256 - fv) >> 8, w10 = fu * (256 - fv) >> 8, w01 = (256 - fu) * fv >> 8;
        // The last weight takes what rounding down lost in the other three, so the sum stays 256
        // and a uniform area keeps its colour. With both fractions 1 the weights are 254, 0, 0 and
        // 2.
        const uint32_t w11 = 256 - w00 - w10 - w01;
        uint32_t argb = 0;
        for (int shift : {0, 8, 16, 24}) {
            const auto c = [&](int64_t column, int64_t line) { return pixels[size_t(line * kW + column)] >> shift & 0xFF; };
            argb |= (c(c0, l0) * w00 + c(c1, l0) * w10 + c(c0, l1) * w01 + c(c1, l1) * w11) >> 8 << shift;
        }
        return argb;
    };
    // The steps are chosen against a bitmap of 5 x 3 texels: 0x3A000 is 3.625 columns a pixel, and
    // -0x71234 is more than 7 backwards. In the last case the column position is 4.75 - 0.5 =
    // 4.25, so column 4 is blended with column 0 all the way.
    const struct {
        const char* name;
        int64_t u, v, du, dv;
    } cases[] = {
        {"slowly right and down", 0x3000, 0x1800, 0x0C00, 0x0500},
        {"left and up from far outside", -0x7FFF3, 0x91234, -0x1A00, -0x0700},
        {"more than half the bitmap a pixel", 0x12345, -0x5432, 0x3A000, 0x21000},
        {"more than the bitmap a pixel, backwards", 0, 0, -0x71234, -0x4FFFF},
        {"down the last column", 0x4C000, 0, 0, 0x2345},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BitmapSource source{pixels.data(), 5, kW, kH, kW * 4};
        ColorRecord record;
        MakeBitmap(record, nullptr, 1, kRepeatingBitmap, &source, {});
        PrepareRecord(record);
        record.inverse = {c.du, c.dv, 0, 0x10000, c.u, c.v};
        std::array<PixelWords, 40> out;
        BitmapColours(record, 0, 0, int(out.size()), out.data());
        // Pixel 0's centre, measured from the texels' centres.
        int64_t u = 0, v = 0;
        // Half a pixel in each direction is mapped through the inverse; taking off half a texel
        // afterwards makes the whole part name the upper left of the four texels and the fraction
        // its distance.
        MapPoint(record.inverse, 0x8000, 0x8000, u, v);
        for (size_t i = 0; i < out.size(); ++i)
            EXPECT_EQ(PackArgb(out[i]), expected(u - 0x8000 + int64_t(i) * c.du, v - 0x8000 + int64_t(i) * c.dv)) << i;
    }
}

// A decoded bitmap whose every pixel is opaque gives an opaque fill, which
// paints straight into the target; one see-through pixel makes it
// see-through.
TEST(BitmapFill, DecodedBitmapsAreSeeThroughOnlyWithASeeThroughPixel)
{
    zelBitmap32 bitmap;
    bitmap.width = 3;
    bitmap.height = 2;
    bitmap.pixels.assign(6, 0xFF336699);
    EXPECT_FALSE(BitmapSourceOf(bitmap).transparent);
    // One pixel one step below full alpha is enough, and it isn't the first one, so the whole
    // bitmap has to be looked at.
    bitmap.pixels[4] = 0xFE336699;
    EXPECT_TRUE(BitmapSourceOf(bitmap).transparent);
}

TEST(BitmapFill, InvalidTexelsAreClampedToTheirAlpha)
{
    BitmapCase bitmap(kRepeatingBitmap, 0, 0, 0x10000, 0);
    // Changed after the record was prepared; the sampler still sees it because it reads through
    // the source's pointer. At one texel a pixel the centres coincide, so pixel 1 shows this texel
    // unblended, with each channel cut from 0xFF to its alpha of 0x10.
    bitmap.pixels[1] = 0x10FFFFFF;
    std::array<PixelWords, 2> out;
    BitmapColours(bitmap.record, 0, 0, 2, out.data());
    EXPECT_EQ(PackArgb(out[1]), 0x10101010u);
}

TEST(BitmapFill, PaintedThroughTheShapeMatrixShowsEachTexelOverTwoPixels)
{
    std::array<uint32_t, 4> pixels = {0xFFFF0000, 0xFF00FF00, 0x800000FF, 0x00000000};
    BitmapSource source{pixels.data(), 5, 2, 2, 8};
    Rasterizer r;
    ColorRecord record;
    // 40 twips (2 pixels) a texel, placed at pixel (1, 1).
    MakeBitmap(record, &r, 1, kClippedUnsmoothedBitmap, &source, {40 << 16, 0, 0, 40 << 16, 20, 20});
    SetUpFillTransform(record, {}, {});
    EXPECT_TRUE(record.transparent);
    EXPECT_EQ(source.useCount, 1);
    Canvas canvas(6, 6, kWhite);
    EdgeList edges;
    // Quarter pixels 4 to 20 are pixels 1 to 4 in each direction, exactly where the 2 x 2 texels
    // land at two pixels each.
    edges.Rectangle(4, 4, 20, 20, &record);
    r.Attach(canvas.Target(), {0, 0, 6, 6});
    r.ResetEdges();
    r.Submit(edges.Head(), test::Chain({&record}));
    r.Paint();
    test::DumpPng(canvas, "bitmap-two-pixels-a-texel");
    EXPECT_EQ(canvas.At(1, 1), 0xFFFF0000);
    EXPECT_EQ(canvas.At(2, 2), 0xFFFF0000);
    EXPECT_EQ(canvas.At(3, 1), 0xFF00FF00);
    EXPECT_EQ(canvas.At(1, 3), PackArgb(BlendOver(UnpackArgb(kWhite), UnpackArgb(0x800000FF))));
    EXPECT_EQ(canvas.At(4, 4), kWhite);  // the transparent texel
    EXPECT_EQ(canvas.At(0, 0), kWhite);
    ReleaseRecord(record);
    // The record holds a use of its source from MakeBitmap until ReleaseRecord, and the count must
    // return to zero.
    EXPECT_EQ(source.useCount, 0);
}

TEST(FillRecords, WithoutMemoryGradientsPaintTheirFirstStopAndBitmapsGoUntransformed)
{
    // Refuses all allocations and counts them, so each fill has to take its fallback.
    test::FailingMemory none(0);
    Rasterizer r(none);
    ColorRecord gradient;
    MakeGradient(gradient, &r, 1, kRadialGradient, {}, Stops({{0, 0x80FF0000}, {255, 0xFF00FF00}}),
                 SpreadMode::Pad, false, 0);
    SetUpFillTransform(gradient, {}, {});
    EXPECT_EQ(gradient.kind, RecordKind::Solid);
    EXPECT_TRUE(gradient.transparent);
    EXPECT_EQ(PackArgb(gradient.colour), 0x80000080u);  // blue 255 x 129 >> 8

    uint32_t texel = 0xFF102030;
    BitmapSource source{&texel, 5, 1, 1, 4};
    ColorRecord bitmap;
    MakeBitmap(bitmap, &r, 2, kRepeatingBitmap, &source, {});
    // Had its table been built, this inversion would turn the texel into 0xFFEFDFCF. Without a
    // table the texel must come through as it is.
    FixedCxform invert;
    invert.redMul = invert.greenMul = invert.blueMul = -256;
    invert.redAdd = invert.greenAdd = invert.blueAdd = 255;
    invert.flags = 3;
    SetUpFillTransform(bitmap, {}, invert);
    EXPECT_EQ(bitmap.colourTable, nullptr);
    EXPECT_EQ(PackArgb(BitmapColourAt(bitmap, 0, 0)), texel);

    // A bitmap fill without pixels shows opaque red.
    ColorRecord empty;
    MakeBitmap(empty, &r, 3, kClippedBitmap, nullptr, {});
    SetUpFillTransform(empty, {}, {});
    EXPECT_EQ(empty.kind, RecordKind::Solid);
    EXPECT_EQ(empty.packed, 0xFFFF0000u);
    // One refusal for the gradient and one for the bitmap's colour table; the fill without a
    // bitmap asks for no memory.
    EXPECT_EQ(none.Refused(), 2);
}

TEST(FixedMatrix, InverseUndoesTheMatrixAndSingularOnesGiveTheIdentity)
{
    const FixedMatrix cases[] = {
        {0x10000, 0, 0, 0x10000, 0, 0},
        {3 << 16, 0, 0, -(1 << 14), 1000, -20},
        {0xB505, 0xB505, -0xB505, 0xB505, 7 << 16, 9 << 16},
        {40 << 16, 3 << 12, -(5 << 13), 20 << 16, -123456, 654321},
    };
    for (const FixedMatrix& m : cases) {
        // A matrix composed with its inverse should be the identity. The fixed-point terms are
        // rounded, so 65536 is met only to within 70, about a thousandth.
        const FixedMatrix round = Compose(m, Invert(m));
        EXPECT_NEAR(double(round.a), 65536.0, 70.0);
        EXPECT_NEAR(double(round.d), 65536.0, 70.0);
        EXPECT_NEAR(double(round.b), 0.0, 70.0);
        EXPECT_NEAR(double(round.c), 0.0, 70.0);
        // The rounding error of the inverse's terms is multiplied by the offset, so the tolerance
        // grows with it: an offset of 123456 allows about 249.
        EXPECT_NEAR(double(round.tx), 0.0, 2.0 + std::abs(double(m.tx)) / 500.0);
        EXPECT_NEAR(double(round.ty), 0.0, 2.0 + std::abs(double(m.ty)) / 500.0);
    }
    // A matrix that can't be inverted gives the plain identity, and its offset is dropped as well.
    // The next one is singular without being zero: 2 x 2 - 4 x 1 = 0.
    EXPECT_EQ(Invert({0, 0, 0, 0, 50, 60}), FixedMatrix());
    EXPECT_EQ(Invert({2 << 16, 4 << 16, 1 << 16, 2 << 16, 5, 5}), FixedMatrix());
    // A diagonal term of zero inverts to zero.
    EXPECT_EQ(Invert({0, 0, 0, 2 << 16, 0, 0}), (FixedMatrix{0, 0, 0, 0x8000, 0, 0}));
    // Hostile terms saturate instead of overflowing.
    const FixedMatrix huge{INT64_MAX, INT64_MIN, INT64_MAX, 1, INT64_MAX, INT64_MIN};
    // Both operations see the extreme terms: the composition has to saturate its products, and the
    // inversion then works on the saturated result.
    const FixedMatrix inverse = Invert(Compose(huge, huge));
    EXPECT_LE(std::abs(inverse.tx), int64_t(1) << 52);
}

TEST(StackCompositing, OpaqueSolidsMergeAndSeeThroughRecordsBlendOverTheDestination)
{
    PaintRow row;
    std::array<uint32_t, 3> pixels = {0xFF00FF00, 0xFF00FF00, 0xFF00FF00};
    row.pixels = pixels.data();
    ColorRecord blue, red, green;
    MakeSolid(blue, nullptr, 1, 0xFF0000FF);
    MakeSolid(red, nullptr, 2, test::Premultiplied(0x80FF0000));
    MakeSolid(green, nullptr, 3, test::Premultiplied(0x4000FF00));
    // Stacks are listed from the top down, so blue is the bottom layer here.
    ColorRecord* opaqueBottom[] = {&green, &red, &blue};
    CompositeStack(row, 0, 1, opaqueBottom, 3);
    // The opaque blue hides the green already in the target, so the expected colour starts from
    // blue and leaves the target out.
    EXPECT_EQ(pixels[0], PackArgb(BlendOver(BlendOver(blue.colour, red.colour), green.colour)));
    ColorRecord* seeThrough[] = {&green, &red};
    // The range runs from pixel 1 up to but not including 3. No layer is opaque, so the target's
    // own green shows through, and pixel 0 keeps its earlier result.
    CompositeStack(row, 1, 3, seeThrough, 2);
    const uint32_t over = PackArgb(BlendOver(BlendOver(UnpackArgb(0xFF00FF00), red.colour), green.colour));
    EXPECT_EQ(pixels[1], over);
    EXPECT_EQ(pixels[2], over);
}

} // namespace

} // namespace kvx
