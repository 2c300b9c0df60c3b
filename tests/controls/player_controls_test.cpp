/*
 * Checks the player bar's position text, focus caption, sliders and picture buttons. The first
 * tests call free functions with plain numbers and need no window. The fixture puts a slider and
 * its caption on a shown panel; simulated mouse input reaches the slider, whose wxEVT_SLIDER
 * commands bubble up to the panel and land in `commands`. The button test writes its own PNG files
 * into the data folder first, then compares readings of VisualPngBtn's shared load counter, so it
 * relies on differences and not on totals.
 */
#include "controls/player_buttons.h"
#include "controls/player_position_text.h"
#include "controls/ribbon_slider.h"

#include "appcore/app_folders.h"
#include "ui_actions.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/panel.h>
#include <wx/uiaction.h>

namespace kvx {

namespace {

TEST(PlayerPositionText, FramesAndTimes)
{
    EXPECT_EQ(PlayerPositionText(12, 30, false), "12/30");
    // The total decides the layout of both halves: 3725 seconds is 1 hour, 2 minutes and 5
    // seconds, so the 65 seconds get an hours field too. With a total of 125 seconds both halves
    // go without one.
    EXPECT_EQ(PlayerPositionText(65, 3725, true), "00:01:05/01:02:05");
    EXPECT_EQ(PlayerPositionText(5, 125, true), "00:05/02:05");
    EXPECT_EQ(PlayerPositionText(0, 0, true), "00:00/00:00");
}

TEST(PlayerPositionText, CaptionKeepsWhatAShorterTextLeftAndFollowsALongerOne)
{
    const wxRect slider(10, 10, 100, 20);
    // The last two numbers are the lengths of the old and the new text; comparing them, not the
    // pixel widths, picks the rule. The slider's middle is x = 10 + 100 / 2 = 60, so a caption 40
    // wide starts at 60 - 20 = 40.
    const wxRect first = PlaceFocusCaption(2, slider, wxRect(), wxSize(40, 12), 0, 5);
    EXPECT_EQ(first, wxRect(40, 20, 40, 12));
    // Shorter: never narrower than both texts together.
    const wxRect shorter = PlaceFocusCaption(2, slider, first, wxSize(20, 12), 5, 3);
    // The new text needs 20 pixels, yet the rectangle still covers x 40 to 79 of the old one,
    // because length 3 follows length 5.
    EXPECT_GE(shorter.width, 40);
    EXPECT_TRUE(shorter.Contains(first));
    // As long, narrower on the screen: its own width, centred.
    const wxRect same = PlaceFocusCaption(2, slider, first, wxSize(20, 12), 5, 5);
    EXPECT_EQ(same, wxRect(50, 20, 20, 12));
    // Longer: about its own width.
    const wxRect longer = PlaceFocusCaption(2, slider, first, wxSize(60, 12), 5, 7);
    EXPECT_EQ(longer, wxRect(30, 20, 60, 12));
    // The other modes: right, left, beside.
    EXPECT_EQ(PlaceFocusCaption(1, slider, wxRect(), wxSize(30, 12), 0, 3).GetRight(), 109);
    EXPECT_EQ(PlaceFocusCaption(3, slider, wxRect(), wxSize(30, 12), 0, 3).x, 10);
    // Beside means the first pixel after the slider, 10 + 100 = 110, with the 12 high text centred
    // on the 20 high slider: 10 + (20 - 12) / 2 = 14.
    EXPECT_EQ(PlaceFocusCaption(4, slider, wxRect(), wxSize(30, 12), 0, 3), wxRect(110, 14, 30, 12));
    // Mode 0 places nothing: the previous rectangle comes back whatever the new size is.
    EXPECT_EQ(PlaceFocusCaption(0, slider, first, wxSize(30, 12), 0, 3), first);
}

TEST(PlayerPositionText, PicturesByLook)
{
    EXPECT_EQ(PlayerButtonImages(PlayerButton::kBig, 779)[2], "player-315");
    EXPECT_EQ(PlayerButtonImages(PlayerButton::kBack, 777)[3], "player-348");
    EXPECT_EQ(PlayerButtonImages(PlayerButton::kPrevious, 776)[0], "player-309");
    // A look without pictures yields empty names that can still be indexed.
    EXPECT_EQ(PlayerButtonImages(PlayerButton::kBig, 780)[0], "");
    EXPECT_EQ(PlayerOverlayImages()[1], "player-352");
}

// The frame owns the panel, and the panel its slider and caption, so the destructor destroys just
// the frame.
class PlayerControlsTest : public ::testing::Test {
protected:
    PlayerControlsTest()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "player bar", wxPoint(0, 0), wxSize(360, 160));
        panel = new wxPanel(frame);
        slider = new PlayerSlider;
        slider->Create(panel, 1096, wxPoint(20, 20), wxSize(200, 22));
        caption = new FocusCaption;
        caption->Create(panel, wxID_ANY);
        slider->SetFocusCaption(caption);
        slider->SetRange(0, 100);
        panel->Bind(wxEVT_SLIDER, [this](wxCommandEvent& e) {
            // Other sliders on this panel send the same event type, as the zoom slider 2001 does
            // below; the id keeps theirs out of `commands`.
            if (e.GetId() == 1096) commands.push_back(e.GetInt());
        });
        frame->Show();
        test::WaitUntilDrawn(*frame);
    }
    ~PlayerControlsTest() override { frame->Destroy(); }

    void MoveTo(const wxPoint& point)
    {
        // Points come in the panel's client coordinates, the simulator wants screen coordinates.
        // Pumping after each move lets it be handled before the next one is sent.
        mouse.MouseMove(panel->ClientToScreen(point));
        test::PumpEvents(5);
    }

    wxFrame* frame;
    wxPanel* panel;
    PlayerSlider* slider;
    FocusCaption* caption;
    wxUIActionSimulator mouse;
    std::vector<int> commands;
};

TEST_F(PlayerControlsTest, DraggingSendsEveryMoveAndTheRelease_DisabledSendsNothing)
{
    EXPECT_EQ(caption->GetText(), "0/100");
    const wxRect thumb = slider->ThumbRect();
    // ThumbRect is relative to the slider, so the slider's position is added to get the thumb's
    // centre in the panel coordinates MoveTo takes.
    const wxPoint start = slider->GetPosition() + thumb.GetPosition() + thumb.GetSize() / 2;
    test::KeepApartFromLastClick(panel->ClientToScreen(start));
    MoveTo(start);
    mouse.MouseDown();
    test::PumpEvents(5);
    // The last move ends 90 pixels right of the start. On a slider 200 wide that is about 45 of
    // its 100 units or more, hence the bound of 40 below.
    for (int step = 1; step <= 3; ++step) MoveTo(start + wxPoint(30 * step, 0));
    const size_t moves = commands.size();
    EXPECT_GE(moves, 3u);
    mouse.MouseUp();
    test::NoteMouseRelease();
    test::PumpEvents();
    // The release adds exactly one command to those of the moves. Stopping here on a mismatch also
    // keeps back() away from an empty vector.
    ASSERT_EQ(commands.size(), moves + 1);
    EXPECT_GT(commands.back(), 40);
    EXPECT_EQ(commands.back(), slider->GetPos());
    EXPECT_EQ(caption->GetText(), wxString::Format("%d/100", slider->GetPos()));
    // The caption sits centred below the slider's middle.
    EXPECT_NEAR(caption->GetRect().x + caption->GetRect().width / 2, 120, 2);
    EXPECT_TRUE(test::SaveScreenshot("player-slider.png"));

    slider->SetTimeFormat(true);
    slider->SetRange(0, 125);
    slider->SetPos(5);
    EXPECT_EQ(caption->GetText(), "00:05/02:05");

    commands.clear();
    slider->Disable();
    EXPECT_TRUE(caption->IsDisabled());
    // Both gestures aim at the slider's own area, x 20 to 219 and y 20 to 41, so it is the
    // disabled state that keeps the position at 5.
    test::DragFromTo(*panel, start, start + wxPoint(60, 0));
    test::ClickAt(*panel, wxPoint(200, 31));
    EXPECT_TRUE(commands.empty());
    EXPECT_EQ(slider->GetPos(), 5);
    slider->Enable();
    EXPECT_FALSE(caption->IsDisabled());
}

TEST_F(PlayerControlsTest, ZoomButtonsStepOnARelease)
{
    auto* zoom = new RibbonSlider;
    zoom->Create(panel, 2001, wxPoint(20, 90), wxSize(160, 22), true);
    zoom->SetRange(10, 400);
    zoom->SetPos(100);
    int sent = 0;
    panel->Bind(wxEVT_SLIDER, [&sent](wxCommandEvent& e) { sent += e.GetId() == 2001; });
    test::PumpEvents();
    // The buttons sit at the slider's ends: x 172 is 8 pixels short of its right edge at 180, x 27
    // is 7 pixels past its left edge at 20. A click steps by 10, so 100 becomes 110 and two clicks
    // on the left make it 90.
    test::ClickAt(*panel, wxPoint(172, 101));
    EXPECT_EQ(zoom->GetPos(), 110);
    test::ClickAt(*panel, wxPoint(27, 101));
    test::ClickAt(*panel, wxPoint(27, 101));
    EXPECT_EQ(zoom->GetPos(), 90);
    EXPECT_EQ(sent, 3);
    // Pressed on a button, released elsewhere: nothing.
    test::DragFromTo(*panel, wxPoint(27, 101), wxPoint(300, 140));
    EXPECT_EQ(zoom->GetPos(), 90);
    EXPECT_EQ(sent, 3);
}

void WritePicture(const std::string& name, const wxColour& colour, int size)
{
    // Saving needs the PNG handler, which is registered here unless it is there already.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    const std::filesystem::path folder = std::filesystem::path(kvx::DataFolder()) / "images";
    std::filesystem::create_directories(folder);
    wxImage image(size, size);
    image.SetRGB(wxRect(0, 0, size, size), colour.Red(), colour.Green(), colour.Blue());
    // A failing ASSERT returns from this helper only; the calling test goes on.
    ASSERT_TRUE(image.SaveFile(wxString::FromUTF8((folder / (name + ".png")).string()), wxBITMAP_TYPE_PNG));
}

TEST(PlayerButtons, LooksReloadThePicturesOnce_SignsLoadOnce)
{
    for (int id : {306, 307, 308, 304, 316, 317, 315}) WritePicture("player-" + std::to_string(id), *wxBLUE, 24);
    WritePicture("player-302", *wxGREEN, 8);
    WritePicture("player-352", *wxLIGHT_GREY, 8);
    WritePicture("player-303", *wxRED, 8);
    PlayerBigButton big;
    PlayerPictureButton back(PlayerButton::kBack), previous(PlayerButton::kPrevious);
    big.SetRect(wxRect(0, 0, 24, 24));

    int loads = VisualPngBtn::LoadCount();
    const auto update = [&](int look) {
        // The cast gives the braced list a single element type; with a PlayerBigButton pointer
        // among the others it could not be deduced.
        for (PlayerPictureButton* button : {static_cast<PlayerPictureButton*>(&big), &back, &previous})
            button->UpdateLookImages(look);
    };
    update(776);
    // Four pictures for each of three buttons plus three signs make 15. The same look again loads
    // nothing, and another look loads the 12 button pictures but no sign. Going back to 776 loads
    // 12 once more, so an earlier look's pictures are not reused.
    EXPECT_EQ(VisualPngBtn::LoadCount() - loads, 4 * 3 + 3);
    loads = VisualPngBtn::LoadCount();
    update(776);
    EXPECT_EQ(VisualPngBtn::LoadCount(), loads);
    update(779);
    EXPECT_EQ(VisualPngBtn::LoadCount() - loads, 4 * 3);
    loads = VisualPngBtn::LoadCount();
    update(776);
    EXPECT_EQ(VisualPngBtn::LoadCount() - loads, 4 * 3);

    // The sign in the middle of the picture: play, pause, disabled.
    const auto middle = [&big] {
        wxBitmap canvas(24, 24, 24);
        wxMemoryDC dc(canvas);
        big.Draw(dc);
        // The bitmap must leave the DC before its pixels are read.
        dc.SelectObject(wxNullBitmap);
        const wxImage drawn = canvas.ConvertToImage();
        // An 8 x 8 sign centred on the 24 x 24 picture covers pixels 8 to 15, so (12, 12) shows
        // the sign's colour and not the blue around it.
        return wxColour(drawn.GetRed(12, 12), drawn.GetGreen(12, 12), drawn.GetBlue(12, 12));
    };
    EXPECT_EQ(middle(), *wxGREEN);
    big.SetPlaying(true);
    EXPECT_EQ(middle(), *wxRED);
    big.SetDisabled(true);
    // Playing is still set, so being disabled takes precedence over it. Index 1 is player-352, the
    // light grey file.
    EXPECT_EQ(big.OverlayShown(), 1);
    EXPECT_EQ(middle(), *wxLIGHT_GREY);
}

} // namespace

} // namespace kvx
