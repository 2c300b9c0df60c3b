// The options sheet as the user meets it: opened from the ribbon's Config
// page on one page at a time, changed with clicks and keys, kept with OK and
// dropped with Cancel.
#include "main_frame_fixture.h"

#include "app/shell/decompiler_ribbon.h"
#include "app/shell/frame_commands.h"
#include "app/shell/option_action_page.h"
#include "app/shell/option_general_page.h"
#include "app/shell/option_sheet.h"
#include "appcore/app_profile.h"
#include "appcore/option_values.h"
#include "appui/message_box.h"
#include "appui/online_help.h"
#include "browser/pane/scintilla_wnd.h"
#include "modal_helpers.h"
#include "ui_actions.h"

#include <memory>
#include <utility>
#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/spinctrl.h>

namespace kvx {

namespace {

namespace fc = frame_command;
using test::MainFrameTest;

// One index serves both to show the ribbon page and to look up its button bar, so the bar that
// gets the click is the one on screen.
constexpr size_t kConfigPage = 4;

using SheetAction = std::function<void(wxDialog&)>;

// Clicks the Config page's button of the command; the action runs in the
// sheet the command opens (armed when the command reaches the frame, so that
// the wait for the sheet starts with it).
void OpenFromRibbon(CMainFrame& main, unsigned command, SheetAction action)
{
    // The handler stays bound to the frame after this function returns, and the last check here
    // reads the same slot, so both share ownership of one action instead of holding copies.
    auto pending = std::make_shared<SheetAction>(std::move(action));
    const int id = fc::IdOf(command);
    // Nothing unbinds this handler. A second call with the same command adds another one, and the
    // older finds its slot empty and does nothing. Skip lets the frame's own handler go on to open
    // the sheet.
    main.Bind(wxEVT_MENU, [pending](wxCommandEvent& event) {
        // The exchange empties the slot as the action is handed over, so one command arms one
        // sheet. It has to happen before the frame's handler runs, because the sheet then blocks
        // in its modal loop.
        if (*pending) test::WhenModalShows(std::exchange(*pending, nullptr));
        event.Skip();
    }, id);
    DecompilerRibbon& ribbon = *main.GetRibbon();
    // The click goes to a place on the screen, so the page has to be the active one and laid out
    // before its bar is asked for a button rectangle.
    ribbon.SetActivePage(kConfigPage);
    test::PumpEvents();
    wxRibbonButtonBar* bar = ribbon.BarOf(kConfigPage, command);
    ASSERT_NE(bar, nullptr) << command;
    // Six pixels in from the corner lands inside the button and off its border.
    test::ClickAt(*bar, bar->GetItemRect(id).GetTopLeft() + wxPoint(6, 6));
    // An action still in the slot means the handler never ran, so the click missed the button or
    // the button sent another command.
    EXPECT_FALSE(*pending) << "command " << command << " did not reach the frame";
}

// The cast checks the class as well as the id: a control of another type under that id is reported
// just like a missing one.
template <class Control>
Control& ControlOf(wxWindow& page, int id)
{
    auto* control = dynamic_cast<Control*>(page.FindWindow(id));
    EXPECT_NE(control, nullptr) << id;
    return *control;
}

// A check box or a radio button, clicked on its mark.
void ClickCheckBox(wxWindow& page, int id)
{
    wxWindow* box = page.FindWindow(id);
    ASSERT_NE(box, nullptr) << id;
    // The mark sits at the left end, centred in height, so this point hits it however long the
    // label is.
    test::ClickAt(*box, wxPoint(8, box->GetSize().y / 2));
}

// The standard ids (OK, Cancel) are looked up among the dialog's descendants, and the click at the
// centre ends the modal loop. Without it the test would hang in the open sheet.
void ClickSheetButton(wxDialog& sheet, int id)
{
    wxWindow* button = sheet.FindWindow(id);
    ASSERT_NE(button, nullptr);
    test::ClickAt(*button, wxPoint(button->GetSize().x / 2, button->GetSize().y / 2));
}

// Up arrow presses in the indent box, as many as it takes from the size shown.
void StepIndentTo(CDlgOptionAction& page, int size)
{
    wxSpinCtrl& indent = ControlOf<wxSpinCtrl>(page, CDlgOptionAction::kIndentSize);
    // A click near the left end gives the text part the focus and stays clear of the arrows at the
    // right, which would change the value.
    test::ClickAt(indent, wxPoint(10, indent.GetSize().y / 2));
    // The value is read again after each press: from 4 to 8 takes four presses. A box already at
    // or above the size gets none, so this helper can only raise it.
    while (indent.GetValue() < size) {
        const int before = indent.GetValue();
        test::PressKey(indent, WXK_UP);
        // A press without effect, at the upper limit or without the focus, would otherwise repeat
        // for ever.
        if (indent.GetValue() == before) {
            ADD_FAILURE() << "the indent box did not step up";
            return;
        }
    }
}

TEST_F(MainFrameTest, OptionSheet_GeneralAndActionCommands_ShowTheirOwnPageAlone)
{
    CMainFrame& main = Build();
    std::vector<wxString> pages;
    // The same check runs for both commands and cannot tell which one opened the sheet, so it
    // collects page names. The comparison at the end proves the order, and a sheet that never
    // opened shows as a missing name.
    const auto note = [&pages](wxDialog& dialog) {
        auto* sheet = dynamic_cast<CDlgOptionSheet*>(&dialog);
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->GetTitle(), "Choix");  // "Options", translated
        EXPECT_EQ(sheet->GetBookCtrl()->GetPageCount(), 1u);
        EXPECT_EQ(sheet->FindWindow(wxID_APPLY), nullptr);
        pages.push_back(sheet->GetBookCtrl()->GetPage(0)->GetName());
        // The page held by the sheet picks the file name, so the second picture does not overwrite
        // the first.
        test::SaveScreenshot(sheet->GeneralPage() ? "options-general.png" : "options-action.png");
        ClickSheetButton(dialog, wxID_CANCEL);
    };
    OpenFromRibbon(main, fc::kGeneralOptions, note);
    OpenFromRibbon(main, fc::kActionScriptOptions, note);
    EXPECT_EQ(pages, (std::vector<wxString>{"General Configuration", "Action"}));
}

// F1 in a page opens the manual at that page's section.
TEST_F(MainFrameTest, OptionSheet_F1_OpensTheHelpOfThePageShown)
{
    CMainFrame& main = Build();
    std::vector<std::string> opened;
    // No browser is started: the recorder keeps the address and reports success. The former opener
    // is put back once both sheets are closed, since this one refers to a local vector.
    const kvx::UrlOpener before = kvx::SetUrlOpener([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    const auto pressF1 = [](wxDialog& dialog) {
        auto* sheet = dynamic_cast<CDlgOptionSheet*>(&dialog);
        ASSERT_NE(sheet, nullptr);
        wxWindow* page = sheet->GetBookCtrl()->GetPage(0);
        // The key goes to a control inside the page when there is one, so the request for help has
        // to find its way from there to the page.
        wxWindow* control = page->GetChildren().empty() ? page : page->GetChildren().front();
        control->SetFocus();
        test::PumpEvents();
        test::PressKey(*control, WXK_F1);
        ClickSheetButton(dialog, wxID_CANCEL);
    };
    OpenFromRibbon(main, fc::kGeneralOptions, pressF1);
    OpenFromRibbon(main, fc::kActionScriptOptions, pressF1);
    kvx::SetUrlOpener(before);
    const std::string base = kvx::OnlineHelpAddress();
    // The two addresses differ only in the anchor after the file name. The exact list also proves
    // that one key press opens one address.
    EXPECT_EQ(opened, (std::vector<std::string>{base + "config.htm#general", base + "config.htm#as"}));
}

TEST_F(MainFrameTest, OptionSheet_GeneralPage_OkKeepsTheChanges_CancelDropsThem_PromptsAreWrittenAtOnce)
{
    CMainFrame& main = Build();
    // A reference to the live options, so the later checks see what the sheet stored without
    // asking again.
    kvx::GeneralOptions& general = kvx::GetOptionValues().general;
    // The clicks below toggle. They mean "switch off" only if the value starts at 1.
    ASSERT_EQ(general.browseWithoutParsing, 1);

    OpenFromRibbon(main, fc::kGeneralOptions, [](wxDialog& dialog) {
        CDlgOptionGeneral& page = *static_cast<CDlgOptionSheet&>(dialog).GeneralPage();
        ClickCheckBox(page, CDlgOptionGeneral::kBrowseWithoutParsing);
        ClickCheckBox(page, CDlgOptionGeneral::kOverwriteWarning);
        // Shows that the click landed. Otherwise the check after Cancel would pass without
        // anything having been changed.
        EXPECT_FALSE(ControlOf<wxCheckBox>(page, CDlgOptionGeneral::kBrowseWithoutParsing).GetValue());
        ClickSheetButton(dialog, wxID_CANCEL);
    });
    EXPECT_EQ(general.browseWithoutParsing, 1);
    // The prompt flag answers at once, Cancel or not.
    EXPECT_EQ(kvx::AppProfile().GetInt("Options\\General", "Overrite Warning", 9), 0);

    OpenFromRibbon(main, fc::kGeneralOptions, [](wxDialog& dialog) {
        CDlgOptionGeneral& page = *static_cast<CDlgOptionSheet&>(dialog).GeneralPage();
        // The same two boxes clicked before Cancel now differ: the first is ticked again, the
        // second has stayed off.
        EXPECT_TRUE(ControlOf<wxCheckBox>(page, CDlgOptionGeneral::kBrowseWithoutParsing).GetValue());
        EXPECT_FALSE(ControlOf<wxCheckBox>(page, CDlgOptionGeneral::kOverwriteWarning).GetValue());
        // One renderer draws every thumbnail: the choice cannot be made, and says why.
        const wxCheckBox& ownerDraw = ControlOf<wxCheckBox>(page, CDlgOptionGeneral::kExploreOwnerDraw);
        EXPECT_FALSE(ownerDraw.IsEnabled());
        EXPECT_FALSE(ownerDraw.GetToolTipText().empty());
        ClickCheckBox(page, CDlgOptionGeneral::kBrowseWithoutParsing);
        ClickCheckBox(page, CDlgOptionGeneral::kLoadAllSymbols);
        ClickSheetButton(dialog, wxID_OK);
    });
    EXPECT_EQ(general.browseWithoutParsing, 0);
    EXPECT_EQ(general.loadAllSymbolsBeforeExplore, 1);
    // What OK stored reaches the profile when the program ends.
    kvx::ReleaseOptionValues();
    // The values are read from the profile, not through the reference, which is not used again
    // once the option values are released.
    EXPECT_EQ(kvx::AppProfile().GetInt("Options\\General", "Browse Without Parsing", 9), 0);
    EXPECT_EQ(kvx::AppProfile().GetInt("Options\\General", "Load All Symbol Before Explore", 9), 1);
    EXPECT_EQ(kvx::AppProfile().GetInt("Options\\General", "Overrite Warning", 9), 0);
}

TEST_F(MainFrameTest, OptionSheet_ActionPage_SampleFollowsTheControls_OkKeepsThem)
{
    CMainFrame& main = Build();
    OpenFromRibbon(main, fc::kActionScriptOptions, [](wxDialog& dialog) {
        CDlgOptionAction& page = *static_cast<CDlgOptionSheet&>(dialog).ActionPage();
        StepIndentTo(page, 8);
        test::PumpEvents();
        const std::string sample = page.Sample()->GetText().utf8_string();
        // Eight spaces stand before the call, one level at the new size, and the brace still has a
        // line of its own because the brace style has not been changed yet.
        EXPECT_NE(sample.find("{\r\n        gotoAndPlay(2);\r\n}"), std::string::npos) << sample;
        EXPECT_EQ(sample.find('\t'), std::string::npos);

        ClickCheckBox(page, CDlgOptionAction::kBracesEndOfLine);
        EXPECT_NE(page.Sample()->GetText().Find("if (i == 0){"), wxNOT_FOUND);

        // Seen as shown first, so that the same question answered with no after the click proves a
        // change.
        EXPECT_TRUE(page.Sample()->SelMarginShown());
        ClickCheckBox(page, CDlgOptionAction::kSelectionMargin);
        // Line numbers are drawn in the margin, so their box is disabled while the margin is off.
        EXPECT_FALSE(ControlOf<wxCheckBox>(page, CDlgOptionAction::kLineNumbers).IsEnabled());
        EXPECT_FALSE(page.Sample()->SelMarginShown());
        EXPECT_EQ(page.Sample()->GetMarginWidth(0), 0);
        test::SaveScreenshot("options-action-changed.png");
        ClickSheetButton(dialog, wxID_OK);
    });
    const kvx::ActionOptions& action = kvx::GetOptionValues().action;
    EXPECT_EQ(action.indentSize, 8);
    // The value 1 is what the box for braces at the end of the line stores.
    EXPECT_EQ(action.braces, 1);
    EXPECT_EQ(action.selectionMargin, 0);
    // The code view takes the new margins at once.
    EXPECT_FALSE(main.GetChildView()->CodeView()->SelMarginShown());
}

// Search hits made with the old layout point at the wrong places: a change of
// the layout drops them (saying so when there were some); a change of the
// looks only keeps them.
TEST_F(MainFrameTest, OptionSheet_LayoutChange_ClearsTheSearchResultsWithMessage290)
{
    Build();
    std::vector<wxString> messages;
    // Messages are recorded and answered with OK, so no real box opens. The presenter refers to
    // local variables and is therefore removed at the end of the test.
    kvx::SetMessageBoxPresenter([&messages](wxWindow*, const wxString& text, const wxString&, long) {
        messages.push_back(text);
        return wxID_OK;
    });
    int cleared = 0;
    OptionSheetServices services;
    // The search claims to have results every time, so whether a message appears depends only on
    // what the case changes.
    services.searchHasResults = [] { return true; };
    services.clearSearch = [&cleared] { ++cleared; };

    // A checkBox of 0 means that no box is clicked. The messages count is also the expected number
    // of clears, as each message goes with one clear.
    struct Case {
        int checkBox;
        bool stepIndent;
        size_t messages;
    };
    const Case cases[] = {
        {CDlgOptionAction::kSyntaxColoring, false, 0},
        {CDlgOptionAction::kSelectionMargin, false, 0},
        {0, true, 1},
        {CDlgOptionAction::kInsertComment, false, 1},
    };
    // The cases share the live options, so what one stores with OK is the starting point of the
    // next. Each one touches a different control.
    for (const Case& c : cases) {
        messages.clear();
        cleared = 0;
        // Armed before the call below, which does not return until the sheet is closed.
        test::WhenModalShows([&c](wxDialog& dialog) {
            CDlgOptionAction& page = *static_cast<CDlgOptionSheet&>(dialog).ActionPage();
            if (c.checkBox) ClickCheckBox(page, c.checkBox);
            // One step above the stored size is a real change whatever that size is.
            if (c.stepIndent) StepIndentTo(page, kvx::GetOptionValues().action.indentSize + 1);
            ClickSheetButton(dialog, wxID_OK);
        });
        EXPECT_EQ(ShowOptionSheet(wxTheApp->GetTopWindow(), CDlgOptionSheet::Page::Action, services), wxID_OK);
        ASSERT_EQ(messages.size(), c.messages) << c.checkBox;
        EXPECT_EQ(cleared, int(c.messages));
        if (!messages.empty()) {
            EXPECT_EQ(messages[0], "The search result of AS will be cleared after setting the ActionScript "
                                   "Configuration. Please search again.");
        }
    }
    kvx::SetMessageBoxPresenter(nullptr);
}

} // namespace

} // namespace kvx
