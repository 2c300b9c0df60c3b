#include "main_frame_fixture.h"

#include "appcore/app_profile.h"
#include "appcore/option_values.h"
#include "app/shell/open_path.h"
#include "appui/message_box.h"
#include "browser/pane/resource_bar.h"
#include "controls/history_combo_box.h"
#include "export/pane/single_resource_export.h"
#include "modal_helpers.h"
#include "preview/pane/child_view.h"
#include "preview/pane/movie_caption.h"
#include "ui_actions.h"
#include "support/swf_fixture_builder.h"

#include <wx/app.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

namespace kvx {

namespace {

namespace fs = std::filesystem;
using test::MainFrameTest;

// Records the message boxes instead of showing them.
class ResourcePaneTest : public MainFrameTest {
protected:
    ResourcePaneTest()
    {
        kvx::SetMessageBoxPresenter([this](wxWindow*, const wxString& text, const wxString&, long style) {
            messages.push_back(text);
            styles.push_back(style);
            return wxID_OK;
        });
    }
    ~ResourcePaneTest() override { kvx::SetMessageBoxPresenter(nullptr); }

    // Real key presses, to the window under the pointer.
    void PressKey(wxWindow& focus, int key)
    {
        focus.SetFocus();
        wxTheApp->Yield();
        wxUIActionSimulator keys;
        keys.MouseMove(focus.GetScreenRect().GetPosition() + wxPoint(5, 5));
        wxTheApp->Yield();
        keys.Char(key);
        for (int i = 0; i < 20; ++i) {
            wxMilliSleep(10);
            wxTheApp->Yield();
        }
    }

    std::vector<wxString> messages;
    std::vector<long> styles;
};

// F2 is a key of the whole window: it exports the opened movie's resources
// wherever the focus is, while the resource pane's tab is in front.
TEST_F(ResourcePaneTest, F2_RunsTheResourceExport_WhereverTheFocusIs)
{
    CMainFrame& main = Build();
    CResourceBar* pane = main.GetResourcePane();
    ASSERT_NE(pane, nullptr);
    // The intro movie is open, browsed without parsing: the export asks for the parse.
    ASSERT_EQ(pane->GetResourceTree()->GetState(), kvx::CResourceTree::State::HeaderRead);

    PressKey(*pane->GetTreeView(), WXK_F2);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].StartsWith("You should parse the selected Flash Movie file"));

    wxWindow* explorer = main.Panes().GetPane(wxString::Format("pane%d", CMainFrame::kExplorerId)).window;
    ASSERT_NE(explorer, nullptr);
    PressKey(*explorer, WXK_F2);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1], messages[0]);
}

TEST_F(ResourcePaneTest, OpenedMovie_TakesTheFocus_SoTheArrowKeysMoveInTheTreeAtOnce)
{
    kvx::GetOptionValues().general.browseWithoutParsing = 0;
    CMainFrame& main = Build();
    kvx::CResourceTree& tree = *main.GetResourcePane()->GetResourceTree();
    ASSERT_EQ(tree.GetSelection(), tree.GetRootItem());
    EXPECT_EQ(wxWindow::FindFocus(), main.GetResourcePane()->GetTreeView());

    // A real key press, nothing clicked before it.
    wxUIActionSimulator keys;
    keys.MouseMove(main.GetStatusBar()->GetScreenRect().GetPosition() + wxPoint(5, 5));
    wxTheApp->Yield();
    keys.Char(WXK_DOWN);
    for (int i = 0; i < 20 && tree.GetSelection() == tree.GetRootItem(); ++i) {
        wxMilliSleep(10);
        wxTheApp->Yield();
    }
    EXPECT_EQ(tree.GetSelection(), tree.GetChildren(tree.GetRootItem()).at(0));
}

// A movie browsed without parsing whose body is damaged: expanding its root
// says so once and leaves the tree, the caption and the status bar empty;
// the next movie opens.
TEST_F(ResourcePaneTest, MovieDamagedPastItsHeader_ShowsOneErrorBox_AndLeavesNothingToRetry)
{
    CMainFrame& main = Build();
    test::ByteVector noise(400000);
    uint32_t state = 12345;
    for (uint8_t& byte : noise) byte = uint8_t((state = state * 1103515245 + 12345) >> 24);
    test::SwfFixtureBuilder movie;
    movie.ShowFrame().Tag(2, test::Bytes().U16(1).Raw(noise)).ShowFrame().End();
    test::ByteVector cws = movie.Cws();
    for (size_t i = cws.size() / 2; i < cws.size() - 4; ++i) cws[i] = 0xFF;
    const fs::path damaged = scratch / "broken.swf";
    test::WriteFile(damaged, cws);
    messages.clear();
    EXPECT_TRUE(OpenPathInExplorer(wxString::FromUTF8(damaged.string())));
    EXPECT_TRUE(messages.empty()) << "its header reads";

    kvx::CResourceTree& tree = *main.GetResourcePane()->GetResourceTree();
    ASSERT_EQ(tree.GetState(), kvx::CResourceTree::State::HeaderRead);
    CResourceTreeView& view = *main.GetResourcePane()->GetTreeView();
    view.Expand(view.ViewItem(tree.GetRootItem()));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "The swf file \"broken.swf\" is corrupted.");
    EXPECT_TRUE(styles[0] & wxICON_ERROR);
    EXPECT_EQ(tree.GetState(), kvx::CResourceTree::State::Empty);
    EXPECT_EQ(view.GetCount(), 0u);
    EXPECT_EQ(main.GetChildView()->Caption()->Layout().Text(), u"");
    EXPECT_EQ(main.GetStatusBar()->GetStatusText(1), "File Version: None");
    // Still alive: the next movie opens.
    OpenPathInExplorer(wxString::FromUTF8(IntroPath().string()));
    EXPECT_EQ(tree.GetState(), kvx::CResourceTree::State::HeaderRead);
    EXPECT_EQ(main.GetStatusBar()->GetStatusText(0), "Ready");
    EXPECT_EQ(messages.size(), 1u);
}

// A file cut off opens with what there is; the status bar says so until
// the next movie.
TEST_F(ResourcePaneTest, CutShortMovie_Opens_AndTheStatusBarSaysSo)
{
    CMainFrame& main = Build();
    test::SwfFixtureBuilder movie;
    movie.Tag(2, test::Bytes().U16(1).Fill(200, 0x55)).ShowFrame().End();
    const test::ByteVector whole = movie.Fws();
    const fs::path cut = scratch / "cut.swf";
    test::WriteFile(cut, test::ByteVector(whole.begin(), whole.end() - 100));
    messages.clear();
    EXPECT_TRUE(OpenPathInExplorer(wxString::FromUTF8(cut.string())));
    const wxString warning = wxString::Format("cut.swf: the movie is cut short: %zu of %zu bytes", whole.size() - 100,
                                              whole.size());
    EXPECT_EQ(main.GetStatusBar()->GetStatusText(0), warning);
    // Browsed without parsing: expanding the root parses it, and it still says so.
    CResourceTreeView& view = *main.GetResourcePane()->GetTreeView();
    view.Expand(view.ViewItem(main.GetResourcePane()->GetResourceTree()->GetRootItem()));
    EXPECT_EQ(main.GetResourcePane()->GetResourceTree()->GetState(), kvx::CResourceTree::State::Parsed);
    EXPECT_EQ(main.GetStatusBar()->GetStatusText(0), warning);
    EXPECT_TRUE(messages.empty());
    test::SaveScreenshot("movie-cut-short.png");

    OpenPathInExplorer(wxString::FromUTF8(IntroPath().string()));
    EXPECT_EQ(main.GetStatusBar()->GetStatusText(0), "Ready");
}

TEST_F(ResourcePaneTest, WithoutBrowsingOption_OpensFully_AndAVideoShowsABareRoot)
{
    kvx::GetOptionValues().general.browseWithoutParsing = 0;
    CMainFrame& main = Build();
    kvx::CResourceTree& tree = *main.GetResourcePane()->GetResourceTree();
    EXPECT_EQ(tree.GetState(), kvx::CResourceTree::State::Parsed);
    EXPECT_EQ(main.GetStatusBar()->GetStatusText(0), "Ready");

    const fs::path video = scratch / "clip.flv";
    test::WriteFile(video, test::ByteVector{'F', 'L', 'V', 1, 5, 0, 0, 0, 9, 0, 0, 0, 0});
    EXPECT_TRUE(OpenPathInExplorer(wxString::FromUTF8(video.string())));
    EXPECT_EQ(tree.GetState(), kvx::CResourceTree::State::Video);
    EXPECT_TRUE(messages.empty());
}

// Export Resources on a parsed movie with a checked frame: the dialog takes a folder, the
// frame is written below it, and the closing message offers the folder.
TEST_F(ResourcePaneTest, ExportResources_WritesTheCheckedResources_IntoTheChosenFolder)
{
    kvx::GetOptionValues().general.browseWithoutParsing = 0;
    CMainFrame& main = Build();
    kvx::CResourceTree& tree = *main.GetResourcePane()->GetResourceTree();
    ASSERT_EQ(tree.GetState(), kvx::CResourceTree::State::Parsed);
    const kvx::TreeItemId frames = tree.GetCategoryItem(kvx::TreeCategory::Frame);
    ASSERT_NE(frames, kvx::kNoItem);
    tree.SetCheckState(tree.GetChildren(frames).front(), kvx::kChecked);
    const fs::path out = scratch / "out";

    wxString closingText, okLabel;
    // The closing message comes after the export, in an event loop of its own.
    wxTimer closingTimer;
    closingTimer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        test::WhenModalShows([&](wxDialog& closing) {
            closingText = closing.GetTitle();
            okLabel = closing.FindWindow(wxID_OK)->GetLabel();
            test::ClickButton(closing, wxID_CANCEL);
        });
    });
    test::WhenModalShows([&](wxDialog& dialog) {
        closingTimer.StartOnce(100);
        auto* path = dynamic_cast<CHistoryComboBox*>(dialog.FindWindow(CSingleResourceExport::kPathBox));
        ASSERT_NE(path, nullptr);
        path->SetValue(wxString::FromUTF8(out.string()));
        test::ClickButton(dialog, wxID_OK);
    });
    wxCommandEvent exportResources(wxEVT_MENU, CResourceBar::kMenuExportResources);
    main.GetResourcePane()->GetEventHandler()->ProcessEvent(exportResources);

    const fs::path movieFolder = out / fs::path(IntroPath()).stem();
    EXPECT_TRUE(fs::exists(movieFolder / "Frame" / "frame1.swf"));
    EXPECT_EQ(closingText, "Export Resources");
    EXPECT_EQ(okLabel, "Open the folder");
    EXPECT_EQ(main.GetStatusBar()->GetStatusText(0), "Ready");
    EXPECT_TRUE(messages.empty());
}

} // namespace

} // namespace kvx
