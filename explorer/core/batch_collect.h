// Adding movies to the list of files waiting for batch export: one at a
// time, every movie of a folder, or of a folder and all its sub-folders.
#pragma once

#include "explorer/core/multi_export_marks.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

// The batch-export list: full paths in the order added, and the entries
// selected. The explorer adds to it; the batch pad shows it (selection
// included), removes from it and keeps it between runs. The list is the one
// owner of the selection: the pad only draws it and forwards clicks here.
// The window name of the list that shows it: a row of the explorer list
// dropped on a window of that name joins the batch.
inline constexpr char kBatchListWindowName[] = "BatchExportList";

class BatchExportList {
public:
    // The index of the entry with exactly this text, or -1.
    int FindItemText(std::string_view path) const;
    void AddItem(std::string path);
    void RemoveItem(size_t index);
    void SelectAll();
    bool IsSelected(size_t index) const;
    // A click on an entry as an extended-selection list takes it: alone it
    // selects only that entry; with `toggle` (Ctrl) it flips the entry; with
    // `extend` (Shift) it selects the run from the entry clicked last.
    void ClickEntry(size_t index, bool toggle, bool extend);
    // Called after every change, so that the pad shows the list as it is.
    std::function<void()> onChanged;
    // Called after every change too, so that the explorer draws the marks
    // of queued files again.
    std::function<void()> onMarksChanged;
    // The marks of the queued paths, kept in step with the entries.
    const MultiExportPathTree& Marks() const { return marks_; }
    const std::vector<std::string>& Items() const { return items_; }
    const std::vector<int>& Selection() const { return selected_; }

private:
    void Pick(size_t index);    // selects an entry not selected yet
    void Unpick(size_t index);  // drops a selected entry
    void Unselect();

    std::vector<std::string> items_;
    std::vector<int> selected_;     // in the order selected
    std::vector<bool> isSelected_;  // beside items_: whether each entry is selected
    static constexpr size_t kNoAnchor = size_t(-1);
    size_t anchor_ = 0;             // where a Shift click's run starts
    MultiExportPathTree marks_;
};

// What a folder scan did: how many paths it appended, and whether it met a
// movie the list held already (which it skipped).
struct CollectResult {
    int added = 0;
    bool metListed = false;
};

// Every movie directly in the folder, in the order the file system gives.
CollectResult CollectFolderFiles(const std::string& folder, BatchExportList& list);
// The same through all sub-folders, depth first. Links to folders are not
// followed, and a folder reached twice (a bind mount) is scanned once, so
// the scan ends on every tree.
CollectResult CollectFolderFilesRecursive(const std::string& folder, BatchExportList& list);

} // namespace kvx
