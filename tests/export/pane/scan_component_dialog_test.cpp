/*
 * Runs the component scan dialog against a scratch cache folder and made-up tool folders holding
 * tiny SWC archives. The index is loaded from the cache first and then told where the tools are,
 * so the dialog opens on the cached rows and finds new components only when Update is clicked. The
 * handlers copy what the dialog shows into locals, which are compared after ShowModal returns. The
 * scan is waited for by yielding to the event loop until the dialog is idle and lists something.
 */
#include "export/pane/scan_component_dialog.h"

#include "appui/wx_text.h"
#include "controls/notice_strip.h"
#include "modal_helpers.h"
#include "support/fixtures.h"
#include "support_wx/ui_actions.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/listctrl.h>
#include <zip.h>

namespace kvx {

namespace {

// Builds a zip with a single catalog.xml that declares one Slider component, creating the parent
// folders first. A failed ASSERT leaves only this helper, and the calling test goes on.
void WriteSwc(const std::filesystem::path& path)
{
    std::filesystem::create_directories(path.parent_path());
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    // Static because libzip keeps a pointer to the buffer and reads it in zip_close. The size
    // passed below leaves out the terminating NUL, and the last 0 tells libzip not to free the
    // memory.
    static const char catalog[] = R"(<swc><component id="Slider" class="mx.controls.Slider" /></swc>)";
    zip_file_add(archive, "catalog.xml", zip_source_buffer(archive, catalog, sizeof catalog - 1, 0), 0);
    ASSERT_EQ(zip_close(archive), 0);
}

std::vector<std::pair<wxString, wxString>> Rows(const wxListCtrl& list)
{
    std::vector<std::pair<wxString, wxString>> rows;
    for (int i = 0; i < list.GetItemCount(); ++i) rows.emplace_back(list.GetItemText(i, 0), list.GetItemText(i, 1));
    return rows;
}

TEST(ScanComponentDialog, ListsVersionsNewestFirst_UpdateScans_OnlyExitCloses)
{
    test::ScratchDir scratch;
    // The trailing slash is needed because the cache file names are appended directly to this
    // string.
    const std::string cache = (scratch / "cache").string() + "/";
    std::filesystem::create_directories(cache);
    const std::filesystem::path kept = scratch / "kept" / "Kept.swc";
    WriteSwc(kept);
    // Version 8 names an archive that exists and version 9 one that does not, which gives one row
    // of each status. The temporary streams close at the end of their statements, so the data is
    // on disk before LoadCache.
    std::ofstream(cache + "_Components_Fla8.data", std::ios::binary)
        << "A\r\n__Packages.A\r\n\r\n" << kept.string() << "\r\n\r\n";
    std::ofstream(cache + "_Components_Fla9.data", std::ios::binary) << "B\r\n__Packages.B\r\n\r\n/gone/Gone.swc\r\n\r\n";
    CComponentIndex index(cache);
    index.LoadCache();
    index.SetToolFolders({{10, (scratch / "Flash CS4").string()}});
    WriteSwc(scratch / "Flash CS4" / "Components" / "Slider.swc");

    std::vector<std::pair<wxString, wxString>> opened, scanned;
    bool stayedOpen = false;
    test::WhenModalShows([&](wxDialog& shown) {
        auto& dialog = dynamic_cast<CDlgScanComponent&>(shown);
        opened = Rows(*dialog.GetList());
        test::PressEscape(dialog);
        test::PumpEvents();
        stayedOpen = dialog.IsShown();
        wxWindow& update = *dialog.FindWindow(CDlgScanComponent::kUpdateId);
        test::ClickAt(update, wxPoint(update.GetSize().x / 2, update.GetSize().y / 2));
        // At most 500 rounds with 10 ms sleeps, about five seconds: a scan that lists nothing
        // fails the expectations instead of hanging the test.
        for (int i = 0; i < 500 && (dialog.Busy() || dialog.GetList()->GetItemCount() == 0); ++i) {
            wxTheApp->Yield();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        scanned = Rows(*dialog.GetList());
        EXPECT_TRUE(dialog.FindWindow(CDlgScanComponent::kUpdateId)->IsEnabled());
        test::ClickButton(dialog, wxID_OK);
    });
    {
        CDlgScanComponent dialog(nullptr, index);
        EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    }
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(opened, (std::vector<std::pair<wxString, wxString>>{{"Gone.swc(Version 9)", "Unknown"},
                                                                  {"Kept.swc(Version 8)", "Ok"}}));
    // The scan replaces the cached rows rather than adding to them: Kept.swc still exists, but
    // version 8 is not among the tool folders, so its row and its cache file both go.
    EXPECT_EQ(scanned, (std::vector<std::pair<wxString, wxString>>{{"Slider.swc(Version 10)", "Ok"}}));
    EXPECT_EQ(index.CurrentVersion(), 10);
    EXPECT_TRUE(std::filesystem::exists(cache + "_Components_Fla10.data"));
    EXPECT_FALSE(std::filesystem::exists(cache + "_Components_Fla8.data"));
}

// An empty list says where the tools are set and that Update scans them; the
// hint goes once the scan lists a component.
TEST(ScanComponentDialog, AnEmptyListHintsAtTheSetup_UntilTheScanFindsComponents)
{
    test::ScratchDir scratch;
    const std::string cache = (scratch / "cache").string() + "/";
    std::filesystem::create_directories(cache);
    CComponentIndex index(cache);
    index.LoadCache();
    index.SetToolFolders({{8, (scratch / "Flash 8").string()}});
    WriteSwc(scratch / "Flash 8" / "Components" / "Slider.swc");
    wxString before, after;
    bool shownBefore = false;
    test::WhenModalShows([&](wxDialog& shown) {
        auto& dialog = dynamic_cast<CDlgScanComponent&>(shown);
        test::PumpEvents();
        before = dialog.GetHint()->GetNotice();
        // Read while the dialog is open, since a closed dialog has nothing on screen.
        shownBefore = dialog.GetHint()->IsShownOnScreen();
        test::SaveScreenshot("scan-components-hint.png");
        wxWindow& update = *dialog.FindWindow(CDlgScanComponent::kUpdateId);
        test::ClickAt(update, wxPoint(update.GetSize().x / 2, update.GetSize().y / 2));
        for (int i = 0; i < 500 && (dialog.Busy() || dialog.GetList()->GetItemCount() == 0); ++i) {
            wxTheApp->Yield();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        after = dialog.GetHint()->GetNotice();
        test::ClickButton(dialog, wxID_OK);
    });
    CDlgScanComponent dialog(nullptr, index);
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_TRUE(shownBefore);
    EXPECT_EQ(before, kvx::ToWx(ComponentSetupHint()));
    EXPECT_TRUE(before.Contains("[Components]")) << before;
    EXPECT_TRUE(after.empty()) << after;
}

} // namespace

} // namespace kvx
