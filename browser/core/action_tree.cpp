// The Action category: the movie's ActionScript 3 classes in package
// folders, and the Flex project's classes.
#include "browser/core/resource_tree.h"

#include "as3/class_source.h"
#include "browser/core/flex_export_context.h"
#include "browser/core/tree_images.h"
#include "swf/parse/swf_parse.h"
#include "swf/util/limits.h"

#include <algorithm>

namespace kvx {

namespace {

// The dotted name's parts; past the folder cap the rest stays in the last
// folder part.
std::vector<std::u16string> NameParts(const std::u16string& name)
{
    const size_t folderCap = size_t(std::max(GetLimits().packageFolderDepth.load(), 0));
    std::vector<std::u16string> parts;
    size_t start = 0;
    for (size_t dot = name.find(u'.'); dot != std::u16string::npos; dot = name.find(u'.', start)) {
        parts.push_back(name.substr(start, dot - start));
        start = dot + 1;
    }
    parts.push_back(name.substr(start));
    if (parts.size() > folderCap + 1 && folderCap > 0) {
        for (size_t i = folderCap; i + 1 < parts.size(); ++i) parts[folderCap - 1] += u"." + parts[i];
        parts.erase(parts.begin() + std::ptrdiff_t(folderCap), parts.end() - 1);
    }
    return parts;
}

} // namespace

void CResourceTree::BuildActionTree(CMySWFParse& movie)
{
    BuildFlexItems(movie);
}

void CResourceTree::AddAs3ClassItem(const AS3ClassSource& cls)
{
    if (cls.isPrivate) return;
    const std::u16string name = TreeText(cls.GetName());
    const std::u16string package = TreeText(cls.GetPackageName());
    std::vector<std::u16string> parts = NameParts(package.empty() ? name : package + u"." + name);
    const std::u16string className = std::move(parts.back());
    parts.pop_back();
    const TreeItemId folder = FolderFor(parts);
    if (folder == kNoItem) return;

    // Folders first, then the other items, each group in ascending order.
    const std::vector<TreeItemId>& children = GetChildren(folder);
    size_t folders = 0;
    while (folders < children.size() && HasChildren(children[folders])) ++folders;
    size_t position = children.size();
    while (position > folders && !(GetItemText(children[position - 1]) < className)) --position;
    InsertItem(folder, className, kImageScript, &cls, position);
}

// The folder of the package parts under the Action category, made as needed.
TreeItemId CResourceTree::FolderFor(const std::vector<std::u16string>& parts)
{
    TreeItemId current = GetCategoryItem(TreeCategory::Action);
    for (const std::u16string& part : parts) {
        if (current == kNoItem) return kNoItem;
        const std::vector<TreeItemId>& children = GetChildren(current);
        TreeItemId found = kNoItem;
        size_t position = 0;
        for (size_t i = 0; i < children.size() && HasChildren(children[i]); ++i) {
            const std::u16string& text = GetItemText(children[i]);
            if (text == part) {
                found = children[i];
                break;
            }
            if (text < part) position = i + 1;
        }
        current = found != kNoItem ? found : InsertItem(current, part, kImageClosedFolder, {}, position);
    }
    return current;
}

void CResourceTree::BuildFlexItems(CMySWFParse& movie)
{
    if (!movie.HasProductInfo(1)) return;
    const FlexExportContext* context = GetFlexExportContext();
    if (!context) {
        SetItemImage(root_, kImageMovie);
        return;
    }
    const TreeItemId action = GetCategoryItem(TreeCategory::Action);
    const FlexEntry& application = context->classes.application;
    InsertItem(action, TreeText(application.name), kImageFlexApplication, &application);
    SetItemImage(root_, kImageFlexMovie);
    for (const FlexEntry& entry : context->classes.others)
        InsertItem(action, TreeText(entry.name), kImageFlexItem, &entry);
}

} // namespace kvx
