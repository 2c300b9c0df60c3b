// The ribbon across the top of the main window, above the panes; it stays
// there whatever layout the panes are given.
#include "app/shell/main_frame.h"

#include "app/shell/decompiler_ribbon.h"
#include "app/shell/recent_file_list.h"
#include "appui/window_translation.h"
#include "explorer/pane/shell_bar.h"

#include <wx/filehistory.h>
#include <wx/menu.h>

namespace {

constexpr char kRibbonPane[] = "ribbon";

} // namespace

void CMainFrame::CreateRibbon()
{
    DecompilerRibbon::MenuSources sources;
    sources.favorites = [this] { return explorer_ ? explorer_->CreateFavoritesMenu() : std::make_unique<wxMenu>(); };
    sources.recentFiles = [] {
        auto menu = std::make_unique<wxMenu>();
        const wxFileHistory* list = kvx::StdRecentFileList();
        const size_t count = list ? list->GetCount() : 0;
        for (size_t i = 0; i < count; ++i) menu->Append(kRecentFileMenuId + int(i), list->GetHistoryFile(i));
        if (count == 0) menu->Append(wxID_ANY, TranslatedText(u"None"))->Enable(false);
        return menu;
    };
    ribbon_ = new DecompilerRibbon(this, std::move(sources));
    panes_.AddPane(ribbon_, wxAuiPaneInfo().Name(kRibbonPane));
    KeepRibbonOnTop();
}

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
