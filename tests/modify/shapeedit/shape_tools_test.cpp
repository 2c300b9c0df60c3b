// The drawing tools: the ribbon galleries' item tables, and the primitive
// shapes, each drawn by the renderer as kept in tests/fixtures/shapeedit
// (KORVEX_UPDATE_GOLDENS=1 writes them anew) and drawn the same after a
// trip through the shape file.
#include "modify/shapeedit/shape_tools.h"

#include "model/image/image_samples.h"
#include "model/library/library.h"
#include "model/render/character_render.h"
#include "model/shape/shape.h"
#include "modify/shapeedit/edit_document.h"
#include "modify/shapeedit/fill_transform.h"
#include "modify/shapeedit/shape_paths.h"
#include "support/fixtures.h"
#include "swf/codec/png_encoder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace kvx {

namespace {

namespace fs = std::filesystem;

TEST(ShapeToolList, EveryItemStartsItsToolWithItsParameter)
{
    // Each row gives an item, the tool with its argument, and the parameters expected afterwards.
    // Radii are stored in twips: item 10 sets 40 and item 14 sets 120.
    struct Case {
        int32_t item;
        ToolStart start;
        int32_t polygonSides, starPoints, radius;
    };
    // Untouched parameters keep the defaults: 5 sides, 5 points, radius 0.
    const Case cases[] = {
        {0, {5, 0}, 5, 5, 0},    {1, {12, 1}, 5, 5, 0},   {5, {6, 0}, 5, 5, 0},   {6, {7, 0}, 5, 5, 20},
        {7, {9, 0}, 3, 5, 0},    {8, {10, 0}, 5, 5, 0},   {9, {9, 0}, 5, 5, 0},   {10, {7, 0}, 5, 5, 40},
        {14, {7, 0}, 5, 5, 120}, {16, {9, 0}, 6, 5, 0},   {20, {9, 0}, 10, 5, 0}, {21, {9, 0}, 11, 5, 0},
        {22, {10, 0}, 5, 6, 0},  {26, {10, 0}, 5, 10, 0}, {27, {10, 0}, 5, 11, 0}, {15, {7, 0}, 5, 5, 140},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // Fresh parameters for each row, so a value set by one item can't hide that the next one
        // failed to set its own.
        ShapeToolParams params;
        CustomToolValues custom;
        // With no prompt the custom items use the stored values directly: item 15 takes radius 7
        // as 7 * 20 = 140, and items 21 and 27 take 11 sides and 11 points.
        const std::optional<ToolStart> start = ChooseToolListItem(c.item, params, custom, nullptr);
        ASSERT_TRUE(start);
        EXPECT_EQ(*start, c.start);
        EXPECT_EQ(params.polygonSides, c.polygonSides);
        EXPECT_EQ(params.starPoints, c.starPoints);
        EXPECT_EQ(params.rectangleRadius, c.radius);
    }
    ShapeToolParams params;
    CustomToolValues custom;
    // The items run from 0 to 27, and a number just outside at either end starts no tool.
    EXPECT_FALSE(ChooseToolListItem(28, params, custom, nullptr));
    EXPECT_FALSE(ChooseToolListItem(-1, params, custom, nullptr));
    ChooseToolListItem(2, params, custom, nullptr);
    EXPECT_TRUE(params.ovalRound);
    ChooseToolListItem(4, params, custom, nullptr);
    EXPECT_TRUE(params.rectangleSquare);
}

TEST(ShapeToolList, CustomItemsKeepTheStoredValueWhenTheDialogIsCancelled)
{
    ShapeToolParams params;
    CustomToolValues custom;
    std::vector<std::pair<int32_t, int32_t>> asked;
    // Notes which setting was asked for and the value offered, then answers with no value, which
    // stands for a cancelled dialog.
    const CustomSettingPrompt cancel = [&](int32_t mode, int32_t value) -> std::optional<int32_t> {
        asked.emplace_back(mode, value);
        return std::nullopt;
    };
    ChooseToolListItem(15, params, custom, cancel);
    EXPECT_EQ(params.rectangleRadius, 140);
    ChooseToolListItem(21, params, custom, cancel);
    ChooseToolListItem(27, params, custom, cancel);
    // The dialog is offered the stored number itself, 7, and not the 140 twips made from it. The
    // modes 0, 1 and 2 are radius, sides and points.
    EXPECT_EQ(asked, (std::vector<std::pair<int32_t, int32_t>>{{0, 7}, {1, 11}, {2, 11}}));

    const CustomSettingPrompt confirm = [](int32_t, int32_t) -> std::optional<int32_t> { return 12; };
    ChooseToolListItem(15, params, custom, confirm);
    // The confirmed 12 is stored as it is and used as 12 * 20 = 240. The cancel that follows must
    // keep this new value and not fall back to 7.
    EXPECT_EQ(params.rectangleRadius, 240);
    EXPECT_EQ(custom.radius, 12);
    ChooseToolListItem(15, params, custom, cancel);
    EXPECT_EQ(params.rectangleRadius, 240);
}

TEST(ShapeToolGalleries, LayoutBrushAndEraserItems)
{
    EXPECT_EQ(LayoutItemTool(10), (ToolStart{48, 10}));
    // Item 11 is where the second tool begins, and its argument counts from there: item 14 gives
    // 14 - 11 = 3.
    EXPECT_EQ(LayoutItemTool(11), (ToolStart{49, 0}));
    EXPECT_EQ(LayoutItemTool(14), (ToolStart{49, 3}));
    ShapeToolParams params;
    // The rows fit ten sizes for each style, falling from 500 in steps of 50: item 19 is style 1
    // and 500 - 9 * 50 = 50, item 25 is style 2 and 250. Brush and eraser must read the numbers
    // alike.
    const std::tuple<int32_t, int32_t, int32_t> brushes[] = {{0, 0, 500}, {19, 1, 50}, {25, 2, 250}};
    for (const auto& [item, style, size] : brushes) {
        SetBrushItem(item, params);
        EXPECT_EQ(params.brushStyle, style);
        EXPECT_EQ(params.brushSize, size);
        SetEraserItem(item, params);
        EXPECT_EQ(params.eraserStyle, style);
        EXPECT_EQ(params.eraserSize, size);
    }
}

TEST(PrimitiveShapes, EmptyBoxesOddCountsAndOtherToolsDrawNothing)
{
    ShapeToolParams params;
    const ToolStyle style;
    // A box without width makes no shape, even though its height is 500.
    EXPECT_FALSE(MakePrimitiveShape(ToolRectangle, params, style, {0, 0}, {0, 500}));
    EXPECT_FALSE(MakePrimitiveShape(ToolSelect, params, style, {0, 0}, {500, 500}));
    params.polygonSides = 2;
    EXPECT_FALSE(MakePrimitiveShape(ToolPolygon, params, style, {0, 0}, {500, 500}));
    // A star has two corners for each point, so this count would give 2^31 corners, more than a
    // signed 32-bit number holds. It must be refused, not attempted.
    params.starPoints = 1 << 30;
    EXPECT_FALSE(MakePrimitiveShape(ToolStar, params, style, {0, 0}, {500, 500}));
    EXPECT_FALSE(MakeCurveShape({{0, 0}}, style));
    ToolStyle noLine;
    noLine.lineWidth = 0;
    // A line has no area to fill, so with a width of 0 nothing of it would be visible.
    EXPECT_FALSE(MakePrimitiveShape(ToolLine, params, noLine, {0, 0}, {500, 500}));
}

TEST(PrimitiveShapes, ASquareDragTakesTheShorterSideTowardsTheRelease)
{
    ShapeToolParams params;
    params.rectangleSquare = true;
    const auto shape = MakePrimitiveShape(ToolRectangle, params, ToolStyle(), {1000, 1000}, {0, 1600});
    ASSERT_TRUE(shape);
    // The drag is 1000 wide and 600 high, so the side is 600. It goes left and down from the
    // start, towards the release: x from 400 to 1000, y from 1000 to 1600. The full bounds add 10
    // twips on each side for half the outline.
    EXPECT_EQ(shape->edgeBounds, (Rect{400, 1000, 1000, 1600}));
    EXPECT_EQ(shape->bounds, (Rect{390, 990, 1010, 1610}));
}

// Builds the drawing for one picture name, with fixed numbers so that the kept pictures stay
// valid. An unknown name gives null, which the test treats as a failure; changing a number here
// means writing the pictures anew.
std::unique_ptr<zelShape> GoldenShape(const std::string& name)
{
    ShapeToolParams params;
    ToolStyle style;
    style.lineWidth = 60;
    style.lineColor = zelColor(0x20, 0x30, 0x80);
    const TwipPoint2 from{100, 100}, to{1900, 1500};
    if (name == "curves") return MakeCurveShape({{100, 1800}, {600, 200}, {1200, 1700}, {1900, 300}}, style);
    if (name == "pen")
        return MakePenShape({{{100, 1800}, {}}, {{900, 100}, {}}, {{1900, 1700}, TwipPoint2{1900, 200}}}, true, style);
    if (name == "brush") return MakeBrushShape({{300, 1500}, {700, 500}, {1200, 1200}, {1700, 300}}, 300, 0, style);
    if (name == "anchors" || name == "eraser" || name == "gradient") {
        const auto plain = MakePrimitiveShape(name == "anchors" ? ToolOval : ToolRectangle, params, style, from, to);
        std::vector<PathEdge> edges = ShapeEdges(*plain);
        if (name == "anchors") {
            // An anchor added on the right, dragged out; the bottom one deleted.
            InsertAnchor(edges, {1880, 1050}, 100);
            // At y = 1050 the oval's right side lies near x = 1841, so the click at 1880 is about
            // 40 twips off, within the reach of 100. The move finds the new anchor from the same
            // point, so it has to follow the insertion.
            MoveAnchor(edges, {1880, 1050}, {2000, 1500}, 100);
            RemoveAnchor(edges, {1000, 1500}, 100);
        }
        // The stroke runs along the top edge from the corner, so it takes away the corner and the
        // top edge as far as x = 1100, with the outline there.
        if (name == "eraser") EraseEdges(edges, {{{100, 100}, {700, 100}}, 400});
        auto shape = ShapeFromEdges(*plain, edges);
        if (name == "gradient") {
            zelFillStyle& fill = *shape->fillStyles[0];
            fill.type = FillLinearGradient;
            fill.gradient = std::make_unique<zelGradient>();
            fill.gradient->records.push_back(std::make_unique<zelGradientRecord>(0, zelColor(0xE0, 0x20, 0x20)));
            fill.gradient->records.push_back(std::make_unique<zelGradientRecord>(255, zelColor(0xF0, 0xD0, 0x30)));
            const FillSpace space{-16384, -16384, 16384, 16384};
            // The gradient square's half side of 16384 at scale 0.03 is about 491 twips, so it
            // starts out centred on the box and reaching 491 twips each way.
            const zelMatrix start(0.03f, 0.03f, 0, 0, 1000, 800);
            // Seen from the centre at (1000, 800), the drag goes from (500, 0) to (500, 500),
            // which is a turn of 45 degrees.
            fill.gradientMatrix = DragFillHandle(start, space, FillHandleTurn, {1500, 800}, {1500, 1300});
            // Works on the turned matrix, so the handle now lies on the diagonal, at (350, 350)
            // from the centre. Pulling it in to (100, 100) shrinks the width to about 0.29 of what
            // it was.
            fill.gradientMatrix = DragFillHandle(fill.gradientMatrix, space, FillHandleWidth, {1350, 1150}, {1100, 900});
            // The matrix is held both in the fill and in its gradient, and the two are kept equal.
            fill.gradient->matrix = fill.gradientMatrix;
        }
        return shape;
    }
    if (name == "round_rectangle") params.rectangleRadius = 300;
    params.polygonSides = 6;
    params.starPoints = 5;
    const std::pair<const char*, int32_t> tools[] = {{"line", ToolLine},       {"rectangle", ToolRectangle},
                                                     {"oval", ToolOval},       {"round_rectangle", ToolRoundRectangle},
                                                     {"polygon", ToolPolygon}, {"star", ToolStar}};
    for (const auto& [toolName, tool] : tools)
        if (name == toolName) return MakePrimitiveShape(tool, params, style, from, to);
    return nullptr;
}

void WritePicture(const Bitmap32& picture, const fs::path& file)
{
    std::vector<uint8_t> png;
    ASSERT_TRUE(EncodeRgbaAsPng(png, picture.RgbaBytes(), uint32_t(picture.width), uint32_t(picture.height)));
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
}

TEST(PrimitiveShapes, EachToolDrawsAsKeptAndTheSameAfterTheShapeFile)
{
    // The variable merely has to exist; its value isn't looked at.
    const bool update = std::getenv("KORVEX_UPDATE_GOLDENS") != nullptr;
    const fs::path dir = test::RepoFixturesDir() / "shapeedit";
    test::ScratchDir scratch;
    for (const char* name : {"line", "curves", "rectangle", "round_rectangle", "oval", "polygon", "star", "pen", "brush",
                             "anchors", "eraser", "gradient"}) {
        SCOPED_TRACE(name);
        std::unique_ptr<zelShape> shape = GoldenShape(name);
        ASSERT_TRUE(shape);
        const auto canvas = RenderCharacterToBitmap({0, 0, 96, 96}, shape.get(), 0xF0F0F0);
        ASSERT_TRUE(canvas);

        // Written as the queueing writes it and read back as Import reads it.
        EditDocument document;
        const std::string zls = (scratch.path() / (std::string(name) + ".zls")).string();
        ASSERT_TRUE(WriteShapeAsZls(*shape, zls));
        std::unique_ptr<EditGroup> read = document.ReadShapeFile(zls);
        ASSERT_TRUE(read);
        const auto written = RenderCharacterToBitmap({0, 0, 96, 96}, read->GetCharacter(0)->shape.get(), 0xF0F0F0);
        ASSERT_TRUE(written);
        // The trip through the file must give exactly the same pixels, as both pictures come from
        // the same renderer in the same run. Only the kept pictures below are allowed a small
        // difference.
        EXPECT_EQ(written->pixels, canvas->pixels);

        const fs::path file = dir / (std::string(name) + ".png");
        if (update) {
            WritePicture(*canvas, file);
            // After writing, nothing is compared with the kept picture, but the check through the
            // shape file has already run for this name.
            continue;
        }
        uint32_t width = 0, height = 0;
        const std::vector<uint32_t> kept = test::DecodePngDirectly(test::ReadBytes(file), width, height);
        // Must stop the test when the sizes differ, since the loop uses the kept picture's index
        // for both.
        ASSERT_EQ(kept.size(), canvas->pixels.size());
        int differing = 0;
        for (size_t i = 0; i < kept.size(); ++i)
            for (int shift = 0; shift < 32; shift += 8)
                if (std::abs(int(kept[i] >> shift & 0xFF) - int(canvas->pixels[i] >> shift & 0xFF)) > 1) {
                    ++differing;
                    break;
                }
        EXPECT_EQ(differing, 0);
    }
}

} // namespace

} // namespace kvx
