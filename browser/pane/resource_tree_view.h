// The window of the resource tree: shows a CResourceTree item for item with
// its image and check box, and hands clicks, expansions and the selection
// back to it.
#pragma once

#include "browser/core/resource_tree.h"
#include "controls/check_box_tree_ctrl.h"

#include <unordered_map>

namespace kvx {

class CResourceTreeView : public CCheckBoxTreeCtrl, private kvx::TreeModelListener {
public:
    static constexpr int kControlId = 1001;

    CResourceTreeView() = default;
    ~CResourceTreeView() override;

    bool Create(wxWindow* parent, kvx::CResourceTree& tree);

    wxTreeItemId ViewItem(kvx::TreeItemId item) const;
    kvx::TreeItemId ModelItem(const wxTreeItemId& item) const;

private:
    void OnItemInserted(kvx::TreeItemId item) override;
    void OnItemDeleting(kvx::TreeItemId item) override;
    void OnItemChanged(kvx::TreeItemId item, kvx::TreeChange change) override;
    void OnSelectionChanged(kvx::TreeItemId item) override;
    void OnCheckBoxClicked(const wxTreeItemId& item) override;

    void OnExpanding(wxTreeEvent& event);
    void OnSelChanged(wxTreeEvent& event);

    kvx::CResourceTree* tree_ = nullptr;
    std::unordered_map<kvx::TreeItemId, wxTreeItemId> items_;
    // Set while the view follows the model, whose own changes are not news to it.
    bool following_ = false;
    kvx::TreeItemId userExpanding_ = kvx::kNoItem;
};

} // namespace kvx
