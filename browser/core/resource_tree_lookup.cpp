// Finding items and records in the tree, and what a check change tells the
// preview.
#include "browser/core/resource_tree.h"

#include "swf/parse/swf_parse.h"

namespace kvx {

TreeItemId CResourceTree::GetCategoryItem(size_t index) const
{
    // Covers an index past the end as well as a category that LabelCategories removed.
    if (index >= kTreeCategoryCount || !Exists(categories_[index])) return kNoItem;
    return categories_[index];
}

TreeItemId CResourceTree::FindActionCategory() const
{
    const TreeItemId action = GetCategoryItem(TreeCategory::Action);
    return action != kNoItem && GetParent(action) == root_ ? action : kNoItem;
}

bool CResourceTree::IsInActionBranch(TreeItemId item) const
{
    return IsAncestor(GetCategoryItem(TreeCategory::Action), item);
}

void CResourceTree::RefreshActionSelection()
{
    const TreeItemId selected = GetSelection();
    if (!IsInActionBranch(selected)) return;
    SelectItem(kNoItem);
    SelectItem(selected);
}

CSWFTag* CResourceTree::FindCharacterOfKind(CMySWFParse& movie, ResourceCategory category)
{
    for (CSWFTag* record : movie.GetRoot()->Children())
        if (record->GetCategory() == category) return record;
    return nullptr;
}

void CResourceTree::CollectRecords(TreeItemId item, std::vector<CSWFTag*>& list) const
{
    const auto add = [&list](const TreeItemData& data) {
        // Only items whose data holds a record pointer add to the list; others are passed over.
        if (CSWFTag* const* record = std::get_if<CSWFTag*>(&data)) list.push_back(*record);
    };
    // This test also protects the comparisons below: a missing category is kNoItem too and would
    // otherwise equal the item.
    if (item == kNoItem) return;
    if (item == root_) {
        // The recursion is one level deep, and a category that does not exist returns at once.
        for (size_t i = 0; i < kTreeCategoryCount; ++i) CollectRecords(GetCategoryItem(i), list);
        return;
    }
    if (item == GetCategoryItem(TreeCategory::Frame) || item == GetCategoryItem(TreeCategory::Action)) return;
    // A sprite item has its frames as children but stands for its own record, so it must not be
    // taken for a category here.
    if (HasChildren(item) && GetParent(item) != GetCategoryItem(TreeCategory::Sprite)) {
        for (TreeItemId child : GetChildren(item)) add(GetItemData(child));
        return;
    }
    add(GetItemData(item));
}

TreeItemId CResourceTree::FindSpriteItemByClass(std::u16string_view className) const
{
    const TreeItemId sprites = GetCategoryItem(TreeCategory::Sprite);
    if (sprites == kNoItem) return kNoItem;
    for (TreeItemId item : GetChildren(sprites))
        if (ParenthesisedPart(GetItemText(item)) == className) return item;
    return kNoItem;
}

void CResourceTree::OnCheckChanged(TreeItemId item, int state)
{
    // A partly checked item counts as not marked.
    const bool marked = state == kChecked;
    const TreeItemId sounds = GetCategoryItem(TreeCategory::Sound);
    const TreeItemId parent = GetParent(item);
    if (item == root_) {
        host_.MarkThumbnails(kNoItem, marked);
        SelectCheckedSounds();
    } else if (sounds != kNoItem && (item == sounds || parent == sounds)) {
        SelectCheckedSounds();
    } else if (parent != kNoItem && GetParent(parent) == root_) {
        host_.MarkThumbnail(item, marked);
    } else if (parent == root_) {
        host_.MarkThumbnails(item, marked);
    }
}

void CResourceTree::SelectCheckedSounds()
{
    const TreeItemId sounds = GetCategoryItem(TreeCategory::Sound);
    if (sounds == kNoItem) return;
    std::vector<int> checked;
    const std::vector<TreeItemId>& items = GetChildren(sounds);
    // The index sent is the position among the category's children: with the first and third of
    // three sounds checked, the host gets 0 and 2.
    for (size_t i = 0; i < items.size(); ++i)
        if (GetCheckState(items[i]) == kChecked) checked.push_back(int(i));
    host_.SelectSounds(checked);
}

} // namespace kvx
