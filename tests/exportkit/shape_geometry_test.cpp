/*
 * Checks FlattenShape and MergeMorphEndShape by building small shapes by hand and comparing the
 * records they produce with an expected string. Change makes the style records and Describe turns
 * a result into text, so one comparison covers record kinds, order, coordinates and which fields
 * are flagged. The flatten cases run through one loop that gives the source a fill style, calls
 * the case's builder and passes its matrix on.
 */
#include "exportkit/shape_geometry.h"

#include "model/shape/shape.h"
#include "model/value/matrix.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {


// Flags the three style fields even when a value is 0, so a 0 here is an explicit selection of no
// style and not an absent field. The two functions differ on this: the flatten cases expect zeros
// to leave no field behind, while the morph test expects "f1=0 l=0" to stay.
std::unique_ptr<zelShapeRecordChange> Change(int32_t fill0, int32_t fill1, int32_t line, bool move = false,
                                             int32_t x = 0, int32_t y = 0)
{
    auto change = std::make_unique<zelShapeRecordChange>();
    change->stateFillStyle0 = change->stateFillStyle1 = change->stateLineStyle = 1;
    change->fillStyle0 = fill0, change->fillStyle1 = fill1, change->lineStyle = line;
    change->stateMoveTo = move;
    change->moveX = x, change->moveY = y;
    return change;
}

// The records as text: "m x,y f0 f1 l" for style changes (fields only when flagged), "l dx,dy", "c cx,cy,ax,ay".
std::string Describe(const zelShape& shape)
{
    std::string text;
    for (const auto& record : shape.records) {
        if (!text.empty()) text += "; ";
        // The kind decides the cast. A record that is neither a style change nor a straight edge
        // is read as a curved edge.
        if (record->Kind() == ShapeRecordStyleChange) {
            const auto& c = static_cast<const zelShapeRecordChange&>(*record);
            text += "s";
            if (c.stateMoveTo) text += " m" + std::to_string(c.moveX) + "," + std::to_string(c.moveY);
            if (c.stateFillStyle0) text += " f0=" + std::to_string(c.fillStyle0);
            if (c.stateFillStyle1) text += " f1=" + std::to_string(c.fillStyle1);
            if (c.stateLineStyle) text += " l=" + std::to_string(c.lineStyle);
        } else if (record->Kind() == ShapeRecordStraightEdge) {
            const auto& e = static_cast<const zelShapeRecordEdgeStraight&>(*record);
            text += "l " + std::to_string(e.dx) + "," + std::to_string(e.dy);
        } else {
            const auto& e = static_cast<const zelShapeRecordEdgeCurved&>(*record);
            text += "c " + std::to_string(e.controlDx) + "," + std::to_string(e.controlDy) + "," +
                    std::to_string(e.anchorDx) + "," + std::to_string(e.anchorDy);
        }
    }
    return text;
}

TEST(ShapeGeometry, FlattenKeepsPointsSwapsFillSidesAndMergesRepeatedEdges)
{
    struct Case {
        const char* what;
        std::function<void(zelShape&)> build;
        zelMatrix matrix;
        std::string expected;
    };
    const Case cases[] = {
        {"identity keeps every point; fill 0 becomes fill 1",
         [](zelShape& s) {
             s.records.push_back(Change(2, 0, 0, true, 10, 20));
             s.records.push_back(std::make_unique<zelShapeRecordEdgeStraight>(100, 0));
             s.records.push_back(std::make_unique<zelShapeRecordEdgeCurved>(5, 5, 5, -5));
         },
         zelMatrix(), "s m10,20 f1=2; l 100,0; c 5,5,5,-5"},
        {"the same edge twice the same way: one edge with the later styles",
         [](zelShape& s) {
             s.records.push_back(Change(1, 0, 0, true, 0, 0));
             s.records.push_back(std::make_unique<zelShapeRecordEdgeStraight>(50, 0));
             s.records.push_back(Change(3, 0, 1, true, 0, 0));
             s.records.push_back(std::make_unique<zelShapeRecordEdgeStraight>(50, 0));
         },
         zelMatrix(), "s f1=3 l=1; l 50,0"},
        {"the same edge the other way: two edges",
         [](zelShape& s) {
             s.records.push_back(Change(1, 0, 0, true, 0, 0));
             s.records.push_back(std::make_unique<zelShapeRecordEdgeStraight>(50, 0));
             // Leads back from 50,0 to 0,0. The styles have not changed, so no second style record
             // is expected between the two edges.
             s.records.push_back(std::make_unique<zelShapeRecordEdgeStraight>(-50, 0));
         },
         zelMatrix(), "s f1=1; l 50,0; l -50,0"},
        {"a zero-length edge is dropped",
         [](zelShape& s) {
             s.records.push_back(Change(1, 0, 0));
             s.records.push_back(std::make_unique<zelShapeRecordEdgeStraight>(0, 0));
             s.records.push_back(std::make_unique<zelShapeRecordEdgeStraight>(7, 0));
         },
         zelMatrix(), "s f1=1; l 7,0"},
        {"points go through the matrix",
         [](zelShape& s) {
             // The start (10,0) becomes 2*10+100 = 120 and 0.5*0-3 = -3. The edge's end (10,10)
             // becomes (120,2), so the written delta is 0,5: the translation drops out of deltas.
             s.records.push_back(Change(0, 0, 1, true, 10, 0));
             s.records.push_back(std::make_unique<zelShapeRecordEdgeStraight>(0, 10));
         },
         zelMatrix(2.0f, 0.5f, 0.0f, 0.0f, 100, -3), "s m120,-3 l=1; l 0,5"},
    };
    for (const Case& c : cases) {
        zelShape source, target;
        // One style is enough although the cases select numbers up to 3, since flattening is
        // expected to carry the numbers through as they are.
        source.fillStyles.push_back(std::make_unique<zelFillStyle>());
        c.build(source);
        // A leftover record in the target. No expected text contains "l 1,1", so flattening has to
        // replace the target's records and not append to them.
        target.records.push_back(std::make_unique<zelShapeRecordEdgeStraight>(1, 1));
        FlattenShape(source, target, c.matrix);
        EXPECT_EQ(Describe(target), c.expected) << c.what;
        EXPECT_EQ(target.fillStyles.size(), 1u) << c.what;
    }
}

TEST(ShapeGeometry, MorphEndShapeTakesEndGeometryAndStartSelections)
{
    zelShape start, end, merged;
    // The two shapes are paired record by record. The start's style change gives the selections
    // without its move to 100,100; the end's gives the move to 50,50 without its selections of 5;
    // the edges are the end's, even where a curve meets a straight edge.
    start.records.push_back(Change(1, 0, 0, true, 100, 100));
    start.records.push_back(std::make_unique<zelShapeRecordEdgeStraight>(200, 0));
    start.records.push_back(std::make_unique<zelShapeRecordEdgeStraight>(0, 200));
    end.records.push_back(Change(5, 5, 5, true, 50, 50));
    end.records.push_back(std::make_unique<zelShapeRecordEdgeStraight>(0, 300));
    end.records.push_back(std::make_unique<zelShapeRecordEdgeCurved>(10, 0, 10, 0));
    // The start has no line styles, so the one counted in the merged shape can come from nowhere
    // but the end.
    end.lineStyles.push_back(std::make_unique<zelLineStyle>());
    kvx::MergeMorphEndShape(merged, start, end);
    EXPECT_EQ(Describe(merged), "s f0=1 f1=0 l=0; s m50,50; l 0,300; c 10,0,10,0");
    EXPECT_EQ(merged.lineStyles.size(), 1u);

    // An end shape that runs out first: nothing more is added.
    zelShape shortEnd, cut;
    // No style change here, so no move is expected either. The single edge pairs with the start's
    // first edge, and the start's second edge finds no partner.
    shortEnd.records.push_back(std::make_unique<zelShapeRecordEdgeStraight>(1, 0));
    kvx::MergeMorphEndShape(cut, start, shortEnd);
    EXPECT_EQ(Describe(cut), "s f0=1 f1=0 l=0; l 1,0");
}

} // namespace

} // namespace kvx
