// The style editor's model half: gradient stops, the checks of the values
// it is given, and its changes of the selected items' fills and lines.
#include "modify/shapeedit/edit_commands.h"
#include "modify/shapeedit/gradient_stops.h"

#include "model/shape/shape.h"
#include "model/stream/o_bin_stream.h"
#include "modify/engine/apply_replacements.h"
#include "modify/engine/replace_fixtures.h"
#include "modify/shapeedit/shape_edit_session.h"
#include "shapeedit_fixtures.h"
#include "support/fixtures.h"
#include "swf/parse/swf_parse.h"
#include "swf/parse/swf_tag.h"
#include "swf/records/define_shape.h"
#include "swf/records/record_reader.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

const zelColor kStyleRed(255, 0, 0), kStyleBlue(0, 0, 255), kHalfGreen(0, 255, 0, 128);

// Flattens the whole clip to bytes, so that a comparison around an undo covers all that is written
// out and not just the fields a test names.
std::vector<uint8_t> StyledClipStream(const EditGroup& group)
{
    oBinStream out;
    group.WriteToBinStream(out);
    return out.Flatten();
}

TEST(GradientStops, AddRemoveMoveAndBlend)
{
    std::vector<GradientStop> stops = {{0, kStyleRed}, {255, kStyleBlue}};
    EXPECT_EQ(GradientColorAt(stops, 0), kStyleRed);
    EXPECT_EQ(GradientColorAt(stops, 255), kStyleBlue);
    // 51 is a fifth of the way to 255, so red falls to 255 * 4 / 5 = 204 and blue rises to 255 / 5
    // = 51.
    EXPECT_EQ(GradientColorAt(stops, 51), zelColor(204, 0, 51));
    EXPECT_EQ(GradientColorAt({}, 10), zelColor());

    // A new stop takes the colour the gradient has there, in ratio order.
    EXPECT_EQ(AddGradientStop(stops, 51), 1);
    EXPECT_EQ(stops[1], (GradientStop{51, zelColor(204, 0, 51)}));
    // Moving past a neighbour re-sorts; ratios are clamped to a byte.
    EXPECT_EQ(MoveGradientStop(stops, 1, 300), 2);
    // 300 is clamped to 255, where the blue stop already is, so the moved stop lands behind it at
    // index 2.
    EXPECT_EQ(stops[2].ratio, 255);
    // An equal ratio goes after the stop already there.
    EXPECT_EQ(MoveGradientStop(stops, 2, -4), 1);
    // -4 is clamped to 0 and the stop lands behind the red one, still with its blended colour: a
    // move never recomputes it.
    EXPECT_EQ(stops[1], (GradientStop{0, zelColor(204, 0, 51)}));
    EXPECT_EQ(MoveGradientStop(stops, 9, 10), -1);

    // Three stops are left, so index 3 is just past the end. The two removals after it go from
    // three stops to two and then stop.
    EXPECT_FALSE(RemoveGradientStop(stops, 3));
    EXPECT_TRUE(RemoveGradientStop(stops, 0));
    EXPECT_FALSE(RemoveGradientStop(stops, 0)) << "two stops stay";
    while (stops.size() < kMaxGradientStops) ASSERT_GE(AddGradientStop(stops, 100), 0);
    EXPECT_EQ(AddGradientStop(stops, 100), -1) << "a gradient holds fifteen";
}

TEST(GradientStops, CheckedStyleKeepsWhatAShapeCanHold)
{
    struct Case {
        int32_t width;
        size_t stops;
        int32_t checkedWidth;
        bool gradient;
        size_t checkedStops;
    };
    // A negative width becomes 0 and a too large one the maximum. Twenty stops are cut to the
    // limit, while fewer than two are no gradient at all.
    const Case cases[] = {
        {-5, 2, 0, true, 2},
        {70000, 20, kMaxLineWidth, true, kMaxGradientStops},
        {20, 1, 20, false, 0},
        {20, 0, 20, false, 0},
    };
    for (const Case& c : cases) {
        ToolStyle style;
        style.lineWidth = c.width;
        style.gradient = ToolGradient{};
        // The ratios fall in steps of ten from 255, so the input is in reverse order and the
        // sorting below is really tested. Even the twentieth stop stays in range, at 255 - 190 =
        // 65.
        for (size_t i = 0; i < c.stops; ++i) style.gradient->stops.push_back({uint8_t(255 - i * 10), kHalfGreen});
        const ToolStyle checked = CheckedStyle(style);
        EXPECT_EQ(checked.lineWidth, c.checkedWidth) << c.width;
        ASSERT_EQ(checked.gradient.has_value(), c.gradient) << c.stops;
        if (c.gradient) {
            EXPECT_EQ(checked.gradient->stops.size(), c.checkedStops);
            EXPECT_TRUE(std::is_sorted(checked.gradient->stops.begin(), checked.gradient->stops.end(),
                                       [](const GradientStop& a, const GradientStop& b) { return a.ratio < b.ratio; }));
        }
    }
    ToolStyle single;
    single.gradient = ToolGradient{false, {{7, kHalfGreen}}};
    EXPECT_EQ(CheckedStyle(single).fill, kHalfGreen) << "a lone stop becomes the solid fill";
}

// Loads the square with id 1 into a session and draws two rectangles beside it, which become items
// 0 and 1. both_ selects those two; the loaded square is not among them and is reached through
// EditSelection::kMainShape.
class StyleEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        shapeedit_test::WriteSquaresMovie(dir_.path() / "in.swf");
        movie_ = test::OpenMovie(dir_.path() / "in.swf");
        // The edited item has to be set first, since LoadCharacter is given the record that
        // EditedRecord then returns. The 1 is the character's id in the movie, the 3 is the item's
        // number.
        session_.SetEditedItem(3, movie_.get(), test::FindDefinition(*movie_, 1));
        ASSERT_TRUE(session_.LoadCharacter(session_.EditedRecord()));
        session_.Change([](EditGroup& clip) {
            // The boxes start at x = 3000 and x = 4000 and are 500 twips wide, clear of each other
            // and of the loaded square, which ends at 2020 with its line.
            for (int32_t i = 0; i < 2; ++i)
                clip.AddShape(MakePrimitiveShape(ToolRectangle, ShapeToolParams(), ToolStyle(), {3000 + 1000 * i, 0},
                                                 {3500 + 1000 * i, 500}),
                              zelMatrix(), zelCxform());
        });
        both_.items = {0, 1};
    }
    // Asks the session each time, so no test holds on to a clip across edits and undo steps.
    EditGroup& Clip() { return session_.Document().FrameClip(); }
    const zelShape& Drawn(size_t i) { return *Clip().GetCharacter(i)->shape; }

    // Members are destroyed in reverse order: the session goes before the movie whose pointer it
    // was given, and the folder goes last.
    test::ScratchDir dir_;
    std::unique_ptr<CMySWFParse> movie_;
    ShapeEditSession session_;
    EditSelection both_;
};

TEST_F(StyleEditTest, TheLoadedSquareShowsItsSolidFillAndLine_TheImageSquareABitmap)
{
    // A named variable is needed because the span below takes its address.
    const int32_t main = EditSelection::kMainShape;
    const ItemsStyle square = StyleOfItems(Clip(), std::span(&main, 1));
    EXPECT_TRUE(square.found);
    EXPECT_EQ(square.fill, FillKind::Solid);
    EXPECT_EQ(square.style.fill, zelColor(255, 0, 0));
    EXPECT_EQ(square.style.lineWidth, 40);
    // The fixture's line colour 0xFF0000FF has its opacity in the top byte, so it reads as opaque
    // blue.
    EXPECT_EQ(square.style.lineColor, zelColor(0, 0, 255));

    ShapeEditSession imageSession;
    // A second session on the same movie leaves the fixture's own session on the first square.
    imageSession.SetEditedItem(4, movie_.get(), test::FindDefinition(*movie_, 3));
    ASSERT_TRUE(imageSession.LoadCharacter(imageSession.EditedRecord()));
    EXPECT_EQ(StyleOfItems(imageSession.Document().FrameClip(), std::span(&main, 1)).fill, FillKind::Bitmap);
}

TEST_F(StyleEditTest, AGradientFillIsOneUndoableStepOverTheSelection_AndAnotherKeepsItsPlacement)
{
    // Taken before the first edit, to be compared with the bytes after both undo steps.
    const std::vector<uint8_t> before = StyledClipStream(Clip());
    ToolStyle style;
    style.gradient = ToolGradient{false, {{0, kStyleRed}, {128, kHalfGreen}, {255, kStyleBlue}}};
    ASSERT_TRUE(SetItemsFill(session_, {}, both_, style));
    for (size_t i = 0; i < 2; ++i) {
        const zelFillStyle& fill = *Drawn(i).fillStyles.at(0);
        EXPECT_EQ(fill.type, FillLinearGradient);
        ASSERT_EQ(fill.gradient->records.size(), 3u);
        EXPECT_EQ(fill.gradient->records[1]->color, kHalfGreen);
        // The gradient square spans the 500-twip box.
        EXPECT_FLOAT_EQ(fill.gradientMatrix.scaleX, 500.0f / 32768);
        // The gradient square is centred on its origin, so the translation is the middle of the
        // box: 3000 + 250 = 3250 for item 0 and 4250 for item 1.
        EXPECT_EQ(fill.gradientMatrix.translateX, 3250 + 1000 * int32_t(i));
    }
    const ItemsStyle shown = StyleOfItems(Clip(), both_.items);
    EXPECT_EQ(shown.fill, FillKind::Linear);
    // Both items hold the same gradient, so reading the selection back gives exactly the one that
    // was set, opacity included.
    EXPECT_EQ(shown.style.gradient, style.gradient);

    // A moved gradient turned radial stays where it was moved to.
    Drawn(0).fillStyles[0]->gradientMatrix.translateX = 10;
    style.gradient->radial = true;
    ASSERT_TRUE(SetItemsFill(session_, {}, both_, style));
    EXPECT_EQ(Drawn(0).fillStyles[0]->type, FillRadialGradient);
    // A placement computed afresh from the box would give 3250 here.
    EXPECT_EQ(Drawn(0).fillStyles[0]->gradientMatrix.translateX, 10);

    // Two fills were set through the session, so two steps back must give the first bytes. The
    // translation written straight into the shape is no step of its own and must vanish as well.
    ASSERT_TRUE(session_.History().Undo());
    ASSERT_TRUE(session_.History().Undo());
    EXPECT_EQ(StyledClipStream(Clip()), before);
}

TEST_F(StyleEditTest, LinesTakeWidthAndColourWithOpacity_NoneTakesLinesAndFillsAway)
{
    ToolStyle style;
    style.lineWidth = 130;
    style.lineColor = kHalfGreen;
    ASSERT_TRUE(SetItemsLine(session_, {}, both_, style));
    EXPECT_EQ(Drawn(1).lineStyles.at(0)->width, 130);
    EXPECT_EQ(Drawn(1).lineStyles.at(0)->color, kHalfGreen);
    EXPECT_EQ(Drawn(1).GetDefineShapeVersion(), 3) << "an opacity needs DefineShape3";
    // The return value tells whether anything changed, which is why a repeated call gives false.
    EXPECT_FALSE(SetItemsLine(session_, {}, both_, style)) << "the same style again changes nothing";

    // A width of 0 stands for no line and an empty fill for no fill.
    style.lineWidth = 0;
    style.fill.reset();
    ASSERT_TRUE(SetItemsLine(session_, {}, both_, style));
    ASSERT_TRUE(SetItemsFill(session_, {}, both_, style));
    const ItemsStyle shown = StyleOfItems(Clip(), both_.items);
    // With neither a line nor a fill left in the selected items there is no style to report.
    EXPECT_FALSE(shown.found);
    EXPECT_EQ(shown.fill, FillKind::None);
    EXPECT_EQ(shown.style.lineWidth, 0);
    // Emptying the style lists would not be enough: an index left behind in a record would point
    // at a style that is gone. So the records themselves must name style 0, which means none.
    for (const auto& record : Drawn(0).records)
        if (record->Kind() == ShapeRecordStyleChange) {
            const auto& change = static_cast<const zelShapeRecordChange&>(*record);
            EXPECT_EQ(change.lineStyle, 0);
            EXPECT_EQ(change.fillStyle0, 0);
            EXPECT_EQ(change.fillStyle1, 0);
        }
    EXPECT_FALSE(SetItemsFill(session_, {}, EditSelection{}, style)) << "no selection, no change";

    // A width again brings the line back along every edge.
    style.lineWidth = 60;
    // After the removal no record names a line any more, so the call must put index 1 back into
    // the style changes and not just add a line style to the list.
    ASSERT_TRUE(SetItemsLine(session_, {}, both_, style));
    EXPECT_EQ(StyleOfItems(Clip(), both_.items).style.lineWidth, 60);
    for (const auto& record : Drawn(1).records) {
        if (record->Kind() == ShapeRecordStyleChange) {
            EXPECT_EQ(static_cast<const zelShapeRecordChange&>(*record).lineStyle, 1);
        }
    }
}

TEST_F(StyleEditTest, ToolsDrawWithTheGradient_AndTheEyedropperPicksIt)
{
    ToolStyle style;
    style.gradient = ToolGradient{true, {{0, kStyleRed}, {255, kStyleBlue}}};
    std::unique_ptr<zelShape> oval = MakePrimitiveShape(ToolOval, ShapeToolParams(), style, {0, 0}, {2000, 1000});
    ASSERT_TRUE(oval);
    const zelFillStyle& fill = *oval->fillStyles.at(0);
    EXPECT_EQ(fill.type, FillRadialGradient);
    // Each axis is scaled by itself to the box of 2000 by 1000 twips, and the centre lies at half
    // of each, 1000 and 500.
    EXPECT_FLOAT_EQ(fill.gradientMatrix.scaleX, 2000.0f / 32768);
    EXPECT_FLOAT_EQ(fill.gradientMatrix.scaleY, 1000.0f / 32768);
    EXPECT_EQ(fill.gradientMatrix.translateX, 1000);
    EXPECT_EQ(fill.gradientMatrix.translateY, 500);

    session_.Change([&](EditGroup& clip) { clip.AddShape(std::move(oval), zelMatrix(), zelCxform()); });
    ToolStyle picked;
    // The fixture's rectangles are items 0 and 1, so the oval added last is item 2.
    ASSERT_TRUE(PickItemStyle(Clip(), 2, picked));
    EXPECT_EQ(picked.gradient, style.gradient);
    // Beside the gradient, the solid fill picked is red, the colour of the first stop.
    EXPECT_EQ(picked.fill, kStyleRed);
}

TEST_F(StyleEditTest, AGradientWithOpacityAndAColouredLineAreSavedIntoTheMovie)
{
    shapeedit_test::RecordingSink sink;
    // The sink and the folder are set before anything is queued: the queued call reports the path
    // of the shape file to the sink, and the steps below read it from there.
    session_.SetSink(&sink);
    session_.SetTempFolder(dir_.path().string());
    const int32_t main = EditSelection::kMainShape;
    EditSelection square;
    square.items = {main};
    ToolStyle style;
    style.gradient = ToolGradient{true, {{0, kStyleRed}, {90, kHalfGreen}, {255, kStyleBlue}}};
    style.lineWidth = 100;
    style.lineColor = zelColor(10, 20, 30);
    ASSERT_TRUE(SetItemsFill(session_, {}, square, style));
    ASSERT_TRUE(SetItemsLine(session_, {}, square, style));
    ASSERT_TRUE(session_.QueueShapeReplacement()) << session_.LastError();
    ASSERT_EQ(sink.calls.size(), 1u);

    ApplyReport report;
    const std::filesystem::path out = dir_.path() / "styled.swf";
    // The recorded call holds the tag to replace and the shape file to put in its place. The
    // replacement is written to a new file, so the movie that was opened stays as it is on disk.
    ASSERT_EQ(ApplyReplacements(*movie_, {test::FileRecord(sink.calls[0].target, ReplaceKindShape, sink.calls[0].zlsPath)},
                                out.string(), &report),
              ApplyOk)
        << report.error;
    // Reading the written file back checks what was really saved and not the session's state.
    const auto saved = test::OpenMovie(out);
    const CSWFTag* record = test::FindDefinition(*saved, 1);
    ASSERT_NE(record, nullptr);
    // The version comes from the tag code and has to be passed to the reader, since the layout of
    // the record depends on it; colours, for one, have an opacity only from version 3.
    const int version = kvx::DefineShapeVersion(record->tagCode);
    EXPECT_GE(version, 3) << "the opacity needs DefineShape3";
    kvx::RecordReader body(saved->GetRecordBody(*record));
    const kvx::DefineShapeRecord shape = kvx::ReadDefineShape(body, version);
    ASSERT_FALSE(shape.shape.styles.fillStyles.empty());
    const kvx::FillStyle& fill = shape.shape.styles.fillStyles[0];
    EXPECT_EQ(fill.type, kvx::FillType::kRadialGradient);
    ASSERT_EQ(fill.gradient.records.size(), 3u);
    EXPECT_EQ(fill.gradient.records[1].ratio, 90);
    // Half green has an opacity of 128, which is 0x80 in the top byte.
    EXPECT_EQ(fill.gradient.records[1].color, 0x8000FF00u);
    ASSERT_FALSE(shape.shape.styles.lineStyles.empty());
    EXPECT_EQ(shape.shape.styles.lineStyles[0].width, 100);
    // 10, 20 and 30 are 0x0A, 0x14 and 0x1E, below a full opacity of 0xFF.
    EXPECT_EQ(shape.shape.styles.lineStyles[0].color, 0xFF0A141Eu);
}

} // namespace

} // namespace kvx
