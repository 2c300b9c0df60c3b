/*
 * Drives a flat push button, its bitmap variant and a colour button with a simulated mouse on real
 * windows, then checks states, event counts and screen pixels. The first fixture puts one button
 * on a panel and counts its clicks; the second builds on it, adding a colour button and a window
 * of known colour to pick from. Simulated input arrives through the event loop, so events are
 * pumped before its effect is checked. Releases made by hand are noted, so that a later press can
 * be kept apart from them.
 */
#include "controls/flat_button.h"
#include "controls/flat_color_button.h"
#include "controls/swatch_popup.h"

#include "appcore/app_profile.h"
#include "appcore/program_options.h"
#include "controls/balloon_tip.h"
#include "ui_actions.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/uiaction.h>

namespace kvx {

namespace {

class FlatButtonTest : public ::testing::Test {
protected:
    FlatButtonTest()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "flat buttons", wxPoint(0, 0), wxSize(320, 160));
        panel = new wxPanel(frame);
        button = new FlatButton;
        button->Create(panel, 7001, "Press", wxPoint(20, 20), wxSize(90, 30));
        // Matching the id keeps other buttons on the panel out of the count, such as the bitmap
        // button 7002.
        panel->Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) { clicks += e.GetId() == 7001; });
        frame->Show();
        test::WaitUntilDrawn(*frame);
    }
    // The panel and the buttons are children of the frame and go with it, so the raw pointers need
    // no delete.
    ~FlatButtonTest() override { frame->Destroy(); }

    // Takes panel coordinates, the same ones that place the buttons.
    void MoveTo(const wxPoint& point)
    {
        mouse.MouseMove(panel->ClientToScreen(point));
        test::PumpEvents(5);
    }

    wxFrame* frame;
    wxPanel* panel;
    FlatButton* button;
    wxUIActionSimulator mouse;
    int clicks = 0;
};

TEST_F(FlatButtonTest, ReleaseCountsOnlyOverTheButton_DoubleClickIsTwoClicks)
{
    test::KeepApartFromLastClick(panel->ClientToScreen(wxPoint(60, 35)));
    MoveTo(wxPoint(60, 35));
    EXPECT_EQ(button->GetVisualState(), kFlatHot);
    mouse.MouseDown();
    test::PumpEvents(5);
    EXPECT_EQ(button->GetVisualState(), kFlatDown);
    // The button spans x 20 to 109 and y 20 to 49, so this leaves it with the mouse still held.
    MoveTo(wxPoint(200, 120));
    EXPECT_EQ(button->GetVisualState(), kFlatNormal);
    mouse.MouseUp();
    test::NoteMouseRelease();
    test::PumpEvents();
    EXPECT_EQ(clicks, 0);

    // The same point is pressed again, and the two presses must not merge into a double click.
    test::KeepApartFromLastClick(panel->ClientToScreen(wxPoint(60, 35)));
    MoveTo(wxPoint(60, 35));
    mouse.MouseDown();
    test::PumpEvents(5);
    MoveTo(wxPoint(200, 120));
    // Coming back while still holding presses the button again, so this release counts.
    MoveTo(wxPoint(55, 30));
    EXPECT_EQ(button->GetVisualState(), kFlatDown);
    mouse.MouseUp();
    test::NoteMouseRelease();
    test::PumpEvents();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->GetVisualState(), kFlatNormal);

    // One click so far, and both halves of the double click count: 1 + 2 = 3.
    test::ClickAt(*panel, wxPoint(60, 35), true);
    EXPECT_EQ(clicks, 3);
}

TEST_F(FlatButtonTest, ToggleStaysDownAfterTheMouseLeaves_DisabledIgnoresPresses)
{
    button->ModifyFlatStyle(0, FBS_TOGGLE);
    test::ClickAt(*panel, wxPoint(60, 35));
    EXPECT_TRUE(button->IsChecked());
    MoveTo(wxPoint(250, 130));
    // A plain button goes back to normal when the mouse leaves; the checked state keeps this one
    // down.
    EXPECT_EQ(button->GetVisualState(), kFlatDown);
    test::ClickAt(*panel, wxPoint(60, 35));
    EXPECT_FALSE(button->IsChecked());
    EXPECT_EQ(clicks, 2);

    button->Disable();
    test::ClickAt(*panel, wxPoint(60, 35));
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(button->IsChecked());
}

// Disabling a hot or pressed button leaves it at rest, and a press cut short
// that way clicks nothing when the mouse comes up.
TEST_F(FlatButtonTest, DisablingLeavesTheButtonAtRest_APressCutShortClicksNothing)
{
    test::KeepApartFromLastClick(panel->ClientToScreen(wxPoint(60, 35)));
    MoveTo(wxPoint(60, 35));
    ASSERT_EQ(button->GetVisualState(), kFlatHot);
    // The mouse does not move here, so disabling itself has to clear the hover state.
    button->Disable();
    EXPECT_EQ(button->GetVisualState(), kFlatNormal);
    EXPECT_FALSE(button->IsHover());
    button->Enable();
    mouse.MouseDown();
    test::PumpEvents(5);
    ASSERT_EQ(button->GetVisualState(), kFlatDown);
    button->Disable();
    EXPECT_EQ(button->GetVisualState(), kFlatNormal);
    EXPECT_FALSE(button->HasCapture());
    // Enabled again before the release, so a missing click shows that the press was dropped, not
    // merely that the button was disabled.
    button->Enable();
    mouse.MouseUp();
    test::NoteMouseRelease();
    test::PumpEvents();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button->GetVisualState(), kFlatNormal);
}

TEST_F(FlatButtonTest, BitmapButtonShowsTheFrameOfItsState)
{
    // Four 8 x 8 frames: red, green, blue, black.
    wxBitmap strip(32, 8, 24);
    {
        // The DC has its own block because the strip must be released from it before the button
        // uses the bitmap.
        wxMemoryDC dc(strip);
        const wxColour colours[] = {*wxRED, *wxGREEN, *wxBLUE, *wxBLACK};
        for (int i = 0; i < 4; ++i) {
            dc.SetBrush(wxBrush(colours[i]));
            // Without an outline the brush fills the whole 8 x 8 frame, which gives the 64 pixels
            // counted below.
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.DrawRectangle(i * 8, 0, 8, 8);
        }
    }
    auto* bitmap = new FlatBitmapButton;
    bitmap->Create(panel, 7002, wxString(), wxPoint(150, 20), wxSize(30, 30), FBS_FLAT);
    bitmap->SetBitmapStrip(strip, 4, wxColour(255, 0, 255));
    test::PumpEvents();
    EXPECT_EQ(bitmap->ShownFrame(), 0);
    MoveTo(wxPoint(165, 35));
    EXPECT_EQ(bitmap->ShownFrame(), 1);
    mouse.MouseDown();
    test::PumpEvents(5);
    EXPECT_EQ(bitmap->ShownFrame(), 2);
    // On the screen: the whole pressed frame, none of the others.
    EXPECT_EQ(test::ScreenPixelsOf(*bitmap, 0x0000FF), 64);
    // Green is the hot frame shown just before; none of it may remain under the pressed one.
    EXPECT_EQ(test::ScreenPixelsOf(*bitmap, 0x00FF00), 0);
    mouse.MouseUp();
    test::NoteMouseRelease();
    test::PumpEvents();
    bitmap->Disable();
    EXPECT_EQ(bitmap->ShownFrame(), 1);
}

// A colour button, with a coloured window elsewhere on the screen to pick from.
class ColourButtonTest : public FlatButtonTest {
protected:
    ColourButtonTest()
    {
        // With this flag at 1 a press can bring up a tip instead of the popup, as the last test
        // arranges.
        kvx::AppProfile().SetInt("Tips", "Color Button", 0);
        colour = new FlatColorButton;
        colour->Create(panel, 7003, wxPoint(150, 20));
        colour->SetColor(0x00FF00, 255);
        colour->SetAllowNone(true);
        panel->Bind(EVT_COLOUR_BUTTON_CHANGED, [this](wxCommandEvent& e) { changes += e.GetId() == 7003; });
        panel->Bind(EVT_COLOUR_BUTTON_POPUP, [this](wxCommandEvent&) { ++popups; });
        // The sample goes to the bottom right, away from the frame at the top left, to keep one
        // from covering the other.
        const wxRect screen = wxDisplay(0u).GetGeometry();
        sample = new wxFrame(nullptr, wxID_ANY, "sample", wxPoint(screen.GetRight() - 200, screen.GetBottom() - 200),
                             wxSize(150, 150), wxFRAME_NO_TASKBAR | wxBORDER_NONE);
        sample->SetBackgroundColour(wxColour(0x33, 0x66, 0xCC));
        sample->Show();
        test::WaitUntilDrawn(*sample);
        test::WaitUntilDrawn(*frame);
    }
    ~ColourButtonTest() override
    {
        // This runs before the base destructor destroys the frame, so the button used to find the
        // popup still exists.
        SwatchPopup::Get(colour).HidePopup();
        sample->Destroy();
    }

    wxPoint ButtonMiddle() const { return colour->GetPosition() + colour->GetSize() / 2; }
    bool PopupShown() { return SwatchPopup::Get(colour).IsShown(); }

    FlatColorButton* colour;
    wxFrame* sample;
    int changes = 0;
    int popups = 0;
};

TEST_F(ColourButtonTest, DragFromTheButtonPicksTheScreenColourOnce)
{
    test::KeepApartFromLastClick(panel->ClientToScreen(ButtonMiddle()));
    MoveTo(ButtonMiddle());
    mouse.MouseDown();
    test::PumpEvents();
    ASSERT_TRUE(PopupShown());
    EXPECT_EQ(popups, 1);
    const wxPoint over = sample->GetScreenPosition() + wxPoint(75, 75);
    mouse.MouseMove(over - wxPoint(10, 10));
    test::PumpEvents(5);
    mouse.MouseMove(over);
    test::PumpEvents(5);
    // Dragging over the sample reports nothing; the single change comes with the release.
    EXPECT_EQ(changes, 0);
    mouse.MouseUp();
    test::NoteMouseRelease();
    test::PumpEvents();
    EXPECT_FALSE(PopupShown());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(colour->GetColor(), 0x3366CC);
    EXPECT_EQ(colour->GetAlpha(), 255);
}

TEST_F(ColourButtonTest, EscapeAbandons_NoneGivesNoColour_FirstPressOnlyExplains)
{
    test::ClickAt(*panel, ButtonMiddle());
    ASSERT_TRUE(PopupShown());
    // The drag gives Escape something to abandon: the button must keep its green.
    SwatchPopup::Get(colour).DragTo(sample->GetScreenPosition() + wxPoint(75, 75));
    wxUIActionSimulator().Char(WXK_ESCAPE);
    test::PumpEvents();
    EXPECT_FALSE(PopupShown());
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(colour->GetColor(), 0x00FF00);

    test::ClickAt(*panel, ButtonMiddle());
    ASSERT_TRUE(PopupShown());
    // The choice of no colour is sent straight to the button as an event, without a click in the
    // popup.
    wxCommandEvent none(EVT_COLOUR_NONE, colour->GetId());
    colour->GetEventHandler()->ProcessEvent(none);
    test::PumpEvents();
    EXPECT_FALSE(PopupShown());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(colour->GetColor(), -1);
    EXPECT_EQ(colour->GetAlpha(), 255);

    GetProgramOptions().showContextSensitiveTips = 1;
    kvx::AppProfile().SetInt("Tips", "Color Button", 1);
    test::ClickAt(*panel, ButtonMiddle());
    EXPECT_FALSE(PopupShown());
    // The default passed here is 1, so a 0 can only be the stored value: showing the tip cleared
    // the flag, and the next press opens the popup.
    EXPECT_EQ(kvx::AppProfile().GetInt("Tips", "Color Button", 1), 0);
    EXPECT_TRUE(BalloonTip::Get().IsShown());
    // The tip points at the button's middle; a key puts it away.
    test::PressKey(*panel, WXK_ESCAPE);
    EXPECT_FALSE(BalloonTip::Get().IsShown());
    test::ClickAt(*panel, ButtonMiddle());
    EXPECT_TRUE(PopupShown());
}

} // namespace

} // namespace kvx
