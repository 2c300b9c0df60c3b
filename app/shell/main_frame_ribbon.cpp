// The ribbon across the top of the main window, above the panes; it stays
// there whatever layout the panes are given.
#include "app/shell/main_frame.h"

#include "app/shell/decompiler_ribbon.h"
#include "app/shell/quick_open_box.h"
#include "browser/core/as_search_engine.h"
#include "browser/core/resource_tree.h"
#include "browser/pane/info_sheet.h"
#include "browser/pane/resource_bar.h"
#include "browser/pane/scintilla_wnd.h"
#include "browser/pane/search_progress_dialog.h"
#include "util/utf.h"
#include "explorer/pane/shell_bar.h"
#include "preview/pane/child_view.h"

#include <wx/menu.h>

namespace kvx {

namespace {

// The name under which a saved layout records the ribbon.
constexpr char kRibbonPane[] = "ribbon";

} // namespace

// Builds the ribbon, adds it to the managed panes and binds the search commands. The ribbon
// reaches the rest of the window through the callbacks in sources. They look at the frame's
// members when called, so a missing explorer gives an empty favourites menu and a missing code
// view a search that finds nothing.
void CMainFrame::CreateRibbon()
{
    DecompilerRibbon::MenuSources sources;
    sources.favorites = [this] { return explorer_ ? explorer_->CreateFavoritesMenu() : std::make_unique<wxMenu>(); };
    sources.findInCodeView = [this](const std::string& text, int flags) {
        CScintillaWnd* view = childView_ ? childView_->CodeView() : nullptr;
        if (!view) return false;
        const wxString what = wxString::FromUTF8(text);
        // The direction is chosen by which method is called, so the flag for it is taken out and
        // only the remaining options are passed on.
        const int viewFlags = flags & ~kvx::kFindUp;
        return (flags & kvx::kFindUp) ? view->FindPrevious(what, viewFlags) : view->FindNext(what, viewFlags);
    };
    sources.searchMovie = [this](const std::string& text, int flags) { return SearchInMovie(text, flags); };
    sources.quickOpenBox = [this](wxWindow* panel) {
        // Until the ribbon asks for the box, quickOpen_ stays unset and the quick-open handlers
        // return early.
        quickOpen_ = new CQuickOpenBox;
        quickOpen_->Create(panel, kGoToPathId, kQuickOpenListId);
        return quickOpen_;
    };
    ribbon_ = new DecompilerRibbon(this, std::move(sources));
    panes_.AddPane(ribbon_, wxAuiPaneInfo().Name(kRibbonPane));
    // Must follow AddPane, because the settings are made on the managed pane found through the
    // ribbon.
    KeepRibbonOnTop();
    BindSearchCommands();
    Bind(EVT_CODE_VIEW_FIND, [this](wxCommandEvent& event) { ribbon_->ShowFindBox(event.GetString()); });
}

void CMainFrame::BindSearchCommands()
{
    namespace fc = frame_command;
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { ribbon_->FindNext(); }, fc::IdOf(fc::kSearchCurrent));
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { ribbon_->SearchInMovie(); }, fc::IdOf(fc::kSearchAll));
    // Searching needs a script on show, or a movie read whole that has some.
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) {
        event.Enable(childView_ && childView_->GetMode() == CChildView::Mode::Code);
    }, fc::IdOf(fc::kSearchCurrent));
    // Enabled by the movie, not by what is on show: it must be parsed and its Action category must
    // exist and have children. The checks run in that order, so HasChildren is not asked about a
    // missing item.
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) {
        const kvx::CResourceTree* tree = GetResourcePane() ? GetResourcePane()->GetResourceTree() : nullptr;
        const kvx::TreeItemId scripts = tree ? tree->GetCategoryItem(kvx::TreeCategory::Action) : kvx::kNoItem;
        event.Enable(tree && tree->IsParsed() && scripts != kvx::kNoItem && tree->HasChildren(scripts));
    }, fc::IdOf(fc::kSearchAll));
    // Each of these commands stands for one bool held by the ribbon. The menu handler flips it and
    // has the ribbon show it, while the update handler reads the same bool for the check mark, so
    // the two cannot disagree.
    for (unsigned command : {fc::kWholeWord, fc::kIgnoreCase, fc::kSearchUp}) {
        Bind(wxEVT_MENU, [this, command](wxCommandEvent&) {
            bool& option = *ribbon_->SearchOption(command);
            option = !option;
            ribbon_->ShowSearchOptions();
        }, fc::IdOf(command));
        Bind(wxEVT_UPDATE_UI, [this, command](wxUpdateUIEvent& event) { event.Check(*ribbon_->SearchOption(command)); },
             fc::IdOf(command));
    }
    ribbon_->ShowSearchOptions();
}

// Sets everything that fixes the ribbon in place; called when it is created and after a stored
// layout is loaded. Layer 10 lies outside layer 0, where the reset puts the other panes, so the
// ribbon spans the full width. The settings take effect at the next Update of the pane manager.
void CMainFrame::KeepRibbonOnTop()
{
    if (!ribbon_) return;
    // Outside every dock, as wide as the window, not to be moved or closed.
    panes_.GetPane(ribbon_)
        .Top()
        .Layer(10)
        .Row(0)
        .Position(0)
        .CaptionVisible(false)
        .PaneBorder(false)
        .Gripper(false)
        .Floatable(false)
        .Movable(false)
        .Dockable(false)
        .CloseButton(false)
        .Fixed()
        .BestSize(ribbon_->GetBestSize())
        .MinSize(ribbon_->GetBestSize())
        .Show();
}

// Searches the scripts of the open movie and returns whether anything was found; without a tree or
// a code view it returns false. The flags go to the shared search engine before the search starts.
bool CMainFrame::SearchInMovie(const std::string& text, int flags)
{
    kvx::CResourceTree* tree = GetResourcePane() ? GetResourcePane()->GetResourceTree() : nullptr;
    CScintillaWnd* view = childView_ ? childView_->CodeView() : nullptr;
    if (!tree || !view) return false;
    GetAsSearchEngine().SetFlags(flags);
    // The hits come to the front, on a pane shown if it was hidden.
    const auto showResults = [this] {
        if (infoSheet_) infoSheet_->SetActivePage(CDlgInfoSheet::kSearchResults);
        // TogglePane would hide a pane that is showing, so it is called only for a hidden one.
        if (!IsPaneShown(kInformationId)) TogglePane(kInformationId);
    };
    return SearchCurrentMovie(this, *tree, view->GetDisplayMode(), Utf8ToWideString(text), showResults) != 0;
}

} // namespace kvx
