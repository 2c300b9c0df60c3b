// The player bar in a window, driven by real clicks: ten-frame steps, a
// one-frame movie, the fit modes and zoom slider, the background colour.
#include "appcore/app_profile.h"
#include "controls/flat_button.h"
#include "controls/flat_color_button.h"
#include "controls/ribbon_slider.h"
#include "preview/core/player_background.h"
#include "preview/pane/child_view.h"
#include "preview/pane/player_bar.h"
#include "preview/pane/player_view.h"
#include "shapeedit/shape_edit_window.h"
#include "support/fixtures.h"
#include "support/movie_kit/movie_kit.h"
#include "support/swf_fixture_builder.h"
#include "ui_actions.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

namespace kvx {

namespace {

// A 400 x 300 pixel movie of empty frames.
std::vector<uint8_t> EmptyFrames(uint16_t count)
{
    test::SwfFixtureBuilder movie;
    // Stage bounds are in twips, 20 to a pixel, so 8000 x 6000 gives the 400 x 300 pixels. The
    // header's frame count must agree with the number of ShowFrame tags written below.
    movie.Stage(0, 8000, 0, 6000).FrameCount(count);
    for (int i = 0; i < count; ++i) movie.ShowFrame();
    return movie.End().Fws();
}

// Halves are whole pixels: a rectangle at (10, 4) of size 31 x 20 gives (25, 14). The result is in
// whatever coordinates the rectangle uses, so it must be clicked on the window those belong to.
wxPoint Middle(const wxRect& rect) { return rect.GetPosition() + rect.GetSize() / 2; }

// The frame owns the view as its child, so neither pointer is deleted here. Destroying the frame
// takes the view, its player and its bar along.
struct PlayerBarTest : ::testing::Test {
    PlayerBarTest()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "player bar");
        view = new CChildView;
        // A gtest fatal assertion cannot be used in a constructor, so a failed creation is
        // recorded and construction goes on.
        EXPECT_TRUE(view->Create(frame, wxID_ANY));
        frame->SetClientSize(800, 600);
        frame->Show();
        view->SetSize(0, 0, 800, 600);
        // Player mode is chosen and the pending events run before a test starts, because the tests
        // read button rectangles that depend on the finished layout.
        view->ShowPlayerMode();
        test::PumpEvents();
    }
    ~PlayerBarTest() override { frame->Destroy(); }

    // Shows the movie as the preview does, stopped, and lets the bar take
    // the load in.
    void Show(const std::vector<uint8_t>& movie)
    {
        const std::string path = (dir / "movie.swf").string();
        test::WriteFile(path, movie);
        CPlayerView& player = *view->Player();
        // The reset hands the player the saved background colour before the movie loads. The
        // background test relies on this for its second movie.
        player.Reset(kvx::ChosenPlayerBackground());
        // A failed load ends only this helper, not the test that called it; the test goes on with
        // its own checks.
        ASSERT_TRUE(player.ShowMovie(wxString::FromUTF8(path), {.left = 0, .right = 400, .top = 0, .bottom = 300}));
        // Stopped, the movie stays on its first frame, so later frame numbers come from the clicks
        // alone.
        player.Control().Stop();
        bar().FollowPlayer();
    }
    CPlayerBar& bar() { return *view->PlayerBar(); }
    kvx::MoviePlayer& control() { return view->Player()->Control(); }

    wxFrame* frame = nullptr;
    CChildView* view = nullptr;
    test::ScratchDir dir;
};

TEST_F(PlayerBarTest, BackAndForwardButtons_StepTenFramesAndStopAtTheEnds)
{
    Show(EmptyFrames(25));
    ASSERT_TRUE(bar().Position()->IsEnabled());
    // Each row starts where the one before ended. From 21 a forward step would reach 31 and is
    // held at 25; from 5 a back step would reach -5 and is held at 1.
    const struct {
        bool forward;
        int frame;
    } clicks[] = {{true, 11}, {true, 21}, {true, 25}, {false, 15}, {false, 5}, {false, 1}};
    for (const auto& c : clicks) {
        // These two buttons are areas of the bar, not windows of their own, so the click goes to
        // the bar at a point in the bar's coordinates.
        test::ClickAt(bar(), Middle((c.forward ? bar().ForwardButton() : bar().BackButton()).GetRect()));
        // The control counts frames from 0, while the slider and caption count from 1.
        EXPECT_EQ(control().GetFrameNum(), c.frame - 1);
        EXPECT_EQ(bar().Position()->GetPos(), c.frame);
        EXPECT_EQ(bar().PositionCaption()->GetText(), wxString::Format("%d/25", c.frame));
    }
}

TEST_F(PlayerBarTest, OneFrameMovie_DisablesSliderCaptionAndButtons)
{
    // The longer movie comes first so that the timer is seen running. The checks after the second
    // load then prove a change, not just an initial state.
    Show(EmptyFrames(25));
    EXPECT_TRUE(bar().FrameTimerRunning());
    Show(test::kit::OneRectangle());
    EXPECT_EQ(bar().Position()->GetMin(), 1);
    EXPECT_EQ(bar().Position()->GetMax(), 1);
    EXPECT_FALSE(bar().Position()->IsEnabled());
    EXPECT_TRUE(bar().PositionCaption()->IsDisabled());
    EXPECT_EQ(bar().ForwardButton().GetState(), VisualPngBtn::kDisabled);
    EXPECT_EQ(bar().BackButton().GetState(), VisualPngBtn::kDisabled);
    EXPECT_EQ(bar().PlayButton().GetState(), VisualPngBtn::kDisabled);
    EXPECT_FALSE(bar().FrameTimerRunning());
    // A click on the disabled forward button does nothing.
    test::ClickAt(bar(), Middle(bar().ForwardButton().GetRect()));
    EXPECT_EQ(control().GetFrameNum(), 0);
}

TEST_F(PlayerBarTest, FitButtonsAndZoomSlider_ZoomTheStageAboutItsCentre)
{
    Show(EmptyFrames(25));
    EXPECT_TRUE(bar().ActualSizeButton()->IsChecked());
    EXPECT_FALSE(bar().ZoomSlider()->IsEnabled());

    // The fit buttons are windows of their own, unlike the step buttons, so the point is taken
    // from the button's client area.
    test::ClickAt(*bar().AutoFitButton(), Middle(wxRect(bar().AutoFitButton()->GetClientSize())));
    EXPECT_TRUE(bar().AutoFitButton()->IsChecked());
    EXPECT_FALSE(bar().ActualSizeButton()->IsChecked());
    ASSERT_TRUE(bar().ZoomSlider()->IsEnabled());
    EXPECT_EQ(bar().ZoomSlider()->GetPos(), 95);

    // The slider's "-" end zooms out a step of 10: factor 3, the stage
    // shown three times as wide and high (then widened to the window).
    RibbonSlider& zoom = *bar().ZoomSlider();
    test::ClickAt(zoom, wxPoint(4, zoom.GetClientSize().y / 2));
    EXPECT_EQ(zoom.GetPos(), 85);
    const kvx::CPlayer& host = view->Player()->Host();
    // The stage's centre is (4000, 3000) twips. Three times its size is 24000 x 18000, so the left
    // edge is 4000 - 12000 = -8000 and the top is 3000 - 9000 = -6000.
    const kvx::TwipsBox expected =
        kvx::WidenedToWindow({-8000, -6000, 16000, 12000}, host.WindowWidth(), host.WindowHeight());
    double rect[4];
    ASSERT_TRUE(control().GetZoomRect(rect));
    EXPECT_EQ(rect[0], expected.left);
    EXPECT_EQ(rect[1], expected.top);
    EXPECT_EQ(rect[2], expected.right);
    EXPECT_EQ(rect[3], expected.bottom);

    test::ClickAt(*bar().ActualSizeButton(), Middle(wxRect(bar().ActualSizeButton()->GetClientSize())));
    EXPECT_TRUE(bar().ActualSizeButton()->IsChecked());
    EXPECT_FALSE(bar().ZoomSlider()->IsEnabled());
    ASSERT_TRUE(control().GetZoomRect(rect));
    // At actual size each window pixel shows 20 twips, so the visible width is the window's width
    // times 20, whatever the stage measures.
    EXPECT_EQ(rect[2] - rect[0], host.WindowWidth() * 20.0);
    EXPECT_TRUE(test::SaveScreenshot("preview-player-bar-fit.png"));
}

TEST_F(PlayerBarTest, ChosenBackground_SavedAndShownAndKeptForTheNextMovie)
{
    // A colour left in the profile would replace the movie's own white in the first check. The
    // section is deleted again at the end so that later tests start without one.
    kvx::AppProfile().DeleteSection("Player");
    Show(EmptyFrames(3));
    EXPECT_EQ(control().GetBackgroundColor(), 0xFFFFFFu);  // the movie's own until one is picked
    FlatColorButton& colour = *bar().ColourButton();
    colour.SetColor(0x336699, 255);
    // The colour is set in code rather than picked by a user, so the test sends the change event
    // itself, with the button as its source.
    wxCommandEvent chosen(EVT_COLOUR_BUTTON_CHANGED, colour.GetId());
    chosen.SetEventObject(&colour);
    colour.ProcessWindowEvent(chosen);
    EXPECT_EQ(control().GetBackgroundColor(), 0x336699u);
    // Kept with red in the low byte, as the Player menu keeps it.
    EXPECT_EQ(kvx::AppProfile().GetInt("Player", "PlayerBkColor", 0), 0x996633);
    // One matching pixel is enough: this shows that the colour reached the screen, not only the
    // control's property.
    EXPECT_GT(test::ScreenPixelsOf(*view->Player(), 0x336699), 0);
    Show(EmptyFrames(3));
    EXPECT_EQ(control().GetBackgroundColor(), 0x336699u);
    kvx::AppProfile().DeleteSection("Player");
}

} // namespace

namespace {

// In edit mode the fit buttons and the zoom slider act on the shape editor.
TEST_F(PlayerBarTest, EditMode_FitButtonsAndZoomDriveTheShapeEditor)
{
    Show(EmptyFrames(25));
    double before[4];
    ASSERT_TRUE(control().GetZoomRect(before));  // the original size
    view->ShowEditMode();
    test::PumpEvents();
    ASSERT_TRUE(bar().Model().InEditMode());
    ShapeEditWindow& editor = *view->EditGraph();

    test::ClickAt(*bar().AutoFitButton(), Middle(wxRect(bar().AutoFitButton()->GetClientSize())));
    ASSERT_TRUE(bar().ZoomSlider()->IsEnabled());
    RibbonSlider& zoom = *bar().ZoomSlider();
    // Four pixels from the right edge is the slider's "+" end, the opposite of the "-" end clicked
    // in the preview test.
    test::ClickAt(zoom, wxPoint(zoom.GetClientSize().x - 4, zoom.GetClientSize().y / 2));
    EXPECT_EQ(zoom.GetPos(), bar().Model().ZoomPosition());
    // The expected factor is worked out from the position the slider ended on, so the check holds
    // however far one click moves it.
    EXPECT_FLOAT_EQ(editor.GetZoom(), float(kvx::ZoomFactor(zoom.GetPos(), true)));

    test::ClickAt(*bar().ActualSizeButton(), Middle(wxRect(bar().ActualSizeButton()->GetClientSize())));
    EXPECT_FLOAT_EQ(editor.GetZoom(), 1.0f);
    // Actual size also puts the slider back to 95 and disables it, so the earlier zoom step is not
    // kept.
    EXPECT_EQ(zoom.GetPos(), 95);
    EXPECT_FALSE(zoom.IsEnabled());
    // The preview's own zoom was left alone.
    double after[4];
    ASSERT_TRUE(control().GetZoomRect(after));
    // Only the widths are compared: an unchanged width means the preview's scale did not follow
    // the editor's.
    EXPECT_EQ(after[2] - after[0], before[2] - before[0]);

    view->ShowPlayerMode();
    EXPECT_FALSE(bar().Model().InEditMode());
}

} // namespace

} // namespace kvx
