// The line and fill style editor in its pane beside a shape edit window,
// driven with real clicks and keys: the selection's style shows, the fill
// colour and the line width change the selected shape in one undoable step
// each, a gradient's stops are added and removed, and a detached editor
// changes nothing.
#include "shapeedit/style_edit_wnd.h"

#include "appcore/app_profile.h"
#include "controls/color_mixer_bar.h"
#include "controls/flat_color_button.h"
#include "controls/swatch_popup.h"
#include "model/shape/shape.h"
#include "shapeedit/gradient_stops_bar.h"
#include "shapeedit/squares_editor_fixture.h"

#include <wx/choice.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

namespace kvx {

namespace {

// Puts the style editor's pane in a second frame and attaches the editor to the base fixture's
// window_. The tests act through real controls and the canvas, then compare what the editor shows
// with the shape stored in the window's document.
class StyleEditorTest : public SquaresEditorTest {
protected:
    StyleEditorTest() : SquaresEditorTest(wxSize(560, 420))
    {
        kvx::AppProfile().SetInt("Tips", "Color Button", 0);
        paneFrame_ = new wxFrame(nullptr, wxID_ANY, "properties", wxPoint(600, 0), wxSize(300, 420));
        // The pane makes its editor through this factory. It is what makes the static_cast of
        // GetEditor below valid, so the two types must change together.
        pane_ = new CColorMixerBar([](wxWindow* parent, int id) { return new CzelDataLFStyleEditWnd(parent, id); });
        EXPECT_TRUE(pane_->CreatePane(paneFrame_, "Properties", wxSize(285, 400), 0, 59436));
        paneFrame_->Show();
        test::PumpEvents();
        editor_ = static_cast<CzelDataLFStyleEditWnd*>(pane_->GetEditor());
        editor_->SetDataView(window_);
        // The tests click and drag on these controls straight away, so the pane has to be on
        // screen before a test body starts.
        test::WaitUntilDrawn(*paneFrame_);
    }
    ~StyleEditorTest() override
    {
        // This destructor runs before the base one: the popup is hidden while its frame still
        // exists, and the pane's frame is queued for deletion ahead of the shape edit window's.
        // The Yield in the base destructor then deletes both.
        SwatchPopup::Get(paneFrame_).HidePopup();
        paneFrame_->Destroy();
    }

    template <typename Control>
    Control& Find(int id)
    {
        // The cast is unchecked, so the id must belong to a child of the editor that really is a
        // Control.
        return *static_cast<Control*>(editor_->FindWindow(id));
    }
    void ClickControl(wxWindow& control) { test::ClickAt(control, wxPoint(control.GetSize().x / 2, control.GetSize().y / 2)); }
    void Command(int id)
    {
        // Hands the menu command straight to the window, so no menu or ribbon button has to be
        // found and clicked.
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(window_);
        window_->ProcessWindowEvent(event);
        test::PumpEvents();
    }
    // Drags from the fill colour's button to a window of that colour: the
    // popup takes the screen's colour there. Then, with an opacity other than
    // 255, the popup's Advanced request, whose dialog answers with it.
    void ChooseFillColour(int32_t rgb, int alpha)
    {
        auto& button = Find<FlatColorButton>(CzelDataLFStyleEditWnd::kFillColourId);
        auto* sample = new wxFrame(nullptr, wxID_ANY, "sample", wxPoint(1000, 700), wxSize(120, 120),
                                   wxFRAME_NO_TASKBAR | wxBORDER_NONE);
        // Splits 0xRRGGBB into its bytes: 0x00AA44 gives red 0, green 170, blue 68.
        sample->SetBackgroundColour(wxColour(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF));
        sample->Show();
        // The drag reads the colour from the screen, so the sample must be painted before the
        // mouse gets there.
        test::WaitUntilDrawn(*sample);
        test::WaitUntilDrawn(button);
        const wxPoint middle(button.GetSize().x / 2, button.GetSize().y / 2);
        // The drag's points are relative to the button, so the sample's centre, 60 pixels into its
        // 120 by 120 frame, is converted from screen coordinates.
        const wxPoint over = button.ScreenToClient(sample->GetScreenPosition() + wxPoint(60, 60));
        test::DragFromTo(button, middle, over);
        test::PumpEvents();
        sample->Destroy();
        if (alpha == 255) return;
        // Stands in for the dialog: it returns true at once with the same colour and the wanted
        // opacity, so no modal window blocks the test.
        button.SetAdvancedChooser([=](int32_t& colour, int& chosenAlpha, bool) {
            colour = rgb;
            chosenAlpha = alpha;
            return true;
        });
        wxCommandEvent advanced(EVT_COLOUR_ADVANCED, button.GetId());
        button.GetEventHandler()->ProcessEvent(advanced);
        test::PumpEvents();
    }
    // Looked up anew on each call, so a check made after an edit or an undo reads the document's
    // current shape.
    const zelShape& Square() { return *window_->Session().Document().FrameClip().MainShape(); }

    wxFrame* paneFrame_;
    CColorMixerBar* pane_;
    CzelDataLFStyleEditWnd* editor_;
};

TEST_F(StyleEditorTest, SelectingShowsTheStyle_FillAndWidthChangeTheShape_OneUndoEach)
{
    EXPECT_EQ(editor_->ShownStyle().fill, window_->Canvas().Style().fill) << "nothing selected: the tools' style";
    // The point (1000, 1000) lies inside the red square. GroupToClient turns it into canvas
    // pixels, so the test does not depend on zoom or scroll.
    test::ClickAt(window_->Canvas(), window_->Canvas().GroupToClient(1000, 1000));
    test::PumpEvents();
    ASSERT_FALSE(window_->Canvas().Selection().Empty());
    EXPECT_EQ(editor_->ShownFill(), FillKind::Solid);
    EXPECT_EQ(editor_->ShownStyle().fill, zelColor(255, 0, 0));
    EXPECT_EQ(Find<wxTextCtrl>(CzelDataLFStyleEditWnd::kLineWidthId).GetValue(), "2.00");

    // Makes two edits, since the opacity is not 255: the drag stores the opaque colour, then the
    // Advanced request stores it with opacity 128. The two undos below take them back in reverse
    // order.
    ChooseFillColour(0x00AA44, 128);
    EXPECT_EQ(Square().fillStyles.at(0)->color, zelColor(0, 0xAA, 0x44, 128));
    EXPECT_EQ(window_->Canvas().Style().fill, zelColor(0, 0xAA, 0x44, 128)) << "the tools draw with it next";
    // The picked colour and then its opacity: one undo each.
    Command(shapeedit_ids::kUndo);
    EXPECT_EQ(Square().fillStyles.at(0)->color, zelColor(0, 0xAA, 0x44));
    Command(shapeedit_ids::kUndo);
    EXPECT_EQ(Square().fillStyles.at(0)->color, zelColor(255, 0, 0));

    // A width typed in pixels, committed with Enter.
    test::ClickAt(window_->Canvas(), window_->Canvas().GroupToClient(1000, 1000));
    test::PumpEvents();
    auto& width = Find<wxTextCtrl>(CzelDataLFStyleEditWnd::kLineWidthId);
    ClickControl(width);
    // Selects the old "2.00" so that the typed text replaces it instead of being added to it.
    width.SelectAll();
    wxUIActionSimulator keys;
    keys.Text("6.5");
    keys.Char(WXK_RETURN);
    test::PumpEvents();
    // Widths are stored in twips, 20 to a pixel: 6.5 pixels become 130, and the 40 that undo
    // restores is the 2.00 shown at first.
    EXPECT_EQ(Square().lineStyles.at(0)->width, 130);
    Command(shapeedit_ids::kUndo);
    EXPECT_EQ(Square().lineStyles.at(0)->width, 40);
    test::SaveScreenshot("style-editor.png");
}

TEST_F(StyleEditorTest, AGradientsStopsComeWithAClickAndGoWithDelete_ADetachedEditorChangesNothing)
{
    test::ClickAt(window_->Canvas(), window_->Canvas().GroupToClient(1000, 1000));
    test::PumpEvents();
    auto& kind = Find<wxChoice>(CzelDataLFStyleEditWnd::kFillKindId);
    kind.SetSelection(2);
    // SetSelection changes the control without sending wxEVT_CHOICE, so the event a user's choice
    // would cause is built and sent by hand.
    wxCommandEvent choose(wxEVT_CHOICE, kind.GetId());
    choose.SetEventObject(&kind);
    choose.SetInt(2);
    kind.GetEventHandler()->ProcessEvent(choose);
    test::PumpEvents();
    // Both checks stop the test on failure, since the steps below read the gradient and count on
    // its two starting stops.
    ASSERT_EQ(Square().fillStyles.at(0)->type, FillLinearGradient);
    ASSERT_EQ(Square().fillStyles.at(0)->gradient->records.size(), 2u);

    // A click on the strip between the markers adds a stop there.
    auto& strip = Find<GradientStopsBar>(CzelDataLFStyleEditWnd::kStopsId);
    test::ClickAt(strip, strip.MarkerPoint(128));
    test::PumpEvents();
    ASSERT_EQ(Square().fillStyles.at(0)->gradient->records.size(), 3u);
    // The new stop falls between the two old ones, so it takes index 1 of 0 to 2, and adding it
    // also selects it.
    EXPECT_EQ(editor_->SelectedStop(), 1u);
    // Delete typed in the pane removes the selected stop.
    test::PressKey(strip, WXK_DELETE);
    EXPECT_EQ(Square().fillStyles.at(0)->gradient->records.size(), 2u);
    EXPECT_EQ(window_->Canvas().Selection().items.size(), 1u) << "the key did not delete the shape";

    editor_->SetDataView(nullptr);
    // Copies the colour before the attempt, so the comparison below is not made against the live
    // record. The shape is still reached through window_, which detaching the editor leaves in
    // place.
    const zelColor before = Square().fillStyles.at(0)->gradient->records[0]->color;
    // Opacity 255 ends the helper after the drag, so this tries the screen colour path alone.
    ChooseFillColour(0x123456, 255);
    EXPECT_EQ(Square().fillStyles.at(0)->gradient->records[0]->color, before);
    EXPECT_EQ(editor_->DataView(), nullptr);
}


TEST_F(StyleEditorTest, ABitmapFillIsNamedOnlyWhileItIsShown)
{
    auto& kind = Find<wxChoice>(CzelDataLFStyleEditWnd::kFillKindId);
    const auto selectSquareOf = [this](uint16_t id) {
        window_->SetEditedItem(6, movie_.get(), test::FindDefinition(*movie_, id));
        // Inside the lambda a failed ASSERT_TRUE returns from the lambda alone; the test itself
        // goes on to its next check.
        ASSERT_TRUE(window_->LoadCharacter(window_->Session().EditedRecord()));
        test::PumpEvents();
        // The editor shows the style of the selection, so the newly loaded shape has to be clicked
        // before its fill can be checked.
        test::ClickAt(window_->Canvas(), window_->Canvas().GroupToClient(1000, 1000));
        test::PumpEvents();
    };
    selectSquareOf(3);
    EXPECT_EQ(editor_->ShownFill(), FillKind::Bitmap);
    EXPECT_EQ(kind.GetStringSelection(), "Bitmap");
    EXPECT_FALSE(Find<FlatColorButton>(CzelDataLFStyleEditWnd::kFillColourId).IsEnabled());
    // Going back to a solid fill after the bitmap one shows that the "Bitmap" entry leaves the
    // list again and does not stay behind as a fifth choice.
    selectSquareOf(1);
    EXPECT_EQ(kind.GetStringSelection(), "Solid colour");
    EXPECT_EQ(kind.GetCount(), 4u) << "a bitmap is never offered";
}

} // namespace

} // namespace kvx
