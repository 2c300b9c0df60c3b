/*
 * Keeps visited folders in a list with an index on the current one, which Add cuts and appends to
 * and Back and Forward move along.
 */
#include "explorer/core/folder_history.h"

namespace kvx {

void FolderHistory::Add(const std::string& folder)
{
    if (!entries_.empty()) {
        if (entries_[index_] == folder) return;
        // With A, B, C and the index on A, adding D leaves A, D.
        entries_.resize(index_ + 1);
    }
    entries_.push_back(folder);
    if (entries_.size() > kMaxEntries) entries_.erase(entries_.begin());
    index_ = entries_.size() - 1;
}

std::optional<std::string> FolderHistory::Back()
{
    if (!CanGoBack()) return std::nullopt;
    return entries_[--index_];
}

std::optional<std::string> FolderHistory::Forward()
{
    if (!CanGoForward()) return std::nullopt;
    return entries_[++index_];
}

void FolderHistory::MoveTo(size_t index)
{
    if (index < entries_.size()) index_ = index;
}

} // namespace kvx
