/*
 * Stores the items in a map by id, while the order of siblings lives in the parent's child list,
 * or in topLevel_ for items without a parent. Inserting and deleting keep map and lists in step,
 * which the walks rely on when they look up a listed id. Reads with an unknown id give an empty
 * value or kNoItem, and changes to one do nothing. The listener hears of an insertion or change
 * once the model holds it, but of a deletion beforehand.
 */
#include "browser/core/tree_model.h"

#include <algorithm>
#include <atomic>

namespace kvx {

namespace {

// One counter serves all trees of the process, hence atomic; it starts at 1 because 0 is kNoItem.
TreeItemId NewItemId()
{
    static std::atomic<TreeItemId> next{1};
    return next.fetch_add(1);
}

// The getters return references, so their answers for unknown ids need objects that outlive the
// call.
const std::vector<TreeItemId> kNoChildren;
const std::u16string kNoText;
const TreeItemData kNoData;

} // namespace

ResourceTreeModel::ResourceTreeModel() = default;
ResourceTreeModel::~ResourceTreeModel() = default;

ResourceTreeModel::Node* ResourceTreeModel::Find(TreeItemId item)
{
    const auto it = nodes_.find(item);
    return it == nodes_.end() ? nullptr : &it->second;
}

const ResourceTreeModel::Node* ResourceTreeModel::Find(TreeItemId item) const
{
    const auto it = nodes_.find(item);
    return it == nodes_.end() ? nullptr : &it->second;
}

TreeItemId ResourceTreeModel::InsertItem(TreeItemId parent, std::u16string text, int image, TreeItemData data,
                                         size_t position)
{
    std::vector<TreeItemId>* siblings = &topLevel_;
    if (parent != kNoItem) {
        Node* node = Find(parent);
        // Checked before an id is taken or a node made, so a failed insertion leaves no trace.
        if (!node) return kNoItem;
        siblings = &node->children;
    }
    const TreeItemId item = NewItemId();
    // `siblings` may point into the parent's node; an unordered_map never moves its elements when
    // it grows, so the pointer stays valid here.
    Node& node = nodes_[item];
    node.parent = parent;
    node.text = std::move(text);
    node.image = image;
    node.data = std::move(data);
    node.check = checkMode_ ? kUnchecked : kNoCheckBox;
    // With three siblings, position 1 puts the item second, and kLast is cut to 3, the end.
    siblings->insert(siblings->begin() + std::ptrdiff_t(std::min(position, siblings->size())), item);
    if (listener_) listener_->OnItemInserted(item);
    return item;
}

void ResourceTreeModel::DeleteItem(TreeItemId item)
{
    Node* node = Find(item);
    if (!node) return;
    // Called while the item and its descendants can still be read. The item must still exist when
    // the listener returns, since `node` is used below.
    if (listener_) listener_->OnItemDeleting(item);
    std::vector<TreeItemId>& siblings = node->parent == kNoItem ? topLevel_ : Find(node->parent)->children;
    // Only the top item is unlinked from a list; the descendants' lists disappear with their
    // nodes.
    std::erase(siblings, item);
    // Iteratively: package folders can nest as deep as a name has dots.
    std::vector<TreeItemId> pending{item};
    while (!pending.empty()) {
        const TreeItemId next = pending.back();
        pending.pop_back();
        auto it = nodes_.find(next);
        // The child ids are copied out before the erase below destroys their list.
        pending.insert(pending.end(), it->second.children.begin(), it->second.children.end());
        // The selection is cleared without a call to OnSelectionChanged.
        if (next == selection_) selection_ = kNoItem;
        nodes_.erase(it);
    }
}

void ResourceTreeModel::DeleteAllItems()
{
    if (listener_) listener_->OnItemDeleting(kNoItem);
    nodes_.clear();
    topLevel_.clear();
    selection_ = kNoItem;
}

TreeItemId ResourceTreeModel::GetRootItem() const { return topLevel_.empty() ? kNoItem : topLevel_.front(); }

TreeItemId ResourceTreeModel::GetParent(TreeItemId item) const
{
    const Node* node = Find(item);
    return node ? node->parent : kNoItem;
}

const std::vector<TreeItemId>& ResourceTreeModel::GetChildren(TreeItemId item) const
{
    if (item == kNoItem) return topLevel_;
    const Node* node = Find(item);
    return node ? node->children : kNoChildren;
}

size_t ResourceTreeModel::GetIndex(TreeItemId item) const
{
    // An unknown item has parent kNoItem, so it is looked for at the top level and the result is
    // the number of top-level items.
    const std::vector<TreeItemId>& siblings = GetChildren(GetParent(item));
    return size_t(std::find(siblings.begin(), siblings.end(), item) - siblings.begin());
}

const std::u16string& ResourceTreeModel::GetItemText(TreeItemId item) const
{
    const Node* node = Find(item);
    return node ? node->text : kNoText;
}

void ResourceTreeModel::SetItemText(TreeItemId item, std::u16string text)
{
    Node* node = Find(item);
    if (!node) return;
    node->text = std::move(text);
    if (listener_) listener_->OnItemChanged(item, TreeChange::Text);
}

int ResourceTreeModel::GetItemImage(TreeItemId item) const
{
    const Node* node = Find(item);
    return node ? node->image : -1;
}

void ResourceTreeModel::SetItemImage(TreeItemId item, int image)
{
    Node* node = Find(item);
    // Setting the same image again is not reported, unlike setting the same text.
    if (!node || node->image == image) return;
    node->image = image;
    if (listener_) listener_->OnItemChanged(item, TreeChange::Image);
}

const TreeItemData& ResourceTreeModel::GetItemData(TreeItemId item) const
{
    const Node* node = Find(item);
    return node ? node->data : kNoData;
}

void ResourceTreeModel::SetItemData(TreeItemId item, TreeItemData data)
{
    if (Node* node = Find(item)) node->data = std::move(data);
}

TreeItemId ResourceTreeModel::FindItemByData(const TreeItemData& data) const
{
    std::vector<TreeItemId> pending(topLevel_.rbegin(), topLevel_.rend());
    while (!pending.empty()) {
        const TreeItemId item = pending.back();
        pending.pop_back();
        const Node& node = nodes_.at(item);
        // Two data values are equal only with the same alternative and the same pointer; empty
        // data finds the first item that has none.
        if (node.data == data) return item;
        pending.insert(pending.end(), node.children.rbegin(), node.children.rend());
    }
    return kNoItem;
}

bool ResourceTreeModel::IsAncestor(TreeItemId ancestor, TreeItemId item) const
{
    if (ancestor == kNoItem) return false;
    for (TreeItemId up = GetParent(item); up != kNoItem; up = GetParent(up))
        if (up == ancestor) return true;
    return false;
}

void ResourceTreeModel::SelectItem(TreeItemId item)
{
    if (item != kNoItem && !Exists(item)) return;
    // Set before the calls below, so both the listener and the hook read the new selection.
    selection_ = item;
    if (listener_) listener_->OnSelectionChanged(item);
    OnSelChanged(item);
}

bool ResourceTreeModel::IsExpanded(TreeItemId item) const
{
    const Node* node = Find(item);
    return node && node->expanded;
}

bool ResourceTreeModel::SetExpanded(TreeItemId item, bool expand)
{
    Node* node = Find(item);
    if (!node || node->expanded == expand) return false;
    node->expanded = expand;
    if (listener_) listener_->OnItemChanged(item, TreeChange::Expanded);
    return true;
}

// SetExpanded looks the id up again after the hook, so an item the hook has deleted gives false
// and OnItemExpanded is not called.
bool ResourceTreeModel::ExpandByUser(TreeItemId item, bool expand)
{
    if (IsExpanded(item) == expand || !Exists(item)) return false;
    // The hook may rebuild the tree.
    if (!OnItemExpanding(item, expand) || !SetExpanded(item, expand)) return false;
    OnItemExpanded(item, expand);
    return true;
}

} // namespace kvx
