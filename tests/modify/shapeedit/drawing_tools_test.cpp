// The drawing tools of the second step: pen and brush shapes, anchor
// editing and the eraser on an item's edges, the gradient transform's
// handles, the lasso and the Transform tool, each through the session's
// undoable changes where it changes the drawing.
#include "modify/shapeedit/tool_commands.h"

#include "model/render/bitmap_32.h"
#include "model/render/vg_device.h"
#include "model/shape/shape.h"
#include "model/stream/o_bin_stream.h"
#include "modify/shapeedit/drawing_flattener.h"
#include "modify/shapeedit/shape_edit_session.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kvx {

namespace {

// Builds small shapes with the tool functions, applies an edit and checks the result as edge
// lists, drawn pixels, matrices or stream bytes. The free-standing tests take edges out with
// ShapeEdges and turn them back into shapes with ShapeFromEdges. The DrawingToolsTest cases go
// through a session whose second square is placed 3000 twips to the right, so that group and item
// coordinates differ. Where such a case undoes its work, it steps back once for each edit that
// succeeded, so a refused edit must add no step.
constexpr uint32_t kPaper = 0xFFFFFF;
// The fill a default ToolStyle is expected to give, without the top byte that ColourAt masks off.
constexpr uint32_t kToolBlue = 0x3366CC;

// Drawn one twip to a twentieth of a pixel, from the origin.
std::unique_ptr<Bitmap32> DrawPlain(const zelShape& shape, int32_t width = 120, int32_t height = 120)
{
    // EXPECT is used because a failing ASSERT returns without a value, which this function cannot
    // do. The background is set before Clear so that the cleared bitmap is white. The default 120
    // pixels cover 2400 twips each way.
    CVGDevice device;
    EXPECT_TRUE(device.Create(width, height));
    device.background = zelColor(0xFF, 0xFF, 0xFF, 255);
    device.Clear();
    device.DrawCharacter(const_cast<zelShape*>(&shape), 0, zelMatrix(), zelCxform());
    return device.TakeBitmap();
}

// The colour at a twip point.
uint32_t ColourAt(const Bitmap32& picture, int32_t x, int32_t y)
{
    // The division cuts down to the pixel that holds the point: twip 2100 is pixel 105, still
    // inside the default picture.
    return picture.At(x / 20, y / 20) & 0xFFFFFF;
}

std::unique_ptr<zelShape> ToolSquare(int32_t left, int32_t top, int32_t size)
{
    return MakePrimitiveShape(ToolRectangle, ShapeToolParams(), ToolStyle(), {left, top}, {left + size, top + size});
}

// Two clips that write the same bytes count as the same drawing, which is how the undo test
// compares states.
std::vector<uint8_t> ClipStream(const EditGroup& group)
{
    oBinStream out;
    group.WriteToBinStream(out);
    return out.Flatten();
}

bool SamePoint(TwipPoint2 a, TwipPoint2 b)
{
    return a.x == b.x && a.y == b.y;
}

// Pixels are compared, so the rebuilt shape may store its edges differently as long as it draws
// alike. In the flattened shape the oval's edges come last and must keep style group 1, or they
// would take their styles from the wrong lists.
TEST(ShapePaths, EdgesGiveBackAShapeThatDrawsTheSame)
{
    // Two shapes flattened: the second with style lists of its own.
    const auto square = ToolSquare(100, 100, 800);
    const auto oval = MakePrimitiveShape(ToolOval, ShapeToolParams(), ToolStyle(), {900, 900}, {2000, 1800});
    const auto both = FlattenDrawing({{square.get(), {}, {}}, {oval.get(), {}, {}}});
    for (const zelShape* shape : {square.get(), oval.get(), both.get()}) {
        const std::vector<PathEdge> edges = ShapeEdges(*shape);
        const auto rebuilt = ShapeFromEdges(*shape, edges);
        EXPECT_EQ(DrawPlain(*rebuilt)->pixels, DrawPlain(*shape)->pixels);
    }
    EXPECT_EQ(ShapeEdges(*both).back().styleGroup, 1);
}

TEST(ShapePaths, AnchorsAreAddedRemovedAndMovedOnTheNearestEdge)
{
    const auto square = ToolSquare(0, 0, 1000);
    const std::vector<PathEdge> start = ShapeEdges(*square);
    ASSERT_EQ(start.size(), 4u);

    std::vector<PathEdge> edges = start;
    EXPECT_FALSE(InsertAnchor(edges, {500, 500}, 100));  // no edge that near
    // The point lies 40 twips below the top edge, within the reach of 100, and the new anchor
    // lands on the edge at (500, 0), not at the point given. The two halves must meet there.
    ASSERT_TRUE(InsertAnchor(edges, {500, 40}, 100));
    ASSERT_EQ(edges.size(), 5u);
    EXPECT_TRUE(SamePoint(edges[0].to, {500, 0}));
    EXPECT_TRUE(SamePoint(edges[1].from, {500, 0}));

    edges = start;
    ASSERT_TRUE(RemoveAnchor(edges, {990, 10}, 100));  // the top-right corner: a triangle is left
    ASSERT_EQ(edges.size(), 3u);
    EXPECT_TRUE(SamePoint(edges[0].from, {0, 0}));
    EXPECT_TRUE(SamePoint(edges[0].to, {1000, 1000}));
    EXPECT_FALSE(edges[0].curved);

    // Every path through the anchor loses it: here a fill pass and a line pass
    // over the same square, the way movies often hold them.
    edges = start;
    edges.insert(edges.end(), start.begin(), start.end());
    // Clearing fill1 turns the copied half into the line pass. Each pass loses one edge at the
    // corner, so 8 become 6; if only one pass changed, the other would keep the old corner.
    for (size_t i = 4; i < 8; ++i) edges[i].fill1 = 0;
    ASSERT_TRUE(RemoveAnchor(edges, {0, 0}, 10));
    ASSERT_EQ(edges.size(), 6u);
    for (const PathEdge& edge : edges) EXPECT_FALSE(SamePoint(edge.from, {0, 0}) || SamePoint(edge.to, {0, 0}));

    edges = start;
    // Two edges share the corner, so the end of one and the start of the next must move together,
    // or the outline would open.
    ASSERT_TRUE(MoveAnchor(edges, {1000, 1000}, {1500, 1200}, 50));
    EXPECT_TRUE(SamePoint(edges[1].to, {1500, 1200}));
    EXPECT_TRUE(SamePoint(edges[2].from, {1500, 1200}));

    // An open path's end takes its edge; a curve splits into two curves on it.
    std::vector<PathEdge> open{{{0, 0}, {}, {1000, 0}, false, 0, 0, 0, 1}, {{1000, 0}, {1500, 500}, {1000, 1000}, true, 0, 0, 0, 1}};
    // A copy is shortened so that the path still has both edges for the insertion below.
    std::vector<PathEdge> shortened = open;
    ASSERT_TRUE(RemoveAnchor(shortened, {0, 0}, 10));
    ASSERT_EQ(shortened.size(), 1u);
    EXPECT_TRUE(shortened[0].curved);
    // This point is the curve's middle: a quarter of 1000, half of the control's 1500 and a
    // quarter of 1000 give x 1250, and 0 + 250 + 250 gives y 500.
    ASSERT_TRUE(InsertAnchor(open, {1250, 500}, 20));
    ASSERT_EQ(open.size(), 3u);
    EXPECT_TRUE(open[1].curved && open[2].curved);
    EXPECT_TRUE(SamePoint(open[1].to, {1250, 500}));
    // A curve and a straight edge joined make a curve.
    ASSERT_TRUE(RemoveAnchor(open, {1000, 0}, 10));
    EXPECT_TRUE(open[0].curved);
    EXPECT_TRUE(SamePoint(open[0].from, {0, 0}));
}

TEST(ShapePaths, TheEraserCutsLinesAtItsBorderAndClosesCutFills)
{
    ToolStyle lineOnly;
    lineOnly.fill.reset();
    const auto line = MakePrimitiveShape(ToolLine, ShapeToolParams(), lineOnly, {0, 0}, {2000, 0});
    std::vector<PathEdge> edges = ShapeEdges(*line);
    EXPECT_FALSE(EraseEdges(edges, {{{1000, 600}}, 200}));
    // The number after the points acts as a radius: the line is cut at 1000 - 200 = 800 and 1000 +
    // 200 = 1200. The call before is 600 twips away, so it reports no change.
    ASSERT_TRUE(EraseEdges(edges, {{{1000, 0}}, 200}));
    ASSERT_EQ(edges.size(), 2u);
    EXPECT_NEAR(edges[0].to.x, 800, 2);
    EXPECT_NEAR(edges[1].from.x, 1200, 2);

    // A disc over a filled square's corner cuts the corner off along a chord.
    ToolStyle filled;
    filled.lineWidth = 0;
    const auto square = MakePrimitiveShape(ToolRectangle, ShapeToolParams(), filled, {0, 0}, {2000, 2000});
    std::vector<PathEdge> cut = ShapeEdges(*square);
    // The repeated point makes a stroke of no length, which must act as a disc. Its radius meets
    // the sides at (800, 0) and (0, 800), and the chord between them leaves (100, 100) outside the
    // shape. The check at x 2100 lies beyond the square, where a fill left open could leak.
    ASSERT_TRUE(EraseEdges(cut, {{{0, 0}, {0, 0}}, 800}));
    const auto erased = ShapeFromEdges(*square, cut);
    const auto picture = DrawPlain(*erased);
    EXPECT_EQ(ColourAt(*picture, 100, 100), kPaper);
    EXPECT_EQ(ColourAt(*picture, 1000, 1000), kToolBlue);
    EXPECT_EQ(ColourAt(*picture, 1900, 100), kToolBlue);
    EXPECT_EQ(ColourAt(*picture, 2100, 1000), kPaper);

    // Covered whole, nothing is left.
    std::vector<PathEdge> gone = ShapeEdges(*square);
    // The corners are about 1414 twips from the centre, well within 5000. The call still returns
    // true, so a caller has to be ready for an empty list.
    ASSERT_TRUE(EraseEdges(gone, {{{1000, 1000}}, 5000}));
    EXPECT_TRUE(gone.empty());
}

TEST(PenAndBrush, PathsAndStrokesBecomeShapes)
{
    const ToolStyle style;
    // The third anchor's second point is the control of the edge arriving at it, so edges[1] is
    // the curved one. Closing adds the edge back to (0, 0), the third.
    const std::vector<PenAnchor> anchors{{{0, 0}, {}}, {{2000, 0}, {}}, {{1000, 2000}, TwipPoint2{2200, 1600}}};
    const auto closed = MakePenShape(anchors, true, style);
    ASSERT_TRUE(closed);
    ASSERT_EQ(closed->fillStyles.size(), 1u);
    const std::vector<PathEdge> edges = ShapeEdges(*closed);
    ASSERT_EQ(edges.size(), 3u);
    EXPECT_TRUE(edges[1].curved);
    EXPECT_TRUE(SamePoint(edges[2].to, {0, 0}));
    EXPECT_EQ(ColourAt(*DrawPlain(*closed), 1000, 600), kToolBlue);

    // An open path gets no fill, so without a line nothing would show and no shape is returned. A
    // single anchor is refused even when closed.
    const auto open = MakePenShape(anchors, false, style);
    ASSERT_TRUE(open);
    EXPECT_TRUE(open->fillStyles.empty());
    EXPECT_EQ(ShapeEdges(*open).size(), 2u);
    ToolStyle noLine;
    noLine.lineWidth = 0;
    EXPECT_FALSE(MakePenShape(anchors, false, noLine));
    EXPECT_FALSE(MakePenShape({anchors[0]}, true, style));

    // A brush stroke 400 twips wide: round ends reach past the points, square ones too.
    const std::vector<TwipPoint2> stroke{{400, 1000}, {1000, 1010}, {1600, 1000}};
    for (int32_t brushStyle : {0, 1}) {
        SCOPED_TRACE(brushStyle);
        // The stroke becomes a filled outline reaching half the width past its points: 400 - 200 =
        // 200 on the left, 1600 + 200 = 1800 on the right. At x 1000 its centre is at 1010, so y
        // 1100 is inside and 1400 is not.
        const auto brushed = MakeBrushShape(stroke, 400, brushStyle, style);
        ASSERT_TRUE(brushed);
        EXPECT_TRUE(brushed->lineStyles.empty());
        EXPECT_NEAR(brushed->edgeBounds.left, 200, 5);
        EXPECT_NEAR(brushed->edgeBounds.right, 1800, 5);
        EXPECT_NEAR(brushed->edgeBounds.top, 800, 15);
        const auto picture = DrawPlain(*brushed);
        EXPECT_EQ(ColourAt(*picture, 1000, 1100), kToolBlue);
        EXPECT_EQ(ColourAt(*picture, 1000, 1400), kPaper);
    }
    // One point makes a dot reaching 250 twips to each side; no points make no shape.
    const auto dot = MakeBrushShape({{1000, 1000}}, 500, 0, style);
    ASSERT_TRUE(dot);
    EXPECT_EQ(dot->edgeBounds, (Rect{750, 750, 1250, 1250}));
    EXPECT_FALSE(MakeBrushShape({}, 500, 0, style));
}

TEST(FillHandles, EachHandleMovesScalesOrTurnsTheFill)
{
    // A gradient square of 1638.4 twips centred on (1000, 1000).
    const zelMatrix start(0.05f, 0.05f, 0, 0, 1000, 1000);
    const FillSpace gradient{-16384, -16384, 16384, 16384};
    // Half the gradient square is 16384 * 0.05 = 819.2 twips, so the side handles lie at 1819
    // after rounding.
    const auto handles = FillHandlePoints(start, gradient);
    EXPECT_TRUE(SamePoint(handles[FillHandleCentre], {1000, 1000}));
    EXPECT_TRUE(SamePoint(handles[FillHandleWidth], {1819, 1000}));
    EXPECT_TRUE(SamePoint(handles[FillHandleHeight], {1000, 1819}));
    EXPECT_TRUE(SamePoint(handles[FillHandleTurn], {1819, 1819}));

    const zelMatrix moved = DragFillHandle(start, gradient, FillHandleCentre, {1000, 1000}, {1300, 800});
    EXPECT_EQ(moved.translateX, 1300);
    EXPECT_EQ(moved.translateY, 800);
    EXPECT_FLOAT_EQ(moved.scaleX, 0.05f);

    // The pointer goes from 819 to 1638 twips from the centre, a factor of 2. Its 300 twips of
    // travel across that direction must change neither the height nor the centre.
    const zelMatrix wider = DragFillHandle(start, gradient, FillHandleWidth, {1819, 1000}, {2638, 1300});
    EXPECT_NEAR(wider.scaleX, 0.1f, 1e-4);
    EXPECT_FLOAT_EQ(wider.scaleY, 0.05f);
    EXPECT_EQ(wider.translateX, 1000);

    // Only the angle about the centre counts, so the drag need not start on the handle. From right
    // of the centre to below it is a quarter turn, which moves the 0.05 from the scales into the
    // skews.
    const zelMatrix turned = DragFillHandle(start, gradient, FillHandleTurn, {2000, 1000}, {1000, 2000});
    EXPECT_NEAR(turned.scaleX, 0, 1e-6);
    EXPECT_NEAR(turned.skew0, 0.05f, 1e-6);
    EXPECT_NEAR(turned.skew1, -0.05f, 1e-6);
    EXPECT_EQ(turned.translateX, 1000);

    // Dragging a side handle onto the centre would flatten the fill.
    const zelMatrix flat = DragFillHandle(start, gradient, FillHandleHeight, {1000, 1819}, {1000, 1000});
    // A factor of 0 would give a matrix that cannot be inverted, so the start matrix comes back
    // unchanged.
    EXPECT_TRUE(flat.Compare(start));
}

TEST(BoxHandles, CornersScaleAboutTheOppositeCornerAndTheTopHandleTurns)
{
    const Rect box{0, 0, 1000, 500};
    // Corner 2 is the bottom right and (0, 0) stays fixed: 2000 / 1000 and 1000 / 500 both give 2.
    const zelMatrix doubled = DragBoxHandle(box, 2, {1000, 500}, {2000, 1000});
    EXPECT_FLOAT_EQ(doubled.scaleX, 2);
    EXPECT_FLOAT_EQ(doubled.scaleY, 2);
    EXPECT_EQ(doubled.translateX, 0);
    // Here (1000, 500) stays fixed: x becomes 0.5x + 500, which maps 1000 to itself and 0 to 500.
    const zelMatrix fromTopLeft = DragBoxHandle(box, 0, {0, 0}, {500, 250});
    EXPECT_FLOAT_EQ(fromTopLeft.scaleX, 0.5f);
    EXPECT_EQ(fromTopLeft.translateX, 500);
    // A corner dropped on the opposite one would leave a box of no size, so the identity is
    // returned.
    EXPECT_TRUE(DragBoxHandle(box, 2, {1000, 500}, {0, 0}).IsIdentity());
    const auto turn = BoxHandlePoints(box, 300)[kTurnHandle];
    EXPECT_TRUE(SamePoint(turn, {500, -300}));
    // Seen from the centre (500, 250), the pointer goes from straight above to straight right. Its
    // distance grows from 550 to 800, but turning must not scale.
    const zelMatrix quarter = DragBoxHandle(box, kTurnHandle, {500, -300}, {1300, 250});
    EXPECT_NEAR(quarter.scaleX, 0, 1e-6);
    EXPECT_NEAR(quarter.skew0, 1, 1e-6);
}

class DrawingToolsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        session_.Change([](EditGroup& clip) {
            clip.SetMainShape(ToolSquare(0, 0, 1000));
            // A square placed 3000 twips to the right.
            clip.AddShape(ToolSquare(0, 0, 1000), zelMatrix(1, 1, 0, 0, 3000, 0), zelCxform());
        });
    }
    EditGroup& Clip() { return session_.Document().FrameClip(); }

    ShapeEditSession session_;
};

TEST_F(DrawingToolsTest, AnchorToolsFindThePlacedItemAndUndo)
{
    const std::vector<uint8_t> before = ClipStream(Clip());
    // The result is optional, so item 0 differs from finding nothing. Only nearness to an edge
    // counts: (3500, 500) is inside the placed square but 500 twips from its sides.
    EXPECT_EQ(ShapeItemNear(Clip(), {3500, 20}, 50), 0);
    EXPECT_EQ(ShapeItemNear(Clip(), {500, 990}, 50), EditSelection::kMainShape);
    EXPECT_FALSE(ShapeItemNear(Clip(), {3500, 500}, 50));

    ASSERT_TRUE(EditItemAnchor(session_, {}, 0, AnchorEdit::Insert, {3500, 20}, {}, 50));
    EXPECT_EQ(ShapeEdges(*Clip().GetCharacter(0)->shape).size(), 5u);
    // Points are given in the group and stored in the item: 3500 less the placement's 3000 is 500.
    ASSERT_TRUE(EditItemAnchor(session_, {}, 0, AnchorEdit::Move, {3500, 0}, {3500, -400}, 50));
    EXPECT_TRUE(SamePoint(ShapeEdges(*Clip().GetCharacter(0)->shape)[0].to, {500, -400}));
    EXPECT_FALSE(EditItemAnchor(session_, {}, 0, AnchorEdit::Remove, {3500, 500}, {}, 50));
    ASSERT_TRUE(session_.History().Undo());
    ASSERT_TRUE(session_.History().Undo());
    EXPECT_EQ(ClipStream(Clip()), before);
}

TEST_F(DrawingToolsTest, TheEraserRemovesWhatItCoversAndEmptiedItems)
{
    // A stroke over the whole placed square and over the main shape's left side.
    EraserStroke stroke{{{3000, 500}, {4000, 500}}, 900};
    // The placed square's corners are 500 twips from the stroke, within its radius of 900, while
    // on the left it ends at 2100, short of the main square. An item left without edges is taken
    // out of the clip, so the same stroke then finds nothing to change.
    ASSERT_TRUE(EraseItems(session_, {}, stroke));
    EXPECT_EQ(Clip().GetCharacterCount(), 0u);
    ASSERT_TRUE(Clip().MainShape());
    EXPECT_FALSE(EraseItems(session_, {}, stroke));
    ASSERT_TRUE(EraseItems(session_, {}, {{{0, 500}}, 300}));
    const auto picture = DrawPlain(*Clip().MainShape());
    EXPECT_EQ(ColourAt(*picture, 500, 500), kToolBlue);
    ASSERT_TRUE(session_.History().Undo());
    ASSERT_TRUE(session_.History().Undo());
    EXPECT_EQ(Clip().GetCharacterCount(), 1u);
}

TEST_F(DrawingToolsTest, AGradientFillTakesTheHandlesMatrixThroughThePlacement)
{
    EXPECT_FALSE(ItemFillOf(Clip(), 0));  // solid fills have no handles
    session_.Change([](EditGroup& clip) {
        auto& fill = clip.GetCharacter(0)->shape->fillStyles[0];
        fill->type = FillLinearGradient;
        fill->gradient = std::make_unique<zelGradient>();
        fill->gradient->records.push_back(std::make_unique<zelGradientRecord>(0, zelColor(255, 0, 0)));
        fill->gradient->records.push_back(std::make_unique<zelGradientRecord>(255, zelColor(0, 0, 255)));
        fill->gradientMatrix = zelMatrix(0.03f, 0.03f, 0, 0, 500, 500);
    });
    const std::optional<ItemFill> fill = ItemFillOf(Clip(), 0);
    ASSERT_TRUE(fill);
    EXPECT_EQ(fill->matrix.translateX, 3500);  // in the group: through the item's placement
    const zelMatrix moved = DragFillHandle(fill->matrix, fill->space, FillHandleCentre, {3500, 500}, {3700, 500});
    // The matrix comes in group coordinates and goes back through the placement: 3700 - 3000 =
    // 700. The fill holds it in two places, and both must be updated or they would disagree.
    ASSERT_TRUE(SetItemFillMatrix(session_, {}, 0, moved));
    const zelFillStyle& changed = *Clip().GetCharacter(0)->shape->fillStyles[0];
    EXPECT_EQ(changed.gradientMatrix.translateX, 700);
    EXPECT_EQ(changed.gradient->matrix.translateX, 700);
    EXPECT_FALSE(SetItemFillMatrix(session_, {}, 0, moved));  // no change, no undo step
    EXPECT_FALSE(SetItemFillMatrix(session_, {}, EditSelection::kMainShape, moved));
}

TEST_F(DrawingToolsTest, TheLassoSelectsEnclosedItemsAndTransformScalesThem)
{
    const std::vector<TwipPoint2> aroundRight{{2500, -500}, {4500, -500}, {4500, 1500}, {2500, 1500}};
    EXPECT_EQ(ItemsInLasso(Clip(), aroundRight).items, std::vector<int32_t>{0});
    const std::vector<TwipPoint2> aroundAll{{-500, -500}, {4500, -500}, {4500, 1500}, {-500, 1500}};
    EditSelection all = ItemsInLasso(Clip(), aroundAll);
    EXPECT_EQ(all.items, (std::vector<int32_t>{EditSelection::kMainShape, 0}));
    // Two points enclose no area, so nothing is selected.
    EXPECT_TRUE(ItemsInLasso(Clip(), {{0, 0}, {10, 10}}).Empty());

    Rect box = SelectionBounds(Clip(), all);
    const zelMatrix half = DragBoxHandle(box, 2, {box.right, box.bottom}, {box.left + box.Width() / 2, box.top + box.Height() / 2});
    // The corner goes to the middle of the box, a scale of one half about its top left. The main
    // shape has no placement, so its own edges shrink; the placed item takes the scale in its
    // matrix.
    ASSERT_TRUE(TransformItems(session_, {}, all, half));
    EXPECT_NEAR(Clip().MainShape()->edgeBounds.right, 490, 10);
    EXPECT_NEAR(Clip().GetCharacter(0)->matrix.scaleX, 0.5f, 0.01f);
    EXPECT_FALSE(TransformItems(session_, {}, all, zelMatrix()));
}

} // namespace

} // namespace kvx
