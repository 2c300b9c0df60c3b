// Laying a parsed movie out in the twelve categories.
#include "browser/core/resource_tree.h"
#include "swf/records/tag_code.h"

#include "browser/core/component_index.h"
#include "browser/core/tree_images.h"
#include "swf/parse/swf_parse.h"
#include "util/utf.h"

#include <set>

namespace kvx {

namespace {

// A component of the current authoring-tool version, or a class its catalogs name.
bool IsComponentClass(const std::string& className)
{
    CComponentIndex& index = CComponentIndex::GetInstance();
    return index.LookupComponent(className) || index.HasPackageClass(className);
}


bool IsListed(const CSWFTag& record, const RecordPlacement& placement, std::set<std::string>& exportsSeen)
{
    switch (placement.listing) {
    case Listing::Never: return false;
    case Listing::Always: return true;
    case Listing::WithChildren: return !record.Children().empty();
    case Listing::NotFontInfo: return record.tagCode != TagCode::DefineFontInfo;
    case Listing::OncePerExport: {
        // The value of the last property is the key. Insert answers false for a value already in
        // the set, so of two records with the same value only the first is listed. A record
        // without properties has no key and is listed each time.
        const auto& properties = record.Properties();
        return properties.empty() || exportsSeen.insert(properties.back().value).second;
    }
    }
    return false;
}

} // namespace

std::u16string TreeText(std::string_view utf8)
{
    std::u16string text = Utf8ToWideString(utf8);
    // Tried only when the first conversion gave nothing for a text that is not empty.
    if (text.empty() && !utf8.empty()) text = NativeUtf8ToWide(utf8);
    return text;
}

std::u16string ParenthesisedPart(std::u16string_view text)
{
    const size_t open = text.find(u'(');
    // At least one character must follow the "(", and the last one must be ")". For "Sprite 5
    // (Foo)" open is 9 and the size 14, so 3 characters from position 10 are taken: "Foo".
    if (open == std::u16string_view::npos || text.size() < open + 2 || text.back() != u')') return {};
    return std::u16string(text.substr(open + 1, text.size() - open - 2));
}

void CResourceTree::FillCategories(CMySWFParse& movie)
{
    std::set<std::string> exportsSeen;
    CSWFSpriteTag& root = *movie.GetRoot();
    for (CSWFTag* record : root.Children()) {
        const RecordPlacement& placement = PlaceRecord(*record);
        if (!IsListed(*record, placement, exportsSeen)) continue;
        const TreeItemId parent = GetCategoryItem(placement.category);
        if (parent == kNoItem) continue;
        std::u16string label = TreeText(record->FormatLabel(true, true));
        // Null for anything but a sprite record in the Sprite category; such items get neither the
        // component test nor frames below them.
        auto* sprite = placement.category == TreeCategory::Sprite ? dynamic_cast<CSWFSpriteTag*>(record) : nullptr;
        // Must come before InsertItem, which is handed the label by move.
        const bool component = sprite && IsComponentClass(WideToUtf8String(ParenthesisedPart(label)));
        const TreeItemId item = InsertItem(parent, std::move(label), PlacementImage(*record, component), record);
        if (item != kNoItem && sprite) AddTimelineFrames(item, *sprite);
    }
    AddTimelineFrames(GetCategoryItem(TreeCategory::Frame), root);
    BuildActionTree(movie);
    // Comes last because it counts the finished children and removes the categories that stayed
    // empty.
    LabelCategories();
}

void CResourceTree::AddTimelineFrames(TreeItemId parent, const CSWFSpriteTag& timeline)
{
    if (parent == kNoItem) return;
    // Frame numbers start at 0 in the movie and at 1 on show, so frameNumber 0 becomes "frame 1".
    for (const auto& frame : timeline.Frames())
        InsertItem(parent, u"frame " + TreeText(std::to_string(frame->frameNumber + 1)), kImageFrame, frame.get());
}

void CResourceTree::LabelCategories()
{
    for (size_t i = 0; i < kTreeCategoryCount; ++i) {
        const TreeItemId item = categories_[i];
        if (item == kNoItem) continue;
        const size_t count = GetChildren(item).size();
        if (count == 0) {
            DeleteItem(item);
            // With the id cleared, later lookups of this category answer kNoItem.
            categories_[i] = kNoItem;
            continue;
        }
        SetItemText(item, host_.LoadString(kCategoryNameIds[i]) + u" (" + TreeText(std::to_string(count)) + u")");
    }
}

} // namespace kvx
