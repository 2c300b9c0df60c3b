// The main window's own commands (its message map): what each does and
// when it is enabled or marked. The preview area, the explorer pane, the
// batch-export pane and the shape editor see every command first (TryBefore).
#include "app/shell/main_frame.h"

#include "appcore/application_look.h"
#include "appcore/colour_order.h"
#include "appcore/lang_manager.h"
#include "app/shell/export_bar.h"
#include "app/shell/test_import_dialog.h"
#include "controls/about_dialog.h"
#include "appui/message_box.h"
#include "appui/online_help.h"
#include "appui/update_checker.h"
#include "appui/window_translation.h"
#include "browser/pane/info_sheet.h"
#include "browser/pane/resource_bar.h"
#include "browser/pane/scintilla_wnd.h"
#include "export/pane/about_lame_dialog.h"
#include "export/pane/multi_export_bar.h"
#include "export/pane/scan_component_dialog.h"
#include "explorer/pane/shell_bar.h"
#include "preview/core/player_host.h"
#include "preview/pane/child_view.h"
#include "preview/pane/player_bar.h"
#include "preview/pane/player_view.h"
#include "shapeedit/shape_edit_window.h"

#include <wx/filedlg.h>

namespace kvx {

namespace {

namespace fc = frame_command;

constexpr unsigned kResetPanesQuestion = 62118;  // "Reset every bar to its default position?"

// Ties a command to the pane it shows or hides. BindCommands walks the table and gives every row
// both a click handler and an update handler, so a new row needs no handler code of its own.
struct PaneCommand {
    unsigned number;
    int paneId;
};
constexpr PaneCommand kPaneCommands[] = {
    {fc::kExplorerBar, CMainFrame::kExplorerId},
    {fc::kExportBar, CMainFrame::kExportId},
    {fc::kInformation, CMainFrame::kInformationId},
    {fc::kPropertiesBar, CMainFrame::kPropertiesId},
};

// The code view's modes 0, 1 and 2.
constexpr unsigned kModeCommands[] = {fc::kSourceCode, fc::kPCode, fc::kRawData};

} // namespace

// Offers menu and update events to the command parts before the frame's own bindings are tried;
// the first part that handles one ends the search. Other event types, and everything once closing_
// is set, go straight to wxFrame.
bool CMainFrame::TryBefore(wxEvent& event)
{
    const wxEventType type = event.GetEventType();
    if ((type == wxEVT_MENU || type == wxEVT_UPDATE_UI) && !closing_) {
        // A part the event comes from has seen it already.
        auto* source = dynamic_cast<wxWindow*>(event.GetEventObject());
        for (wxWindow* part : CommandParts()) {
            // Command events climb from child to parent, so a part that is or contains the source
            // was asked on the way up, and asking again could run a handler twice. When the sender
            // is no window, as with a wxMenu, the cast gives null and every part that exists is
            // asked.
            if (!part || (source && (source == part || part->IsDescendant(source)))) continue;
            // ProcessEventLocally keeps the event inside the part. ProcessEvent would let an
            // unhandled one climb back to this frame and enter TryBefore again.
            if (part->GetEventHandler()->ProcessEventLocally(event)) return true;
        }
    }
    return wxFrame::TryBefore(event);
}

// Gathered anew for every event, because a part may be null at one moment and present at the next.
// The order is the priority: when two parts handle the same command, the earlier one gets it.
std::array<wxWindow*, 4> CMainFrame::CommandParts() const
{
    CMultiExportBar* batch = export_ ? export_->GetMultiExportPane() : nullptr;
    ShapeEditWindow* editor = childView_ ? childView_->EditGraph() : nullptr;
    return {childView_, explorer_, batch, editor};
}

// Handlers look up the panes when the event arrives, not when they are bound, and do nothing if a
// pane is absent. A command reaches these bindings only after the parts in TryBefore have left it
// unhandled.
void CMainFrame::BindCommands()
{
    Bind(wxEVT_MENU, &CMainFrame::OnOpen, this, wxID_OPEN);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { Close(); }, wxID_EXIT);
    Bind(wxEVT_MENU, [](wxCommandEvent&) { RunDeveloperTest(); }, fc::IdOf(fc::kDeveloperTest));
    // The developer test opens its movies in this window's resource tree.
    SetTestImportTree([this] { return ResourceTree(); });
    BindHelpCommands();
    Bind(wxEVT_MENU, [this](wxCommandEvent&) {
        CDlgScanComponent dialog(this);
        dialog.ShowModal();
    }, fc::IdOf(fc::kScanComponents));
    // Turns a window id back into its command number by its distance from the start of the range:
    // the id two past IdOf(kFirstLook) gives kFirstLook + 2. This holds only while the ids of the
    // range run in the same order as the numbers, without gaps.
    const auto look = [](const wxEvent& event) { return event.GetId() - fc::IdOf(fc::kFirstLook) + int(fc::kFirstLook); };
    Bind(wxEVT_MENU, [this, look](wxCommandEvent& event) { OnApplicationLook(look(event)); }, fc::IdOf(fc::kFirstLook),
         fc::IdOf(fc::kLastLook));
    Bind(wxEVT_UPDATE_UI, [this, look](wxUpdateUIEvent& event) { event.Check(look(event) == look_); },
         fc::IdOf(fc::kFirstLook), fc::IdOf(fc::kLastLook));

    for (const PaneCommand& command : kPaneCommands) {
        Bind(wxEVT_MENU, [this, command](wxCommandEvent&) { OnPaneCommand(command.paneId); }, fc::IdOf(command.number));
        Bind(wxEVT_UPDATE_UI, [this, command](wxUpdateUIEvent& event) { UpdatePaneCommand(event, command.paneId); },
             fc::IdOf(command.number));
    }
    Bind(wxEVT_MENU, [this](wxCommandEvent&) {
        if (MessageBoxFormatId(wxYES_NO | wxICON_QUESTION, kResetPanesQuestion, {}) == wxID_YES) ResetPaneLayout();
    }, fc::IdOf(fc::kResetAllBars));

    // The player's commands are numbered in one run, as their ids are.
    const auto player = [](const wxEvent& event) { return event.GetId() - fc::IdOf(fc::kZoomIn) + int(fc::kZoomIn); };
    Bind(wxEVT_MENU, [this, player](wxCommandEvent& event) {
        if (childView_) childView_->OnPlayerCommand(player(event));
    }, fc::IdOf(fc::kZoomIn), fc::IdOf(fc::kShowAll));
    Bind(wxEVT_UPDATE_UI, [this, player](wxUpdateUIEvent& event) {
        if (childView_) childView_->OnUpdatePlayerCommand(event, player(event));
    }, fc::IdOf(fc::kZoomIn), fc::IdOf(fc::kShowAll));
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnBackgroundColor(); }, fc::IdOf(fc::kBackgroundColor));
    // Play and Stop do what the player bar's big button does.
    for (const auto& pair : {std::pair{fc::kPlay, kvx::kCmdBarPlay}, {fc::kStop, kvx::kCmdBarStop}}) {
        const auto number = pair.first;  // plain variables: clang 14 cannot capture structured bindings
        const auto command = pair.second;
        Bind(wxEVT_MENU, [this, command](wxCommandEvent&) {
            if (childView_) childView_->PlayerBar()->RunCommand(command);
        }, fc::IdOf(number));
        Bind(wxEVT_UPDATE_UI, [this, command](wxUpdateUIEvent& event) {
            const kvx::PlayerBarModel* bar = childView_ ? &childView_->PlayerBar()->Model() : nullptr;
            // Play and Stop are never enabled together. For Play the right-hand comparison is
            // false, so it needs a bar that is not playing; for Stop it is true, so it needs one
            // that is. Without a preview both are disabled.
            event.Enable(bar && bar->PictureButtonsEnabled() && bar->Playing() == (command == kvx::kCmdBarStop));
        }, fc::IdOf(number));
    }
    BindSnapshotCommands();

    // The loop index is both the display mode and the position in kModeCommands, so the bound must
    // match the length of that array and its order must follow the modes.
    for (int mode = 0; mode < 3; ++mode) {
        Bind(wxEVT_MENU, [this, mode](wxCommandEvent&) { SetCodeViewMode(mode); }, fc::IdOf(kModeCommands[mode]));
        Bind(wxEVT_UPDATE_UI, [this, mode](wxUpdateUIEvent& event) {
            event.Check(childView_ && childView_->CodeView()->GetDisplayMode() == mode);
        }, fc::IdOf(kModeCommands[mode]));
    }
    Bind(wxEVT_MENU, [this](wxCommandEvent&) {
        // Steps to the next mode and wraps round: 0 goes to 1, 1 to 2, and 2 back to 0.
        if (childView_) SetCodeViewMode((childView_->CodeView()->GetDisplayMode() + 1) % 3);
    }, fc::IdOf(fc::kChangeMode));

    // These ids are bound as they stand, without IdOf, and the export bar tells the commands apart
    // by the id passed on.
    for (int id : CExportBar::kMenuCommands)
        Bind(wxEVT_MENU, [this](wxCommandEvent& event) {
            if (export_) export_->RunExportCommand(event.GetId());
        }, id);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) {
        if (CResourceBar* pane = GetResourcePane()) pane->OnEditReplace();
    }, fc::IdOf(fc::kEdit));
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) {
        const CResourceBar* pane = GetResourcePane();
        event.Enable(pane && pane->CanEditSelection());
    }, fc::IdOf(fc::kEdit));

    Bind(wxEVT_MENU, &CMainFrame::OnHistoryCommand, this, explorer_command::kFavoriteFirst,
         explorer_command::kRecentLast);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnGoToPath(); }, kGoToPathId);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OpenProgramFolderMovie("Korvex Intro.swf"); }, fc::IdOf(fc::kIntroMovie));
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OpenProgramFolderMovie("Quick Start Guide.swf"); },
         fc::IdOf(fc::kQuickStartGuide));

    Bind(wxEVT_MENU, [this](wxCommandEvent& event) { OnLanguageCommand(event.GetId()); }, fc::IdOf(fc::kFirstLanguage),
         fc::IdOf(fc::kLastLanguage));
    Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& event) {
        // The distance from the first language id is the language's index, so with current index 2
        // only the third entry is checked.
        event.Check(event.GetId() == fc::IdOf(fc::kFirstLanguage) + GetLangManager().GetCurrentIndex());
    }, fc::IdOf(fc::kFirstLanguage), fc::IdOf(fc::kLastLanguage));
}

// kMainWindowHelpId is bound without IdOf because the accelerator table sends that very id for F1.
void CMainFrame::BindHelpCommands()
{
    Bind(wxEVT_MENU, [this](wxCommandEvent&) {
        CAboutDlg dialog(this);
        dialog.ShowModal();
    }, fc::IdOf(fc::kAbout));
    Bind(wxEVT_MENU, [this](wxCommandEvent&) {
        CDlgAboutLame dialog(this);
        dialog.ShowModal();
    }, fc::IdOf(fc::kAboutLame));
    Bind(wxEVT_MENU, [](wxCommandEvent&) { CheckForUpdatesNow(); }, fc::IdOf(fc::kCheckForUpdates));
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { GetUpdateChecker().ShowSettings(this); }, fc::IdOf(fc::kUpdateSettings));
    Bind(wxEVT_MENU, [](wxCommandEvent&) { kvx::OpenOnlineHelp(kvx::GetHelpTopicPage(0)); }, fc::IdOf(fc::kHelpTopics));
    Bind(wxEVT_MENU, [](wxCommandEvent&) { kvx::OpenHelpFromFocus(wxWindow::FindFocus()); },
         fc::IdOf(fc::kHelpFromFocus));
    // F1 in the main window: its own page.
    Bind(wxEVT_MENU, [](wxCommandEvent&) { kvx::OpenOnlineHelp(kvx::GetHelpTopicPage(1)); }, kMainWindowHelpId);
}

// The page is chosen before the toggle, so the pane never appears on another page first.
void CMainFrame::OnPaneCommand(int paneId)
{
    // The information pane comes up on its General page.
    if (paneId == kInformationId && infoSheet_) infoSheet_->SetActivePage(CDlgInfoSheet::kGeneral);
    TogglePane(paneId);
}

// wxColour packs its value with red in the low byte, so pure red is 0x0000FF there. The colour is
// therefore converted on the way into the chooser and converted back on the way out. An invalid
// result leaves the background as it was.
void CMainFrame::OnBackgroundColor()
{
    CPlayerView* view = childView_ ? childView_->Player() : nullptr;
    if (!view) return;
    wxColour current;
    current.SetRGB(kvx::RgbToColorRef(view->BackgroundRgb()));
    const wxColour chosen = backgroundChooser_(current);
    if (!chosen.IsOk()) return;
    // The player bar keeps the pick, and every movie shown from now on shows it.
    childView_->PlayerBar()->ChooseBackground(kvx::ColorRefToRgb(chosen.GetRGB()));
}

// The mode is set before the selection is made again, since the script is rebuilt in whatever mode
// the code view then has. In Player mode the selection is left alone and only the code view's mode
// changes.
void CMainFrame::SetCodeViewMode(int mode)
{
    if (!childView_) return;
    childView_->CodeView()->SetDisplayMode(mode);
    // The script shown is made again in the new mode.
    kvx::CResourceTree* tree = ResourceTree();
    if (tree && childView_->GetMode() != CChildView::Mode::Player) tree->ReselectItem(tree->GetSelection());
}

// The chosen path goes through the explorer instead of being opened here. Both spellings of the
// extension are listed because file name patterns can be case-sensitive; cancelling changes
// nothing.
void CMainFrame::OnOpen(wxCommandEvent&)
{
    wxFileDialog dialog(this, TranslatedText(u"Open"), wxString::FromUTF8(SelectedFolder()), wxString(),
                        TranslatedText(u"Flash movies") + " (*.swf)|*.swf;*.SWF|" + TranslatedText(u"All files") + "|*",
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() == wxID_OK) OpenPathInExplorer(dialog.GetPath());
}

} // namespace kvx
