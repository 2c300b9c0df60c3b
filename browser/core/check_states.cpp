// The check boxes: checking an item checks its descendants, and each
// ancestor follows its children (checked when all are, unchecked when none
// is, partly checked otherwise).
#include "browser/core/tree_model.h"

namespace kvx {

int ResourceTreeModel::GetCheckState(TreeItemId item) const
{
    const Node* node = Find(item);
    return node ? node->check : kNoCheckBox;
}

// The path that asks first and reports after: CanChangeCheck may refuse, and OnCheckChanged runs
// once descendants and ancestors have their new states.
bool ResourceTreeModel::SetCheckState(TreeItemId item, int state)
{
    if (!Exists(item) || !CanChangeCheck(item, state)) return false;
    if (!ApplyCheckState(item, state)) return false;
    OnCheckChanged(item, state);
    return true;
}

bool ResourceTreeModel::SetCheckStateNoNotify(TreeItemId item, int state) { return ApplyCheckState(item, state); }

bool ResourceTreeModel::ToggleCheck(TreeItemId item)
{
    // A partly checked item becomes checked here, and a second toggle clears it.
    return SetCheckState(item, GetCheckState(item) == kChecked ? kUnchecked : kChecked);
}

bool ResourceTreeModel::ApplyCheckState(TreeItemId item, int state)
{
    if (!Exists(item) || state < kUnchecked || state > kPartlyChecked) return false;
    SetOneCheck(item, state);
    if (propagate_) {
        PropagateDown(item);
        PropagateUp(item);
    }
    return true;
}

void ResourceTreeModel::SetOneCheck(TreeItemId item, int state)
{
    Node* node = Find(item);
    // An unchanged state is not reported, so a walk over a large branch tells the listener just of
    // real changes.
    if (!node || node->check == state) return;
    node->check = state;
    if (listener_) listener_->OnItemChanged(item, TreeChange::CheckState);
}

void ResourceTreeModel::PropagateDown(TreeItemId item)
{
    // A partly checked item keeps its own state but hands "checked" down to its descendants.
    const int state = GetCheckState(item) == kUnchecked ? kUnchecked : kChecked;
    std::vector<TreeItemId> pending(GetChildren(item));
    while (!pending.empty()) {
        const TreeItemId child = pending.back();
        pending.pop_back();
        SetOneCheck(child, state);
        const std::vector<TreeItemId>& below = GetChildren(child);
        pending.insert(pending.end(), below.begin(), below.end());
    }
}

void ResourceTreeModel::PropagateUp(TreeItemId item)
{
    for (TreeItemId parent = GetParent(item); parent != kNoItem; parent = GetParent(parent)) {
        // With children checked, checked, unchecked the counts end at visited 3, checked 2,
        // unchecked 1; neither equals visited, so the parent is partly checked.
        size_t visited = 0, unchecked = 0, checked = 0;
        for (TreeItemId child : GetChildren(parent)) {
            ++visited;
            const int state = GetCheckState(child);
            if (state == kUnchecked) ++unchecked;
            else if (state == kChecked) ++checked;
            else break;
            if (checked && unchecked) break;
        }
        int state = kPartlyChecked;
        if (checked == visited) state = kChecked;
        else if (unchecked == visited) state = kUnchecked;
        SetOneCheck(parent, state);
    }
}

} // namespace kvx
