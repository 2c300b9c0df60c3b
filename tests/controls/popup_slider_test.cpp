/*
 * Checks the slider that pops up from a small button beside a text field, its buddy, and the
 * static text and link controls. The first test covers the arithmetic between values, shown
 * positions and pixels without a window. In the fixture tests a press on the button opens the
 * popup at the buddy's number, moves with the button held pass new values to the buddy, and the
 * release closes the popup and sends the buddy an end event. The popup therefore lives between
 * MouseDown and MouseUp, and checks on the open state must stand between the two.
 */
#include "controls/popup_slider.h"
#include "controls/static_text.h"
#include "controls/tray_window.h"

#include "ui_actions.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/hyperlink.h>
#include <wx/panel.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

namespace kvx {

namespace {

TEST(SliderPosition, ValuesTrackPixelsAndBuddyTexts)
{
    // A track 120 pixels long with a thumb of 8: the thumb's middle starts at pixel 4 and can
    // travel 112 pixels.
    const SliderTrack upright{0, 100, 2, 120, 8};
    // Inverted: the maximum at the top.
    EXPECT_EQ(SliderShownPosition(upright, 100), 0);
    EXPECT_EQ(SliderThumbCentre(upright, SliderShownPosition(upright, 100)), 4);
    // Values outside the range are clamped first: 130 counts as 100, which an inverted track shows
    // at 0.
    EXPECT_EQ(SliderShownPosition(upright, 130), 0);
    EXPECT_EQ(SliderValueOf(upright, SliderShownAtPixel(upright, 0)), 100);
    EXPECT_EQ(SliderValueOf(upright, SliderShownAtPixel(upright, 119)), 0);
    const SliderTrack plain{0, 255, 0, 120, 8};
    EXPECT_EQ(SliderShownPosition(plain, 250), 250);
    EXPECT_EQ(SliderShownPosition(plain, -4), 0);
    EXPECT_EQ(SliderShownAtPixel(plain, SliderThumbCentre(plain, 0)), 0);
    EXPECT_EQ(SliderShownAtPixel(plain, SliderThumbCentre(plain, 255)), 255);
    // 255 steps share 112 pixels of travel, about 2.3 values to a pixel, so a trip to pixels and
    // back may miss the value by up to 2. The two ends above come back exactly.
    for (int value : {17, 128, 254})
        EXPECT_NEAR(SliderShownAtPixel(plain, SliderThumbCentre(plain, value)), value, 2) << value;

    EXPECT_EQ(LeadingIntegerOrZero("250"), 250);
    EXPECT_EQ(LeadingIntegerOrZero(" -7px"), -7);
    EXPECT_EQ(LeadingIntegerOrZero("abc"), 0);
    EXPECT_EQ(LeadingIntegerOrZero(""), 0);
    // A number too large for an int gives 0 and is not clamped to the largest one.
    EXPECT_EQ(LeadingIntegerOrZero("99999999999"), 0);
}

class PopupSliderTest : public ::testing::Test {
protected:
    PopupSliderTest()
    {
        // Starting at y 300 leaves screen space above the button: its middle is 31 pixels down the
        // panel, and the tests drag up to 220 pixels upwards from there.
        frame = new wxFrame(nullptr, wxID_ANY, "popup slider", wxPoint(100, 300), wxSize(320, 200));
        panel = new wxPanel(frame);
        buddy = new wxTextCtrl(panel, 7101, "250", wxPoint(20, 20), wxSize(60, -1));
        spin = new SpinPopupButton;
        spin->Create(panel, wxID_ANY, wxPoint(82, 20), wxSize(13, 22), false, 0);
        spin->SetBuddy(buddy);
        spin->SetBuddyRange(0, 255);
        // The end event is sent to the buddy, so it is counted there and not on the panel.
        buddy->Bind(EVT_SLIDER_END_TRACKING, [this](wxCommandEvent&) { ++ends; });
        frame->Show();
        test::WaitUntilDrawn(*frame);
    }
    ~PopupSliderTest() override { frame->Destroy(); }

    wxPoint SpinMiddle() const { return spin->GetPosition() + spin->GetSize() / 2; }
    void MoveTo(const wxPoint& screen)
    {
        mouse.MouseMove(screen);
        test::PumpEvents(5);
    }

    wxFrame* frame;
    wxPanel* panel;
    wxTextCtrl* buddy;
    SpinPopupButton* spin;
    wxUIActionSimulator mouse;
    int ends = 0;
};

TEST_F(PopupSliderTest, OpensAtTheBuddysNumberUnderThePointer_DragWritesNumbers_ReleaseCloses)
{
    const wxPoint press = panel->ClientToScreen(SpinMiddle());
    test::KeepApartFromLastClick(press);
    MoveTo(press);
    mouse.MouseDown();
    test::PumpEvents();
    // The reference stays in use after the popup closes and opens again: the button keeps one
    // slider object.
    PopupSlider& slider = *spin->Slider();
    ASSERT_TRUE(slider.Tray()->IsShown());
    EXPECT_EQ(slider.GetPos(), 250);
    // The thumb's middle is under the pointer.
    const int centre = SliderThumbCentre(slider.Track(), slider.ShownPosition());
    // The popup is placed by its thumb, not by its corner, so the pointer can drag at once without
    // the value jumping.
    EXPECT_EQ(slider.ClientToScreen(wxPoint(7, centre)), press);
    EXPECT_TRUE(test::SaveScreenshot("popup-slider.png"));

    MoveTo(press - wxPoint(0, 60));
    const long dragged = std::stol(buddy->GetValue().ToStdString());
    // This track is not inverted: smaller values are nearer the top, so 60 pixels up lowers the
    // number.
    EXPECT_LT(dragged, 250);
    EXPECT_EQ(dragged, slider.GetPos());
    // Far past the top: the minimum, not less.
    MoveTo(press - wxPoint(0, 200));
    EXPECT_EQ(buddy->GetValue(), "0");
    // Moves change the text but do not end the tracking; the end is reported once, at the release.
    EXPECT_EQ(ends, 0);

    // Released elsewhere: closed the same way.
    MoveTo(press + wxPoint(150, -220));
    mouse.MouseUp();
    test::NoteMouseRelease();
    test::PumpEvents();
    EXPECT_FALSE(slider.Tray()->IsShown());
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(buddy->GetValue(), "0");
    EXPECT_EQ(wxWindow::FindFocus(), buddy);

    // Not a number: from 0; a click without a move leaves the text.
    buddy->ChangeValue("abc");
    // The popup opens and closes within this click. The end is still reported, but as no move
    // came, the 0 it started from is not written over "abc".
    test::ClickAt(*panel, SpinMiddle());
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(slider.GetPos(), 0);
    EXPECT_EQ(buddy->GetValue(), "abc");
}

TEST_F(PopupSliderTest, ABuddyThatAnswersGivesTheStartAndTakesTheValues)
{
    int taken = -1;
    // Setting the event's number answers the question for a start value, and 40 replaces the 250
    // in the text. It has to be bound before the press, which is when the popup asks.
    buddy->Bind(EVT_SLIDER_POS_INIT, [](wxCommandEvent& event) { event.SetInt(40); });
    // The handler does not skip the event, so the value counts as taken and the text keeps its
    // "250" to the end.
    buddy->Bind(EVT_SLIDER_POS_CHANGED, [&taken](wxCommandEvent& event) { taken = event.GetInt(); });
    const wxPoint press = panel->ClientToScreen(SpinMiddle());
    test::KeepApartFromLastClick(press);
    MoveTo(press);
    mouse.MouseDown();
    test::PumpEvents();
    EXPECT_EQ(spin->Slider()->GetPos(), 40);
    // Downwards raises the value. As `taken` starts at -1, the check below also fails if no change
    // event came.
    MoveTo(press + wxPoint(0, 30));
    mouse.MouseUp();
    test::NoteMouseRelease();
    test::PumpEvents();
    EXPECT_GT(taken, 40);
    EXPECT_EQ(buddy->GetValue(), "250");
}

TEST_F(PopupSliderTest, TextSizesToItsFontAndTheLinkFollowsThePointer)
{
    auto* text = new StaticText;
    text->Create(panel, wxID_ANY, "Sized to me", wxPoint(20, 70), wxDefaultSize, 0, StaticText::kSizeToText);
    const int plain = text->GetSize().x;
    text->SetBold(true);
    text->SetFontSize(16);
    // No one resized the control here: with kSizeToText a font change alone makes it fit the text
    // again.
    EXPECT_GT(text->GetSize().x, plain);
    EXPECT_TRUE(text->TextFont().GetUnderlined() == false && text->TextFont().GetWeight() == wxFONTWEIGHT_BOLD);
    // Names of up to 31 characters are accepted; 32 is the first length refused.
    EXPECT_FALSE(text->SetFaceName(wxString('x', 32)));
    EXPECT_TRUE(text->SetFaceName(wxString('x', 31)));

    auto* link = new StaticLink;
    link->Create(panel, 7102, "Open the page", wxPoint(20, 130));
    wxString clicked;
    panel->Bind(wxEVT_HYPERLINK, [&clicked](wxHyperlinkEvent& event) { clicked = event.GetURL(); });
    test::PumpEvents();
    EXPECT_EQ(link->GetTextColour(), wxColour(0, 0, 192));
    EXPECT_TRUE(link->TextFont().GetUnderlined());
    MoveTo(link->ClientToScreen(wxPoint(5, 5)));
    EXPECT_TRUE(link->IsHover());
    EXPECT_EQ(link->GetTextColour(), wxColour(0, 0, 255));
    MoveTo(panel->ClientToScreen(wxPoint(280, 20)));
    EXPECT_FALSE(link->IsHover());
    test::ClickAt(*link, wxPoint(5, 5));
    // No address was given to the link, so its text arrives as the URL. The panel gets the event
    // because it bubbles up from the child.
    EXPECT_EQ(clicked, "Open the page");
}

} // namespace

} // namespace kvx
