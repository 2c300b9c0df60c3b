// How many resources the user has checked for export: the Export Resources
// command refuses to start without one and shows its progress against them.
#include "browser/core/resource_tree.h"

namespace kvx {

int CResourceTree::CountCheckedChildren(TreeItemId item) const
{
    int count = 0;
    for (TreeItemId child : GetChildren(item))
        if (GetCheckState(child) > kUnchecked) ++count;
    return count;
}

// Sprites add their checked frames; the Action branch counts three levels
// (entries, their frames or packages, and what lies below those).
int CResourceTree::CountCheckedInCategory(TreeCategory category) const
{
    const TreeItemId item = GetCategoryItem(category);
    if (item == kNoItem) return 0;
    int count = CountCheckedChildren(item);
    if (category == TreeCategory::Sprite) {
        for (TreeItemId sprite : GetChildren(item)) count += CountCheckedChildren(sprite);
    } else if (category == TreeCategory::Action) {
        for (TreeItemId entry : GetChildren(item)) {
            if (!HasChildren(entry)) continue;
            count += CountCheckedChildren(entry);
            for (TreeItemId below : GetChildren(entry))
                if (HasChildren(below)) count += CountCheckedChildren(below);
        }
    }
    return count;
}

int CResourceTree::CountCheckedResources() const
{
    int count = 0;
    for (size_t i = 0; i < kTreeCategoryCount; ++i) count += CountCheckedInCategory(TreeCategory(i));
    return count;
}

} // namespace kvx
