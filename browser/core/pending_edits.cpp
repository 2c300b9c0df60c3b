/*
 * Keeps the queued replacements in step with the " *" marks in the resource tree. An edit lives in
 * two places, a record in `records_` for its character and a value in `map_` under its tree item,
 * and the root's entry stands for the movie rebuilt from all records. Changing the set of edits
 * therefore blanks or removes the root's entry, which makes the next save build again.
 */
#include "browser/core/pending_edits.h"

#include "swf/parse/swf_tag.h"
#include "util/file_io.h"

#include <vector>

namespace kvx {

void RemoveReplaceRecordsOfCharacter(std::list<CReplaceRecord>& list, const CReplaceRecord& record)
{
    // Without a target there is no character to match, so nothing is removed; queued records
    // without a target stay too.
    if (!record.target) return;
    const uint16_t id = record.target->characterId;
    list.remove_if([id](const CReplaceRecord& queued) { return queued.target && queued.target->characterId == id; });
}

bool IsMarked(const ResourceTreeModel& tree, TreeItemId item)
{
    const std::u16string& text = tree.GetItemText(item);
    return !text.empty() && text.back() == u'*';
}

void MarkItemAndAncestors(ResourceTreeModel& tree, TreeItemId item)
{
    // Items already marked are left as they are, so a second edit below the same parent does not
    // add another " *".
    for (TreeItemId at = item; at != kNoItem && tree.Exists(at); at = tree.GetParent(at))
        if (!IsMarked(tree, at)) tree.SetItemText(at, tree.GetItemText(at) + u" *");
}

void UnmarkTreeItem(ResourceTreeModel& tree, TreeItemId item)
{
    if (!tree.Exists(item) || !IsMarked(tree, item)) return;
    std::u16string text = tree.GetItemText(item);
    // Drops the blank and the star, "Shape 3 *" becoming "Shape 3"; a text of a lone "*" becomes
    // empty instead of underflowing the size.
    text.resize(text.size() >= 2 ? text.size() - 2 : 0);
    tree.SetItemText(item, std::move(text));
}

bool HasMarkedChild(const ResourceTreeModel& tree, TreeItemId item)
{
    for (TreeItemId child : tree.GetChildren(item))
        if (IsMarked(tree, child)) return true;
    return false;
}

const EditSWFAndValue* PendingEdits::Lookup(TreeItemId item) const
{
    const auto it = map_.find(item);
    return it == map_.end() ? nullptr : &it->second;
}

void PendingEdits::Queue(ResourceTreeModel& tree, TreeItemId item, CReplaceRecord record, EditSWFAndValue value)
{
    // Earlier records of the character must go before the new one is added, or the new one would
    // be removed with them. This leaves at most one record per character with a target.
    RemoveReplaceRecordsOfCharacter(records_, record);
    records_.push_back(std::move(record));
    map_[item] = std::move(value);
    map_[tree.GetRootItem()] = EditSWFAndValue{};
    MarkItemAndAncestors(tree, item);
}

void PendingEdits::QueueSuperseding(ResourceTreeModel& tree, TreeItemId item, CReplaceRecord record,
                                    EditSWFAndValue value)
{
    // The old paths are collected before Queue, which removes the records and overwrites the entry
    // that name them.
    std::vector<std::string> superseded;
    if (const EditSWFAndValue* earlier = Lookup(item); earlier && !earlier->tempMovie.empty()) {
        superseded.push_back(earlier->tempMovie);
        superseded.push_back(earlier->tempMovie + ".fcp");
    }
    // Only shape files are temporary; other kinds name the user's own file.
    if (record.target)
        for (const CReplaceRecord& queued : records_)
            if (queued.kind == ReplaceKindShape && queued.target &&
                queued.target->characterId == record.target->characterId && !queued.path.empty())
                superseded.push_back(queued.path);
    // Copied before the moves below empty them. Queuing the same file again must not delete the
    // file the new edit uses.
    const std::string keptMovie = value.tempMovie;
    const std::string keptPath = record.path;
    Queue(tree, item, std::move(record), std::move(value));
    for (const std::string& path : superseded)
        if (path != keptMovie && path != keptPath) DeleteFileAnsi(path);
}

void PendingEdits::Reset(ResourceTreeModel& tree, TreeItemId item, const CSWFTag* target)
{
    map_.erase(item);
    CReplaceRecord probe;
    probe.target = target;
    RemoveReplaceRecordsOfCharacter(records_, probe);
    const TreeItemId root = tree.GetRootItem();
    // The rebuilt movie holds the dropped edit; with nothing left there is
    // nothing pending at all.
    if (records_.empty()) map_.erase(root);
    else if (auto it = map_.find(root); it != map_.end()) it->second = EditSWFAndValue{};
    // Goes from the item upward, since a parent can lose its mark only after the child below has
    // lost its own. A parent with another marked child keeps its mark.
    for (TreeItemId at = item; at != kNoItem && tree.Exists(at); at = tree.GetParent(at))
        if (!tree.HasChildren(at) || !HasMarkedChild(tree, at)) UnmarkTreeItem(tree, at);
}

void PendingEdits::ResetAll(ResourceTreeModel& tree)
{
    const TreeItemId root = tree.GetRootItem();
    if (root != kNoItem) {
        UnmarkTreeItem(tree, root);
        for (TreeItemId child : tree.GetChildren(root)) UnmarkTreeItem(tree, child);
    }
    // Must come before Clear, which empties the map read here. Items that have since left the tree
    // are skipped by UnmarkTreeItem.
    for (const auto& entry : map_) UnmarkTreeItem(tree, entry.first);
    Clear();
}

void PendingEdits::Clear()
{
    records_.clear();
    map_.clear();
}

bool PendingEdits::HasPendingReplacements(const ResourceTreeModel& tree) const
{
    return HasEntry(tree.GetRootItem()) && !records_.empty();
}

} // namespace kvx
