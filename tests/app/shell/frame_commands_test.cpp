// The main window's commands as the user gives them: which part of the
// window a command reaches, the keys of the whole window, the player's
// command states, and the language switch with its questions.
#include "main_frame_fixture.h"

#include "appcore/app_folders.h"
#include "appcore/app_profile.h"
#include "appcore/lang_manager.h"
#include "appcore/option_values.h"
#include "appcore/program_restart.h"
#include "appcore/string_table.h"
#include "app/shell/export_bar.h"
#include "appui/message_box.h"
#include "appui/online_help.h"
#include "appui/wx_text.h"
#include "app/shell/decompiler_ribbon.h"
#include "browser/core/current_movie.h"
#include "swf/parse/swf_parse.h"
#include "swf/records/edit_text.h"
#include "swf/records/placement_records.h"
#include "swf/records/tag_code.h"
#include "browser/pane/info_sheet.h"
#include "browser/pane/movie_property_page.h"
#include "browser/pane/resource_bar.h"
#include "explorer/core/batch_collect.h"
#include "explorer/pane/shell_bar.h"
#include "export/pane/batch_fla_flex_dialog.h"
#include "export/pane/multi_export_bar.h"
#include "modal_helpers.h"
#include "preview/core/movie_player.h"
#include "preview/pane/child_view.h"
#include "preview/pane/player_view.h"
#include "app/shell/quick_open_box.h"
#include "app/shell/ribbon_layout.h"
#include "support/swf_fixture_builder.h"
#include "ui_actions.h"

#include <fstream>
#include <map>
#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/combobox.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/uiaction.h>

namespace kvx {

namespace {

namespace fc = frame_command;
using test::MainFrameTest;
namespace fs = std::filesystem;

CExportBar& ExportPane(CMainFrame& main)
{
    return *dynamic_cast<CExportBar*>(main.Panes().GetPane(wxString::Format("pane%d", CMainFrame::kExportId)).window);
}

// The four parts see a command before the frame, in their order; a part that
// handles it ends the routing, and once closing began none of them sees it.
TEST_F(MainFrameTest, Commands_ReachPreviewExplorerBatchPaneAndShapeEditorBeforeTheFrame_NoneOnceClosing)
{
    CMainFrame& main = Build();
    constexpr int kProbe = wxID_HIGHEST + 900;
    std::vector<std::string> seen;
    const char* const names[] = {"preview", "explorer", "batch pane", "shape editor"};
    const auto parts = main.CommandParts();
    for (size_t i = 0; i < parts.size(); ++i) {
        ASSERT_NE(parts[i], nullptr) << names[i];
        parts[i]->Bind(wxEVT_MENU, [&seen, name = names[i]](wxCommandEvent& event) {
            seen.push_back(name);
            event.Skip();
        }, kProbe);
    }
    main.Bind(wxEVT_MENU, [&seen](wxCommandEvent&) { seen.push_back("frame"); }, kProbe);
    wxCommandEvent probe(wxEVT_MENU, kProbe);
    main.ProcessWindowEvent(probe);
    EXPECT_EQ(seen, (std::vector<std::string>{"preview", "explorer", "batch pane", "shape editor", "frame"}));

    // F5, a key of the frame, is the explorer's Refresh: with the focus in
    // the resource tree it reaches the explorer, and not a handler of the
    // frame's own for the same command.
    int explorerSaw = 0, frameSaw = 0;
    main.GetShellBar()->Bind(wxEVT_MENU, [&](wxCommandEvent& event) {
        ++explorerSaw;
        event.Skip();
    }, explorer_command::kRefresh);
    main.Bind(wxEVT_MENU, [&](wxCommandEvent&) { ++frameSaw; }, explorer_command::kRefresh);
    test::PressKey(*main.GetResourcePane()->GetTreeView(), WXK_F5);
    EXPECT_EQ(explorerSaw, 1);
    EXPECT_EQ(frameSaw, 0);

    seen.clear();
    main.Destroy();
    ASSERT_TRUE(main.IsClosing());
    wxCommandEvent late(wxEVT_MENU, kProbe);
    main.ProcessWindowEvent(late);
    EXPECT_EQ(seen, std::vector<std::string>{"frame"});
}

// F4 anywhere in the window exports by the export pane's tab in front: the
// opened movie through the resource pane, or the batch pad's list.
TEST_F(MainFrameTest, F4_GoesToTheResourcePane_OrWithTheBatchTabInFrontToTheBatchPad)
{
    CMainFrame& main = Build();
    int resourcePaneSaw = 0;
    main.GetResourcePane()->Bind(wxEVT_MENU, [&](wxCommandEvent&) { ++resourcePaneSaw; }, CResourceBar::kExportProject);
    wxWindow& explorer = *main.GetShellBar();
    test::PressKey(explorer, WXK_F4);
    EXPECT_EQ(resourcePaneSaw, 1);

    const std::shared_ptr<kvx::BatchExportList> queue = main.GetShellBar()->ShareBatchExportList();
    queue->AddItem(IntroPath().string());
    ExportPane(main).GetTabs()->SetSelection(1);
    bool batchDialogShown = false;
    // Armed once the key has arrived, so that the wait for the dialog starts with it.
    main.Bind(wxEVT_MENU, [&](wxCommandEvent& event) {
        test::WhenModalShows([&](wxDialog& dialog) {
            batchDialogShown = dynamic_cast<CDlgFlaFlexExport*>(&dialog) != nullptr;
            test::ClickButton(dialog, wxID_CANCEL);
        });
        event.Skip();
    }, CResourceBar::kExportProject);
    test::PressKey(explorer, WXK_F4);
    EXPECT_TRUE(batchDialogShown);
    EXPECT_EQ(resourcePaneSaw, 1);
    queue->RemoveItem(0);

    // The Export menu names the keys.
    const struct {
        int id;
        const char* key;
    } hints[] = {{CResourceBar::kExportProject, "F4"}, {CResourceBar::kExportResources, "F2"},
                 {CResourceBar::kExportHtml5, "F7"}};
    for (const auto& hint : hints)
        EXPECT_EQ(main.GetMenuBar()->FindItem(hint.id)->GetItemLabel().AfterFirst('\t'), hint.key);
}

TEST_F(MainFrameTest, ZoomOutIsDisabledAfterShowAll_AndTheQualityMarkFollowsThePlayer)
{
    CMainFrame& main = Build();
    wxMenuBar& menus = *main.GetMenuBar();
    const auto run = [&](unsigned number) {
        wxCommandEvent command(wxEVT_MENU, fc::IdOf(number));
        main.ProcessWindowEvent(command);
        menus.UpdateMenus();
    };
    run(fc::kZoomIn);
    EXPECT_TRUE(menus.IsEnabled(fc::IdOf(fc::kZoomOut)));
    run(fc::kShowAll);
    EXPECT_FALSE(menus.IsEnabled(fc::IdOf(fc::kZoomOut)));

    kvx::MoviePlayer& player = main.GetChildView()->Player()->Control();
    for (const char* quality : {"Low", "High", "Medium"}) {
        player.SetQuality2(quality);
        menus.UpdateMenus();
        EXPECT_TRUE(menus.IsChecked(fc::IdOf(fc::kQualityLow)) == (std::string(quality) == "Low"));
        EXPECT_TRUE(menus.IsChecked(fc::IdOf(fc::kQualityMedium)) == (std::string(quality) == "Medium"));
        EXPECT_TRUE(menus.IsChecked(fc::IdOf(fc::kQualityHigh)) == (std::string(quality) == "High"));
    }
    // A quality item sets the player's quality.
    run(fc::kQualityLow);
    EXPECT_EQ(player.GetQuality2(), "Low");
}

// The background colour command hands the chosen colour to the player,
// which keeps red in the high byte, and every later movie shows it.
TEST_F(MainFrameTest, BackgroundColor_ReachesThePlayerWithRedInTheHighByte)
{
    struct PlayerSectionGone {
        PlayerSectionGone() { kvx::AppProfile().DeleteSection("Player"); }
        ~PlayerSectionGone() { kvx::AppProfile().DeleteSection("Player"); }
    } noPickedColour;
    CMainFrame& main = Build();
    main.SetBackgroundChooser([](const wxColour&) { return wxColour(0xC0, 0x10, 0x20); });
    wxCommandEvent command(wxEVT_MENU, fc::IdOf(fc::kBackgroundColor));
    main.ProcessWindowEvent(command);
    EXPECT_EQ(main.GetChildView()->Player()->BackgroundRgb(), 0xC01020u);
    EXPECT_EQ(kvx::AppProfile().GetInt("Player", "PlayerBkColor", 0), 0x2010C0);
}

// Ctrl+C typed in the quick-open box copies its selected text: no key of
// the window takes it first.
TEST_F(MainFrameTest, CtrlC_InTheQuickOpenBox_CopiesTheText)
{
    CMainFrame& main = Build();
    wxComboBox& combo = *main.GetQuickOpenBox()->GetCombo();
    combo.SetValue("/some/folder/movie.swf");
    combo.SetFocus();
    test::PumpEvents(5);
    combo.SelectAll();
    if (wxTheClipboard->Open()) {
        wxTheClipboard->Clear();
        wxTheClipboard->Close();
    }
    wxUIActionSimulator keys;
    keys.Char('c', wxMOD_CONTROL);
    test::PumpEvents();
    wxTextDataObject copied;
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->GetData(copied);
    wxTheClipboard->Close();
    EXPECT_EQ(copied.GetText(), "/some/folder/movie.swf");
}

// Help Topics opens the manual's index from the Help page; the extractor
// tool is the explorer's own command; the player's snapshots are offered in
// player mode only.
TEST_F(MainFrameTest, HelpTopicsSnapshotAndExtractor_DoWhatTheRibbonPromises)
{
    CMainFrame& main = Build();
    std::vector<std::string> opened;
    const kvx::UrlOpener before = kvx::SetUrlOpener([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    constexpr size_t kHelpPage = 6;
    DecompilerRibbon& ribbon = *main.GetRibbon();
    ribbon.SetActivePage(kHelpPage);
    test::PumpEvents();
    wxRibbonButtonBar* bar = ribbon.BarOf(kHelpPage, fc::kHelpTopics);
    ASSERT_NE(bar, nullptr);
    test::ClickAt(*bar, bar->GetItemRect(fc::IdOf(fc::kHelpTopics)).GetTopLeft() + wxPoint(6, 6));
    kvx::SetUrlOpener(before);
    EXPECT_EQ(opened, std::vector<std::string>{kvx::OnlineHelpAddress() + "index.htm"});

    EXPECT_EQ(fc::IdOf(fc::kExtractor), explorer_command::kExtractor);

    const auto enabled = [&main](unsigned command) {
        wxUpdateUIEvent state(fc::IdOf(command));
        state.SetEventObject(&main);
        main.GetEventHandler()->ProcessEvent(state);
        return state.GetSetEnabled() && state.GetEnabled();
    };
    main.GetChildView()->ShowCodeMode();
    EXPECT_FALSE(enabled(fc::kSnapshotToClipboard));
    EXPECT_FALSE(enabled(fc::kSnapshotToFile));
    main.GetChildView()->ShowPlayerMode();
    EXPECT_TRUE(enabled(fc::kSnapshotToClipboard));
    EXPECT_TRUE(enabled(fc::kSnapshotToFile));
    // What the snapshot commands take: the frame shown, as large as the view.
    const wxBitmap shot = main.GetChildView()->Player()->Snapshot();
    ASSERT_TRUE(shot.IsOk());
    EXPECT_EQ(shot.GetSize(), main.GetChildView()->Player()->GetClientSize());
}

// A click anywhere on the Snapshot button drops its menu down; To ClipBoard
// copies the picture and says so in the status bar.
TEST_F(MainFrameTest, Snapshot_TheWholeButtonDropsItsMenu_AndTheCopyIsToldInTheStatusBar)
{
    CMainFrame& main = Build();
    main.GetChildView()->ShowPlayerMode();
    constexpr size_t kFilePage = 1;
    DecompilerRibbon& ribbon = *main.GetRibbon();
    ribbon.SetActivePage(kFilePage);
    test::PumpEvents();
    wxRibbonButtonBar* bar = ribbon.BarOf(kFilePage, fc::kSnapshotToClipboard);
    ASSERT_NE(bar, nullptr);
    int menusShown = 0;
    bar->Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& event) {
        event.Skip();
        ++menusShown;
        // "To ClipBoard", the first item.
        wxTheApp->CallAfter([] {
            wxUIActionSimulator keys;
            for (int key : {WXK_DOWN, WXK_RETURN}) {
                keys.Char(key);
                test::PumpEvents(3);
            }
        });
    });
    // The picture's middle, well above the label's arrow.
    const wxRect button = bar->GetItemRect(fc::IdOf(fc::kSnapshotToClipboard));
    test::ClickAt(*bar, wxPoint(button.x + button.width / 2, button.y + button.height / 4));
    test::PumpEvents();
    EXPECT_EQ(menusShown, 1);
    EXPECT_EQ(main.GetStatusBar()->GetStatusText(0), "The snapshot has been copied to the clipboard.");
    wxClipboardLocker locked;
    ASSERT_TRUE(!!locked);
    EXPECT_TRUE(wxTheClipboard->IsSupported(wxDF_BITMAP));
}

// The guide's texts keep to the middle 400 by 300 pixels of its stage, which
// a preview narrower or lower than the stage still shows at 1:1 (it shows
// the centre).
TEST(QuickStartGuide, TextsStayInTheMiddleOfTheStage)
{
    CMySWFParse movie;
    movie.SetSourcePath(KORVEX_GUIDE_MOVIE);
    ASSERT_TRUE(movie.ParseFile(KORVEX_GUIDE_MOVIE, false));
    const kvx::TwipsRect stage = movie.GetStageRect();
    const int32_t middle = 400 * 20, middleHeight = 300 * 20;
    const int32_t left = (stage.xmin + stage.xmax - middle) / 2;
    const int32_t top = (stage.ymin + stage.ymax - middleHeight) / 2;
    const CSWFSpriteTag& root = *movie.GetRoot();
    std::map<uint16_t, kvx::TwipsRect> boxes;
    for (const CSWFTag* record : root.Children()) {
        if (record->tagCode != TagCode::DefineEditText) continue;
        kvx::RecordReader body(movie.GetRecordBody(*record));
        const kvx::DefineEditTextRecord text = kvx::ReadDefineEditText(body);
        boxes[text.id] = text.bounds;
    }
    int placed = 0;
    for (const auto& frame : root.Frames()) {
        for (const kvx::RecordSpan& record : frame->Records()) {
            if (record.tagCode != TagCode::PlaceObject2) continue;
            kvx::RecordReader body(movie.GetRecordBody(record));
            const kvx::PlaceObject2Record place = kvx::ReadPlaceObject2(body, 2, movie.GetVersion());
            ASSERT_TRUE(boxes.contains(place.characterId));
            const kvx::TwipsRect& box = boxes[place.characterId];
            EXPECT_GE(place.matrix.translateX + box.xmin, left) << place.characterId;
            EXPECT_LE(place.matrix.translateX + box.xmax, left + middle) << place.characterId;
            EXPECT_GE(place.matrix.translateY + box.ymin, top) << place.characterId;
            EXPECT_LE(place.matrix.translateY + box.ymax, top + middleHeight) << place.characterId;
            ++placed;
        }
    }
    EXPECT_GE(placed, 3);
}

// The guide names a command as the ribbon labels it, on the ribbon's page
// where it says where to find it.
TEST(QuickStartGuide, NamesCommandsAsTheRibbonLabelsThem)
{
    CMySWFParse movie;
    movie.SetSourcePath(KORVEX_GUIDE_MOVIE);
    ASSERT_TRUE(movie.ParseFile(KORVEX_GUIDE_MOVIE, false));
    std::string guide;
    for (const CSWFTag* record : movie.GetRoot()->Children()) {
        if (record->tagCode != TagCode::DefineEditText) continue;
        kvx::RecordReader body(movie.GetRecordBody(*record));
        guide += kvx::ReadDefineEditText(body).initialText + "\n";
    }
    const auto english = [](unsigned id) {
        wxString text = kvx::ToWx(std::u16string(kvx::EnglishString(id).value_or(u"?")));
        text.Replace("&", "");
        return std::string(text.utf8_str());
    };
    const struct {
        unsigned command;
        bool onItsPage;  // "Page > Label"
    } named[] = {{32890, false}, {32891, true}, {32893, false}, {32821, true}, {109, true}};
    for (const auto& c : named) {
        std::string label;
        for (const ribbon_layout::RibbonPage& page : ribbon_layout::kPages)
            for (const ribbon_layout::RibbonRow& row : page.rows)
                if (label.empty() && row.command == c.command && page.name != 0)
                    label = c.onItsPage ? english(page.name) + " > " + english(row.label) : english(row.label);
        ASSERT_FALSE(label.empty()) << c.command;
        EXPECT_NE(guide.find(label), std::string::npos) << label;
    }
}

// Help's Quick Start Guide is the program's own movie, opened from beside
// the intro; F6 and Alt+C check for updates.
TEST_F(MainFrameTest, QuickStartGuide_OpensTheGuideMovie_AndF6AndAltCCheckForUpdates)
{
    CMainFrame& main = Build();
    const fs::path guide = fs::path(kvx::DataFolder()) / "Quick Start Guide.swf";
    fs::copy_file(KORVEX_GUIDE_MOVIE, guide, fs::copy_options::overwrite_existing);
    wxCommandEvent open(wxEVT_MENU, fc::IdOf(fc::kQuickStartGuide));
    main.ProcessWindowEvent(open);
    kvx::CResourceTree& tree = *main.GetResourcePane()->GetResourceTree();
    for (int i = 0; i < 600 && tree.GetCurrentPath() != guide.string(); ++i) {
        wxMilliSleep(10);
        wxTheApp->Yield();
    }
    EXPECT_EQ(tree.GetCurrentPath(), guide.string());
    ASSERT_NE(GetSwfParser(), nullptr);
    EXPECT_GT(GetSwfParser()->GetFrameCount(), 5u) << "a page a few seconds long";
    fs::remove(guide);

    int checks = 0;
    main.Bind(wxEVT_MENU, [&checks](wxCommandEvent&) { ++checks; }, fc::IdOf(fc::kCheckForUpdates));
    wxWindow& explorer = *main.GetShellBar();
    test::PressKey(explorer, WXK_F6);
    EXPECT_EQ(checks, 1);
    explorer.SetFocus();
    test::PumpEvents(5);
    wxUIActionSimulator keys;
    keys.Char('c', wxMOD_ALT);
    test::PumpEvents();
    EXPECT_EQ(checks, 2);
}

// The Help menu names the keys of its commands; F1 still opens the main
// window's own page, Help Topics the manual's index.
TEST_F(MainFrameTest, HelpMenu_ShowsF1AndF6_AndF1OpensTheMainWindowsPage)
{
    CMainFrame& main = Build();
    const struct {
        unsigned command;
        const char* label;
    } items[] = {{fc::kHelpTopics, "&Help Topics\tF1"}, {fc::kCheckForUpdates, "&Check for Updates\tF6"}};
    for (const auto& item : items) {
        const wxMenuItem* entry = main.GetMenuBar()->FindItem(fc::IdOf(item.command));
        ASSERT_NE(entry, nullptr) << item.label;
        EXPECT_EQ(entry->GetItemLabel(), item.label);
    }
    std::vector<std::string> opened;
    const kvx::UrlOpener before = kvx::SetUrlOpener([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    test::PressKey(*main.GetShellBar(), WXK_F1);
    kvx::SetUrlOpener(before);
    EXPECT_EQ(opened, std::vector<std::string>{kvx::OnlineHelpAddress() + "interface.htm"});
}

// The two script searches wait for something to search.
TEST_F(MainFrameTest, ScriptSearches_AreDisabledWithoutScriptsToSearch)
{
    CMainFrame& main = Build();
    const auto enabled = [&main](unsigned command) {
        wxUpdateUIEvent state(fc::IdOf(command));
        state.SetEventObject(&main);
        main.GetEventHandler()->ProcessEvent(state);
        return state.GetSetEnabled() && state.GetEnabled();
    };
    main.GetChildView()->ShowPlayerMode();
    EXPECT_FALSE(enabled(fc::kSearchCurrent));
    EXPECT_FALSE(enabled(fc::kSearchAll)) << "no movie";
    main.GetChildView()->ShowCodeMode();
    EXPECT_TRUE(enabled(fc::kSearchCurrent));

    // Read whole, as the search needs it.
    kvx::GetOptionValues().general.browseWithoutParsing = 0;
    const fs::path folder = fs::path(kvx::DataFolder()) / "scripts";
    fs::create_directories(folder);
    test::SwfFixtureBuilder plain;
    plain.ShowFrame().End();
    test::SwfFixtureBuilder scripted;
    scripted.Tag(12, test::Bytes().U8(0x07).U8(0)).ShowFrame().End();  // stop()
    const struct {
        const char* name;
        test::ByteVector bytes;
        bool searchable;
    } movies[] = {{"plain.swf", plain.Fws(), false}, {"scripted.swf", scripted.Fws(), true}};
    for (const auto& movie : movies) {
        test::WriteFile(folder / movie.name, movie.bytes);
        ASSERT_TRUE(main.OpenMovieFile((folder / movie.name).string(), false)) << movie.name;
        EXPECT_EQ(enabled(fc::kSearchAll), movie.searchable) << movie.name;
    }
    fs::remove_all(folder);
}

// A product record alone makes no Flex movie: the type says what the
// export finds, once the movie is read whole.
TEST_F(MainFrameTest, MovieInfo_AProductRecordWithoutAFlexApplication_IsANormalMovie)
{
    CMainFrame& main = Build();
    const fs::path folder = fs::path(kvx::DataFolder()) / "product";
    fs::create_directories(folder);
    test::SwfFixtureBuilder movie;
    movie.Version(9).Tag(41, test::ByteVector(26, 0)).ShowFrame().End();
    test::WriteFile(folder / "built.swf", movie.Fws());
    int& lazy = kvx::GetOptionValues().general.browseWithoutParsing;
    for (int headerOnly : {1, 0}) {
        lazy = headerOnly;
        ASSERT_TRUE(main.OpenMovieFile((folder / "built.swf").string(), false));
        EXPECT_EQ(main.GetInfoSheet()->GetMoviePage()->ValueOf("File Type"), "Normal SWF") << headerOnly;
        main.GetResourcePane()->GetResourceTree()->ResetTree();
        main.GetInfoSheet()->GetMoviePage()->ShowSwfProperties({});
    }
    fs::remove_all(folder);
}

} // namespace

} // namespace kvx
