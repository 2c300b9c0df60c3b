/*
 * Drives the built main window through its export pane and checks tabs, menu routing and what the
 * configuration dialog leaves on disk. The tests act by selecting tabs and by sending menu events
 * straight to the frame, whose handlers run before ProcessWindowEvent returns. A dialog or message
 * box raised on the way would block there, so its answer is set up before the action. The message
 * box presenter is shared by the whole program, so a test that replaces it sets it back to
 * nullptr.
 */
#include "main_frame_fixture.h"

#include "app/shell/export_bar.h"
#include "browser/pane/resource_bar.h"
#include "export/pane/multi_export_bar.h"

#include "appcore/app_folders.h"
#include "appcore/app_profile.h"
#include "appcore/profile_store.h"
#include "appui/message_box.h"
#include "export/core/fla_export_settings.h"
#include "export/pane/export_configuration_dialog.h"
#include "modal_helpers.h"

#include <wx/checkbox.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/slider.h>

namespace kvx {

namespace {

using test::MainFrameTest;

TEST_F(MainFrameTest, ExportPane_HoldsTheResourcePaneAndTheBatchPaneAsTwoTabs)
{
    CMainFrame& main = Build();
    // The cast gives null both for a missing pane and for a window of another type, so the assert
    // below covers both.
    auto* pane = dynamic_cast<CExportBar*>(main.Panes().GetPane(wxString::Format("pane%d", CMainFrame::kExportId)).window);
    ASSERT_NE(pane, nullptr);
    wxNotebook* tabs = pane->GetTabs();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->GetPageCount(), 2u);
    // Rows stand in tab order: index 0 must be the single file page with id 1112, index 1 the
    // batch page with id 1111.
    const struct {
        const char* text;
        int id;
    } pages[] = {{"Single File Export", 1112}, {"Multi-file Export", 1111}};
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(tabs->GetPageText(i), pages[i].text);
        EXPECT_EQ(tabs->GetPage(i)->GetId(), pages[i].id);
    }
    EXPECT_EQ(tabs->GetPage(0), main.GetResourcePane());
    EXPECT_EQ(tabs->GetSelection(), 0);
    // The batch page has to be in front first, since IsShownOnScreen is false for a button whose
    // notebook page is hidden.
    tabs->SetSelection(1);
    ASSERT_NE(pane->GetMultiExportPane(), nullptr);
    for (int button : {CMultiPadDlg::kExportFlaFlex, CMultiPadDlg::kExportHtml5, CMultiPadDlg::kExportResources})
        EXPECT_TRUE(pane->GetMultiExportPane()->FindWindow(button)->IsShownOnScreen()) << button;
}

// A movie that opens shows its resources, whichever tab was in front; a
// file that fails to open, or one picked in the batch list, leaves the
// tabs alone.
TEST_F(MainFrameTest, OpeningAMovie_BringsTheSingleFileTabToTheFront_UnlessPickedInTheBatchList)
{
    SetReturningUser();
    kvx::AppProfile().SetInt("Options\\General", "Open Custom Folder", 0);
    kvx::AppProfile().SetString("Options\\General", "Open Custom folder Path", scratch.path().string());
    CMainFrame& main = Build();
    auto* pane = dynamic_cast<CExportBar*>(main.Panes().GetPane(wxString::Format("pane%d", CMainFrame::kExportId)).window);
    ASSERT_NE(pane, nullptr);
    test::SwfFixtureBuilder movie;
    movie.ShowFrame().End();
    const std::filesystem::path path = scratch / "opened.swf";
    test::WriteFile(path, movie.Fws());
    const std::filesystem::path broken = scratch / "broken.swf";
    // The file ends after these eight bytes, so there is no movie body to read.
    test::WriteFile(broken, test::ByteVector{'Z', 'W', 'S', 13, 40, 0, 0, 0});

    // Tab 0 is in front after Build, so only a start from tab 1 can show whether an open switches
    // tabs.
    pane->GetTabs()->SetSelection(1);
    // Answers OK without a window, so a message about the broken file cannot stall the test.
    kvx::SetMessageBoxPresenter([](wxWindow*, const wxString&, const wxString&, long) { return wxID_OK; });
    main.OpenMovieFile(broken.string(), false);
    kvx::SetMessageBoxPresenter(nullptr);
    EXPECT_EQ(pane->GetTabs()->GetSelection(), 1);
    ASSERT_TRUE(main.OpenMovieFile(path.string(), false));
    EXPECT_EQ(pane->GetTabs()->GetSelection(), 0);

    const std::filesystem::path queued = scratch / "queued.swf";
    test::WriteFile(queued, movie.Fws());
    pane->GetTabs()->SetSelection(1);
    pane->GetMultiExportPane()->GetPad()->onOpenFile(queued.string());
    // Shows that the movie did open, so the unchanged tab below is not just the result of a failed
    // open.
    EXPECT_EQ(main.CurrentFile(), wxString::FromUTF8(queued.string()));
    EXPECT_EQ(pane->GetTabs()->GetSelection(), 1);
}

// The frame's Export menu: "Export Configuration" opens its dialog; an
// export command with the batch tab in front goes to the batch pad, which
// refuses an empty list.
TEST_F(MainFrameTest, ExportMenu_OpensTheConfiguration_AndRoutesToTheBatchPadWhenItsTabIsInFront)
{
    CMainFrame& main = Build();
    auto* pane = dynamic_cast<CExportBar*>(main.Panes().GetPane(wxString::Format("pane%d", CMainFrame::kExportId)).window);
    ASSERT_NE(pane, nullptr);
    ASSERT_NE(main.GetMenuBar()->FindItem(CExportBar::kExportConfiguration), nullptr);
    wxString title;
    test::WhenModalShows([&](wxDialog& dialog) {
        title = dialog.GetTitle();
        test::ClickButton(dialog, wxID_CANCEL);
    });
    wxCommandEvent configuration(wxEVT_MENU, CExportBar::kExportConfiguration);
    main.ProcessWindowEvent(configuration);
    EXPECT_EQ(title, "Export Configuration");

    std::vector<wxString> messages;
    // The lambda holds a reference to the local vector, so it must be removed before the test
    // returns.
    kvx::SetMessageBoxPresenter([&messages](wxWindow*, const wxString& text, const wxString&, long) {
        messages.push_back(text);
        return wxID_OK;
    });
    pane->GetTabs()->SetSelection(1);
    wxCommandEvent html5(wxEVT_MENU, CResourceBar::kExportHtml5);
    main.ProcessWindowEvent(html5);
    kvx::SetMessageBoxPresenter(nullptr);
    // Comparing the whole vector demands exactly one message: silence or a second box fails too.
    EXPECT_EQ(messages, std::vector<wxString>{"There is no file in the list."});
}

// Confirmed choices are on disk at once, where `korvex -fla` reads them;
// cancelled ones are not.
TEST_F(MainFrameTest, ExportConfiguration_ConfirmedWritesTheProfileFile_CancelledDoesNot)
{
    CMainFrame& main = Build();
    kvx::FlaExportSettings& settings = kvx::GetFlaExportSettings();
    // Start values 1 and 2 differ from the 0 and 4 chosen in the dialog, so a match later can't
    // come from unchanged settings.
    settings.generateGuideLine = 1;
    settings.motionAnalysePrecision = 2;
    const auto choose = [&main](int answer) {
        test::WhenModalShows([answer](wxDialog& dialog) {
            static_cast<wxCheckBox*>(dialog.FindWindow(CDlgMultiFileExport::kGuideLine))->SetValue(false);
            static_cast<wxSlider*>(dialog.FindWindow(CDlgMultiFileExport::kPrecision))->SetValue(4);
            test::ClickButton(dialog, answer);
        });
        wxCommandEvent configuration(wxEVT_MENU, CExportBar::kExportConfiguration);
        main.ProcessWindowEvent(configuration);
        // A new store is built from the profile's path after each answer, so the checks don't rest
        // on the settings in memory.
        return kvx::ProfileStore(kvx::ProfilePath());
    };
    // Cancel has to run first: once the confirmed run has stored 4, this check could no longer
    // pass.
    const kvx::ProfileStore cancelled = choose(wxID_CANCEL);
    EXPECT_NE(cancelled.GetInt("Export FLA", "Motion Analyse Precision", -1), 4);
    const kvx::ProfileStore confirmed = choose(wxID_OK);
    // The default of -1 makes a missing key fail here, while the cancelled check above accepts
    // one.
    EXPECT_EQ(confirmed.GetInt("Export FLA", "Generate Guide Line", -1), 0);
    EXPECT_EQ(confirmed.GetInt("Export FLA", "Motion Analyse Precision", -1), 4);
    EXPECT_EQ(kvx::LoadFlaExportSettings(confirmed).motionAnalysePrecision, 4);
}

} // namespace

} // namespace kvx
