/*
 * Keeps the queued paths, their selection and their marks in step, and fills the list from folder
 * scans. Each entry has a flag in isSelected_ at its own index, while selected_ holds the same
 * indices in the order picked, so a change to one needs the matching change to the other. Both
 * scans hand their files to CollectFile, which adds through AddItem, so the callbacks run once for
 * each movie added, in the middle of the scan.
 */
#include "explorer/core/batch_collect.h"

#include "appcore/movie_file_recognition.h"
#include "explorer/core/folder_entries.h"

#include <algorithm>
#include <set>
#include <sys/stat.h>
#include <utility>

namespace kvx {

namespace {

// Appends the path when it names a movie the list does not hold yet.
void CollectFile(const std::string& path, BatchExportList& list, CollectResult& result)
{
    if (!IsSwfMovieFile(path)) return;
    if (list.FindItemText(path) >= 0) {
        result.metListed = true;
        return;
    }
    list.AddItem(path);
    ++result.added;
}

// One folder on the way down: next is the entry to look at when the scan comes back up to this
// level.
struct ScanLevel {
    std::string folder;
    std::vector<FolderEntry> entries;
    size_t next = 0;
};

} // namespace

int BatchExportList::FindItemText(std::string_view path) const
{
    const auto found = std::find(items_.begin(), items_.end(), path);
    return found == items_.end() ? -1 : int(found - items_.begin());
}

void BatchExportList::AddItem(std::string path)
{
    marks_.AddPath(path);
    items_.push_back(std::move(path));
    isSelected_.push_back(false);
    if (onChanged) onChanged();
    if (onMarksChanged) onMarksChanged();
}

// The selection keeps pointing at the same entries.
void BatchExportList::RemoveItem(size_t index)
{
    if (index >= items_.size()) return;
    // Taken out before the erase, because the mark check further down still needs the text.
    const std::string path = std::move(items_[index]);
    items_.erase(items_.begin() + ptrdiff_t(index));
    // A path listed twice keeps its mark until its last entry goes.
    if (items_.empty())
        marks_.Clear();
    else if (FindItemText(path) < 0)
        marks_.RemovePath(path);
    // The flag at index must be read before it is erased, and the removed index must leave
    // selected_ before the rest shift: with {4, 1, 6} selected, removing 4 leaves {1, 6}, which
    // becomes {1, 5}.
    if (isSelected_[index]) std::erase(selected_, int(index));
    isSelected_.erase(isSelected_.begin() + ptrdiff_t(index));
    for (int& selected : selected_)
        if (selected > int(index)) --selected;
    // So does a Shift click's run; without its entry the next Shift click
    // starts from the entry clicked.
    if (anchor_ == index) anchor_ = kNoAnchor;
    else if (anchor_ != kNoAnchor && anchor_ > index) --anchor_;
    if (onChanged) onChanged();
    if (onMarksChanged) onMarksChanged();
}

void BatchExportList::Pick(size_t index)
{
    isSelected_[index] = true;
    selected_.push_back(int(index));
}

void BatchExportList::Unpick(size_t index)
{
    isSelected_[index] = false;
    std::erase(selected_, int(index));
}

void BatchExportList::Unselect()
{
    for (const int index : selected_) isSelected_[size_t(index)] = false;
    selected_.clear();
}

void BatchExportList::SelectAll()
{
    Unselect();
    for (size_t i = 0; i < items_.size(); ++i) Pick(i);
    if (onChanged) onChanged();
}

bool BatchExportList::IsSelected(size_t index) const
{
    return index < isSelected_.size() && isSelected_[index];
}

void BatchExportList::ClickEntry(size_t index, bool toggle, bool extend)
{
    if (index >= items_.size()) return;
    if (extend) {
        // kNoAnchor is the largest size_t, so this test catches it too and the run shrinks to the
        // entry clicked.
        if (anchor_ >= items_.size()) anchor_ = index;
        if (!toggle) Unselect();
        // Picks from the top down whichever end was clicked: anchor 5 and index 2 add 2, 3, 4, 5.
        // The anchor stays, so a further Shift click runs from the same entry.
        for (size_t i = std::min(anchor_, index); i <= std::max(anchor_, index); ++i)
            if (!IsSelected(i)) Pick(i);
    } else if (toggle) {
        if (IsSelected(index)) Unpick(index);
        else Pick(index);
        anchor_ = index;
    } else {
        Unselect();
        Pick(index);
        anchor_ = index;
    }
    if (onChanged) onChanged();
}

CollectResult CollectFolderFiles(const std::string& folder, BatchExportList& list)
{
    CollectResult result;
    const auto entries = ReadFolderEntries(folder, EntryDetail::Full);
    if (!entries) return result;
    for (const FolderEntry& entry : *entries)
        if (entry.isFile) CollectFile(JoinPath(folder, entry.name), list, result);
    return result;
}

CollectResult CollectFolderFilesRecursive(const std::string& folder, BatchExportList& list)
{
    CollectResult result;
    std::set<std::pair<dev_t, ino_t>> visited;
    // The folder chosen may be a link; the links inside it are not followed.
    const auto enter = [&visited](const std::string& path, bool followLink, std::vector<ScanLevel>& levels) {
        struct stat st {};
        if ((followLink ? stat(path.c_str(), &st) : lstat(path.c_str(), &st)) != 0 || !S_ISDIR(st.st_mode)) return;
        // Device and inode together identify a folder whatever path led to it; a second arrival
        // adds no level.
        if (!visited.emplace(st.st_dev, st.st_ino).second) return;
        auto entries = ReadFolderEntries(path, EntryDetail::Full);
        if (entries) levels.push_back({path, std::move(*entries), 0});
    };
    // Levels held in a vector, not on the call stack: a tree of any depth is fine.
    std::vector<ScanLevel> levels;
    enter(folder, true, levels);
    while (!levels.empty()) {
        ScanLevel& level = levels.back();
        if (level.next == level.entries.size()) {
            levels.pop_back();
            continue;
        }
        // next moves on before enter can push a level, since the push may reallocate levels and
        // leave level and entry dangling; path is a string of its own for the same reason.
        const FolderEntry& entry = level.entries[level.next++];
        const std::string path = JoinPath(level.folder, entry.name);
        if (entry.isFile) CollectFile(path, list, result);
        else if (entry.isFolder && !entry.isLink) enter(path, false, levels);
    }
    return result;
}

} // namespace kvx
