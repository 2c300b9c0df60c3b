// The explorer pane's folder tree. Under its root lie the places (home,
// desktop, documents, the file system, mounted media); every folder lists
// its sub-folders when first expanded. Selecting a folder fills the file
// list and is kept for Back and Forward; the selected folder is stored at
// exit and selected again at the next start. Folders are named by their
// paths (the file system's bytes): names that are not UTF-8 are shown
// escaped, never lost.
#pragma once

#include "explorer/core/folder_history.h"
#include "explorer/pane/explorer_places.h"

#include <memory>
#include <string>
#include <vector>
#include <wx/dataobj.h>
#include <wx/treectrl.h>

namespace kvx {

class CExplorerList;
class CTreeDirectoryChangeMonitor;

} // namespace kvx
namespace kvx {
class MultiExportPathTree;
}

namespace kvx {

class CExplorerTree : public wxTreeCtrl {
public:
    static constexpr char kProfileSection[] = "Explorer Tree";
    static constexpr char kLastFolder[] = "Last Folder";

    CExplorerTree() = default;
    ~CExplorerTree() override;

    bool Create(wxWindow* parent, wxWindowID id);
    // The list this tree fills; set by the pane.
    void SetFileList(CExplorerList* list) { list_ = list; }
    // The folders under the root; the pane gives DefaultExplorerPlaces().
    void SetPlaces(std::vector<ExplorerPlace> places) { places_ = std::move(places); }
    // The marks of folders holding queued movies; set by the pane, which
    // keeps them alive longer than the tree.
    void SetMarks(const kvx::MultiExportPathTree* marks) { marks_ = marks; }
    // Computes the images of the listed folders again after the marks changed.
    void RefreshMarks();

    // Empties the tree (storing the selected folder first), builds the root
    // and its places and selects the start folder.
    void RebuildTree();
    // Finds the folder's item, expanding only the folders on the way, and
    // selects it; an invalid item when the folder is not there. An empty
    // path gives the root.
    wxTreeItemId SelectPath(const std::string& path);
    // The item's folder; false for the root, which is no folder.
    bool GetItemPath(const wxTreeItemId& item, std::string& path) const;
    bool GetSelectedPath(std::string& path) const;
    // Lists the item's sub-folders again.
    void RefreshItemChildren(const wxTreeItemId& item);
    // Fills the list with the selected folder and records it in the history.
    void RefreshSelectedFolder();
    // The selected folder changed on disk: its sub-folders and the list are
    // read again; the list keeps its selected file when it is still there.
    void ReloadAfterChange();
    // The watcher of the selected folder; null when the tree has none.
    CTreeDirectoryChangeMonitor* GetChangeMonitor() const { return monitor_.get(); }

    // Back and Forward through the folders shown; a beep at either end.
    void GoBack();
    void GoForward();
    const kvx::FolderHistory& History() const { return history_; }

    // Stores the selected folder as "Last Folder" (empty without one).
    void SaveState();
    // The stored folder, read once and emptied, unless the start-up options
    // open a custom folder; else the root.
    void SelectStartItem();

    // A folder dragged out of the tree: its path as a file list; null for
    // the root or a path the desktop cannot carry.
    std::unique_ptr<wxFileDataObject> MakeDragData(const wxTreeItemId& item) const;

protected:
    // The image of a folder item, with its batch-export mark.
    int GetItemImage(const std::string& path, PlaceKind kind) const;
    int OnCompareItems(const wxTreeItemId& first, const wxTreeItemId& second) override;

private:
    class FolderData;
    FolderData* DataOf(const wxTreeItemId& item) const;
    wxTreeItemId AppendFolder(const wxTreeItemId& parent, const std::string& path, const wxString& label,
                              PlaceKind kind);
    // Lists the item's sub-folders once; a folder that cannot be listed
    // loses its expand button.
    void ListChildren(const wxTreeItemId& item);
    // A listed folder's items follow its sub-folders on disk: new ones
    // join, gone ones leave, the others stay as they are (opened or not).
    void SyncItemChildren(const wxTreeItemId& item);
    // Watches the selected folder from now on, or nothing without one.
    void WatchSelectedFolder();
    wxTreeItemId FindChild(const wxTreeItemId& parent, const std::string& path);
    // Selects the history's entry, skipping folders that are gone.
    void Walk(bool back);
    void OnExpanding(wxTreeEvent& event);
    void OnSelChanged(wxTreeEvent& event);
    void OnBeginDrag(wxTreeEvent& event);

    void SetFolderImages(const wxTreeItemId& item, const std::string& path, PlaceKind kind);

    CExplorerList* list_ = nullptr;
    const kvx::MultiExportPathTree* marks_ = nullptr;
    std::vector<ExplorerPlace> places_;
    kvx::FolderHistory history_;
    bool recording_ = true;
    std::unique_ptr<CTreeDirectoryChangeMonitor> monitor_;
};

} // namespace kvx
