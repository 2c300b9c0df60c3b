// The eraser as area subtraction, checked through the renderer: after a
// gesture, every pixel well inside the eraser's path is empty and every
// pixel well outside it is as before; each gesture one undoable step.
#include "model/render/bitmap_32.h"
#include "model/render/vg_device.h"
#include "model/shape/shape.h"
#include "model/stream/o_bin_stream.h"
#include "modify/shapeedit/shape_edit_session.h"
#include "modify/shapeedit/tool_commands.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kvx {

namespace {

// Pictures show twips -1000..5000 at a pixel per 20 twips.
constexpr int32_t kEraserMargin = 1000;
// 300 pixels of 20 twips make 6000 twips, the whole range from -1000 to 5000. A different margin
// or scale needs this count and the pixel formula in CompareAroundStroke changed with it.
constexpr int32_t kEraserPicture = 300;
// This has to stay the same colour as the device background set in DrawWithMargin, because a pixel
// counts as empty only when it equals this value exactly.
constexpr uint32_t kEraserPaper = 0xFFFFFF;
// Pixels this near the eraser's border (twips) may blend.
constexpr double kBorderBand = 40;

// The device is filled with opaque white and the shape drawn unscaled, moved right and down by the
// margin so that strokes reaching outside the square stay in the picture. The device's setup is
// checked with EXPECT because ASSERT can't be used in a function that returns a value.
std::unique_ptr<Bitmap32> DrawWithMargin(const zelShape& shape)
{
    CVGDevice device;
    EXPECT_TRUE(device.Create(kEraserPicture, kEraserPicture));
    device.background = zelColor(0xFF, 0xFF, 0xFF, 255);
    device.Clear();
    device.DrawCharacter(const_cast<zelShape*>(&shape), 0, zelMatrix(1, 1, 0, 0, kEraserMargin, kEraserMargin), zelCxform());
    return device.TakeBitmap();
}

// Gives the shortest distance in twips from a point to the line through the stroke's points,
// computed apart from the eraser's own geometry. A stroke without points gives infinity.
double DistanceToStroke(const EraserStroke& stroke, double x, double y)
{
    double best = INFINITY;
    for (size_t i = 0; i < stroke.points.size(); ++i) {
        // The end index is held at the last point, so the last point forms a segment of length
        // zero. That is what lets a stroke of a single point, a plain dab, be measured at all.
        const TwipPoint2 a = stroke.points[i], b = stroke.points[std::min(i + 1, stroke.points.size() - 1)];
        const double dx = double(b.x) - a.x, dy = double(b.y) - a.y, length2 = dx * dx + dy * dy;
        // The point is projected onto the segment and held between its ends, which gives the path
        // round caps. A zero length takes t = 0, as the division would otherwise be 0 / 0.
        const double t = length2 > 0 ? std::clamp(((x - a.x) * dx + (y - a.y) * dy) / length2, 0.0, 1.0) : 0.0;
        best = std::min(best, std::hypot(x - a.x - dx * t, y - a.y - dy * t));
    }
    return best;
}

struct EraserCounts {
    int notEmpty = 0;  // pixels inside the path that still show something
    int changed = 0;   // pixels outside the path that changed
    int emptied = 0;   // pixels inside the path that showed something before
};

// Sorts pixels by the distance of their centre from the path and skips the band around the border.
// With radius 500, centres nearer than 460 twips must be empty, those beyond 540 must be
// unchanged, and those between are not judged.
EraserCounts CompareAroundStroke(const Bitmap32& before, const Bitmap32& after, const EraserStroke& stroke)
{
    EraserCounts counts;
    for (int32_t py = 0; py < kEraserPicture; ++py)
        for (int32_t px = 0; px < kEraserPicture; ++px) {
            // Turns a pixel's centre back into twips, the reverse of the shift in DrawWithMargin:
            // pixel 0 is 10 - 1000 = -990, pixel 150 is 3010 - 1000 = 2010.
            const double x = (px + 0.5) * 20 - kEraserMargin, y = (py + 0.5) * 20 - kEraserMargin;
            const double d = DistanceToStroke(stroke, x, y);
            const uint32_t was = before.At(px, py) & 0xFFFFFF, now = after.At(px, py) & 0xFFFFFF;
            if (d < stroke.radius - kBorderBand) {
                counts.notEmpty += now != kEraserPaper;
                counts.emptied += was != kEraserPaper;
            } else if (d > stroke.radius + kBorderBand) {
                // Outside the path each colour channel may differ by up to 2, which allows for
                // rounding. The break makes a pixel count once however many of its channels
                // changed.
                for (int shift = 0; shift < 24; shift += 8)
                    if (std::abs(int(was >> shift & 0xFF) - int(now >> shift & 0xFF)) > 2) {
                        ++counts.changed;
                        break;
                    }
            }
        }
    return counts;
}

// The box from 0 to 4000 leaves 1000 twips of paper on each side in the picture. Without an
// outline the line width is 0 and only the fill is drawn.
std::unique_ptr<zelShape> ErasedSquare(bool outlined)
{
    ToolStyle style;
    style.lineWidth = outlined ? 60 : 0;
    return MakePrimitiveShape(ToolRectangle, ShapeToolParams(), style, {0, 0}, {4000, 4000});
}

// A square of two fills: blue on the left of x = 2000, red on the right.
std::unique_ptr<zelShape> TwoFillSquare()
{
    // The plain square supplies the blue fill as style 1, and the red one pushed behind it becomes
    // style 2. The edges below refer to these numbers, with 0 for the side that has no fill.
    std::unique_ptr<zelShape> source = ErasedSquare(false);
    auto red = std::make_unique<zelFillStyle>();
    red->type = FillSolid;
    red->color = zelColor(0xCC, 0x22, 0x22);
    source->fillStyles.push_back(std::move(red));
    const auto edge = [](TwipPoint2 from, TwipPoint2 to, int32_t fill0, int32_t fill1) {
        PathEdge e;
        e.from = from, e.to = to, e.fill0 = fill0, e.fill1 = fill1;
        return e;
    };
    // Drawn clockwise on screen, the fill inside lies on the right (fill 1).
    const std::vector<PathEdge> edges{edge({0, 0}, {2000, 0}, 0, 1),       edge({2000, 0}, {4000, 0}, 0, 2),
                                      edge({4000, 0}, {4000, 4000}, 0, 2), edge({4000, 4000}, {2000, 4000}, 0, 2),
                                      edge({2000, 4000}, {0, 4000}, 0, 1), edge({0, 4000}, {0, 0}, 0, 1),
                                      edge({2000, 0}, {2000, 4000}, 2, 1)};
    // The last edge runs down the middle, so its right-hand side is the left half on screen: fill
    // 1 is blue there and fill 0 red. Both halves share this one edge instead of having one each.
    return ShapeFromEdges(*source, edges);
}

TEST(EraserArea, TheCoveredAreaLeavesFillsAndNothingElseChanges)
{
    struct Case {
        const char* name;
        std::unique_ptr<zelShape> shape;
        EraserStroke stroke;
        // Keeps a case from passing when the eraser covered nothing visible. For the hole, the
        // judged circle has a radius of 460 twips or 23 pixels, about 1660 pixels in area, so 1500
        // is a close lower limit.
        int minEmptied;
    };
    Case cases[] = {
        {"hole", ErasedSquare(false), {{{2000, 2000}}, 500}, 1500},
        {"channel through, the outline cut", ErasedSquare(true), {{{-800, 1500}, {1500, 2500}, {4800, 2000}}, 400}, 3000},
        {"edge graze", ErasedSquare(false), {{{-300, 800}, {-300, 3000}}, 400}, 100},
        {"corner", ErasedSquare(true), {{{4000, 4000}}, 900}, 1000},
        {"two fills either side of an edge", TwoFillSquare(), {{{2000, 2000}, {2300, 2600}}, 600}, 2000},
        {"a scribble turning back on itself", ErasedSquare(false),
         {{{1000, 1000}, {3000, 1000}, {1000, 1000}, {1200, 3000}, {1000, 1000}}, 300}, 2000},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.shape);
        std::vector<PathEdge> edges = ShapeEdges(*c.shape);
        // The edge list is changed in place and the result tells whether anything was erased. The
        // shape is then rebuilt from the new edges with the original's styles, and the original
        // stays as it was for the picture before.
        ASSERT_TRUE(EraseEdges(edges, c.stroke));
        const auto erased = ShapeFromEdges(*c.shape, edges);
        const auto before = DrawWithMargin(*c.shape), after = DrawWithMargin(*erased);
        const EraserCounts counts = CompareAroundStroke(*before, *after, c.stroke);
        EXPECT_EQ(counts.notEmpty, 0);
        EXPECT_EQ(counts.changed, 0);
        EXPECT_GE(counts.emptied, c.minEmptied);
    }
}

// Three ways to erase nothing: a path whose nearest point is about 1414 twips from the square's
// corner with a radius of 400, a radius of 0 over the fill, and a stroke with no points.
TEST(EraserArea, AStrokeOverNoFillAndNoEdgeChangesNothing)
{
    const auto square = ErasedSquare(true);
    std::vector<PathEdge> edges = ShapeEdges(*square);
    const std::vector<PathEdge> kept = edges;
    EXPECT_FALSE(EraseEdges(edges, {{{5000, 5000}, {6000, 4500}}, 400}));
    EXPECT_FALSE(EraseEdges(edges, {{{2000, 2000}}, 0}));
    EXPECT_FALSE(EraseEdges(edges, {{}, 400}));
    EXPECT_EQ(edges.size(), kept.size());
}

// The clip is written out as bytes so that two states of the document can be compared whole,
// without looking at single fields.
std::vector<uint8_t> EraserClipBytes(ShapeEditSession& session)
{
    oBinStream out;
    session.Document().FrameClip().WriteToBinStream(out);
    return out.Flatten();
}

TEST(EraserArea, EachGestureIsOneStepAndAMissRecordsNone)
{
    ShapeEditSession session;
    session.Change([](EditGroup& clip) { clip.SetMainShape(ErasedSquare(false)); });
    while (session.History().CanUndo()) session.History().Undo();
    // The loop has undone the first square, so it is set again here. The state after this change
    // is the start that both undos at the end must lead back to.
    session.Change([](EditGroup& clip) { clip.SetMainShape(ErasedSquare(false)); });
    const std::vector<uint8_t> start = EraserClipBytes(session);

    EXPECT_FALSE(EraseItems(session, {}, {{{6000, 6000}, {7000, 6000}}, 500}));
    EXPECT_EQ(EraserClipBytes(session), start);
    ASSERT_TRUE(EraseItems(session, {}, {{{2000, 2000}}, 500}));
    const std::vector<uint8_t> holed = EraserClipBytes(session);
    ASSERT_TRUE(EraseItems(session, {}, {{{-500, 1000}, {4500, 1000}}, 300}));
    // One undo must bring back exactly the state with the hole, and the next the untouched square.
    // A gesture split into several steps would stop at some state in between.
    ASSERT_TRUE(session.History().Undo());
    EXPECT_EQ(EraserClipBytes(session), holed);
    ASSERT_TRUE(session.History().Undo());
    EXPECT_EQ(EraserClipBytes(session), start);
}

} // namespace

} // namespace kvx
