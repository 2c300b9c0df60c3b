// A tree as data: items with a text, an image index, item data and a
// three-state check box, in sibling order, with the selection and the
// expanded items. The resource pane's window shows it and forwards the
// user's input to it; tests drive it alone.
//
// Item ids are handed out once per process and never reused, so an id kept
// anywhere (a search hit, a pending edit) can only miss, never name another
// item.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace kvx {

class AS3ClassSource;
class CSWFActionSegment;
class CSWFFrame;
class CSWFTag;

struct AS3SourceFile;
struct FlexEntry;

using TreeItemId = uint64_t;
inline constexpr TreeItemId kNoItem = 0;

// What an item stands for; none for the root, categories and folders.
// A class is its AS3ClassSource, a package-level definition its source file.
using TreeItemData = std::variant<std::monostate, CSWFTag*, CSWFFrame*, CSWFActionSegment*, const AS3ClassSource*,
                                  const AS3SourceFile*, const FlexEntry*>;

enum CheckState : int {
    kNoCheckBox = -1,
    kUnchecked = 0,
    kChecked = 1,
    kPartlyChecked = 2,
};

enum class TreeChange : uint8_t { Text, Image, CheckState, Expanded };

// Told of every change, after it is made (deletions before).
class TreeModelListener {
public:
    virtual ~TreeModelListener() = default;
    virtual void OnItemInserted(TreeItemId item) = 0;
    // The item and its descendants are about to go; kNoItem: all items.
    virtual void OnItemDeleting(TreeItemId item) = 0;
    virtual void OnItemChanged(TreeItemId item, TreeChange change) = 0;
    virtual void OnSelectionChanged(TreeItemId item) = 0;
};

class ResourceTreeModel {
public:
    static constexpr size_t kLast = SIZE_MAX;

    ResourceTreeModel();
    virtual ~ResourceTreeModel();
    ResourceTreeModel(const ResourceTreeModel&) = delete;
    ResourceTreeModel& operator=(const ResourceTreeModel&) = delete;

    void SetListener(TreeModelListener* listener) { listener_ = listener; }

    // Inserts under `parent` (kNoItem: at the top level) at `position` among
    // the siblings (kLast or beyond: last). While the check mode is on the
    // item gets an empty check box, else none. kNoItem when the parent is gone.
    TreeItemId InsertItem(TreeItemId parent, std::u16string text, int image, TreeItemData data = {},
                          size_t position = kLast);
    // The item with all its descendants; the selection goes with them.
    void DeleteItem(TreeItemId item);
    void DeleteAllItems();

    bool Exists(TreeItemId item) const { return nodes_.count(item) != 0; }
    size_t GetCount() const { return nodes_.size(); }
    // The first top-level item.
    TreeItemId GetRootItem() const;
    TreeItemId GetParent(TreeItemId item) const;
    // The children in order; kNoItem gives the top-level items.
    const std::vector<TreeItemId>& GetChildren(TreeItemId item) const;
    bool HasChildren(TreeItemId item) const { return !GetChildren(item).empty(); }
    // Position among its siblings.
    size_t GetIndex(TreeItemId item) const;

    const std::u16string& GetItemText(TreeItemId item) const;
    void SetItemText(TreeItemId item, std::u16string text);
    int GetItemImage(TreeItemId item) const;
    void SetItemImage(TreeItemId item, int image);
    const TreeItemData& GetItemData(TreeItemId item) const;
    void SetItemData(TreeItemId item, TreeItemData data);

    // Depth first from the top: the first item whose data equals `data`.
    TreeItemId FindItemByData(const TreeItemData& data) const;
    // True when `ancestor` is found walking up from `item` (the item itself excluded).
    bool IsAncestor(TreeItemId ancestor, TreeItemId item) const;

    TreeItemId GetSelection() const { return selection_; }
    // kNoItem selects nothing; selecting the selected item again tells the
    // listener again.
    void SelectItem(TreeItemId item);

    bool IsExpanded(TreeItemId item) const;
    // The program expands or collapses an item: no hook hears of it.
    void Expand(TreeItemId item) { SetExpanded(item, true); }
    void Collapse(TreeItemId item) { SetExpanded(item, false); }
    // The user does: OnItemExpanding may refuse it (false); else the item
    // changes and OnItemExpanded follows. False too when it is already so.
    bool ExpandByUser(TreeItemId item, bool expand);

    // Check boxes.
    int GetCheckState(TreeItemId item) const;
    // Asks CanChangeCheck, sets the state, propagates it (when propagation is
    // on) and calls OnCheckChanged. False when vetoed or the item is gone.
    bool SetCheckState(TreeItemId item, int state);
    // The same without asking or telling the hooks.
    bool SetCheckStateNoNotify(TreeItemId item, int state);
    // Checked unless it is checked (a partly checked item becomes checked).
    bool ToggleCheck(TreeItemId item);
    void SetCheckMode(bool on) { checkMode_ = on; }
    bool GetCheckMode() const { return checkMode_; }
    void SetPropagate(bool on) { propagate_ = on; }

protected:
    virtual bool CanChangeCheck(TreeItemId, int) { return true; }
    virtual void OnCheckChanged(TreeItemId, int) {}
    // Asked before an item expands (or collapses); false refuses it.
    virtual bool OnItemExpanding(TreeItemId, bool) { return true; }
    virtual void OnItemExpanded(TreeItemId, bool) {}
    // After every SelectItem, once the listener has heard of it.
    virtual void OnSelChanged(TreeItemId) {}

private:
    struct Node {
        TreeItemId parent = kNoItem;
        std::vector<TreeItemId> children;
        std::u16string text;
        int image = 0;
        TreeItemData data;
        int check = kNoCheckBox;
        bool expanded = false;
    };

    Node* Find(TreeItemId item);
    const Node* Find(TreeItemId item) const;
    bool SetExpanded(TreeItemId item, bool expand);
    bool ApplyCheckState(TreeItemId item, int state);
    void SetOneCheck(TreeItemId item, int state);
    void PropagateDown(TreeItemId item);
    void PropagateUp(TreeItemId item);

    std::unordered_map<TreeItemId, Node> nodes_;
    std::vector<TreeItemId> topLevel_;
    TreeItemId selection_ = kNoItem;
    TreeModelListener* listener_ = nullptr;
    bool checkMode_ = true;
    bool propagate_ = true;
};

} // namespace kvx
