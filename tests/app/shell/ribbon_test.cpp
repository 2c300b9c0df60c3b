// The main window's ribbon as the user meets it: what a click on each
// element gives the frame, its tooltips, its drop-downs and its silence on
// right-clicks.
#include "main_frame_fixture.h"

#include "appcore/app_folders.h"
#include "appcore/application_look.h"
#include "appcore/app_profile.h"
#include "appcore/option_values.h"
#include "appcore/paths.h"
#include "appcore/lang_manager.h"
#include "app/shell/decompiler_ribbon.h"
#include "app/shell/quick_open_box.h"
#include "app/shell/ribbon_strip_pictures.h"
#include "appcore/history_records.h"
#include "appcore/recent_files_menu.h"
#include "appui/message_box.h"
#include "appui/wx_text.h"
#include "browser/pane/info_search_page.h"
#include "browser/pane/info_sheet.h"
#include "browser/pane/scintilla_wnd.h"
#include "explorer/core/file_operations.h"
#include "preview/pane/child_view.h"
#include "support/fixtures.h"
#include "support/swf_fixture_builder.h"
#include "ui_actions.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <wx/combobox.h>
#include <wx/image.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/dcclient.h>
#include <wx/ribbon/art.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/page.h>
#include <wx/ribbon/panel.h>
#include <wx/uiaction.h>

namespace kvx {

namespace {

namespace fc = frame_command;
namespace rl = ribbon_layout;
using test::MainFrameTest;

// Sees the menu and context-menu events that reach the frame before any
// handler of the frame, and keeps them from it.
class FrameEventRecorder : public wxEvtHandler {
public:
    explicit FrameEventRecorder(wxWindow& frame) : frame_(frame) { frame_.PushEventHandler(this); }
    ~FrameEventRecorder() override { frame_.PopEventHandler(); }
    std::vector<int> commands;
    int contextMenus = 0;
    // Answers every update request with "enabled", as if the frame could
    // carry out every command now.
    bool enableAll = false;

protected:
    bool TryBefore(wxEvent& event) override
    {
        if (event.GetEventType() == wxEVT_MENU) {
            commands.push_back(event.GetId());
            return true;
        }
        if (event.GetEventType() == wxEVT_CONTEXT_MENU) {
            ++contextMenus;
            return true;
        }
        if (event.GetEventType() == wxEVT_UPDATE_UI && enableAll) {
            static_cast<wxUpdateUIEvent&>(event).Enable(true);
            return true;
        }
        return wxEvtHandler::TryBefore(event);
    }

private:
    wxWindow& frame_;
};

std::vector<wxString> PanelNames(DecompilerRibbon& ribbon, size_t page)
{
    std::vector<wxString> names;
    for (wxWindow* child : ribbon.GetPage(int(page))->GetChildren())
        if (auto* panel = dynamic_cast<wxRibbonPanel*>(child)) names.push_back(panel->GetLabel());
    return names;
}

// A click on every element of every page that runs a command gives the
// frame that command (a split button's main part; drop-downs only drop down).
// The elements follow the frame's update rules: Save is off with nothing to save.
TEST_F(MainFrameTest, Ribbon_EveryElementsClickGivesTheFrameItsCommand)
{
    CMainFrame& main = Build();
    DecompilerRibbon& ribbon = *main.GetRibbon();
    EXPECT_EQ(ribbon.GetActivePage(), int(rl::kFirstShownPage));
    FrameEventRecorder recorder(main);
    wxRibbonButtonBar* editBar = ribbon.BarOf(1, fc::kSave);
    ASSERT_NE(editBar, nullptr);
    test::PumpEvents();
    test::ClickAt(*editBar, editBar->GetItemRect(fc::IdOf(fc::kSave)).GetTopLeft() + wxPoint(6, 6));
    EXPECT_TRUE(recorder.commands.empty());

    recorder.enableAll = true;
    for (size_t page = 0; page < std::size(rl::kPages); ++page) {
        ribbon.SetActivePage(page);
        test::PumpEvents();
        for (const rl::RibbonRow& row : rl::kPages[page].rows) {
            if (row.kind == rl::Panel || row.kind == rl::Dropdown || row.kind == rl::FindBox ||
                row.kind == rl::QuickOpenBox)
                continue;
            wxRibbonButtonBar* bar = ribbon.BarOf(page, row.command);
            ASSERT_NE(bar, nullptr) << row.command;
            const wxRect rect = bar->GetItemRect(fc::IdOf(row.command));
            ASSERT_FALSE(rect.IsEmpty()) << "page " << page << ", command " << row.command;
            recorder.commands.clear();
            // The top left corner is the main part of a split button, large or small.
            test::ClickAt(*bar, rect.GetTopLeft() + wxPoint(6, 6));
            EXPECT_EQ(recorder.commands, std::vector<int>{fc::IdOf(row.command)})
                << "page " << page << ", command " << row.command;
        }
    }
    test::SaveScreenshot("ribbon-help-page.png");
}

// A panel is never narrower than its title ("SnapSh" was all the snapshot
// panel showed of "Snapshot").
TEST_F(MainFrameTest, Ribbon_PanelTitlesShowWhole)
{
    DecompilerRibbon& ribbon = *Build().GetRibbon();
    for (size_t page = 0; page < std::size(rl::kPages); ++page) {
        ribbon.SetActivePage(page);
        test::PumpEvents();
        for (wxWindow* child : ribbon.GetPage(int(page))->GetChildren()) {
            auto* panel = dynamic_cast<wxRibbonPanel*>(child);
            if (!panel || panel->GetLabel().empty()) continue;
            wxClientDC dc(panel);
            dc.SetFont(panel->GetArtProvider()->GetFont(wxRIBBON_ART_PANEL_LABEL_FONT));
            EXPECT_GT(panel->GetSize().x, dc.GetTextExtent(panel->GetLabel()).x + 4)
                << "page " << page << ": " << panel->GetLabel();
        }
    }
}

// The tooltip is the part of the command's text after its line feed; the
// snapshot button, whose label string is empty, is there without a label;
// the panel named by a key hint in brackets loses it.
TEST_F(MainFrameTest, Ribbon_TooltipsAreTheTextsAfterTheLineFeed_AndEmptyLabelsStayEmpty)
{
    CMainFrame& main = Build();
    DecompilerRibbon& ribbon = *main.GetRibbon();
    ribbon.SetActivePage(size_t(1));
    test::PumpEvents();
    wxRibbonButtonBar* exportBar = ribbon.BarOf(1, 32869);
    ASSERT_NE(exportBar, nullptr);
    const wxRect rect = exportBar->GetItemRect(fc::IdOf(32869));
    wxUIActionSimulator mouse;
    mouse.MouseMove(exportBar->ClientToScreen(rect.GetTopLeft() + wxPoint(8, 8)));
    test::PumpEvents();
    EXPECT_EQ(exportBar->GetToolTipText(), "Export To FLA/FLEX");

    wxRibbonButtonBar* snapshot = ribbon.BarOf(1, 103);
    ASSERT_NE(snapshot, nullptr);
    EXPECT_NE(snapshot->GetItemById(fc::IdOf(103)), nullptr);
    EXPECT_EQ(PanelNames(ribbon, 1), (std::vector<wxString>{"Quick Open", "Export", "SnapShot", "Edit"}));
    // The quick-open box is the Quick Open panel's, no bar of its own.
    EXPECT_TRUE(ribbon.IsDescendant(main.GetQuickOpenBox()));
    EXPECT_EQ(main.GetToolBar(), nullptr);
    EXPECT_EQ(PanelNames(ribbon, 2), (std::vector<wxString>{"Search", "ActionScript"}));
}

// Right-clicks on the tabs, a button and a panel show no menu: no context
// menu request leaves the ribbon.
TEST_F(MainFrameTest, Ribbon_RightClicksShowNoMenu)
{
    CMainFrame& main = Build();
    DecompilerRibbon& ribbon = *main.GetRibbon();
    FrameEventRecorder recorder(main);
    wxRibbonButtonBar* bar = ribbon.BarOf(1, 32891);
    ASSERT_NE(bar, nullptr);
    const wxPoint places[] = {ribbon.ClientToScreen(wxPoint(60, 10)),
                              bar->ClientToScreen(bar->GetItemRect(fc::IdOf(32891)).GetTopLeft() + wxPoint(6, 6)),
                              bar->GetParent()->GetScreenRect().GetBottomRight() - wxPoint(4, 4)};
    wxUIActionSimulator mouse;
    for (const wxPoint& place : places) {
        mouse.MouseMove(place);
        test::PumpEvents();
        mouse.MouseClick(wxMOUSE_BTN_RIGHT);
        test::PumpEvents();
    }
    EXPECT_EQ(recorder.contextMenus, 0);
    EXPECT_TRUE(recorder.commands.empty());
    EXPECT_EQ(ribbon.GetActivePage(), int(rl::kFirstShownPage));
}

// The drop-downs: the looks with the frame's ids, the recent files ("None",
// disabled, while there are none), the tutorials and the snapshot targets.
TEST_F(MainFrameTest, Ribbon_DropDownMenusCarryTheFramesCommands)
{
    CMainFrame& main = Build();
    DecompilerRibbon& ribbon = *main.GetRibbon();
    const std::unique_ptr<wxMenu> looks = ribbon.CreateMenu(rl::Menu::Looks);
    ASSERT_GT(looks->GetMenuItemCount(), 0u);
    EXPECT_EQ(looks->GetMenuItems()[0]->GetId(), fc::IdOf(fc::kFirstLook));
    EXPECT_TRUE(looks->GetMenuItems()[0]->IsRadio());

    const std::unique_ptr<wxMenu> recent = ribbon.CreateMenu(rl::Menu::RecentFiles);
    ASSERT_EQ(recent->GetMenuItemCount(), 1u);
    EXPECT_EQ(recent->GetMenuItems()[0]->GetItemLabelText(), "None");
    EXPECT_FALSE(recent->GetMenuItems()[0]->IsEnabled());

    const std::unique_ptr<wxMenu> tutorials = ribbon.CreateMenu(rl::Menu::Tutorials);
    ASSERT_EQ(tutorials->GetMenuItemCount(), 2u);
    EXPECT_EQ(tutorials->GetMenuItems()[1]->GetId(), fc::IdOf(fc::kQuickStartGuide));
    const std::unique_ptr<wxMenu> favorites = ribbon.CreateMenu(rl::Menu::Favorites);
    EXPECT_NE(favorites->FindItem(explorer_command::kAddToFavorites), nullptr);
}

// With 50 recent files the menu lists the newest 41, oldest first, and
// item k opens the entry 9 + k; the frame's File menu is not involved.
TEST_F(MainFrameTest, Ribbon_RecentFiles_ListTheNewest41_EachItemOpeningItsOwnEntry)
{
    CMainFrame& main = Build();
    HISTORY_RECORD::CRecentFilesRecord& recent = GetRecentFilesRecord();
    recent.ClearRecords();
    recent.SetMaxCount(128);
    for (int i = 0; i < 50; ++i) recent.AddRecord((scratch / ("movie" + std::to_string(i) + ".swf")).string());
    const std::unique_ptr<wxMenu> menu = main.GetRibbon()->CreateMenu(rl::Menu::RecentFiles);
    ASSERT_EQ(menu->GetMenuItemCount(), 41u);
    EXPECT_TRUE(menu->GetMenuItems()[0]->GetItemLabelText().EndsWith("movie9.swf"));
    EXPECT_TRUE(menu->GetMenuItems()[40]->GetItemLabelText().EndsWith("movie49.swf"));

    std::vector<wxString> messages;
    kvx::SetMessageBoxPresenter([&messages](wxWindow*, const wxString& text, const wxString&, long) {
        messages.push_back(text);
        return wxID_OK;
    });
    // The files are not there: the message names the file the item opened.
    wxCommandEvent item(wxEVT_MENU, menu->GetMenuItems()[3]->GetId());
    main.ProcessWindowEvent(item);
    kvx::SetMessageBoxPresenter(nullptr);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].Contains("movie12.swf")) << messages[0];
    recent.ClearRecords();
    EXPECT_EQ(kvx::FirstRecentShown(41), 0u);
}

// While the language is fixed the View page has no Languages panel.
TEST_F(MainFrameTest, Ribbon_WithTheLanguageFixed_TheViewPageHasNoLanguagesPanel)
{
    kvx::AppProfile().SetString("", "Lang.Fixed", "yes");
    FreeLangManager();
    CMainFrame& main = Build();
    EXPECT_EQ(PanelNames(*main.GetRibbon(), 3), (std::vector<wxString>{"Panels", "Refresh", "Style"}));
    CloseFrame();
    kvx::AppProfile().DeleteValue("", "Lang.Fixed");
    FreeLangManager();
}

// Three languages in the data folder: the View page has a Languages panel
// whose menu lists all three.
TEST_F(MainFrameTest, Ribbon_WithLanguagesToChoose_TheViewPageHasTheLanguagesPanel)
{
    namespace fs = std::filesystem;
    const fs::path catalogue = fs::path(kvx::DataFolder()) / "Languages" / "Languages.xml";
    std::stringstream before;
    before << std::ifstream(catalogue).rdbuf();
    std::ofstream(catalogue)
        << "<languages>"
           "<lang elname=\"English\" ltype=\"en\" langrange=\"0409\" ltransdatas=\"\"/>"
           "<lang elname=\"Deutsch\" ltype=\"de\" langrange=\"0407\" ltransdatas=\"de.lng\"/>"
           "<lang elname=\"Italiano\" ltype=\"it\" langrange=\"0410\" ltransdatas=\"it.lng\"/>"
           "</languages>";
    FreeLangManager();
    CMainFrame& main = Build();
    DecompilerRibbon& ribbon = *main.GetRibbon();
    EXPECT_EQ(PanelNames(ribbon, 3), (std::vector<wxString>{"Panels", "Refresh", "Style", "Languages"}));
    const std::unique_ptr<wxMenu> menu = ribbon.CreateMenu(rl::Menu::Languages);
    ASSERT_EQ(menu->GetMenuItemCount(), 3u);
    EXPECT_EQ(menu->GetMenuItems()[2]->GetId(), fc::IdOf(fc::kFirstLanguage) + 2);
    ribbon.SetActivePage(size_t(3));
    test::PumpEvents();
    test::SaveScreenshot("ribbon-view-page-with-languages.png");
    CloseFrame();
    std::ofstream(catalogue) << before.str();
    FreeLangManager();
}

} // namespace

namespace {

// Enter in the search box searches the code view shown for the trimmed
// text, as Search Current AS does: matching case while Ignore Case is off
// (and saying so when nothing matches), ignoring it once the box is
// checked; a text found joins the search history and the box's list once.
TEST_F(MainFrameTest, Ribbon_FindBox_SearchesTheCodeViewWithTheOptions_AndRemembersWhatItFound)
{
    CMainFrame& main = Build();
    std::vector<wxString> messages;
    kvx::SetMessageBoxPresenter([&messages](wxWindow*, const wxString& text, const wxString&, long) {
        messages.push_back(text);
        return wxID_OK;
    });
    HISTORY_RECORD::CFindHistoryRecord& history = GetFindHistoryRecord();
    history.ClearRecords();
    if (history.GetMaxCount() < 1) history.SetMaxCount(20);
    CScintillaWnd& code = *main.GetChildView()->CodeView();
    code.SetText("var Foo = 1;\r\nFoo++;\r\n");
    DecompilerRibbon& ribbon = *main.GetRibbon();
    ribbon.SetActivePage(size_t(2));
    test::PumpEvents();
    test::SaveScreenshot("ribbon-actionscript-page.png");
    wxComboBox& box = *ribbon.FindBox();
    ASSERT_TRUE(box.IsShownOnScreen());
    test::ClickAt(box, wxPoint(20, box.GetSize().y / 2));
    wxUIActionSimulator keys;
    keys.Text("  foo ");
    keys.Char(WXK_RETURN);
    test::PumpEvents();
    EXPECT_EQ(messages, std::vector<wxString>{"Cannot find the string \"foo\"."});
    EXPECT_TRUE(history.GetRecords().empty());

    wxRibbonButtonBar* options = ribbon.BarOf(2, fc::kIgnoreCase);
    ASSERT_NE(options, nullptr);
    // Small boxes beside their labels, stacked in one column.
    const wxRect wholeWord = options->GetItemRect(fc::IdOf(fc::kWholeWord));
    for (const unsigned command : {fc::kSearchUp, fc::kIgnoreCase}) {
        EXPECT_EQ(options->GetItemRect(fc::IdOf(command)).x, wholeWord.x) << command;
        EXPECT_EQ(options->GetItemRect(fc::IdOf(command)).height, wholeWord.height) << command;
    }
    test::ClickAt(*options, options->GetItemRect(fc::IdOf(fc::kIgnoreCase)).GetTopLeft() + wxPoint(6, 6));
    EXPECT_TRUE(ribbon.SearchState().ignoreCase);
    test::ClickAt(box, wxPoint(20, box.GetSize().y / 2));
    keys.Char(WXK_RETURN);
    test::PumpEvents();
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(code.GetSelectedText(), "Foo");
    EXPECT_EQ(history.GetRecords(), std::vector<std::string>{"foo"});
    ASSERT_EQ(box.GetCount(), 1u);
    EXPECT_EQ(box.GetSelection(), 0);

    // Search Current AS (there while a script is shown) finds the next one;
    // the text is kept once.
    main.GetChildView()->ShowCodeMode();
    test::PumpEvents();
    wxRibbonButtonBar* search = ribbon.BarOf(2, fc::kSearchCurrent);
    test::ClickAt(*search, search->GetItemRect(fc::IdOf(fc::kSearchCurrent)).GetTopLeft() + wxPoint(6, 6));
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(code.GetSelectionStart(), int(std::string("var Foo = 1;\r\n").size()));
    EXPECT_EQ(history.GetRecords().size(), 1u);
    EXPECT_EQ(box.GetCount(), 1u);
    kvx::SetMessageBoxPresenter(nullptr);
    history.ClearRecords();
}

// In every look a hovered panel's title stands out from the band behind it.
TEST_F(MainFrameTest, Ribbon_HoveredPanelTitles_StandOutInEveryLook)
{
    CMainFrame& main = Build();
    DecompilerRibbon& ribbon = *main.GetRibbon();
    wxRibbonArtProvider& art = *ribbon.GetArtProvider();
    for (const kvx::ApplicationLook& look : kvx::ApplicationLooks()) {
        ribbon.ApplyLook(look);
        const double band = (art.GetColour(wxRIBBON_ART_PANEL_HOVER_LABEL_BACKGROUND_COLOUR).GetLuminance() +
                             art.GetColour(wxRIBBON_ART_PANEL_HOVER_LABEL_BACKGROUND_GRADIENT_COLOUR).GetLuminance()) /
                            2;
        const double title = art.GetColour(wxRIBBON_ART_PANEL_HOVER_LABEL_COLOUR).GetLuminance();
        EXPECT_GT(std::abs(title - band), 0.4) << look.menuText;
    }
}

// The search options show check boxes, ticked while the option holds.
TEST_F(MainFrameTest, Ribbon_SearchOptions_ShowTheirStateAsCheckBoxes)
{
    CMainFrame& main = Build();
    DecompilerRibbon& ribbon = *main.GetRibbon();
    ribbon.SetActivePage(size_t(2));
    test::PumpEvents();
    wxRibbonButtonBar* options = ribbon.BarOf(2, fc::kIgnoreCase);
    ASSERT_NE(options, nullptr);
    // Small boxes beside their labels, stacked in one column.
    const wxRect wholeWord = options->GetItemRect(fc::IdOf(fc::kWholeWord));
    for (const unsigned command : {fc::kSearchUp, fc::kIgnoreCase}) {
        EXPECT_EQ(options->GetItemRect(fc::IdOf(command)).x, wholeWord.x) << command;
        EXPECT_EQ(options->GetItemRect(fc::IdOf(command)).height, wholeWord.height) << command;
    }
    const int black = test::ScreenPixelsOf(*options, 0x000000);
    test::ClickAt(*options, options->GetItemRect(fc::IdOf(fc::kIgnoreCase)).GetTopLeft() + wxPoint(6, 6));
    EXPECT_TRUE(ribbon.SearchState().ignoreCase);
    test::SaveScreenshot("ribbon-search-options.png");
    EXPECT_GT(test::ScreenPixelsOf(*options, 0x000000), black) << "no tick drawn";
    test::ClickAt(*options, options->GetItemRect(fc::IdOf(fc::kIgnoreCase)).GetTopLeft() + wxPoint(6, 6));
    EXPECT_FALSE(ribbon.SearchState().ignoreCase);
    EXPECT_EQ(test::ScreenPixelsOf(*options, 0x000000), black);
}

// Ctrl+F in the code view brings the search box up, focused and filled with
// the selection; Enter then searches for it.
TEST_F(MainFrameTest, Ribbon_CtrlFInTheCodeView_FocusesTheSearchBoxWithTheSelection)
{
    CMainFrame& main = Build();
    main.GetChildView()->ShowCodeMode();
    CScintillaWnd& code = *main.GetChildView()->CodeView();
    test::PumpEvents();
    ASSERT_TRUE(code.IsShownOnScreen());
    code.SetText("var Foo = 1;\r\nFoo++;\r\n");
    DecompilerRibbon& ribbon = *main.GetRibbon();
    ribbon.SetActivePage(size_t(0));
    code.SetSelection(4, 7);
    code.SetFocus();
    test::PumpEvents();
    wxUIActionSimulator keys;
    keys.Char('f', wxMOD_CONTROL);
    test::PumpEvents();
    test::SaveScreenshot("ribbon-ctrl-f-find-box.png");
    wxComboBox& box = *ribbon.FindBox();
    EXPECT_EQ(ribbon.GetActivePage(), 2);
    EXPECT_TRUE(box.IsShownOnScreen());
    EXPECT_EQ(wxWindow::FindFocus(), &box);
    EXPECT_EQ(box.GetValue(), "Foo");
    keys.Char(WXK_RETURN);
    test::PumpEvents();
    EXPECT_EQ(code.GetSelectionStart(), int(std::string("var Foo = 1;\r\n").size()));
    GetFindHistoryRecord().ClearRecords();
    kvx::AppProfile().DeleteSection("CrystalEdit\\Find");
}

// Search All AS searches every script of the opened movie and shows the
// hits on the Search Results page, bringing the hidden information pane up.
TEST_F(MainFrameTest, Ribbon_SearchAll_ListsTheMoviesHitsOnTheSearchResultsPage)
{
    CMainFrame& main = Build();
    kvx::GetOptionValues().general.browseWithoutParsing = 0;
    std::vector<wxString> messages;
    kvx::SetMessageBoxPresenter([&messages](wxWindow*, const wxString& text, const wxString&, long) {
        messages.push_back(text);
        return wxID_OK;
    });
    test::SwfFixtureBuilder movie;
    movie.Tag(12, test::Bytes().U8(0x07).U8(0x00)).ShowFrame().Tag(12, test::Bytes().U8(0x07).U8(0x00)).ShowFrame().End();
    const test::ScratchDir scratch;
    const std::string path = (scratch / "scripts.swf").string();
    test::WriteFile(path, movie.Fws());
    if (main.IsPaneShown(CMainFrame::kInformationId)) main.TogglePane(CMainFrame::kInformationId);
    main.OpenMovieFile(path, false);
    wxTheApp->Yield();

    DecompilerRibbon& ribbon = *main.GetRibbon();
    ribbon.SetActivePage(size_t(2));
    test::PumpEvents();
    wxComboBox& box = *ribbon.FindBox();
    test::ClickAt(box, wxPoint(20, box.GetSize().y / 2));
    wxUIActionSimulator keys;
    keys.Text("stop");
    wxRibbonButtonBar* bar = ribbon.BarOf(2, fc::kSearchAll);
    ASSERT_NE(bar, nullptr);
    test::ClickAt(*bar, bar->GetItemRect(fc::IdOf(fc::kSearchAll)).GetTopLeft() + wxPoint(6, 6));
    test::PumpEvents();
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_TRUE(main.IsPaneShown(CMainFrame::kInformationId));
    CDlgInfoSheet& sheet = *main.GetInfoSheet();
    EXPECT_EQ(sheet.GetSelection(), CDlgInfoSheet::kSearchResults);
    // The main timeline's entry, its two frames and their scripts.
    EXPECT_GE(sheet.GetSearchPage()->GetList()->GetItemCount(), 4);
    test::SaveScreenshot("ribbon-search-all.png");
    kvx::SetMessageBoxPresenter(nullptr);
}

// With no extractor tool beside the program, Tools > Tarvolex is greyed as
// the explorer's menu greys it, and its tooltip says where the tool is looked for.
TEST_F(MainFrameTest, Ribbon_TarvolexButton_IsGreyedWithItsReason_WhileTheToolIsMissing)
{
    ASSERT_EQ(kvx::FindExtractorTool(kvx::GetApplicationFolder()), "");
    CMainFrame& main = Build();
    DecompilerRibbon& ribbon = *main.GetRibbon();
    const size_t tools = 5;
    ribbon.SetActivePage(tools);
    test::PumpEvents();
    wxRibbonButtonBar* bar = ribbon.BarOf(tools, fc::kExtractor);
    ASSERT_NE(bar, nullptr);
    const int id = fc::IdOf(fc::kExtractor);

    wxUpdateUIEvent state(id);
    state.SetEventObject(bar);
    bar->ProcessWindowEvent(state);
    EXPECT_TRUE(state.GetSetEnabled() && !state.GetEnabled()) << "the frame's update answer";
    // A greyed button gives the frame no command when clicked.
    main.UpdateWindowUI(wxUPDATE_UI_RECURSE);
    FrameEventRecorder recorder(main);
    test::ClickAt(*bar, bar->GetItemRect(id).GetTopLeft() + wxPoint(8, 8));
    EXPECT_TRUE(recorder.commands.empty());

    wxUIActionSimulator mouse;
    mouse.MouseMove(bar->ClientToScreen(bar->GetItemRect(id).GetTopLeft() + wxPoint(8, 8)));
    test::PumpEvents();
    const wxString why = kvx::ToWx(FormatLangString(62211, {kvx::GetApplicationFolder()}));
    EXPECT_EQ(bar->GetToolTipText(), why);
    test::SaveScreenshot("ribbon-tarvolex-missing.png");
}

// A strip of three 16-pixel tiles (blue, red, blue): tile 1 is the red one;
// past the strip's end a picture is still there; -1 is a clear picture.
TEST(RibbonStripPicture, CutsTheTileOfTheIndex_ElseAStockOrClearPicture)
{
    // The program loads the image handlers at start.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    test::ScratchDir folder;
    wxImage strip(48, 16);
    strip.SetRGB(wxRect(0, 0, 48, 16), 0, 0, 255);
    strip.SetRGB(wxRect(16, 0, 16, 16), 255, 0, 0);
    ASSERT_TRUE(strip.SaveFile(wxString::FromUTF8((folder / "990.png").string()), wxBITMAP_TYPE_PNG));
    SetRibbonStripFolder(folder.path().string());

    const wxImage red = RibbonStripPicture(990, 1, 16, 32869).ConvertToImage();
    ASSERT_EQ(red.GetSize(), wxSize(16, 16));
    EXPECT_EQ(red.GetRed(0, 0), 255);
    EXPECT_EQ(red.GetBlue(15, 15), 0);
    EXPECT_TRUE(RibbonStripPicture(990, 3, 16, 32869).IsOk());
    const wxImage clear = RibbonStripPicture(990, -1, 16, 32869).ConvertToImage();
    ASSERT_TRUE(clear.HasAlpha());
    EXPECT_EQ(clear.GetAlpha(8, 8), 0);
    SetRibbonStripFolder(kvx::DataFolder() + "/ribbon");
}

} // namespace

} // namespace kvx
