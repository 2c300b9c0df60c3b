// A video file opened from the explorer plays in the preview's video player,
// with its facts on the Movie Info page; the player bar drives it; the
// snapshot commands save the player's picture.
#include "main_frame_fixture.h"

#include "app/shell/frame_commands.h"
#include "app/shell/open_path.h"
#include "app/shell/progress_status_bar.h"
#include "appcore/app_profile.h"
#include "browser/core/resource_tree.h"
#include "browser/pane/info_sheet.h"
#include "browser/pane/resource_bar.h"
#include "browser/pane/movie_property_page.h"
#include "preview/core/movie_player.h"
#include "preview/pane/child_view.h"
#include "preview/pane/flash_dlg.h"
#include "preview/pane/movie_caption.h"
#include "preview/pane/player_bar.h"
#include "preview/pane/player_view.h"
#include "preview/pane/video_panel.h"
#include "support/flv_video.h"
#include "ui_actions.h"

#include <functional>
#include <set>
#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/image.h>

namespace kvx {

namespace {

namespace fc = frame_command;
namespace fs = std::filesystem;
using test::MainFrameTest;

// Pumps events until `done`, for a bounded number of rounds: GStreamer
// loads and starts a video on threads of its own.
bool WaitForVideo(const std::function<bool()>& done)
{
    for (int round = 0; round < 400 && !done(); ++round) {
        wxMilliSleep(25);
        wxTheApp->Yield();
    }
    return done();
}

bool IsFrameCommandEnabled(CMainFrame& main, unsigned number)
{
    wxUpdateUIEvent update(fc::IdOf(number));
    update.SetEventObject(&main);
    main.ProcessWindowEvent(update);
    return update.GetEnabled();
}

void RunFrameCommand(CMainFrame& main, unsigned number)
{
    wxCommandEvent command(wxEVT_MENU, fc::IdOf(number));
    main.ProcessWindowEvent(command);
}

TEST_F(MainFrameTest, AVideoFilePlaysInThePreview_TheBarPausesIt_AndAMovieTakesThePlayerBack)
{
    const std::string clip = (scratch / "clip.flv").string();
    ASSERT_TRUE(test::WriteTestVideo(clip, {"-c:v", "flv1", "-c:a", "libmp3lame", "-ar", "22050"}));
    CMainFrame& main = Build();
    CChildView& preview = *main.GetChildView();
    CVideoPanel& video = *preview.FlashHost()->GetVideoPlayer();

    ASSERT_TRUE(OpenPathInExplorer(wxString::FromUTF8(clip)));
    EXPECT_EQ(preview.GetMode(), CChildView::Mode::Player);
    EXPECT_TRUE(preview.FlashHost()->ShowsVideo());
    EXPECT_FALSE(preview.Player()->IsShown());
    EXPECT_EQ(video.Movie().Path(), clip);
    EXPECT_EQ(preview.Caption()->Layout().Text(), u"clip.flv");
    ASSERT_TRUE(WaitForVideo([&] { return video.IsPlaying(); })) << "the video starts by itself";

    // Once the player knows the video, the page and the status bar show it.
    CMoviePropertyBar& page = *main.GetInfoSheet()->GetMoviePage();
    ASSERT_TRUE(WaitForVideo([&] { return page.ValueOf("Video Width(pixels)") == "160"; }));
    EXPECT_EQ(page.ValueOf("Video Height(pixels)"), "120");
    EXPECT_EQ(page.ValueOf("Video Type"), "Sorenson H.263");
    EXPECT_EQ(page.ValueOf("Audio Type"), "MP3");
    EXPECT_EQ(main.GetStatusBar()->GetStatusText(3), "Video Size: 160x120");
    test::SaveScreenshot("video-playing.png");

    // The snapshot has the player's size.
    const fs::path picture = scratch / "video.bmp";
    main.SetSnapshotPathChooser([&] { return wxString::FromUTF8(picture.string()); });
    ASSERT_TRUE(IsFrameCommandEnabled(main, fc::kSnapshotToFile));
    RunFrameCommand(main, fc::kSnapshotToFile);
    wxImage saved(wxString::FromUTF8(picture.string()), wxBITMAP_TYPE_BMP);
    ASSERT_TRUE(saved.IsOk());
    EXPECT_EQ(saved.GetSize(), video.GetClientSize());

    // A click on the bar's big button pauses it.
    CPlayerBar& bar = *preview.PlayerBar();
    test::ClickAt(bar, bar.PlayButton().GetRect().GetPosition() + wxPoint(8, 8));
    EXPECT_TRUE(WaitForVideo([&] { return !video.IsPlaying(); }));

    // A movie opened from the explorer plays in the movie player again.
    ASSERT_TRUE(OpenPathInExplorer(wxString::FromUTF8(IntroPath().string())));
    EXPECT_FALSE(preview.FlashHost()->ShowsVideo());
    EXPECT_FALSE(video.Movie().IsLoaded());
    EXPECT_TRUE(preview.Player()->IsShown());
}

// A video stream of a movie plays in the movie player, which decodes its
// frames (here Sorenson H.263): the item's movie places each frame in turn.
TEST_F(MainFrameTest, AVideoStreamItemPlaysItsFramesInTheMoviePlayer)
{
    kvx::AppProfile().SetInt("Options\\General", "Browse Without Parsing", 0);
    CMainFrame& main = Build();
    const fs::path movie = test::FixturesDir() / "swf" / "flashmovie__saturn5.swf";
    ASSERT_TRUE(OpenPathInExplorer(wxString::FromUTF8(movie.string())));
    kvx::CResourceTree& tree = *main.GetResourcePane()->GetResourceTree();
    const kvx::TreeItemId videos = tree.GetCategoryItem(kvx::TreeCategory::Video);
    ASSERT_NE(videos, kvx::kNoItem);
    ASSERT_FALSE(tree.GetChildren(videos).empty());
    tree.SelectItem(tree.GetChildren(videos).front());

    CChildView& preview = *main.GetChildView();
    EXPECT_FALSE(preview.FlashHost()->ShowsVideo());
    kvx::MoviePlayer& player = preview.Player()->Control();
    EXPECT_GT(player.GetTotalFrames(), 100);
    EXPECT_TRUE(player.IsPlaying());
    // A decoded picture, not the background alone.
    const wxImage picture = preview.PlayerSnapshot().ConvertToImage();
    std::set<uint32_t> colours;
    for (int y = 0; y < picture.GetHeight(); y += 4)
        for (int x = 0; x < picture.GetWidth(); x += 4)
            colours.insert(uint32_t(picture.GetRed(x, y)) << 16 | picture.GetGreen(x, y) << 8 | picture.GetBlue(x, y));
    EXPECT_GT(colours.size(), 16u);
}

TEST_F(MainFrameTest, Snapshot_OnlyInPlayerMode_CancelWritesNothing_TheFileHasThePlayersSize)
{
    CMainFrame& main = Build();
    CChildView& preview = *main.GetChildView();
    fs::create_directories(scratch / "out");
    int asked = 0;
    fs::path answer;
    main.SetSnapshotPathChooser([&] {
        ++asked;
        return wxString::FromUTF8(answer.string());
    });

    preview.SetMode(CChildView::Mode::Code);
    for (unsigned command : {fc::kSnapshotToFile, fc::kSnapshotToClipboard}) {
        EXPECT_FALSE(IsFrameCommandEnabled(main, command)) << command;
        RunFrameCommand(main, command);
    }
    EXPECT_EQ(asked, 0);

    preview.SetMode(CChildView::Mode::Player);
    EXPECT_TRUE(IsFrameCommandEnabled(main, fc::kSnapshotToFile));
    RunFrameCommand(main, fc::kSnapshotToFile);  // cancelled: an empty answer
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(fs::is_empty(scratch.path() / "out")) << "nothing written";

    answer = scratch / "out" / "new file.bmp";
    RunFrameCommand(main, fc::kSnapshotToFile);
    wxImage saved(wxString::FromUTF8(answer.string()), wxBITMAP_TYPE_BMP);
    ASSERT_TRUE(saved.IsOk());
    EXPECT_EQ(saved.GetSize(), preview.Player()->GetClientSize());

    RunFrameCommand(main, fc::kSnapshotToClipboard);
    EXPECT_EQ(asked, 2) << "the clipboard is not asked about";
    ASSERT_TRUE(wxTheClipboard->Open());
    EXPECT_TRUE(wxTheClipboard->IsSupported(wxDF_BITMAP));
    wxTheClipboard->Close();
}

} // namespace

} // namespace kvx
