/*
 * Checks how shape records turn into SVG path data. Shape builds a model shape,
 * SplitShapeIntoPaths sorts its edges into fill and line paths keyed by style index, and
 * BuildSvgPathData writes a path out in pixels, 20 twips to each. Two tests feed
 * StylePath::AddEdge directly to try the joining of edges on its own.
 */
#include "web/html5/shape_paths.h"

#include "model/shape/shape.h"

#include <gtest/gtest.h>

#include <sstream>

namespace kvx {

namespace {

struct Edge {
    int32_t dx, dy;
};

// A shape of one solid fill and one line: a move to (x, y) with the styles,
// then straight edges.
std::unique_ptr<zelShape> Shape(int fill0, int fill1, int line, int32_t x, int32_t y, const std::vector<Edge>& edges)
{
    auto owned = std::make_unique<zelShape>();
    zelShape& shape = *owned;
    shape.fillStyles.push_back(std::make_unique<zelFillStyle>());
    shape.lineStyles.push_back(std::make_unique<zelLineStyle>());
    auto change = std::make_unique<zelShapeRecordChange>();
    // All four parts are marked as present, so an index of 0 states "no style" outright. The lists
    // hold one style each and count from 1, which makes 1 the only index that finds a style.
    change->stateMoveTo = change->stateFillStyle0 = change->stateFillStyle1 = change->stateLineStyle = 1;
    change->moveX = x, change->moveY = y;
    change->fillStyle0 = fill0, change->fillStyle1 = fill1, change->lineStyle = line;
    shape.records.push_back(std::move(change));
    for (const Edge& e : edges) shape.records.push_back(std::make_unique<zelShapeRecordEdgeStraight>(e.dx, e.dy));
    return owned;
}

std::string Data(const kvx::StylePath& path)
{
    std::ostringstream text;
    kvx::BuildSvgPathData(path, text);
    return text.str();
}

// A contour absorbed by a join stays in the list marked as merged, so the size of the list would
// count too many.
size_t LiveContours(const kvx::StylePath& path)
{
    size_t n = 0;
    for (const auto& c : path.contours) n += !c.merged;
    return n;
}

const std::vector<Edge> kSquare = {{400, 0}, {0, 400}, {-400, 0}, {0, -400}};

TEST(ShapePaths, SquareWithFillOnEitherSideGivesOneClosedOutline)
{
    // Fill 1 keeps the edges as drawn, while fill 0 turns each one round, so the second outline
    // runs the opposite way and starts at 0,20.
    const struct {
        int fill0, fill1;
        const char* data;
    } cases[] = {{0, 1, "M0,0L20 0L20 20L0 20L0 0"}, {1, 0, "M0,20L20 20L20 0L0 0L0 20"}};
    for (const auto& c : cases) {
        const auto shape = Shape(c.fill0, c.fill1, 0, 0, 0, kSquare);
        const auto groups = kvx::SplitShapeIntoPaths(*shape);
        ASSERT_EQ(groups.size(), 1u);
        ASSERT_EQ(groups[0].fillPaths.size(), 1u);
        const kvx::StylePath& path = groups[0].fillPaths.at(1);
        ASSERT_EQ(LiveContours(path), 1u);
        EXPECT_TRUE(path.contours[0].closed);
        EXPECT_EQ(Data(path), c.data);
        EXPECT_TRUE(groups[0].linePaths.empty());
    }
}

TEST(ShapePaths, EdgesOutOfOrderJoinIntoOneContour)
{
    kvx::StylePath path;
    const auto edge = [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        path.AddEdge({x0, y0}, {x1, y1});
    };
    // The second edge touches nothing yet and starts a contour of its own; the third links the
    // two, from 400,0 to 400,400, and the fourth closes the outline.
    edge(0, 0, 400, 0);
    edge(400, 400, 0, 400);
    edge(400, 0, 400, 400);
    edge(0, 400, 0, 0);
    ASSERT_EQ(LiveContours(path), 1u);
    EXPECT_EQ(Data(path), "M0,0L20 0L20 20L0 20L0 0");
}

TEST(ShapePaths, InternalEdgeKeepsItsLineButNoFill)
{
    // The same fill on both sides makes this an edge inside the filled area, so it bounds nothing,
    // but its line must still be drawn.
    const auto shape = Shape(1, 1, 1, 0, 0, {{400, 0}});
    const auto groups = kvx::SplitShapeIntoPaths(*shape);
    EXPECT_TRUE(groups[0].fillPaths.empty());
    ASSERT_EQ(groups[0].linePaths.size(), 1u);
    EXPECT_EQ(Data(groups[0].linePaths.at(1)), "M0,0L20 0");
}

TEST(ShapePaths, CurveWritesItsControlFromThePen)
{
    auto shape = Shape(0, 0, 1, 200, 100, {});
    // The control is relative to the pen and the end is relative to the control: 200,100 plus 20,0
    // is 220,100, or 11,5 in pixels, and 0,40 more is 220,140, or 11,7.
    shape->records.push_back(std::make_unique<zelShapeRecordEdgeCurved>(20, 0, 0, 40));
    const auto groups = kvx::SplitShapeIntoPaths(*shape);
    EXPECT_EQ(Data(groups[0].linePaths.at(1)), "M10,5Q11 5 11 7");
}

TEST(ShapePaths, StyleIndexBeyondTheListsHasNoStyle)
{
    const auto shape = Shape(0, 5, 0, 0, 0, kSquare);
    const auto groups = kvx::SplitShapeIntoPaths(*shape);
    // An index past the list must give null, not an entry beyond its end.
    EXPECT_EQ(groups[0].FillStyle(5), nullptr);
    EXPECT_NE(groups[0].FillStyle(1), nullptr);
}

// Ten thousand separate segments meeting end to end in reverse order: each
// join finds its partner by its end point.
TEST(ShapePaths, ManySegmentsInReverseOrderBecomeOnePolyline)
{
    kvx::StylePath path;
    // Each new edge ends where the contour so far begins, such as 9998 to 9999 after 9999 to
    // 10000, so this tries growth at the front.
    for (int32_t i = 10000; i > 0; --i) path.AddEdge({i - 1, 0}, {i, 0});
    EXPECT_EQ(LiveContours(path), 1u);
}

} // namespace

} // namespace kvx
