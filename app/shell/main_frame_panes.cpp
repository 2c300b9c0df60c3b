// The dockable panes of the main window and their default layout.
#include "app/shell/main_frame.h"

#include <algorithm>
#include <wx/msgdlg.h>

#include "appcore/app_profile.h"
#include "appcore/lang_manager.h"
#include "appcore/option_values.h"
#include "export/core/resource_export_command.h"
#include "app/shell/content_pane.h"
#include "app/shell/export_bar.h"
#include "export/pane/multi_export_bar.h"
#include "app/shell/main_frame_selection_views.h"
#include "app/shell/main_frame_explorer_host.h"
#include "app/shell/main_frame_tree_host.h"
#include "appui/window_translation.h"
#include "appui/wx_text.h"
#include "browser/pane/info_component_page.h"
#include "browser/pane/info_search_page.h"
#include "browser/pane/info_sheet.h"
#include "browser/pane/resource_bar.h"
#include "controls/color_mixer_bar.h"
#include "preview/pane/child_view.h"
#include "preview/pane/movie_caption.h"
#include "preview/pane/sound_view.h"
#include "browser/core/sound_dump_buffer.h"
#include "shapeedit/style_edit_wnd.h"
#include "explorer/pane/explorer_tree.h"
#include "explorer/pane/shell_bar.h"

namespace kvx {

namespace {

constexpr char kWorkspaceSection[] = "Workspace";
constexpr char kPaneLayout[] = "Pane Layout";

enum class Dock { Left, Right, Bottom };

// One pane's fixed data. createdSize goes to CreatePane and resetSize to the layout reset, so the
// two may differ, as they do for the export pane (280 and 340 wide). Sizes are in
// device-independent pixels and pass through FromDIP where they are used.
struct PaneDefaults {
    int id;
    unsigned captionId;
    wxSize createdSize;
    Dock dock;
    wxSize resetSize;
};

// In creation order; the reset sizes are those the layout returns to.
constexpr int kPaneCount = 4;
const PaneDefaults kPanes[kPaneCount] = {
    {CMainFrame::kExplorerId, 62000, wxSize(250, 400), Dock::Left, wxSize(250, 400)},
    {CMainFrame::kExportId, 27, wxSize(280, 400), Dock::Right, wxSize(340, 400)},
    {CMainFrame::kInformationId, 62003, wxSize(400, 200), Dock::Bottom, wxSize(400, 200)},
    {CMainFrame::kPropertiesId, 74, wxSize(285, 515), Dock::Left, wxSize(250, 400)},
};

// Where the window has room, the explorer shows every column of its list.
constexpr int kWideExplorer = 440;
// Width kept free for the preview when the explorer's widest dock is worked out.
constexpr int kPreviewRoom = 240;

// An id that is not in the table gets the explorer's defaults, so callers always have a valid
// reference and need no test.
const PaneDefaults& DefaultsOf(int id)
{
    for (const PaneDefaults& defaults : kPanes)
        if (defaults.id == id) return defaults;
    return kPanes[0];
}

// Changes the given info in place and returns that same object, so further settings can be chained
// to the call.
wxAuiPaneInfo& Docked(wxAuiPaneInfo& info, Dock dock)
{
    switch (dock) {
    case Dock::Left: return info.Left();
    case Dock::Right: return info.Right();
    case Dock::Bottom: return info.Bottom();
    }
    return info;
}

} // namespace

// Creates the panes in an order later steps rely on: the explorer before the export bar, which
// shares its batch list, and the information sheet before the selection views, which hold it.
// Stops with false at the first pane that cannot be made, leaving those before it in place.
bool CMainFrame::CreatePanes()
{
    const long style = wxTAB_TRAVERSAL;
    const auto create = [&](CAppDockablePane* pane, int id) {
        const PaneDefaults& defaults = DefaultsOf(id);
        return pane->CreatePane(this, LoadLangText(defaults.captionId), FromDIP(defaults.createdSize), style, id);
    };
    explorer_ = new CShellBar;
    if (!create(explorer_, kExplorerId)) return false;
    // The frame owns the host and the explorer bar only gets a pointer to it, so the host has to
    // live as long as the bar may call it.
    explorerHost_ = std::make_unique<CMainFrameExplorerHost>(*this);
    explorer_->SetListHost(explorerHost_.get());
    export_ = new CExportBar;
    if (!create(export_, kExportId)) return false;
    treeHost_ = std::make_unique<CMainFrameTreeHost>(*this);
    if (!export_->CreateResourcePane(*treeHost_, explorer_->ShareBatchExportList())) return false;
    export_->GetMultiExportPane()->GetPad()->onOpenFile = [this](const std::string& path) {
        OpenMovieFile(path, false, true);
    };
    information_ = new kvx::ContentPane;
    if (!create(information_, kInformationId)) return false;
    infoSheet_ = new CDlgInfoSheet;
    if (!infoSheet_->Create(information_)) return false;
    information_->SetContent(infoSheet_);
    // Needs both the resource pane and the information sheet, so it comes after both are created.
    WireSelectionViews();
    properties_ = new CColorMixerBar([](wxWindow* parent, int id) -> LineFillStyleEditor* {
        return new CzelDataLFStyleEditWnd(parent, id);
    });
    if (!create(properties_, kPropertiesId)) return false;
    // Ties the fill and line editor to the shape drawing. Without a child view or an edit graph at
    // this point, the pane is created without that tie.
    if (childView_ && childView_->EditGraph()) properties_->GetEditor()->SetDataView(childView_->EditGraph());

    for (CAppDockablePane* pane : {static_cast<CAppDockablePane*>(explorer_), static_cast<CAppDockablePane*>(export_),
                                   static_cast<CAppDockablePane*>(information_),
                                   static_cast<CAppDockablePane*>(properties_)}) {
        wxAuiPaneInfo info = pane->PaneInfo();
        // The export pane never cuts its resource pane's buttons off.
        if (pane == export_) info.MinSize(FromDIP(wxSize(CResourceBar::kButtonRowWidth + 2, -1)));
        // The dock given here only places the pane for the first time; the reset below sets dock,
        // layer, row and size again.
        if (!panes_.AddPane(pane, Docked(info, DefaultsOf(pane->PaneId()).dock))) return false;
    }
    // The defaults come first: restoring may return without touching anything, and it also takes
    // the layout in force as its fallback.
    ResetPaneLayout();
    RestorePaneLayout();
    // The limit is a callback because the room depends on the window's width, which changes after
    // this call.
    panes_.LimitDockWidth(explorer_, [this] { return ExplorerRoom(); });
    // The tree lists its places and selects the start folder.
    explorer_->GetFolderTree()->RebuildTree();
    return true;
}

// Connects the resource tree with the views that follow its selection: preview, caption, sound
// view, search page and component page. Without a tree or a child view nothing is wired. The
// information sheet is used without a test further down, so it must exist before this is called.
void CMainFrame::WireSelectionViews()
{
    kvx::CResourceTree* tree = GetResourcePane() ? GetResourcePane()->GetResourceTree() : nullptr;
    if (!tree || !childView_) return;
    GetResourcePane()->CreateEditPages();
    // Set before the views are attached, so that the first script shown already follows the saved
    // options.
    tree->scriptOptions = kvx::ScriptTextOptionsFrom(kvx::GetOptionValues().action);
    selectionViews_ = std::make_unique<CMainFrameSelectionViews>(*childView_, infoSheet_);
    tree->SetSelectionViews(selectionViews_.get());
    childView_->Caption()->SetTree(tree);
    WireSoundView(*tree);
    infoSheet_->GetSearchPage()->Attach(tree, childView_->CodeView());
    infoSheet_->GetComponentPage()->Attach(tree);
    WireShapeEditor();
}

// The actions hold the tree by reference, so the tree must outlive the model given to the sound
// view. Warnings from the sound dump buffer come up as message boxes over this frame.
void CMainFrame::WireSoundView(kvx::CResourceTree& tree)
{
    kvx::SoundViewModel::Actions actions;
    actions.showInfo = [&tree](kvx::TreeItemId item) { tree.UpdateInfoPagesOfEdit(item); };
    actions.select = [&tree](kvx::TreeItemId item) { tree.SelectItem(item); };
    childView_->GetSoundView()->Attach(std::make_unique<kvx::SoundViewModel>(tree, std::move(actions)));
    kvx::GetSoundDumpBuffer().SetWarningSink([this](const std::string& text) {
        wxMessageBox(wxString::FromUTF8(text), "WARNING", wxOK | wxICON_EXCLAMATION, this);
    });
}

// Pointers not yet set are skipped, so this can be asked before all panes exist; the result is
// then null, as it is for an unknown id.
CAppDockablePane* CMainFrame::PaneById(int paneId) const
{
    for (CAppDockablePane* pane : {static_cast<CAppDockablePane*>(explorer_), static_cast<CAppDockablePane*>(export_),
                                   static_cast<CAppDockablePane*>(information_),
                                   static_cast<CAppDockablePane*>(properties_)})
        if (pane && pane->PaneId() == paneId) return pane;
    return nullptr;
}

bool CMainFrame::IsPaneShown(int paneId)
{
    CAppDockablePane* pane = PaneById(paneId);
    return pane && panes_.GetPane(pane).IsShown();
}

// Moves a pane between three states: minimized is restored, shown is hidden, hidden is shown. The
// minimized test comes first, so such a pane comes back whatever its shown flag says. Does nothing
// while the window is closing.
void CMainFrame::TogglePane(int paneId)
{
    CAppDockablePane* pane = PaneById(paneId);
    if (!pane || closing_) return;
    if (panes_.IsMinimized(pane)) {
        panes_.RestoreMinimizedPane(pane);
    } else if (panes_.GetPane(pane).IsShown()) {
        panes_.HidePane(pane);
    } else {
        // Show only marks the pane; Update carries the change out.
        panes_.GetPane(pane).Show();
        panes_.Update();
    }
    // Asked again after the change, so a pane just hidden does not get the focus.
    if (IsPaneShown(paneId)) pane->SetFocus();
}

void CMainFrame::UpdatePaneCommand(wxUpdateUIEvent& event, int paneId)
{
    // The properties pane serves the shape being edited.
    event.Enable(paneId != kPropertiesId || IsEditingShape());
    event.Check(IsPaneShown(paneId));
}

// Stores the layout under the section and key that RestorePaneLayout reads.
void CMainFrame::SavePaneLayout()
{
    kvx::AppProfile().SetString(kWorkspaceSection, kPaneLayout, panes_.SavePerspective().utf8_string());
}

// Puts the stored layout over the one in force. It is taken only if it names all four panes; an
// empty or partial one is dropped whole and the current layout stays.
void CMainFrame::RestorePaneLayout()
{
    const wxString layout = wxString::FromUTF8(kvx::AppProfile().GetString(kWorkspaceSection, kPaneLayout));
    if (layout.empty()) return;
    // Loading hides the panes a layout does not name, so one that lacks a pane would make that
    // pane vanish.
    for (int id : {kExplorerId, kExportId, kInformationId, kPropertiesId})
        if (!layout.Contains(wxString::Format("name=pane%d;", id))) return;
    // Taken before loading, since a load that fails may already have changed some panes. Both
    // loads pass false to put off the redraw until the Update at the end.
    const wxString fallback = panes_.SavePerspective();
    if (!panes_.LoadPerspective(layout, false)) panes_.LoadPerspective(fallback, false);
    // The ribbon's place is part of the managed layout too, so its fixed settings are put back
    // after the load.
    KeepRibbonOnTop();
    // The layout keeps the captions of its day; they follow the language.
    for (int id : {kExplorerId, kExportId, kInformationId, kPropertiesId})
        if (CAppDockablePane* pane = PaneById(id)) panes_.GetPane(pane).Caption(pane->Caption());
    panes_.Update();
}

// The explorer's widest dock that leaves the export pane its buttons and
// some preview, but never narrower than its narrow default.
int CMainFrame::ExplorerRoom() const
{
    // At 100% scaling, a client width of 1200 leaves 1200 - 340 - 240 = 620. A width of 800 leaves
    // 220, which is raised to 250.
    const int room = GetClientSize().x - FromDIP(DefaultsOf(kExportId).resetSize.x) - FromDIP(kPreviewRoom);
    return std::max(room, FromDIP(DefaultsOf(kExplorerId).resetSize.x));
}

// Returns the panes to their default docks and sizes, with only the explorer and the export pane
// showing. Minimized panes are restored first, so the steps after it deal with ordinary panes
// only.
void CMainFrame::ResetPaneLayout()
{
    CAppDockablePane* const panes[kPaneCount] = {explorer_, export_, information_, properties_};
    panes_.RestoreAllMinimized();
    // Hidden first, so their docks go and come back at the reset sizes.
    for (CAppDockablePane* pane : panes) {
        if (pane) panes_.GetPane(pane).Hide();
    }
    panes_.Update();

    for (CAppDockablePane* pane : panes) {
        if (!pane) continue;
        const PaneDefaults& defaults = DefaultsOf(pane->PaneId());
        wxAuiPaneInfo& info = panes_.GetPane(pane);
        wxSize size = FromDIP(defaults.resetSize);
        // The explorer takes what it needs for its columns or what there is room for, whichever is
        // less: with room for 620 it gets 440, with room for 320 it gets 320.
        if (pane == explorer_) size.x = std::min(ExplorerRoom(), FromDIP(kWideExplorer));
        // Dock brings a floating pane back into the frame. Layer 0 and row 0 undo any rearranging
        // by the user.
        Docked(info.Dock(), defaults.dock).Layer(0).Row(0).Position(kPaneCount).BestSize(size);
    }
    panes_.GetPane(export_).Show();
    panes_.GetPane(explorer_).Show();
    // The information pane stays hidden, and the properties pane shows only
    // while a shape is edited.
    panes_.Update();
}

} // namespace kvx
