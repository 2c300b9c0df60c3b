// The shape edit window under a display: a shape of a small movie loaded,
// driven with real pointer events and command events, its enable and check
// rules read through update events.
#include "shapeedit/shape_edit_window.h"

#include "appui/message_box.h"
#include "appui/wx_text.h"
#include "model/render/bitmap_32.h"
#include "model/shape/shape.h"
#include "modify/engine/replace_fixtures.h"
#include "modify/shapeedit/edit_document.h"
#include "modify/shapeedit/tool_commands.h"
#include "modify/shapeedit/shapeedit_fixtures.h"
#include "support/fixtures.h"
#include "shapeedit/squares_editor_fixture.h"
#include "ui_actions.h"

#include <gtest/gtest.h>

#include <fstream>

#include <wx/app.h>
#include <wx/frame.h>

namespace kvx {

namespace {

namespace fs = std::filesystem;
using namespace shapeedit_ids;

// Replaces the window's two ways of asking the user something, so that no dialog blocks a test:
// file choices are answered from chosen_, and message boxes are recorded in messages_ and answered
// with OK. Commands and rule queries go in as events handled on the spot, while clicks and drags
// go through the real pointer and are followed by PumpEvents where a test needs their effect.
class ShapeEditWindowTest : public SquaresEditorTest {
protected:
    ShapeEditWindowTest() : SquaresEditorTest(wxSize(640, 480))
    {
        // The path is read at the moment of the call, so a test sets chosen_ before it sends an
        // import or export command.
        window_->chooseFile = [this](bool, const std::u16string&, const std::string&) { return chosen_; };
        kvx::SetMessageBoxPresenter([this](wxWindow*, const wxString& text, const wxString&, long) {
            messages_.push_back(kvx::FromWx(text));
            return wxID_OK;
        });
    }
    // The presenter is set through a free function, not on the window, and captures this fixture,
    // so it has to be removed before messages_ is destroyed.
    ~ShapeEditWindowTest() override { kvx::SetMessageBoxPresenter(nullptr); }

    // The handlers run inside ProcessWindowEvent, so the answer reflects the window's state at
    // this moment, without waiting for idle time.
    ShapeEditWindow::CommandState Update(int id)
    {
        wxUpdateUIEvent event(id);
        event.SetEventObject(window_);
        window_->ProcessWindowEvent(event);
        return {event.GetEnabled(), event.GetChecked()};
    }
    // Does not ask Update first, so a test that cares about the enable rule must check it
    // separately.
    void Command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(window_);
        window_->ProcessWindowEvent(event);
    }
    EditGroup& Clip() { return window_->Session().Document().FrameClip(); }
    // The canvas point of the loaded square's centre (1000, 1000 twips).
    wxPoint SquareCentre() { return window_->Canvas().GroupToClient(1000, 1000); }
    // Lets the group-menu timer fill the menu.
    void WaitForGroupMenu()
    {
        // Sleeps at most 80 times 10 ms and returns quietly if the menu stays empty, so callers
        // check the entries themselves. A menu that already has entries ends the wait at once,
        // which makes this unfit for waiting on a later change.
        for (int i = 0; i < 80 && window_->GroupMenuEntries().empty(); ++i) {
            wxMilliSleep(10);
            test::PumpEvents(1);
        }
    }

    // Stays in force until a test assigns another path.
    std::string chosen_;
    // Grows over the whole test and is not cleared, so a size of 1 after a failing step also
    // proves that the earlier steps showed no message.
    std::vector<std::u16string> messages_;
};

TEST_F(ShapeEditWindowTest, CommandRulesFollowTheSelectionTheHistoryAndTheGroups)
{
    using State = ShapeEditWindow::CommandState;
    EXPECT_EQ(Update(kSelect), (State{true, true}));
    for (int id : {kDelete, kUndo, kRedo, kCut, kCopy, kGroup, kUngroup, kEditGrouped, kEditShape, kReset, kLayout})
        EXPECT_FALSE(Update(id).enabled) << id;

    test::ClickAt(window_->Canvas(), SquareCentre());
    test::PumpEvents();
    ASSERT_EQ(window_->Canvas().Selection().items, std::vector<int32_t>{EditSelection::kMainShape});
    for (int id : {kDelete, kCut, kCopy, kGroup, kLayout}) EXPECT_TRUE(Update(id).enabled) << id;
    EXPECT_FALSE(Update(kUngroup).enabled);

    Command(kGroup);
    EXPECT_TRUE(Update(kUndo).enabled);
    EXPECT_TRUE(Update(kUngroup).enabled);
    EXPECT_TRUE(Update(kReset).enabled);
    // No events are pumped between the group command and this check, so the timer has had no
    // chance to fill the menu. Undo, Ungroup and Reset do not depend on that timer and are already
    // on.
    EXPECT_FALSE(Update(kEditGrouped).enabled);
    WaitForGroupMenu();
    EXPECT_TRUE(Update(kEditGrouped).enabled);
    ASSERT_EQ(window_->GroupMenuEntries().size(), 1u);
    EXPECT_EQ(window_->GroupMenuEntries()[0].label, u"Group_0");

    window_->EditData(window_->GroupMenuEntries()[0].label);
    EXPECT_TRUE(Update(kEditShape).enabled);
    Command(kEditShape);
    EXPECT_FALSE(Update(kEditShape).enabled);

    // Pairs a command with the tool that is current afterwards, which is not always the command
    // itself: Lasso and Select All both leave kSelect current, and the pen shows under its
    // button's id. The check mark is therefore looked up on the second value.
    const std::pair<int, int> tools[] = {{kSubselect, kSubselect}, {kLasso, kSelect},   {kFill, kFill},
                                         {kPen, kPenButton},       {kHand, kHand},      {kSelectAll, kSelect}};
    for (const auto& [command, current] : tools) {
        Command(command);
        EXPECT_EQ(window_->CurrentTool(), current) << command;
        EXPECT_TRUE(Update(current).checked) << command;
    }
    // The pen button keeps its tool although Hand and Select All have run since.
    EXPECT_EQ(window_->PenButtonTool(), kPen);
    EXPECT_TRUE(test::SaveScreenshot("shapeedit-window.png"));
}

TEST_F(ShapeEditWindowTest, ADragWithARectangleToolDrawsWhatTheCanvasShows)
{
    window_->OnToolListItem(5);
    EXPECT_EQ(window_->CurrentTool(), kToolList);
    EXPECT_TRUE(Update(kToolList).checked);
    const wxPoint from = SquareCentre() + wxPoint(60, -40);
    test::DragFromTo(window_->Canvas(), from, from + wxPoint(50, 30));
    test::PumpEvents();
    // The count covers what was added beside the main shape: 1 after the drag, 0 again after the
    // undo.
    ASSERT_EQ(Clip().GetCharacterCount(), 1u);
    EXPECT_TRUE(Update(kUndo).enabled);

    // The canvas draws the very shape the queueing writes.
    const std::unique_ptr<Bitmap32> drawn = window_->Canvas().RenderDrawing();
    ASSERT_TRUE(drawn);
    // The middle of the 50 by 30 drag, well clear of the outline. The mask then drops the top byte
    // so that just the colour is compared.
    const wxPoint inside = from + wxPoint(25, 15);
    EXPECT_EQ(drawn->At(inside.x, inside.y) & 0xFFFFFF, 0x3366CCu);
    // Has to come before the undo, while the rectangle is still part of the drawing.
    ASSERT_TRUE(window_->QueueShapeReplacement());
    Command(kUndo);
    EXPECT_EQ(Clip().GetCharacterCount(), 0u);
    EXPECT_TRUE(Update(kRedo).enabled);
}

TEST_F(ShapeEditWindowTest, ThePenClosesOnItsFirstAnchorAndADoubleClickEndsAnOpenPath)
{
    Command(kPen);
    wxWindow& canvas = window_->Canvas();
    const wxPoint a = SquareCentre() + wxPoint(90, -60), b = a + wxPoint(80, 0), c = a + wxPoint(40, 70);
    for (const wxPoint& p : {a, b, c}) test::ClickAt(canvas, p);
    test::PumpEvents();
    EXPECT_EQ(window_->Canvas().PenAnchors().size(), 3u);
    // Two pixels right and one down from the first anchor is near enough to close the path, so
    // this click finishes the triangle instead of adding a fourth anchor.
    test::ClickAt(canvas, a + wxPoint(2, 1));
    test::PumpEvents();
    ASSERT_EQ(Clip().GetCharacterCount(), 1u);
    EXPECT_TRUE(window_->Canvas().PenAnchors().empty());
    EXPECT_EQ(window_->CurrentTool(), kPenButton);
    EXPECT_TRUE(Update(kUndo).enabled);
    // At 25 pixels below the top side the triangle reaches from about x = 14 to x = 66, so x = 40
    // is inside it.
    const wxPoint inside = a + wxPoint(40, 25);
    EXPECT_EQ(window_->Canvas().RenderDrawing()->At(inside.x, inside.y) & 0xFFFFFF, 0x3366CCu);

    // A press dragged away bends the edge arriving at it; a double click ends the path open.
    const wxPoint d = a + wxPoint(0, 110), e = d + wxPoint(80, 0);
    // The pen is still the current tool after closing the triangle, so this click starts a new
    // path without another command.
    test::ClickAt(canvas, d);
    test::DragFromTo(canvas, e, e + wxPoint(0, 30));
    test::ClickAt(canvas, e + wxPoint(60, 0), true);
    test::PumpEvents();
    ASSERT_EQ(Clip().GetCharacterCount(), 2u);
    // The closed triangle is character 0, so the open path is character 1. Being open, it has no
    // fill style.
    const zelShape& open = *Clip().GetCharacter(1)->shape;
    EXPECT_TRUE(open.fillStyles.empty());
    const std::vector<PathEdge> edges = ShapeEdges(open);
    // Three points make two edges, d to e and e to the double-clicked point. A third edge would
    // mean that the double click had placed its anchor twice.
    ASSERT_EQ(edges.size(), 2u);
    EXPECT_TRUE(edges[0].curved);
    EXPECT_FALSE(edges[1].curved);
    EXPECT_TRUE(window_->QueueShapeReplacement());
}

TEST_F(ShapeEditWindowTest, GradientTransformHandlesMoveAndWidenTheFill)
{
    // Gives the square a gradient whose matrix is centred on (1000, 1000), the square's own
    // centre, so the centre handle can be grabbed at SquareCentre().
    window_->Session().Change([](EditGroup& clip) {
        zelFillStyle& fill = *clip.MainShape()->fillStyles[0];
        fill.type = FillLinearGradient;
        fill.gradient = std::make_unique<zelGradient>();
        fill.gradient->records.push_back(std::make_unique<zelGradientRecord>(0, zelColor(255, 0, 0)));
        fill.gradient->records.push_back(std::make_unique<zelGradientRecord>(255, zelColor(0, 0, 255)));
        fill.gradientMatrix = zelMatrix(0.05f, 0.05f, 0, 0, 1000, 1000);
    });
    Command(kGradientTransform);
    EXPECT_TRUE(Update(kGradientTransform).checked);
    ShapeEditCanvas& canvas = window_->Canvas();
    // The handles belong to a picked item, so the square is clicked first, away from its centre.
    test::ClickAt(canvas, SquareCentre() + wxPoint(20, 20));
    test::PumpEvents();
    ASSERT_EQ(canvas.GradientItem(), EditSelection::kMainShape);

    // Looks the fill up again on each call and returns a copy, so values read after a drag or an
    // undo are current ones.
    const auto fillNow = [&] { return *ItemFillOf(Clip(), EditSelection::kMainShape); };
    const wxPoint centre = SquareCentre(), moved = centre + wxPoint(20, 10);
    test::DragFromTo(canvas, centre, moved);
    test::PumpEvents();
    // Both ends of the drag are converted by the canvas itself, so the expected shift in twips
    // holds whatever the zoom and rounding: 1000 plus the converted difference.
    TwipPoint2 from, to;
    canvas.ClientToGroup(centre, from.x, from.y);
    canvas.ClientToGroup(moved, to.x, to.y);
    EXPECT_EQ(fillNow().matrix.translateX, 1000 + to.x - from.x);
    EXPECT_EQ(fillNow().matrix.translateY, 1000 + to.y - from.y);

    // Worked out from the matrix after the move, since the width handle travelled along with the
    // centre.
    const TwipPoint2 width = FillHandlePoints(fillNow().matrix, fillNow().space)[FillHandleWidth];
    const wxPoint handle = canvas.GroupToClient(width.x, width.y);
    test::DragFromTo(canvas, handle, handle + wxPoint(40, 0));
    test::PumpEvents();
    EXPECT_GT(fillNow().matrix.scaleX, 0.07f);
    EXPECT_FLOAT_EQ(fillNow().matrix.scaleY, 0.05f);
    EXPECT_TRUE(test::SaveScreenshot("shapeedit-gradient.png"));

    // One undo for each of the two drags: the first takes back the widening, the second the move,
    // which leaves the gradient set at the start.
    Command(kUndo);
    Command(kUndo);
    EXPECT_EQ(fillNow().matrix.translateX, 1000);
    EXPECT_FLOAT_EQ(fillNow().matrix.scaleX, 0.05f);
}

TEST_F(ShapeEditWindowTest, AnchorBrushEraserAndTransformToolsWorkThroughThePointer)
{
    ShapeEditCanvas& canvas = window_->Canvas();
    const auto client = [&](int32_t x, int32_t y) { return canvas.GroupToClient(x, y); };
    const auto mainEdges = [&] { return ShapeEdges(*Clip().MainShape()).size(); };
    const size_t start = mainEdges();

    Command(kAddAnchor);
    // (1000, 0) is the middle of the square's top edge, so the new anchor splits that edge and the
    // edge count rises.
    test::ClickAt(canvas, client(1000, 0));
    test::PumpEvents();
    EXPECT_GT(mainEdges(), start);
    Command(kSubselect);
    test::DragFromTo(canvas, client(1000, 0), client(1000, 0) + wxPoint(0, -20));
    test::PumpEvents();
    // Y grows downwards, so pulling the anchor up makes the top bound negative.
    EXPECT_LT(Clip().MainShape()->edgeBounds.top, -200);
    Command(kDeleteAnchor);
    // The anchor now sits 20 pixels above where it was added, and the click must aim there.
    // Deleting it brings back both the edge count and the flat top at 0.
    test::ClickAt(canvas, client(1000, 0) + wxPoint(0, -20));
    test::PumpEvents();
    EXPECT_EQ(mainEdges(), start);
    EXPECT_EQ(Clip().MainShape()->edgeBounds.top, 0);

    // A brush stroke beside the square, then the eraser over all of it.
    window_->OnBrushItem(5);
    const wxPoint from = client(2000, 1000) + wxPoint(40, 0), to = from + wxPoint(40, 0);
    test::DragFromTo(canvas, from, to);
    test::PumpEvents();
    ASSERT_EQ(Clip().GetCharacterCount(), 1u);
    // A brush stroke is stored as a filled outline, so it has no line style.
    EXPECT_TRUE(Clip().GetCharacter(0)->shape->lineStyles.empty());
    window_->OnEraseItem(0);
    EXPECT_EQ(window_->CurrentTool(), kErase);
    // Starts 10 pixels before the stroke and ends 10 pixels after it to cover its ends. A
    // character erased completely leaves the group, hence the count of 0.
    test::DragFromTo(canvas, from - wxPoint(10, 0), to + wxPoint(10, 0));
    test::PumpEvents();
    EXPECT_EQ(Clip().GetCharacterCount(), 0u);

    // Transform: the selected square's bottom-right handle dragged out scales it.
    Command(kTransform);
    test::ClickAt(canvas, SquareCentre());
    test::PumpEvents();
    ASSERT_FALSE(canvas.Selection().Empty());
    const Rect box = SelectionBounds(Clip(), canvas.Selection());
    const wxPoint corner = client(box.right, box.bottom);
    test::DragFromTo(canvas, corner, corner + wxPoint(30, 30));
    test::PumpEvents();
    // The scaling shows in the main shape's own edges, whose right bound was 2000 before the drag.
    EXPECT_GT(Clip().MainShape()->edgeBounds.right, 2400);
    EXPECT_TRUE(Update(kUndo).enabled);
}

TEST_F(ShapeEditWindowTest, PastingAGroupInsideItselfShowsMessage49)
{
    test::ClickAt(window_->Canvas(), SquareCentre());
    Command(kGroup);
    Command(kCopy);
    EXPECT_TRUE(Update(kPaste).enabled);
    // Enters the copied group directly, without waiting for the group menu to fill.
    Command(kEditGrouped);
    ASSERT_TRUE(window_->Canvas().EditingComponent());
    // Taken before the refused paste to show that it leaves no undo step behind.
    const size_t before = window_->Session().History().UndoStack().size();
    Command(kPaste);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0], u"Can not paste group inside itself.");
    EXPECT_EQ(window_->Session().History().UndoStack().size(), before);
    // Back outside the group the same clipboard content is accepted, giving two characters: the
    // original and its copy.
    Command(kEditShape);
    Command(kPaste);
    EXPECT_EQ(Clip().GetCharacterCount(), 2u);
}

TEST_F(ShapeEditWindowTest, AnSvgInCapitalsImportsCentredOnTheFirstBounds)
{
    const fs::path svg = dir_.path() / "X.SVG";
    // The temporary stream is destroyed at the end of this statement, so the file is flushed and
    // closed before the import opens it.
    std::ofstream(svg) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20">)"
                       << R"(<rect width="40" height="20" fill="#00ff00"/></svg>)";
    chosen_ = svg.string();
    Command(kImport);
    EXPECT_TRUE(messages_.empty());
    ASSERT_EQ(Clip().GetCharacterCount(), 1u);
    const Rect placed = ItemBounds(Clip(), 0);
    EXPECT_NEAR((placed.left + placed.right) / 2, 1000, 1);
    EXPECT_NEAR((placed.top + placed.bottom) / 2, 1000, 1);
    EXPECT_TRUE(window_->Session().HasUnsavedEdits());

    chosen_ = (dir_.path() / "missing.zls").string();
    Command(kImport);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find(u"Failed to import the file"), std::u16string::npos);
}

// A grouped drawing comes in whole: one group holding the square and the
// moved, half-transparent group, which the group menu lists.
TEST_F(ShapeEditWindowTest, AGroupedSvgComesInAsNestedGroupsTheMenuLists)
{
    const fs::path svg = dir_.path() / "groups.svg";
    // The raw strings need the svg delimiter because translate(100,0)" contains a parenthesis
    // followed by a quote, which would end a plain raw string.
    std::ofstream(svg) << R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100">)svg"
                       << R"svg(<rect x="20" y="20" width="60" height="60" fill="#ff0000"/>)svg"
                       << R"svg(<g transform="translate(100,0)" opacity="0.5">)svg"
                       << R"svg(<rect x="20" y="20" width="60" height="60" fill="#0000ff"/></g></svg>)svg";
    chosen_ = svg.string();
    Command(kImport);
    EXPECT_TRUE(messages_.empty());
    ASSERT_GE(Clip().GetCharacterCount(), 1u);
    const EditCharacter* drawing = Clip().GetCharacter(Clip().GetCharacterCount() - 1);
    ASSERT_TRUE(drawing->group);
    ASSERT_EQ(drawing->group->GetCharacterCount(), 2u);
    const EditCharacter* moved = drawing->group->GetCharacter(1);
    ASSERT_TRUE(moved->group);
    // 100 SVG pixels at 20 twips each. The opacity of 0.5 arrives as 127/256, about 0.496, rather
    // than an exact half.
    EXPECT_EQ(moved->matrix.translateX, 2000);
    EXPECT_FLOAT_EQ(moved->cxform.alphaMul, 127 / 256.0f);
    WaitForGroupMenu();
    EXPECT_FALSE(window_->GroupMenuEntries().empty());
}

TEST_F(ShapeEditWindowTest, ExportWritesAReadableShapeFileAndAFailedOneLeavesNone)
{
    test::ClickAt(window_->Canvas(), SquareCentre());
    Command(kGroup);
    chosen_ = (dir_.path() / "out.zls").string();
    Command(kExport);
    EXPECT_TRUE(messages_.empty());
    // A separate document reads the file back, so the check rests on the file's content and not on
    // the window's state.
    EditDocument reader;
    EXPECT_TRUE(reader.ReadShapeFile(chosen_));

    // Ordinary files and directories cannot be created under /proc, even by root, so this export
    // is sure to fail.
    chosen_ = "/proc/shapeedit/out.zls";
    Command(kExport);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find(u"Failed to export the file"), std::u16string::npos);
    EXPECT_FALSE(fs::exists(chosen_));
}

TEST_F(ShapeEditWindowTest, ZoomChangesMoveTheRibbonSlider)
{
    // ZoomBy takes the new zoom itself, not a factor: after 2.0, a call with 0.5 must give 0.5 and
    // not 1.0. The slider runs the other way, with a larger zoom at a lower position.
    const std::pair<float, int32_t> zooms[] = {{2.0f, 90}, {0.5f, 115}, {1.0f, 95}};
    for (const auto& [zoom, position] : zooms) {
        window_->ZoomBy(zoom);
        EXPECT_EQ(window_->GetZoom(), zoom);
        EXPECT_EQ(window_->ZoomSlider(), position);
    }
}

} // namespace

} // namespace kvx
