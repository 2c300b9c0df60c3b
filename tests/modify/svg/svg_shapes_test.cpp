/*
 * Feeds small SVG documents to the reader and checks the shape records of the tags it writes.
 * OnlyShape wraps one element in a document, reads it, writes the definitions out and parses the
 * single tag back, so the checks see written bytes. CountRecords then reduces a shape to its
 * moves, straight edges and curves. Pixels come back as twips, 20 to a pixel, and the bounds
 * checked in numbers are left, right, top, bottom with 10 twips of margin.
 */
#include "modify/svg/svg_reader.h"
#include "modify/svg/svg_tags.h"

#include "swf/records/tag_code.h"

#include <gtest/gtest.h>

#include <variant>

namespace kvx {

namespace {

using test::ReadSvg;
using test::SvgDocument;
using test::WrittenDefinitions;

struct Counts {
    int moves = 0, straight = 0, curved = 0;
};

Counts CountRecords(const kvx::DefineShapeRecord& shape)
{
    Counts counts;
    for (const auto& record : shape.shape.shape.records) {
        // A style change that doesn't move the pen adds nothing to the count.
        if (const auto* change = std::get_if<kvx::StyleChangeRecord>(&record))
            counts.moves += change->moveTo.has_value();
        else if (std::holds_alternative<kvx::StraightEdgeRecord>(record))
            ++counts.straight;
        else
            ++counts.curved;
    }
    return counts;
}

// The one shape a document of one element makes.
kvx::DefineShapeRecord OnlyShape(std::string_view element, uint16_t code = TagCode::DefineShape3)
{
    CSvgReader reader;
    test::ReadSvg(reader, SvgDocument(element));
    const auto tags = WrittenDefinitions(reader);
    EXPECT_EQ(tags.size(), 1u) << element;
    // EXPECT records a failure and goes on, so a wrong count has to leave here before tags[0] is
    // read.
    if (tags.size() != 1) return {};
    EXPECT_EQ(tags[0].code, code) << element;
    return test::ShapeOf(tags[0]);
}

TEST(SvgShapes, RectangleWithoutFillIsBlackWithFourEdges)
{
    const auto shape = OnlyShape("<rect x=\"1\" y=\"2\" width=\"10\" height=\"5\"/>");
    // x from 1 to 11 is 20 to 220 twips and y from 2 to 7 is 40 to 140; the margin makes 10, 230,
    // 30, 150.
    EXPECT_EQ(shape.bounds, (kvx::TwipsRect{10, 230, 30, 150}));
    ASSERT_EQ(shape.shape.styles.fillStyles.size(), 1u);
    EXPECT_EQ(shape.shape.styles.fillStyles[0].color, 0xFF000000u);
    EXPECT_TRUE(shape.shape.styles.lineStyles.empty());
    const auto& move = std::get<kvx::StyleChangeRecord>(shape.shape.shape.records[0]);
    EXPECT_EQ(move.moveTo, (kvx::TwipsPoint{220, 140}));
    EXPECT_EQ(move.fillStyle0, 1u);
    EXPECT_EQ(move.lineStyle, 0u);
    EXPECT_EQ(CountRecords(shape).straight, 4);
}

TEST(SvgShapes, CircleHasSixteenCurvesFromItsRightmostPoint)
{
    const auto shape = OnlyShape("<circle cx=\"50\" cy=\"50\" r=\"10\" fill=\"red\" opacity=\"0.5\"/>");
    EXPECT_EQ(shape.bounds, (kvx::TwipsRect{790, 1210, 790, 1210}));
    EXPECT_EQ(std::get<kvx::StyleChangeRecord>(shape.shape.shape.records[0]).moveTo, (kvx::TwipsPoint{1200, 1000}));
    EXPECT_EQ(CountRecords(shape).curved, 16);
}

TEST(SvgShapes, ElementsThatDrawNothingAreDropped)
{
    // Shapes with no paint, no points or no target leave no definition. A fill naming a missing id
    // counts as no paint, not as the default black.
    for (const char* element : {"<rect fill=\"none\"/>", "<line x2=\"5\"/>", "<polygon/>", "<polygon points=\"x\"/>",
                                "<path fill=\"red\"/>", "<path d=\"\"/>", "<use xlink:href=\"#nothing\"/>",
                                "<rect fill=\"url(#missing)\"/>"}) {
        CSvgReader reader;
        ReadSvg(reader, SvgDocument(element));
        EXPECT_TRUE(reader.Definitions().empty()) << element;
    }
}

TEST(SvgShapes, DashedLinesTable)
{
    // The line is 400 twips long. With 5,5 it draws to 100, moves to 200, draws to 300 and moves
    // to 400: two edges and, with the first, three moves. The zero, negative and 0.001 lists leave
    // one solid edge.
    struct Case {
        const char* dashes;
        int straight, moves;
    };
    // The moves count the first one.
    const Case cases[] = {{"5,5", 2, 3}, {"0,0", 1, 1}, {"-5,5", 1, 1}, {"5", 0, 1}, {"0.001,0.001", 1, 1}};
    for (const Case& c : cases) {
        const auto shape = OnlyShape(std::string("<line x1=\"0\" y1=\"0\" x2=\"20\" y2=\"0\" stroke=\"black\" "
                                                 "stroke-dasharray=\"") + c.dashes + "\"/>");
        const Counts counts = CountRecords(shape);
        EXPECT_EQ(counts.straight, c.straight) << c.dashes;
        EXPECT_EQ(counts.moves, c.moves) << c.dashes;
    }
    const auto shape = OnlyShape("<line x2=\"20\" stroke=\"black\" stroke-dasharray=\"5,5\"/>");
    // Record 0 moves the pen, so the first dash is record 1. An edge holds an offset: 5 pixels,
    // 100 twips.
    EXPECT_EQ(std::get<kvx::StraightEdgeRecord>(shape.shape.shape.records[1]), (kvx::StraightEdgeRecord{100, 0}));
}

TEST(SvgShapes, SquareCapsMakeAnExtendedLineInADefineShape4)
{
    // Square caps need the extended line style that only DefineShape4 holds, so that code is
    // passed. The second call below tests through the default code DefineShape3 alone and drops
    // the shape.
    const auto shape = OnlyShape("<rect width=\"5\" height=\"5\" fill=\"none\" stroke=\"blue\" stroke-width=\"2\" "
                                 "style=\"stroke-linecap:square\"/>",
                                 TagCode::DefineShape4);
    ASSERT_EQ(shape.shape.styles.lineStyles.size(), 1u);
    const auto& line = shape.shape.styles.lineStyles[0];
    EXPECT_EQ(line.width, 40);
    EXPECT_EQ(line.stroke.startCap, 2);
    EXPECT_EQ(line.stroke.endCap, 2);
    EXPECT_EQ(shape.edgeBounds, shape.bounds);
    // Round caps and joins with the miter limit 3 stay a plain line.
    OnlyShape("<rect width=\"5\" height=\"5\" stroke=\"blue\" "
              "style=\"stroke-linecap:round;stroke-linejoin:round;stroke-miterlimit:3\"/>");
}

TEST(SvgShapes, PolygonsCloseAndPolylinesCloseOnlyWhenFilled)
{
    struct Case {
        const char* element;
        int straight;
    };
    // Three points give two drawn edges, and closing adds the third. The last polyline names no
    // fill, so the default black fill closes it.
    const Case cases[] = {
        {"<polygon points=\"0,0 10,0 10,10\"/>", 3},
        {"<polyline points=\"0,0 10,0 10,10\" fill=\"none\" stroke=\"red\"/>", 2},
        {"<polyline points=\"0,0 10,0 10,10\"/>", 3},
    };
    for (const Case& c : cases) EXPECT_EQ(CountRecords(OnlyShape(c.element)).straight, c.straight) << c.element;
    EXPECT_EQ(OnlyShape(cases[0].element).bounds, (kvx::TwipsRect{-10, 210, -10, 210}));
}

TEST(SvgShapes, UseOfAPolygonTakesItsOwnStyles)
{
    CSvgReader reader;
    ReadSvg(reader, SvgDocument("<defs><polygon id=\"p\" points=\"0,0 5,0 5,5\"/></defs>"
                                "<use xlink:href=\"#p\" fill=\"cyan\"/>"));
    // The polygon inside defs writes nothing by itself; only the use makes a shape.
    const auto tags = WrittenDefinitions(reader);
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_EQ(test::ShapeOf(tags[0]).shape.styles.fillStyles[0].color, 0xFF00FFFFu);
}

TEST(SvgPath, CommandsTable)
{
    struct Case {
        const char* d;
        int moves, straight, curved;
        kvx::TwipsRect bounds;
    };
    // Straight counts include the edge that closes a filled subpath, unless it already ends at its
    // start as in the H V h v row. Z puts the pen back on 0,0, so m5 5 lands on 5,5 and the bottom
    // is 100 + 10 = 110. A cubic gives four curves. The Q row reaches 210 because bounds take in
    // the control point at 200 twips, though the curve rises only to 100.
    const Case cases[] = {
        // Pairs after a move are lines.
        {"M10 10 20 20 30 10", 1, 3, 0, {190, 610, 190, 410}},
        // A relative move after the first subpath moves from the current point.
        {"M0 0 L10 0 Z m5 5 l1 0 z", 2, 4, 0, {-10, 210, -10, 110}},
        {"M0,0 H10 V10 h-10 v-10", 1, 4, 0, {-10, 210, -10, 210}},
        {"M0 0 C0 10 10 10 10 0 S20 -10 20 0", 1, 1, 8, {-10, 410, -160, 160}},
        {"M0 0 Q5 10 10 0 T20 0", 1, 1, 2, {-10, 410, -210, 210}},
        // An arc is a straight edge to its end; what follows stays in place.
        {"M0 0 A5 5 0 0 1 10 0 l10 0 z", 1, 3, 0, {-10, 410, -10, 10}},
        {"M-5-5L.5.5", 1, 2, 0, {-110, 20, -110, 20}},
        {"M1e30 0 L-1e30 1e30", 1, 2, 0, {-(1 << 28) - 10, (1 << 28) + 10, -10, (1 << 28) + 10}},
    };
    for (const Case& c : cases) {
        const auto shape = OnlyShape(std::string("<path d=\"") + c.d + "\"/>");
        const Counts counts = CountRecords(shape);
        EXPECT_EQ(counts.moves, c.moves) << c.d;
        EXPECT_EQ(counts.straight, c.straight) << c.d;
        EXPECT_EQ(counts.curved, c.curved) << c.d;
        EXPECT_EQ(shape.bounds, c.bounds) << c.d;
    }
}

TEST(SvgPath, StrokedPathIsLeftOpen)
{
    const auto shape = OnlyShape("<path d=\"M0 0 L10 0 L10 10\" fill=\"none\" stroke=\"red\"/>");
    EXPECT_EQ(CountRecords(shape).straight, 2);
}

TEST(SvgPath, MalformedDataEndsWithoutSwallowingCommands)
{
    for (const char* d : {"M", "L5", "M0 0 L", "Z 1 2 3", "M0 0 C1", "-", "M0 0 X1 2 L5 5", "M 0 0 e 5 L 1 1"}) {
        CSvgReader reader;
        // The result is ignored because a refusal is allowed here; reading has to end and whatever
        // is written must leave no stream error.
        reader.ReadDocumentText(SvgDocument(std::string("<path d=\"") + d + "\"/>"));
        WrittenDefinitions(reader);
    }
    // The missing y of L5 reads as 0, so the edge runs 100 twips to the right.
    const auto shape = OnlyShape("<path d=\"M0 0 L5 Z\"/>");
    EXPECT_EQ(std::get<kvx::StraightEdgeRecord>(shape.shape.shape.records[1]), (kvx::StraightEdgeRecord{100, 0}));
}

} // namespace

} // namespace kvx
