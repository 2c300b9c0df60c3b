// The replacements the user has made but not saved: the list of replacement
// records in the order they will be applied, and per tree item what the
// browser needs to show the edited state (`EditSWFMap`). Edited items and
// their ancestors carry the mark " *". Items are the tree model's node ids,
// never reused, so an entry left behind can only miss.
#pragma once

#include "browser/core/tree_model.h"
#include "modify/engine/replace_record.h"

#include <list>
#include <string>
#include <unordered_map>

namespace kvx {

struct EditSWFAndValue {
    // The movie showing the edited state: the single-edit preview of an
    // item; for the root the movie with every pending replacement applied,
    // empty until it is made.
    std::string tempMovie;
    // Images and sounds: the replacement file's path; texts: the text.
    std::u16string displayText;
    CReplaceText text;
};

using EditSWFMap = std::unordered_map<TreeItemId, EditSWFAndValue>;

// Removes every record whose target has the character id of `record`'s
// target. Records without a target are never matched (a fresh record
// targets nothing).
void RemoveReplaceRecordsOfCharacter(std::list<CReplaceRecord>& list, const CReplaceRecord& record);

// The mark " *" on an item's text.
bool IsMarked(const ResourceTreeModel& tree, TreeItemId item);
// Marks the item and each ancestor that does not end in "*" yet.
void MarkItemAndAncestors(ResourceTreeModel& tree, TreeItemId item);
// Drops the last two characters of a text ending in "*".
void UnmarkTreeItem(ResourceTreeModel& tree, TreeItemId item);
bool HasMarkedChild(const ResourceTreeModel& tree, TreeItemId item);

class PendingEdits {
public:
    const std::list<CReplaceRecord>& Records() const { return records_; }
    // The count of pending modifications.
    size_t GetCount() const { return records_.size(); }
    const EditSWFMap& Map() const { return map_; }

    // Null when the item has no entry.
    const EditSWFAndValue* Lookup(TreeItemId item) const;
    bool HasEntry(TreeItemId item) const { return map_.count(item) != 0; }
    void SetAt(TreeItemId item, EditSWFAndValue value) { map_[item] = std::move(value); }

    // An edit that worked: the record replaces the earlier ones of its
    // character at the end of the list, the item gets `value`, the root an
    // empty entry (an older rebuilt movie no longer holds every edit), and
    // the item and its ancestors get the mark.
    void Queue(ResourceTreeModel& tree, TreeItemId item, CReplaceRecord record, EditSWFAndValue value);
    // The same, then deletes the temporary files of the edit it supersedes:
    // the item's earlier preview movie with its ".fcp" and the earlier shape
    // file of the character.
    void QueueSuperseding(ResourceTreeModel& tree, TreeItemId item, CReplaceRecord record, EditSWFAndValue value);
    // Drops the item's edit: its entry, the records of `target`'s character
    // and the marks no longer needed on the way up to the root.
    void Reset(ResourceTreeModel& tree, TreeItemId item, const CSWFTag* target);
    // Drops every edit and every mark.
    void ResetAll(ResourceTreeModel& tree);
    // Drops the list and the map without touching the tree (another movie opens).
    void Clear();

    // The movie has pending replacements: the root has an entry and the
    // list is not empty.
    bool HasPendingReplacements(const ResourceTreeModel& tree) const;

private:
    std::list<CReplaceRecord> records_;
    EditSWFMap map_;
};

} // namespace kvx
