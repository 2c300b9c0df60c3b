// The explorer pane: the folder tree above the file list, split by a bar the
// user drags, with a strip of buttons (Back, Forward, Up, Favourites and
// Add to batch) above the list. It lays them out, shows their context menus
// and carries out the pane's commands: refresh, special folders, up, open
// in the file manager, adding to the batch-export list and to the
// favourites.
#pragma once

#include "controls/app_dockable_pane.h"
#include "controls/splitter.h"
#include "explorer/core/batch_collect.h"

#include <memory>
#include <string>
#include <wx/menu.h>
#include <wx/treebase.h>

namespace kvx {

class CExplorerList;
class CExplorerTree;
class ExplorerListHost;

} // namespace kvx

namespace kvx {

class CShellBar : public CAppDockablePane {
public:
    static constexpr char kBarSection[] = "Explorer Bar";
    static constexpr char kSplitterPos[] = "Splitter Pos";
    static constexpr char kExtendedStyle[] = "Extended Style";
    static constexpr int kDefaultSplitterPos = 200;
    static constexpr int kSplitterBar = 5;

    CShellBar() = default;
    ~CShellBar() override;

    bool CreatePane(wxWindow* parent, const wxString& caption, const wxSize& defaultSize, long style,
                    int paneId) override;
    // The list opens what is selected through `host`, which outlives the pane.
    void SetListHost(ExplorerListHost* host);

    CExplorerTree* GetFolderTree() const { return tree_; }
    CExplorerList* GetFileList() const { return list_; }
    // The bar between the folder tree and the rest, in the pane's client coordinates.
    const CVSplitter& GetSplitter() const { return splitter_; }
    wxWindow* GetButton(int commandId) const;
    // The files waiting for batch export. The batch pad shows the same list
    // and may outlive this pane.
    std::shared_ptr<kvx::BatchExportList> ShareBatchExportList() const { return batch_; }

    // Every movie of the folder, or of it and all its sub-folders, joins the
    // batch list; movies listed already are skipped and told once (243).
    void CollectFolderFiles(const std::string& folder, bool withSubfolders);
    // A movie joins the batch list; one listed already is selected there and
    // told (242).
    void AddFileToBatch(const std::string& path);

    // The menus: the tree's (163), the list's (132), the add-to-batch
    // arrow's (240) and the favourites (369, with the favourite folders).
    std::unique_ptr<wxMenu> CreateTreeMenu() const;
    std::unique_ptr<wxMenu> CreateListMenu() const;
    std::unique_ptr<wxMenu> CreateBatchMenu() const;
    std::unique_ptr<wxMenu> CreateFavoritesMenu() const;
    // Carries out a command of the tree's menu on that item.
    void RunTreeCommand(int id, const wxTreeItemId& item);

private:
    void CreateButtons(wxWindow* strip);
    // The tree above the bar, the buttons and the list below it.
    void LayoutSplit();
    void OnSplitterMouse(wxMouseEvent& event);
    void OnCommand(wxCommandEvent& event);
    void OnUpdateCommand(wxUpdateUIEvent& event);
    void OnTreeMenu(wxTreeEvent& event);
    void OnListMenu(wxContextMenuEvent& event);
    void OnListKey(wxKeyEvent& event);
    void OnFavoritesButton();
    void OnBatchArrow();
    void GoToSpecialFolder(int id);
    void GoUp();
    void AddListSelectionToBatch(bool withSubfolders);
    void AddToFavorites();
    void OpenFolder();
    void RefreshTree();
    void RequestMarksRefresh();
    // The folder the tree's commands act on: the item right-clicked, else
    // the selected one; empty when it has no folder.
    std::string TreeCommandFolder() const;

    CVSplitter splitter_;
    wxWindow* lower_ = nullptr;
    CExplorerTree* tree_ = nullptr;
    CExplorerList* list_ = nullptr;
    std::shared_ptr<kvx::BatchExportList> batch_ = std::make_shared<kvx::BatchExportList>();
    // Set while a command of the tree's menu runs.
    wxTreeItemId menuItem_;
    bool treeCommand_ = false;
    bool marksRefreshPending_ = false;
};

} // namespace kvx
