/*
 * Runs the main window through its start, its panes, its status bar, its look and its closing, and
 * compares what it shows with what the profile keeps. Tests that depend on the start write profile
 * values before Build, and those about stored state close the frame or release the options before
 * they read the profile. Commands go straight to the frame as events, while pane buttons and
 * sashes get simulated mouse input, with the event loop pumped before the result is read. The
 * gauge rectangle and the command help are checked without a window.
 */
#include "main_frame_fixture.h"

#include "appcore/app_profile.h"
#include "appcore/option_values.h"
#include "appcore/startup_options.h"
#include "app/shell/decompiler_ribbon.h"
#include "app/shell/open_path.h"
#include "appcore/history_records.h"
#include "appui/message_box.h"
#include "browser/core/resource_tree_host.h"
#include "browser/pane/resource_bar.h"
#include "explorer/pane/explorer_list.h"
#include "explorer/pane/shell_bar.h"
#include "preview/pane/child_view.h"
#include "preview/pane/player_bar.h"
#include "controls/flat_button.h"
#include "support/swf_fixture_builder.h"
#include "ui_actions.h"

#include <thread>
#include <wx/app.h>
#include <wx/aui/dockart.h>
#include <wx/gauge.h>
#include <wx/menu.h>
#include <wx/ribbon/art.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

namespace kvx {

namespace {

namespace fs = std::filesystem;
using test::MainFrameTest;

// Panes are found by a name made from the id, such as "pane" followed by the number. The result is
// a reference to the manager's own record, so Float or Show on it changes the layout, which Update
// then applies. An unknown name gives a record whose IsOk is false.
wxAuiPaneInfo& Pane(CMainFrame& frame, int paneId)
{
    return frame.Panes().GetPane(wxString::Format("pane%d", paneId));
}

TEST_F(MainFrameTest, FirstRun_DocksExplorerLeftAndExportRight_AndOpensTheIntro)
{
    CMainFrame& main = Build();
    const wxAuiPaneInfo& explorer = Pane(main, CMainFrame::kExplorerId);
    const wxAuiPaneInfo& exportPane = Pane(main, CMainFrame::kExportId);
    const wxAuiPaneInfo& information = Pane(main, CMainFrame::kInformationId);
    const wxAuiPaneInfo& properties = Pane(main, CMainFrame::kPropertiesId);
    // Checked before anything else, since the record of a pane that was not found would only give
    // misleading values below.
    ASSERT_TRUE(explorer.IsOk() && exportPane.IsOk() && information.IsOk() && properties.IsOk());
    EXPECT_TRUE(explorer.IsShown());
    EXPECT_EQ(explorer.dock_direction, wxAUI_DOCK_LEFT);
    EXPECT_EQ(explorer.caption, "Explorer");
    EXPECT_TRUE(exportPane.IsShown());
    EXPECT_EQ(exportPane.dock_direction, wxAUI_DOCK_RIGHT);
    EXPECT_EQ(exportPane.caption, "Export ");
    // The dock's border takes a few pixels of its width.
    EXPECT_NEAR(exportPane.window->GetSize().x, main.FromDIP(340), 8);
    // A first window of the usual size shows the list's names and dates whole.
    ASSERT_GE(main.GetClientSize().x, main.FromDIP(340 + 240 + 440));
    // The export pane takes 340, the explorer 440 and the middle at least 240, together the 1020
    // asked for above. In a narrower window the explorer's 440 could not be expected.
    EXPECT_NEAR(explorer.window->GetSize().x, main.FromDIP(440), 8);
    const CExplorerList& list = *main.GetShellBar()->GetFileList();
    // If the column widths add up to no more than the client width, the list needs no horizontal
    // scrolling.
    int columnsRight = 0;
    for (int column = 0; column < list.GetColumnCount(); ++column) columnsRight += list.GetColumnWidth(column);
    EXPECT_LE(columnsRight, list.GetClientSize().x);
    EXPECT_LT(explorer.window->GetScreenPosition().x, exportPane.window->GetScreenPosition().x);
    EXPECT_FALSE(information.IsShown());
    EXPECT_EQ(information.dock_direction, wxAUI_DOCK_BOTTOM);
    EXPECT_FALSE(properties.IsShown());

    // All three export buttons show, in a small window too.
    CResourceBar* resources = main.GetResourcePane();
    // Buttons count from 0, so this is the third and rightmost one. Its right edge is measured
    // against the pane at the first size and again after the window has shrunk.
    EXPECT_LE(resources->GetButton(2)->GetRect().GetRight(), resources->GetClientSize().x);
    main.SetSize(600, 400);
    test::PumpEvents();
    EXPECT_LE(resources->GetButton(2)->GetRect().GetRight(), resources->GetClientSize().x);
    // Shrinking alone only has to keep the explorer at 250 or more, less a few pixels for the
    // border; the exact narrow width is expected after the layout is reset.
    EXPECT_GE(explorer.window->GetSize().x, main.FromDIP(250) - 8);
    // Laid out anew in the small window, the explorer takes its narrow width.
    main.ResetPaneLayout();
    wxTheApp->Yield();
    EXPECT_NEAR(explorer.window->GetSize().x, main.FromDIP(250), 8);

    EXPECT_EQ(main.CurrentFile(), wxString::FromUTF8(IntroPath().string()));
    // The title names the movie open.
    wxTheApp->ProcessIdle();
    EXPECT_EQ(main.GetTitle(), wxString::FromUTF8(IntroPath().filename().string()) + " - Korvex FR");
    EXPECT_EQ(main.GetName(), CMainFrame::kWindowName);
}

TEST_F(MainFrameTest, StatusBar_ShowsReady_AndTheOpenedMoviesVersionAndFrameRate)
{
    // A custom start-up folder: nothing opens at start.
    SetReturningUser();
    // The 0 does not turn the custom folder off: with this value the stored path is the folder
    // selected at start, as CustomFolderPresent checks.
    kvx::AppProfile().SetInt("Options\\General", "Open Custom Folder", 0);
    kvx::AppProfile().SetString("Options\\General", "Open Custom folder Path", scratch.path().string());
    CMainFrame& main = Build();
    CProgressStatusBar* bar = main.GetStatusBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->GetFieldsCount(), 4);
    EXPECT_EQ(bar->GetStatusText(0), "Ready");
    EXPECT_EQ(bar->GetStatusText(1), "File Version: None");
    EXPECT_EQ(bar->GetStatusText(2), "");
    EXPECT_EQ(bar->GetStatusText(3), "Frame Rate: 0 fps");

    // A movie of version 7 at 30.5 frames a second, opened lazily and then parsed.
    test::SwfFixtureBuilder movie;
    movie.Version(7).FrameRate(0x1E80).ShowFrame().End();  // 30.5 in 8.8 fixed point
    const fs::path path = scratch / "seven.swf";
    test::WriteFile(path, movie.Fws());
    ASSERT_TRUE(OpenPathInExplorer(wxString::FromUTF8(path.string())));
    EXPECT_EQ(bar->GetStatusText(1), "File Version: 7.0");
    // 0x1E80 is 7808, and 7808 / 256 is 30.5; the bar shows 30, without the half.
    EXPECT_EQ(bar->GetStatusText(3), "Frame Rate: 30 fps");
    kvx::CResourceTree& tree = *main.GetResourcePane()->GetResourceTree();
    // Expanding the root makes the tree parse the movie. Afterwards the progress text must have
    // given way to Ready, and the version read from the header must still stand.
    ASSERT_TRUE(tree.ExpandByUser(tree.GetRootItem(), true));
    EXPECT_EQ(bar->GetStatusText(0), "Ready");
    EXPECT_EQ(bar->GetStatusText(1), "File Version: 7.0");

    // A file that cannot be read leaves the movie before it on show, with its facts.
    kvx::SetMessageBoxPresenter([](wxWindow*, const wxString&, const wxString&, long) { return wxID_OK; });
    const fs::path broken = scratch / "broken.swf";
    // Only eight bytes are written, with no movie data behind them, so opening the file has to
    // fail.
    test::WriteFile(broken, test::ByteVector{'Z', 'W', 'S', 13, 40, 0, 0, 0});
    OpenPathInExplorer(wxString::FromUTF8(broken.string()));
    // The presenter is shared by the whole program, so it is taken out again as soon as the
    // message is answered.
    kvx::SetMessageBoxPresenter(nullptr);
    EXPECT_EQ(bar->GetStatusText(1), "File Version: 7.0");
    EXPECT_EQ(bar->GetStatusText(3), "Frame Rate: 30 fps");
}

TEST_F(MainFrameTest, Progress_ShowsTheGaugeAfterTheText_AndHidingItSaysReady)
{
    CProgressStatusBar* bar = Build().GetStatusBar();
    bar->ShowProgress("Parsing:", 1000);
    bar->SetProgressPos(500);
    wxGauge* gauge = bar->GetProgressCtrl();
    ASSERT_NE(gauge, nullptr);
    EXPECT_TRUE(gauge->IsShown());
    EXPECT_EQ(gauge->GetRange(), 1000);
    EXPECT_EQ(gauge->GetValue(), 500);
    EXPECT_EQ(bar->GetStatusText(0), "Parsing:");
    EXPECT_GT(gauge->GetPosition().x, bar->GetTextExtent("Parsing:").x);
    EXPECT_LE(gauge->GetSize().x, 200);

    // A position beyond the range is held at its end: 5000 in a range of 1000 gives 1000.
    bar->SetProgressPos(5000);
    EXPECT_EQ(gauge->GetValue(), 1000);
    bar->HideProgress();
    EXPECT_FALSE(gauge->IsShown());
    EXPECT_EQ(bar->GetStatusText(0), "Ready");
}

TEST_F(MainFrameTest, ExportProgressFromAWorker_NeverWaitsForTheWindow_AndTheBarEndsAtTheLastValue)
{
    CMainFrame& built = Build();
    kvx::ResourceTreeHost* host = built.GetTreeHost();
    ASSERT_NE(host, nullptr);
    constexpr int kSteps = 100000;
    // The UI thread only waits here: a worker that sent and waited for an
    // answer would never end.
    std::thread worker([host] {
        // The first argument says what the second one is: 0 sets the range, 1 the position. The
        // range goes first, so that the positions after it fall within it.
        host->ReportExportProgress(0, kSteps);
        for (int i = 1; i <= kSteps; ++i) host->ReportExportProgress(1, i);
    });
    worker.join();
    // Join has kept the UI thread from handling anything, so the reports reach the gauge only now.
    // The true lets a nested Yield return quietly instead of raising an assertion.
    wxTheApp->Yield(true);
    wxGauge* gauge = built.GetStatusBar()->GetProgressCtrl();
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(gauge->GetRange(), kSteps);
    EXPECT_EQ(gauge->GetValue(), kSteps);
    EXPECT_EQ(built.GetStatusBar()->GetStatusText(0), "Exporting:");
}

// The width is the field less the text and 10, at most 200 and never below 0. A field of 200 with
// a text of 50 gives 140, starting at x = 2 + 4 + 50 + 5 = 61. The client is only 150 wide, yet
// the first case still gets 200, so the client's width sets no limit here.
TEST(ProgressGauge, LeavesNoNegativeSize_InANarrowElement)
{
    const wxRect client(0, 0, 150, 22);
    const struct {
        int fieldWidth;
        int textWidth;
        int gaugeWidth;
    } cases[] = {
        {800, 50, 200},  // at most 200
        {200, 50, 140},  // the room left after the text and 10
        {150, 140, 0},   // no room
        {100, 150, 0},   // the text alone is wider
        {0, 0, 0},
    };
    for (const auto& c : cases) {
        const wxRect gauge = kvx::ProgressGaugeRect(wxRect(2, 0, c.fieldWidth, 22), client, wxSize(c.textWidth, 16), 4);
        EXPECT_EQ(gauge.width, c.gaugeWidth) << c.fieldWidth << " " << c.textWidth;
        EXPECT_GE(gauge.height, 0);
        if (c.gaugeWidth) {
            // Position and height are checked only where there is a gauge. For a text 16 high in a
            // field of 22, y is 3 + 2 = 5 and the height is 16 - 4 = 12.
            EXPECT_EQ(gauge.x, 2 + 4 + c.textWidth + 5);
            EXPECT_EQ(gauge.y, (22 - 16) / 2 + 2);
            EXPECT_EQ(gauge.height, 12);
        }
    }
    // Here the text is only 3 high; taking 4 from it as above leaves less than nothing, and the
    // rectangle must come out empty.
    EXPECT_TRUE(kvx::ProgressGaugeRect(wxRect(0, 0, 300, 22), client, wxSize(20, 3), 4).IsEmpty());
}

TEST_F(MainFrameTest, Progress_InANarrowStatusBar_HidesTheGauge)
{
    CProgressStatusBar* bar = Build().GetStatusBar();
    // A text of 2000 letters leaves no room in the field. The gauge control must still exist, only
    // hidden, so that the next shorter text can show it again.
    bar->ShowProgress(wxString('x', 2000), 10);
    ASSERT_NE(bar->GetProgressCtrl(), nullptr);
    EXPECT_FALSE(bar->GetProgressCtrl()->IsShown());
    // A range of 0 is accepted and the gauge still shows; the negative position after it is held
    // at 0.
    bar->ShowProgress("Parsing:", 0);
    EXPECT_TRUE(bar->GetProgressCtrl()->IsShown());
    bar->SetProgressPos(-3);
    EXPECT_EQ(bar->GetProgressCtrl()->GetValue(), 0);
}

// The pane index is not the field number: 0 goes to field 1 and 2 to field 3. Index 1 leaves field
// 2 empty, and 5 and -1 change nothing. Field 0 keeps its Ready throughout.
TEST_F(MainFrameTest, PaneText_SetsTheElement_IndexBeyondChangesNothing)
{
    CProgressStatusBar* bar = Build().GetStatusBar();
    bar->SetPaneText(0, "File Version: 9", true);
    bar->SetPaneText(2, "Frame Rate: 24 fps", true);
    bar->SetPaneText(1, "separator", true);
    bar->SetPaneText(5, "nowhere", false);
    bar->SetPaneText(-1, "nowhere", true);
    EXPECT_EQ(bar->GetStatusText(0), "Ready");
    EXPECT_EQ(bar->GetStatusText(1), "File Version: 9");
    EXPECT_EQ(bar->GetStatusText(2), "");
    EXPECT_EQ(bar->GetStatusText(3), "Frame Rate: 24 fps");
    EXPECT_GE(bar->GetTextExtent("Frame Rate: 24 fps").x, 0);
}

TEST_F(MainFrameTest, ResetLayout_BringsBackTheDefaultPanes)
{
    CMainFrame& main = Build();
    kvx::PaneManager& panes = main.Panes();
    // The layout is disturbed in three ways, one pane minimized, one floating and one shown that
    // is hidden by default, so that the reset has each kind of change to undo.
    panes.MinimizePane(Pane(main, CMainFrame::kExplorerId).window);
    Pane(main, CMainFrame::kExportId).Float();
    Pane(main, CMainFrame::kInformationId).Show();
    panes.Update();

    // View > Reset All Bars asks first.
    wxString question;
    kvx::SetMessageBoxPresenter([&question](wxWindow*, const wxString& text, const wxString&, long style) {
        question = text;
        // Answers Yes where the box offers Yes and No, and OK otherwise. The lambda writes to the
        // local question through a reference, so the presenter has to be removed before the test
        // ends.
        return style & wxYES_NO ? wxID_YES : wxID_OK;
    });
    wxCommandEvent reset(wxEVT_MENU, CMainFrame::kResetPanesMenuId);
    main.GetEventHandler()->ProcessEvent(reset);
    kvx::SetMessageBoxPresenter(nullptr);
    EXPECT_EQ(question, "Reset every bar to its default position?");
    EXPECT_TRUE(Pane(main, CMainFrame::kExplorerId).IsShown());
    EXPECT_FALSE(panes.IsMinimized(Pane(main, CMainFrame::kExplorerId).window));
    EXPECT_TRUE(Pane(main, CMainFrame::kExportId).IsDocked());
    EXPECT_EQ(Pane(main, CMainFrame::kExportId).dock_direction, wxAUI_DOCK_RIGHT);
    EXPECT_FALSE(Pane(main, CMainFrame::kInformationId).IsShown());
    EXPECT_FALSE(Pane(main, CMainFrame::kPropertiesId).IsShown());
}

// A real click at the middle of a rectangle of the window.
void ClickAt(wxWindow& window, const wxRect& rect)
{
    // The simulator moves the real pointer, so the window must be on screen with nothing covering
    // the spot.
    wxUIActionSimulator mouse;
    mouse.MouseMove(window.ClientToScreen(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2)));
    wxTheApp->Yield();
    mouse.MouseClick();
    // Simulated input comes back through the window system after a delay, so events are handled
    // for about 200 ms, in 20 rounds of 10 ms, rather than once.
    for (int i = 0; i < 20; ++i) {
        wxMilliSleep(10);
        wxTheApp->Yield();
    }
}

TEST_F(MainFrameTest, PaneClosedWithItsX_ComesBackFromTheViewMenu_AndTheLayoutIsKept)
{
    CMainFrame& main = Build();
    wxWindow* explorer = Pane(main, CMainFrame::kExplorerId).window;
    // The rectangle is used in the frame's coordinates, which is why the click below goes to main
    // and not to the explorer window. An empty one would mean there is no button to click.
    const wxRect close = main.Panes().PaneButtonRect(explorer, wxAUI_BUTTON_CLOSE);
    ASSERT_FALSE(close.IsEmpty());
    ClickAt(main, close);
    EXPECT_FALSE(Pane(main, CMainFrame::kExplorerId).IsShown());
    main.GetMenuBar()->UpdateMenus();
    EXPECT_FALSE(main.GetMenuBar()->IsChecked(CMainFrame::kExplorerBarMenuId));
    EXPECT_TRUE(main.GetMenuBar()->IsChecked(CMainFrame::kResourceBarMenuId));
    EXPECT_FALSE(main.GetMenuBar()->IsEnabled(CMainFrame::kPropertiesBarMenuId));

    // The next start keeps the pane closed.
    CloseFrame();
    // The old reference main is dead once the frame is closed, so the checks go through the new
    // one. The profile is cleared only in the fixture's constructor, and this second frame
    // therefore finds what the first one stored.
    CMainFrame& again = Build();
    EXPECT_FALSE(Pane(again, CMainFrame::kExplorerId).IsShown());
    EXPECT_TRUE(Pane(again, CMainFrame::kExportId).IsShown());
    EXPECT_EQ(Pane(again, CMainFrame::kExportId).caption, "Export ");

    // The menu command is a toggle: the first time it shows the closed pane, and the same event
    // sent again hides it.
    wxCommandEvent command(wxEVT_MENU, CMainFrame::kExplorerBarMenuId);
    again.GetEventHandler()->ProcessEvent(command);
    EXPECT_TRUE(Pane(again, CMainFrame::kExplorerId).IsShown());
    again.GetMenuBar()->UpdateMenus();
    EXPECT_TRUE(again.GetMenuBar()->IsChecked(CMainFrame::kExplorerBarMenuId));
    again.GetEventHandler()->ProcessEvent(command);
    EXPECT_FALSE(Pane(again, CMainFrame::kExplorerId).IsShown());
}

// The width the user drags a pane to comes back when the pane is hidden and
// shown again, from the View menu or its X.
TEST_F(MainFrameTest, APaneHiddenAndShownAgain_KeepsTheWidthTheUserGaveIt)
{
    CMainFrame& main = Build();
    // Wide enough for the explorer to grow by 150 without the other panes stopping the drag.
    main.SetSize(1250, 700);
    test::PumpEvents();
    wxWindow* explorer = Pane(main, CMainFrame::kExplorerId).window;
    const wxRect before = explorer->GetRect();
    // The sash beside the pane's right border, dragged to the right.
    const wxPoint sash(before.GetRight() + 3, before.y + before.height / 2);
    // The drag starts 3 pixels beyond the pane's right edge, on the sash. A start inside the pane
    // would reach its window instead and resize nothing.
    test::DragFromTo(main, sash, sash + wxPoint(150, 0));
    test::PumpEvents();
    const int dragged = explorer->GetSize().x;
    // The drag covers 150 pixels, and more than 100 of them must show in the width. Otherwise the
    // comparisons below would hold even if the width were never remembered.
    ASSERT_GT(dragged, before.width + 100);

    wxCommandEvent toggle(wxEVT_MENU, CMainFrame::kExplorerBarMenuId);
    // Twice, once to hide the pane and once to show it. The pane's X below is the second way to
    // hide it, and it must keep the width as well.
    for (int i = 0; i < 2; ++i) main.GetEventHandler()->ProcessEvent(toggle);
    test::PumpEvents();
    ASSERT_TRUE(Pane(main, CMainFrame::kExplorerId).IsShown());
    EXPECT_NEAR(explorer->GetSize().x, dragged, 2);

    const wxRect close = main.Panes().PaneButtonRect(explorer, wxAUI_BUTTON_CLOSE);
    ClickAt(main, close);
    ASSERT_FALSE(Pane(main, CMainFrame::kExplorerId).IsShown());
    main.GetEventHandler()->ProcessEvent(toggle);
    test::PumpEvents();
    EXPECT_NEAR(explorer->GetSize().x, dragged, 2);
}

TEST_F(MainFrameTest, Look_IsAppliedAndStored_ForeignValueGivesBlue)
{
    // 12 is not the number of a look, so the frame falls back to 776, the blue one.
    kvx::AppProfile().SetInt("Workspace", "ApplicationLook", 12);
    CMainFrame& main = Build();
    EXPECT_EQ(main.CurrentLook(), 776);
    main.OnApplicationLook(777);
    EXPECT_EQ(main.CurrentLook(), 777);
    EXPECT_EQ(kvx::AppProfile().GetInt("Workspace", "ApplicationLook", 0), 777);
    EXPECT_TRUE(main.GetMenuBar()->FindItem(frame_command::IdOf(777))->IsChecked());
    EXPECT_EQ(main.Panes().GetArtProvider()->GetColour(wxAUI_DOCKART_BACKGROUND_COLOUR), wxColour(0x53, 0x53, 0x53));
    // The player bar's buttons take the look's pictures as the window repaints.
    test::PumpEvents();
    EXPECT_EQ(main.GetChildView()->PlayerBar()->PlayButton().LoadedLook(), 777);
    // The ribbon's dark pages keep the labels beside its boxes readable.
    const double page = main.GetRibbon()->GetArtProvider()->GetColour(wxRIBBON_ART_PAGE_BACKGROUND_COLOUR).GetLuminance();
    // Goes through all windows under the ribbon with a list of those still to visit. Only static
    // texts are measured; other windows just add their children.
    std::vector<wxWindow*> pending{main.GetRibbon()};
    int labels = 0;
    while (!pending.empty()) {
        wxWindow* window = pending.back();
        pending.pop_back();
        for (wxWindow* child : window->GetChildren()) pending.push_back(child);
        if (!dynamic_cast<wxStaticText*>(window)) continue;
        ++labels;
        // Luminance runs from 0 to 1, so a difference above 0.5 puts the text and the page on
        // clearly different levels of brightness.
        EXPECT_GT(std::abs(window->GetForegroundColour().GetLuminance() - page), 0.5) << window->GetLabel();
    }
    // Without a single label the loop would have checked nothing and passed.
    EXPECT_GT(labels, 0);
}

TEST_F(MainFrameTest, Close_SavesThePlacement)
{
    CMainFrame& main = Build();
    main.SetSize(40, 30, 700, 500);
    // Lets the move and resize take effect before the frame closes and stores its placement.
    wxTheApp->Yield();
    CloseFrame();
    kvx::ProfileStore& profile = kvx::AppProfile();
    EXPECT_EQ(profile.GetInt("Windows\\Main", "showCmd", 0), 1);
    EXPECT_EQ(profile.GetInt("Windows\\Main", "Left", 0), 40);
    EXPECT_EQ(profile.GetInt("Windows\\Main", "Top", 0), 30);
    // The profile holds edges, not sizes: the right edge is 40 + 700 = 740 and the bottom one 30 +
    // 500 = 530.
    EXPECT_EQ(profile.GetInt("Windows\\Main", "Right", 0), 740);
    EXPECT_EQ(profile.GetInt("Windows\\Main", "Bottom", 0), 530);
}

TEST_F(MainFrameTest, CustomFolderGone_OpensTheIntro_AndForgetsThePath)
{
    SetReturningUser();
    kvx::AppProfile().SetInt("Options\\General", "Open Custom Folder", 0);
    kvx::AppProfile().SetString("Options\\General", "Open Custom folder Path", (scratch.path() / "gone").string());
    CMainFrame& main = Build();
    EXPECT_EQ(main.CurrentFile(), wxString::FromUTF8(IntroPath().string()));
    ReleaseStartupOptions();
    // With "x" as the default, an empty result means the value is there and was emptied, not that
    // it is missing.
    EXPECT_EQ(kvx::AppProfile().GetString("Options\\General", "Open Custom folder Path", "x"), "");
}

TEST_F(MainFrameTest, CustomFolderPresent_IsSelected_AndNothingOpens)
{
    SetReturningUser();
    kvx::AppProfile().SetInt("Options\\General", "Open Custom Folder", 0);
    kvx::AppProfile().SetString("Options\\General", "Open Custom folder Path", scratch.path().string());
    CMainFrame& main = Build();
    // Unlike the folder that is gone, an existing one is selected and the intro stays closed, so
    // the current file is empty.
    EXPECT_EQ(main.SelectedFolder(), scratch.path().string());
    EXPECT_EQ(main.CurrentFile(), "");
}

TEST_F(MainFrameTest, LastFileInADeletedFolder_OpensTheIntroInstead)
{
    SetReturningUser();
    // The folder "deleted" is never created, so neither the file nor its folder exists. That is
    // what leads to the intro; in the next test the folder exists and is selected instead.
    const std::string gone = (scratch.path() / "deleted" / "movie.swf").string();
    kvx::AppProfile().SetString("Options\\General", "Last Load File", gone);
    CMainFrame& main = Build();
    EXPECT_EQ(main.CurrentFile(), wxString::FromUTF8(IntroPath().string()));
    EXPECT_NE(kvx::GetOptionValues().general.lastLoadFile, gone);
}

TEST_F(MainFrameTest, LastFileDeletedFromItsFolder_SelectsTheFolderAndOpensNothing)
{
    SetReturningUser();
    kvx::AppProfile().SetString("Options\\General", "Last Load File", (scratch.path() / "movie.swf").string());
    CMainFrame& main = Build();
    EXPECT_EQ(main.SelectedFolder(), scratch.path().string());
    EXPECT_EQ(main.CurrentFile(), "");
}

TEST_F(MainFrameTest, OpenPath_OpensFilesAndSelectsFolders_RefusesWhatIsNotThere_TheRecentFilesListItInBothMenus)
{
    CMainFrame& main = Build();
    const fs::path movie = scratch / "clip.swf";
    fs::copy_file(IntroPath(), movie);

    EXPECT_TRUE(OpenPathInExplorer(wxString::FromUTF8(movie.string())));
    EXPECT_EQ(main.CurrentFile(), wxString::FromUTF8(movie.string()));
    // The path is already in the options in memory, while the profile read below must still hold
    // an empty one.
    EXPECT_EQ(kvx::GetOptionValues().general.lastLoadFile, movie.string());
    // Written at exit only: a movie that brings the program down is not opened again.
    EXPECT_EQ(kvx::AppProfile().GetString("Options\\General", "Last Load File", "x"), "");
    // Browsed without parsing: the movie joins the recent files once it is parsed.
    kvx::CResourceTree& tree = *main.GetResourcePane()->GetResourceTree();
    // Opening has read only the header. Expanding the root parses the movie, and only then does it
    // appear among the recent files.
    EXPECT_EQ(tree.GetState(), kvx::CResourceTree::State::HeaderRead);
    EXPECT_TRUE(GetRecentFilesRecord().GetRecords().empty());
    ASSERT_TRUE(tree.ExpandByUser(tree.GetRootItem(), true));
    EXPECT_EQ(GetRecentFilesRecord().GetRecords(), std::vector<std::string>{movie.string()});
    // One list in both places: the ribbon's drop-down and the File menu's
    // Recent Files, read again as the File menu opens.
    const std::unique_ptr<wxMenu> ribbonRecent = main.GetRibbon()->CreateMenu(ribbon_layout::Menu::RecentFiles);
    ASSERT_EQ(ribbonRecent->GetMenuItemCount(), 1u);
    EXPECT_EQ(ribbonRecent->GetMenuItems()[0]->GetItemLabelText(), wxString::FromUTF8(movie.string()));
    wxMenu* fileMenu = main.GetMenuBar()->GetMenu(0);
    wxMenuEvent opened(wxEVT_MENU_OPEN, 0, fileMenu);
    // The event is sent by hand, because no menu is opened on screen; it makes the File menu read
    // the recent files again.
    main.ProcessWindowEvent(opened);
    wxMenuItem* recentItem = fileMenu->FindItem(fileMenu->FindItem("Recent Files"));
    ASSERT_TRUE(recentItem && recentItem->GetSubMenu());
    ASSERT_EQ(recentItem->GetSubMenu()->GetMenuItemCount(), 1u);
    EXPECT_EQ(recentItem->GetSubMenu()->GetMenuItems()[0]->GetItemLabelText(), wxString::FromUTF8(movie.string()));
    // With equal ids, both menus send the same command for the same movie.
    EXPECT_EQ(recentItem->GetSubMenu()->GetMenuItems()[0]->GetId(), ribbonRecent->GetMenuItems()[0]->GetId());

    EXPECT_FALSE(OpenPathInExplorer(wxString::FromUTF8((scratch / "none.swf").string())));
    EXPECT_FALSE(OpenPathInExplorer(wxString::FromUTF8((scratch / "no folder" / "none.swf").string())));
    // The two refused paths, one missing file in an existing folder and one in a missing folder,
    // must leave the movie that was open.
    EXPECT_EQ(main.CurrentFile(), wxString::FromUTF8(movie.string()));
    EXPECT_TRUE(OpenPathInExplorer(wxString::FromUTF8(scratch.path().string())));
}

TEST_F(MainFrameTest, CommandHelp_IsTheTranslatedDescription)
{
    EXPECT_EQ(CMainFrame::GetMessageString(CMainFrame::kOpenCommand), "Open an existing movie");
    EXPECT_EQ(CMainFrame::GetMessageString(CMainFrame::kExitCommand), "Quit the application");
    // An id without a description gives an empty string.
    EXPECT_EQ(CMainFrame::GetMessageString(1), "");
}

} // namespace

} // namespace kvx
