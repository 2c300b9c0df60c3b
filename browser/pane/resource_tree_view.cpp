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
    // Items the model already has: the top level, and the children of the expanded ones.
    for (kvx::TreeItemId item : tree.GetChildren(kvx::kNoItem)) AddShownItem(item, GetRootItem(), true);
    std::vector<kvx::TreeItemId> pending(tree.GetChildren(kvx::kNoItem));
    while (!pending.empty()) {
        const kvx::TreeItemId item = pending.back();
        pending.pop_back();
        if (!tree.IsExpanded(item)) continue;
        ShowChildren(item);
        Expand(ShownItem(item));
        pending.insert(pending.end(), tree.GetChildren(item).begin(), tree.GetChildren(item).end());
    }
    return true;
}

wxTreeItemId CResourceTreeView::ShownItem(kvx::TreeItemId item) const
{
    const auto it = items_.find(item);
    return it == items_.end() ? wxTreeItemId() : it->second;
}

wxTreeItemId CResourceTreeView::ViewItem(kvx::TreeItemId item)
{
    if (item == kvx::kNoItem || !tree_ || !tree_->Exists(item)) return {};
    const wxTreeItemId shown = ShownItem(item);
    if (shown.IsOk()) return shown;
    const kvx::TreeItemId parent = tree_->GetParent(item);
    if (parent == kvx::kNoItem || !ViewItem(parent).IsOk()) return {};
    ShowChildren(parent);
    return ShownItem(item);
}

void CResourceTreeView::AddShownItem(kvx::TreeItemId item, const wxTreeItemId& viewParent, bool last)
{
    const int image = tree_->GetItemImage(item);
    const wxString text = kvx::ToWx(tree_->GetItemText(item));
    const wxTreeItemId added =
        last ? AppendItem(viewParent, text, image, image, new ModelId(item))  // the control owns the data
             : InsertItem(viewParent, tree_->GetIndex(item), text, image, image, new ModelId(item));
    items_[item] = added;
    SetCheckStateImage(added, tree_->GetCheckState(item));
    if (tree_->HasChildren(item)) SetItemHasChildren(added, true);
}

void CResourceTreeView::ShowChildren(kvx::TreeItemId item)
{
    const wxTreeItemId viewItem = ShownItem(item);
    if (!viewItem.IsOk() || !childrenShown_.insert(item).second) return;
    Following follow(following_);
    for (kvx::TreeItemId child : tree_->GetChildren(item)) AddShownItem(child, viewItem, true);
}

kvx::TreeItemId CResourceTreeView::ModelItem(const wxTreeItemId& item) const
{
    const auto* data = item.IsOk() ? static_cast<const ModelId*>(GetItemData(item)) : nullptr;
    return data ? data->id : kvx::kNoItem;
}

void CResourceTreeView::OnItemInserted(kvx::TreeItemId item)
{
    const kvx::TreeItemId parent = tree_->GetParent(item);
    const wxTreeItemId viewParent = parent == kvx::kNoItem ? GetRootItem() : ShownItem(parent);
    if (!viewParent.IsOk()) return;
    // Items come last as a rule: their place is not searched for then.
    if (parent == kvx::kNoItem || childrenShown_.count(parent) != 0)
        AddShownItem(item, viewParent, tree_->GetChildren(parent).back() == item);
    else if (!ItemHasChildren(viewParent)) SetItemHasChildren(viewParent, true);
}

void CResourceTreeView::OnItemDeleting(kvx::TreeItemId item)
{
    Following follow(following_);
    if (item == kvx::kNoItem) {
        items_.clear();
        childrenShown_.clear();
        DeleteChildren(GetRootItem());
        return;
    }
    const wxTreeItemId viewItem = ShownItem(item);
    std::vector<kvx::TreeItemId> pending{item};
    while (!pending.empty()) {
        const kvx::TreeItemId next = pending.back();
        pending.pop_back();
        items_.erase(next);
        childrenShown_.erase(next);
        const auto& children = tree_->GetChildren(next);
        pending.insert(pending.end(), children.begin(), children.end());
    }
    if (viewItem.IsOk()) Delete(viewItem);
}

void CResourceTreeView::OnItemChanged(kvx::TreeItemId item, kvx::TreeChange change)
{
    const wxTreeItemId viewItem = ShownItem(item);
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
        ShowChildren(item);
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
    else if (expand) ShowChildren(item);
}

void CResourceTreeView::OnSelChanged(wxTreeEvent& event)
{
    if (following_) return;
    const kvx::TreeItemId item = ModelItem(event.GetItem());
    if (item != tree_->GetSelection()) tree_->SelectItem(item);
}

} // namespace kvx
