#include "browser/pane/resource_tree_view.h"

#include "appui/wx_text.h"
#include "browser/pane/pane_images.h"

namespace kvx {

namespace {

class ModelId : public wxTreeItemData {
public:
    explicit ModelId(kvx::TreeItemId id) : id(id) {}
    const kvx::TreeItemId id;
};

// Restores a flag when the scope ends.
class Following {
public:
    explicit Following(bool& flag) : flag_(flag), old_(flag) { flag = true; }
    ~Following() { flag_ = old_; }
    Following(const Following&) = delete;
    Following& operator=(const Following&) = delete;

private:
    bool& flag_;
    bool old_;
};

// Has buttons, lines and lines at the root; the single root the control
// needs stays hidden, the model's items hang under it.
constexpr long kStyle = wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxTR_SINGLE | wxBORDER_THEME;

} // namespace

CResourceTreeView::~CResourceTreeView()
{
    if (tree_) tree_->SetListener(nullptr);
}

bool CResourceTreeView::Create(wxWindow* parent, kvx::CResourceTree& tree)
{
    if (!CCheckBoxTreeCtrl::Create(parent, kControlId, wxDefaultPosition, wxDefaultSize, kStyle)) return false;
    AssignImageList(kvx::CreateTreeImageList().release());  // the control owns it
    AddRoot(wxString());
    Bind(wxEVT_TREE_ITEM_EXPANDING, &CResourceTreeView::OnExpanding, this);
    Bind(wxEVT_TREE_ITEM_COLLAPSING, &CResourceTreeView::OnExpanding, this);
    Bind(wxEVT_TREE_SEL_CHANGED, &CResourceTreeView::OnSelChanged, this);
    tree_ = &tree;
    tree.SetListener(this);
    // Items the model already has.
    std::vector<kvx::TreeItemId> pending(tree.GetChildren(kvx::kNoItem).rbegin(), tree.GetChildren(kvx::kNoItem).rend());
    while (!pending.empty()) {
        const kvx::TreeItemId item = pending.back();
        pending.pop_back();
        OnItemInserted(item);
        const auto& children = tree.GetChildren(item);
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    return true;
}

wxTreeItemId CResourceTreeView::ViewItem(kvx::TreeItemId item) const
{
    const auto it = items_.find(item);
    return it == items_.end() ? wxTreeItemId() : it->second;
}

kvx::TreeItemId CResourceTreeView::ModelItem(const wxTreeItemId& item) const
{
    const auto* data = item.IsOk() ? static_cast<const ModelId*>(GetItemData(item)) : nullptr;
    return data ? data->id : kvx::kNoItem;
}

void CResourceTreeView::OnItemInserted(kvx::TreeItemId item)
{
    const kvx::TreeItemId parent = tree_->GetParent(item);
    const wxTreeItemId viewParent = parent == kvx::kNoItem ? GetRootItem() : ViewItem(parent);
    if (!viewParent.IsOk()) return;
    const int image = tree_->GetItemImage(item);
    const wxTreeItemId added = InsertItem(viewParent, tree_->GetIndex(item), kvx::ToWx(tree_->GetItemText(item)), image,
                                          image, new ModelId(item));  // the control owns the data
    items_[item] = added;
    SetCheckStateImage(added, tree_->GetCheckState(item));
}

void CResourceTreeView::OnItemDeleting(kvx::TreeItemId item)
{
    Following follow(following_);
    if (item == kvx::kNoItem) {
        items_.clear();
        DeleteChildren(GetRootItem());
        return;
    }
    const wxTreeItemId viewItem = ViewItem(item);
    std::vector<kvx::TreeItemId> pending{item};
    while (!pending.empty()) {
        const kvx::TreeItemId next = pending.back();
        pending.pop_back();
        items_.erase(next);
        const auto& children = tree_->GetChildren(next);
        pending.insert(pending.end(), children.begin(), children.end());
    }
    if (viewItem.IsOk()) Delete(viewItem);
}

void CResourceTreeView::OnItemChanged(kvx::TreeItemId item, kvx::TreeChange change)
{
    const wxTreeItemId viewItem = ViewItem(item);
    if (!viewItem.IsOk()) return;
    switch (change) {
    case kvx::TreeChange::Text: SetItemText(viewItem, kvx::ToWx(tree_->GetItemText(item))); break;
    case kvx::TreeChange::Image:
        SetItemImage(viewItem, tree_->GetItemImage(item));
        SetItemImage(viewItem, tree_->GetItemImage(item), wxTreeItemIcon_Selected);
        break;
    case kvx::TreeChange::CheckState: SetCheckStateImage(viewItem, tree_->GetCheckState(item)); break;
    case kvx::TreeChange::Expanded: {
        // The control is already on its way when the user started it.
        if (item == userExpanding_) break;
        Following follow(following_);
        if (tree_->IsExpanded(item)) Expand(viewItem);
        else Collapse(viewItem);
        break;
    }
    }
}

void CResourceTreeView::OnSelectionChanged(kvx::TreeItemId item)
{
    Following follow(following_);
    const wxTreeItemId viewItem = ViewItem(item);
    if (viewItem.IsOk()) SelectItem(viewItem);
    else UnselectAll();
}

void CResourceTreeView::OnCheckBoxClicked(const wxTreeItemId& item) { tree_->ToggleCheck(ModelItem(item)); }

void CResourceTreeView::OnExpanding(wxTreeEvent& event)
{
    if (following_) return;
    const kvx::TreeItemId item = ModelItem(event.GetItem());
    const bool expand = event.GetEventType() == wxEVT_TREE_ITEM_EXPANDING;
    if (item == kvx::kNoItem || tree_->IsExpanded(item) == expand) return;
    userExpanding_ = item;
    const bool allowed = tree_->ExpandByUser(item, expand);
    userExpanding_ = kvx::kNoItem;
    if (!allowed) event.Veto();
}

void CResourceTreeView::OnSelChanged(wxTreeEvent& event)
{
    if (following_) return;
    const kvx::TreeItemId item = ModelItem(event.GetItem());
    if (item != tree_->GetSelection()) tree_->SelectItem(item);
}

} // namespace kvx
