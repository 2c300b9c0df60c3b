// The Action category: the scripts of the main movie, the sprites and the
// buttons by frame and segment; or, for an ActionScript 3 movie, its classes
// and package-level definitions in package folders; and the Flex project's
// classes.
#include "browser/core/resource_tree.h"
#include "swf/records/tag_code.h"

#include "as2/movie_segments.h"
#include "as3/abc_file.h"
#include "as3/class_source.h"
#include "as3/source_files.h"
#include "browser/core/current_movie.h"
#include "browser/core/flex_export_context.h"
#include "browser/core/tree_images.h"
#include "swf/parse/swf_parse.h"
#include "util/limits.h"

#include <algorithm>
#include <iterator>
#include <unordered_map>

namespace kvx {

namespace {

// The dotted name's parts; past the folder cap the rest stays in the last
// folder part.
std::vector<std::u16string> NameParts(const std::u16string& name)
{
    // A negative limit counts as 0, and 0 switches the merging below off, leaving one folder for
    // each part.
    const size_t folderCap = size_t(std::max(GetLimits().packageFolderDepth.load(), 0));
    std::vector<std::u16string> parts;
    size_t start = 0;
    for (size_t dot = name.find(u'.'); dot != std::u16string::npos; dot = name.find(u'.', start)) {
        parts.push_back(name.substr(start, dot - start));
        start = dot + 1;
    }
    // The last part is added even when the name has no dot or is empty, so the result always has a
    // back element, which AddAs3Item takes as the class name.
    parts.push_back(name.substr(start));
    // With a cap of 2, a.b.c.d.Main has five parts: c and d are joined to b and then erased, which
    // leaves a, b.c.d and Main. The class name is never merged.
    if (parts.size() > folderCap + 1 && folderCap > 0) {
        for (size_t i = folderCap; i + 1 < parts.size(); ++i) parts[folderCap - 1] += u"." + parts[i];
        parts.erase(parts.begin() + std::ptrdiff_t(folderCap), parts.end() - 1);
    }
    return parts;
}


std::u16string Numbered(std::u16string_view text, size_t number)
{
    return std::u16string(text) + TreeText(std::to_string(number));
}

// The current movie's segment of a block.
CSWFActionSegment* Segment(const ActionBlock& block)
{
    return GetMovieScripts().segments.Find(block);
}

// The number is the segment's place in the frame's list, counted from 1. A clip event in second
// place for sprite 14 reads "clip action segment 2 (sprite14)".
std::u16string SegmentLabel(const CSWFActionSegment& segment, size_t number)
{
    switch (segment.GetKind()) {
    case ASK_INIT_CLIP: return Numbered(u"init action segment ", number);
    case ASK_CLIP_EVENT:
        return Numbered(u"clip action segment ", number) + u" (sprite" +
               TreeText(std::to_string(segment.GetSpriteId())) + u")";
    default: return Numbered(u"action segment ", number);
    }
}

} // namespace

// Fills the category for one movie: Flex items first, then either the ActionScript 3 packages or
// the older scripts of the main movie, sprites and buttons. The buttons are read back from the
// tree, so the Button category must be filled before this runs.
void CResourceTree::BuildActionTree(CMySWFParse& movie)
{
    // Flex items have no children, so the package folders inserted later still go in front of
    // them.
    BuildFlexItems(movie);
    if (movie.GetScriptVersion() == 2) {
        BuildAs3Tree(movie);
        return;
    }
    const TreeItemId action = GetCategoryItem(TreeCategory::Action);
    if (action == kNoItem) return;
    CSWFSpriteTag& root = *movie.GetRoot();
    if (root.HasActions()) {
        // Stored as the base pointer, because RecordOf in action_item_text.cpp looks for a
        // CSWFTag* in the item's data.
        const TreeItemId item = InsertItem(action, u"MainMovie", kImageScript, static_cast<CSWFTag*>(&root));
        if (item != kNoItem) AddActionFrames(item, root);
    }
    for (CSWFTag* record : root.Children()) {
        // The tag code is tested as well as the type, since button records cast to CSWFSpriteTag
        // too, as the loop below relies on.
        auto* sprite = record->tagCode == TagCode::DefineSprite ? dynamic_cast<CSWFSpriteTag*>(record) : nullptr;
        if (!sprite || !sprite->HasActions()) continue;
        const TreeItemId item = InsertItem(action, TreeText(sprite->FormatLabel(true, true)), kImageScript, record);
        if (item != kNoItem) AddActionFrames(item, *sprite);
    }
    const TreeItemId buttons = GetCategoryItem(TreeCategory::Button);
    if (buttons == kNoItem) return;
    for (TreeItemId buttonItem : GetChildren(buttons)) {
        CSWFTag* const* record = std::get_if<CSWFTag*>(&GetItemData(buttonItem));
        auto* button = record ? dynamic_cast<CSWFSpriteTag*>(*record) : nullptr;
        if (!button || !button->HasActions()) continue;
        const TreeItemId item = InsertItem(action, GetItemText(buttonItem), kImageScript, *record);
        const auto& blocks = button->ActionBlocks();
        // A single block needs no child, as the button's own item already shows its text; two
        // blocks give "action segment 1" and "action segment 2".
        if (item == kNoItem || blocks.size() < 2) continue;
        for (size_t i = 0; i < blocks.size(); ++i)
            InsertItem(item, Numbered(u"action segment ", i + 1), kImageScript, Segment(blocks[i]));
    }
}

// A frame lists its own segments, then the timeline's init clip actions (the
// first frame) and the clip events placed in it; the frame keeps its list.
void CResourceTree::AddActionFrames(TreeItemId parent, CSWFSpriteTag& timeline)
{
    // The timeline's blocks are sorted by frame number once, so that each frame finds its share
    // with one lookup. Init clips are filed under frame 0.
    std::unordered_map<uint32_t, std::vector<CSWFActionSegment*>> timelineSegments;
    for (const ActionBlock& block : timeline.ActionBlocks()) {
        if (block.kind == ASK_INIT_CLIP) timelineSegments[0].push_back(Segment(block));
        else if (block.kind == ASK_CLIP_EVENT && block.frame >= 0)
            timelineSegments[uint32_t(block.frame)].push_back(Segment(block));
    }
    for (const auto& frame : timeline.Frames()) {
        std::vector<CSWFActionSegment*> segments;
        // This order sets the numbers in the labels: after two own segments a clip event is number
        // 3. FrameText writes the timeline's blocks before the frame's own, so the numbers need
        // not follow the order of the text.
        for (const ActionBlock& own : frame->ActionBlocks()) segments.push_back(Segment(own));
        const auto belonging = timelineSegments.find(frame->frameNumber);
        if (belonging != timelineSegments.end())
            segments.insert(segments.end(), belonging->second.begin(), belonging->second.end());
        // A frame without actions of its own is still listed when init clips or clip events belong
        // to it.
        if (!frame->hasActions && segments.empty()) continue;
        const TreeItemId item = InsertItem(parent, u"frame " + TreeText(std::to_string(frame->frameNumber + 1)),
                                           kImageScript, frame.get());
        if (item == kNoItem || segments.size() < 2) continue;
        for (size_t i = 0; i < segments.size(); ++i)
            InsertItem(item, SegmentLabel(*segments[i], i + 1), kImageScript, segments[i]);
    }
}

void CResourceTree::BuildAs3Tree(CMySWFParse&)
{
    MovieScripts& scripts = GetMovieScripts();
    // Items can point into this list, so no item of an earlier build may be used after it is
    // cleared.
    scripts.sourceFiles.clear();
    for (const auto& abc : scripts.abcFiles) {
        abc->Parse(false);
        std::vector<AS3SourceFile> files = ListSourceFiles(*abc);
        scripts.sourceFiles.insert(scripts.sourceFiles.end(), std::make_move_iterator(files.begin()),
                                   std::make_move_iterator(files.end()));
    }
    // Items are made only once the list is complete: AddAs3Item may keep the address of an entry,
    // and adding more files could move the entries.
    for (const AS3SourceFile& file : scripts.sourceFiles) AddAs3Item(file);
}

void CResourceTree::AddAs3Item(const AS3SourceFile& file)
{
    const std::u16string name = TreeText(file.name);
    const std::u16string package = TreeText(file.package);
    // Package a.b with class Main gives the folders a and b and the item Main; with no package the
    // item goes directly under the Action category.
    std::vector<std::u16string> parts = NameParts(package.empty() ? name : package + u"." + name);
    const std::u16string className = std::move(parts.back());
    parts.pop_back();
    const TreeItemId folder = FolderFor(parts);
    if (folder == kNoItem) return;

    // Folders first, then the other items, each group in ascending order.
    const std::vector<TreeItemId>& children = GetChildren(folder);
    // Folders are told from other items by having children. A folder made by FolderFor gets its
    // first item in this same call, so later calls recognise it.
    size_t folders = 0;
    while (folders < children.size() && HasChildren(children[folders])) ++folders;
    // The search goes back from the end: with one folder, then Alpha and Gamma, Beta passes Gamma,
    // stops at Alpha and goes in at position 2. An equal name goes in front of the one already
    // there.
    size_t position = children.size();
    while (position > folders && !(GetItemText(children[position - 1]) < className)) --position;
    // A class carries its class source, any other definition the list entry itself.
    InsertItem(folder, className, kImageScript,
               file.classSource ? TreeItemData(file.classSource) : TreeItemData(&file), position);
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
        // Only the leading children that have children are compared, so a class with the same name
        // as the part is not taken for its folder.
        for (size_t i = 0; i < children.size() && HasChildren(children[i]); ++i) {
            const std::u16string& text = GetItemText(children[i]);
            if (text == part) {
                found = children[i];
                break;
            }
            // Remembers the place after the last smaller folder: for flash between air and mx the
            // position is 1, which keeps the folders ascending.
            if (text < part) position = i + 1;
        }
        // A failed insert yields kNoItem, which the next round or the final return passes on to
        // the caller.
        current = found != kNoItem ? found : InsertItem(current, part, kImageClosedFolder, {}, position);
    }
    return current;
}

void CResourceTree::BuildFlexItems(CMySWFParse& movie)
{
    // Without this product info neither the root's image nor the host is touched.
    if (!movie.HasProductInfo(1)) return;
    const FlexExportContext* context = GetFlexExportContext();
    if (!context) {
        SetItemImage(root_, kImageMovie);
        host_.ShowSwfType(false);
        return;
    }
    host_.ShowSwfType(true);
    const TreeItemId action = GetCategoryItem(TreeCategory::Action);
    // The items keep pointers to the context's entries, so the context must outlive them.
    const FlexEntry& application = context->classes.application;
    InsertItem(action, TreeText(application.name), kImageFlexApplication, &application);
    SetItemImage(root_, kImageFlexMovie);
    for (const FlexEntry& entry : context->classes.others)
        InsertItem(action, TreeText(entry.name), kImageFlexItem, &entry);
}

} // namespace kvx
