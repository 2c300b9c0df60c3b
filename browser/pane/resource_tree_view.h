// The window of the resource tree: shows a CResourceTree item for item with
// its image and check box, and hands clicks, expansions and the selection
// back to it. The children of an item come into the window when it is first
// expanded or one of them is asked for: a movie of tens of thousands of
// shapes fills its categories at once.
#pragma once

#include "browser/core/resource_tree.h"
#include "controls/check_box_tree_ctrl.h"

#include <unordered_map>
#include <unordered_set>

namespace kvx {

class CResourceTreeView : public CCheckBoxTreeCtrl, private kvx::TreeModelListener {
public:
    static constexpr int kControlId = 1001;

    CResourceTreeView() = default;
    ~CResourceTreeView() override;

    bool Create(wxWindow* parent, kvx::CResourceTree& tree);

    // The window's item of a model item, brought into the window when its
    // parent's children were not yet.
    wxTreeItemId ViewItem(kvx::TreeItemId item);
    kvx::TreeItemId ModelItem(const wxTreeItemId& item) const;

private:
    void OnItemInserted(kvx::TreeItemId item) override;
    void OnItemDeleting(kvx::TreeItemId item) override;
    void OnItemChanged(kvx::TreeItemId item, kvx::TreeChange change) override;
    void OnSelectionChanged(kvx::TreeItemId item) override;
    void OnCheckBoxClicked(const wxTreeItemId& item) override;

    void OnExpanding(wxTreeEvent& event);
    // The window's item, or none when it is not in the window.
    wxTreeItemId ShownItem(kvx::TreeItemId item) const;
    // `last`: the item is its parent's last child.
    void AddShownItem(kvx::TreeItemId item, const wxTreeItemId& viewParent, bool last);
    // Brings the item's children into the window, once.
    void ShowChildren(kvx::TreeItemId item);
    void OnSelChanged(wxTreeEvent& event);

    kvx::CResourceTree* tree_ = nullptr;
    std::unordered_map<kvx::TreeItemId, wxTreeItemId> items_;
    // Items in the window whose children are too.
    std::unordered_set<kvx::TreeItemId> childrenShown_;
    // Set while the view follows the model, whose own changes are not news to it.
    bool following_ = false;
    kvx::TreeItemId userExpanding_ = kvx::kNoItem;
};

} // namespace kvx
