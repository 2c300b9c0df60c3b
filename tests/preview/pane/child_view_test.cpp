// The preview area in a window: its fixed layout in each mode and the
// player painting a movie through the player commands.
#include "appui/progress_dialog.h"
#include "browser/pane/scintilla_wnd.h"
#include "controls/ribbon_slider.h"
#include "controls/thumbnail_list.h"
#include "preview/core/player_host.h"
#include "preview/pane/child_view.h"
#include "preview/pane/player_bar.h"
#include "shapeedit/shape_edit_window.h"
#include "preview/pane/flash_dlg.h"
#include "preview/pane/movie_caption.h"
#include "preview/pane/player_view.h"
#include "support/fixtures.h"
#include "support/movie_kit/movie_kit.h"
#include "support/swf_fixture_builder.h"
#include "ui_actions.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/timer.h>

namespace kvx {

namespace {

// Puts the preview area into a real 800 x 600 window and checks its layout, its movie player and
// the bar below it. The tests choose a mode, give the player a movie written to a scratch folder,
// then act through commands or mouse clicks and read the outcome from the player's control, the
// bar or a rendered picture. Playback is stopped before frames or pixels are compared, since a
// running movie would change them in between. Where a test changes the player directly and then
// relies on the bar, it calls FollowPlayer first.
struct ChildViewTest : ::testing::Test {
    ChildViewTest()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "preview");
        view = new CChildView;
        // EXPECT and not ASSERT, because an ASSERT returns from the function and cannot be used in
        // a constructor.
        EXPECT_TRUE(view->Create(frame, wxID_ANY));
        frame->SetClientSize(800, 600);
        frame->Show();
        view->SetSize(0, 0, 800, 600);
        // Lets the pending show and size events run before a test measures anything.
        test::PumpEvents();
    }
    // Destroying the frame also destroys its child windows, so the view must not be deleted
    // separately.
    ~ChildViewTest() override { frame->Destroy(); }

    wxFrame* frame = nullptr;
    CChildView* view = nullptr;
    test::ScratchDir dir;
};

TEST_F(ChildViewTest, EachModeShowsItsViewsInTheFixedLayout)
{
    // The rectangles below are worked out from this size, so the test stops here if the window did
    // not get it.
    ASSERT_EQ(view->GetClientSize(), wxSize(800, 600));
    const int bar = view->PlayerBar()->GetSize().y;
    ASSERT_GT(bar, 0);
    view->ShowPlayerMode();
    EXPECT_EQ(view->Caption()->GetRect(), wxRect(1, 1, 798, 21));
    EXPECT_EQ(view->PlayerBar()->GetRect(), wxRect(1, 599 - bar, 798, bar));
    // A border of one pixel surrounds the area, and one free row separates the parts: the caption
    // fills rows 1 to 21 and the view starts at 23. With a bar 30 high, the bar starts at 569 and
    // the view is 599 - 30 - 1 - 23 = 545 high, ending at row 567.
    EXPECT_EQ(view->FlashHost()->GetRect(), wxRect(1, 23, 798, 599 - bar - 1 - 23));
    EXPECT_TRUE(view->FlashHost()->IsShown());
    EXPECT_FALSE(view->CodeView()->IsShown());

    struct Case {
        CChildView::Mode mode;
        wxWindow* shown;
        bool bar;
    };
    // The player comes last, after the other modes have shrunk its host to nothing, so its full
    // size there shows that it is restored.
    const Case cases[] = {
        {CChildView::Mode::Code, view->CodeView(), false},
        {CChildView::Mode::Sound, view->SoundView(), false},
        {CChildView::Mode::Edit, view->EditGraph(), true},
        {CChildView::Mode::Thumbnails, view->GetThumbnailList(), false},
        {CChildView::Mode::Player, view->FlashHost(), true},
    };
    for (const Case& c : cases) {
        view->SetMode(c.mode);
        EXPECT_EQ(view->GetMode(), c.mode);
        wxWindow* shown = c.shown;
        const int bottom = c.bar ? 599 - bar - 1 : 599;
        EXPECT_EQ(shown->GetRect(), wxRect(1, 23, 798, bottom - 23));
        // The casts give the list one element type, which the braces need.
        for (wxWindow* other : {(wxWindow*)view->FlashHost(), (wxWindow*)view->CodeView(), view->SoundView(),
                                (wxWindow*)view->EditGraph(), (wxWindow*)view->GetThumbnailList()})
            EXPECT_EQ(other->IsShown(), other == shown);
        EXPECT_EQ(view->PlayerBar()->IsShown(), c.bar);
        if (shown != view->FlashHost()) {
            // Besides being hidden, the player's host is shrunk to no size in the other modes.
            EXPECT_EQ(view->FlashHost()->GetSize(), wxSize(0, 0));
        }
    }
}

TEST_F(ChildViewTest, ThePlayerPaintsTheMovieAndZoomsByItsCommands)
{
    const std::string movie = (dir / "square.swf").string();
    test::WriteFile(movie, test::kit::MovingSquare());
    view->ShowPlayerMode();
    CPlayerView& player = *view->Player();
    ASSERT_TRUE(player.ShowMovie(wxString::FromUTF8(movie), {.left = 0, .right = 550, .top = 0, .bottom = 400}));
    player.Control().Stop();
    // Frames are counted from 0, so this is the second frame.
    player.Control().GotoFrame(1);
    EXPECT_EQ(player.GetId(), CPlayerView::kControlId);
    EXPECT_EQ(player.GetSize(), view->FlashHost()->GetClientSize());

    // 1:1 in the middle of the window: the frame-2 square at (150, 190) of the stage.
    const wxSize size = player.GetClientSize();
    // The stage is centred in the window, and the point lies 10 pixels inside the square's corner.
    // In a window 798 wide, x is (798 - 550) / 2 + 160 = 284.
    const wxPoint square((size.x - 550) / 2 + 160, (size.y - 400) / 2 + 200);
    auto colourAt = [&](wxPoint at) {
        player.Refresh();
        player.Update();
        test::PumpEvents();
        // Rendered at the window's own size, so that window coordinates can be used in the
        // picture; the mask then drops the alpha.
        const std::unique_ptr<Bitmap32> picture = player.Control().RenderTo(size.x, size.y);
        return picture->At(at.x, at.y) & 0xFFFFFF;
    };
    EXPECT_EQ(colourAt(square), 0xFF0000u);
    EXPECT_TRUE(test::SaveScreenshot("preview-player-1-to-1.png"));

    // At 1:1 there is nothing to zoom out of, so the command becomes available only after zooming
    // in.
    EXPECT_FALSE(view->GetPlayer().IsEnabled(kvx::kCmdZoomOut));
    EXPECT_TRUE(view->OnPlayerCommand(kvx::kCmdZoomIn));
    EXPECT_TRUE(view->GetPlayer().IsEnabled(kvx::kCmdZoomOut));
    // Twice as far from the centre.
    const wxPoint centre(size.x / 2, size.y / 2);
    // Zooming keeps the centre in place and doubles distances from it: with a width of 798, x =
    // 284 lies 115 left of 399 and moves to 169.
    EXPECT_EQ(colourAt(centre + (square - centre) * 2), 0xFF0000u);
    EXPECT_TRUE(test::SaveScreenshot("preview-player-zoomed-in.png"));
    EXPECT_TRUE(view->OnPlayerCommand(kvx::kCmdQualityLow));
    EXPECT_TRUE(view->GetPlayer().IsChecked(kvx::kCmdQualityLow));
    EXPECT_FALSE(view->GetPlayer().IsChecked(kvx::kCmdQualityHigh));
    EXPECT_TRUE(view->OnPlayerCommand(kvx::kCmdShowAll));
    EXPECT_FALSE(view->GetPlayer().IsEnabled(kvx::kCmdZoomOut));
    // False tells the caller that the command is not one of the player's.
    EXPECT_FALSE(view->OnPlayerCommand(wxID_OPEN));
}

// A movie that takes more than a moment to read for the player is read on
// a worker under a progress window that names it; its Cancel keeps the movie
// that was playing.
TEST_F(ChildViewTest, ALargeMovieLoadsUnderItsNamedProgress_CancelKeepsTheMovieBefore)
{
    const std::string square = (dir / "square.swf").string();
    test::WriteFile(square, test::kit::MovingSquare());
    const test::ByteVector body = {0x48, 0x01, 0x90, 0x00, 0x64, 0x00, 0x01, 0x00, 0x0a, 0x14, 0x1e, 0x00, 0x10,
                                   0x0c, 0x41, 0xdc, 0x64, 0x6e, 0xb2, 0x37, 0x27, 0x1b, 0xb3, 0x80, 0x00};
    test::SwfFixtureBuilder shapes;
    // The same shape is repeated under 50000 different ids, a count that still fits 16 bits, to
    // make reading slow enough for the progress window to appear.
    for (uint16_t id = 1; id <= 50000; ++id) shapes.Tag(2, test::Bytes().U16(id).Raw(body));
    shapes.ShowFrame().End();
    const std::string large = (dir / "large.swf").string();
    test::WriteFile(large, shapes.Fws());
    view->ShowPlayerMode();
    CPlayerView& player = *view->Player();
    ASSERT_TRUE(player.ShowMovie(wxString::FromUTF8(square), {.left = 0, .right = 550, .top = 0, .bottom = 400}));

    wxString shownText;
    wxTimer look;
    // ShowMovie does not return while the progress window is up, so the text is read and Cancel
    // pressed from a timer, which still fires in that window's event loop. It must be started
    // before the call.
    look.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        for (wxWindow* window : wxTopLevelWindows) {
            auto* progress = dynamic_cast<CDlgProgress*>(window);
            // The window is left alone until it is modal, and only the first one found is handled.
            if (!progress || !progress->IsModal() || !shownText.empty()) continue;
            look.Stop();
            shownText = dynamic_cast<wxStaticText*>(progress->FindWindow(CDlgProgress::kTextId))->GetLabel();
            wxWindow* cancel = progress->FindWindow(wxID_CANCEL);
            test::ClickAt(*cancel, wxPoint(cancel->GetSize().x / 2, cancel->GetSize().y / 2));
            // Leaves the loop at once, as the click may change the list of windows being walked.
            return;
        }
    });
    look.Start(20);
    EXPECT_FALSE(player.ShowMovie(wxString::FromUTF8(large), {.left = 0, .right = 550, .top = 0, .bottom = 400}));
    EXPECT_EQ(shownText, "Loading: large.swf");
    // The path still names the first movie, so the cancelled one never took its place.
    EXPECT_EQ(player.MoviePath(), wxString::FromUTF8(square));
}

TEST_F(ChildViewTest, ThePlayerBarPlaysPausesAndSeeksTheMovie)
{
    CPlayerBar& bar = *view->PlayerBar();
    view->ShowPlayerMode();
    test::PumpEvents();
    EXPECT_FALSE(bar.Position()->IsEnabled());
    EXPECT_EQ(bar.PlayButton().GetState(), VisualPngBtn::kDisabled);

    const std::string movie = (dir / "square.swf").string();
    test::WriteFile(movie, test::kit::MovingSquare());
    CPlayerView& player = *view->Player();
    ASSERT_TRUE(player.ShowMovie(wxString::FromUTF8(movie), {.left = 0, .right = 550, .top = 0, .bottom = 400}));
    player.Control().Stop();
    bar.FollowPlayer();
    const int frames = player.Control().GetTotalFrames();
    ASSERT_GT(frames, 1);
    EXPECT_TRUE(bar.Position()->IsEnabled());
    // The caption counts frames from 1, while the control counts from 0.
    EXPECT_EQ(bar.PositionCaption()->GetText(), wxString::Format("1/%d", frames));

    const wxRect play = bar.PlayButton().GetRect();
    // The click is sent to the bar at the middle of the button's rectangle; the same spot plays
    // and then pauses.
    test::ClickAt(bar, play.GetPosition() + play.GetSize() / 2);
    EXPECT_TRUE(player.Control().IsPlaying());
    EXPECT_TRUE(bar.PlayButton().IsPlaying());
    test::ClickAt(bar, play.GetPosition() + play.GetSize() / 2);
    EXPECT_FALSE(player.Control().IsPlaying());

    // A click on the middle of the slider, low on it where its caption is
    // centred, goes to a middle frame.
    const wxRect slider = bar.Position()->GetRect();
    // Starts from the first frame again, so that a frame above 0 can only come from the click.
    player.Control().GotoFrame(0);
    bar.FollowPlayer();
    test::ClickAt(bar, wxPoint(slider.x + slider.width / 2, slider.y + slider.height * 3 / 4));
    EXPECT_GT(player.Control().GetFrameNum(), 0);
    EXPECT_LT(player.Control().GetFrameNum(), frames - 1);
    EXPECT_FALSE(player.Control().IsPlaying());

    // A click at the slider's far end goes to the last frame.
    test::ClickAt(bar, wxPoint(slider.GetRight() - 2, slider.y + slider.height / 2));
    // The last frame has index frames - 1 but is shown as "frames/frames". The click is two pixels
    // inside the right edge, so it still lands on the slider.
    EXPECT_EQ(player.Control().GetFrameNum(), frames - 1);
    EXPECT_EQ(bar.PositionCaption()->GetText(), wxString::Format("%d/%d", frames, frames));
    EXPECT_TRUE(test::SaveScreenshot("preview-player-bar.png"));
}

} // namespace

} // namespace kvx
