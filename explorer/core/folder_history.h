// The folders the explorer tree has shown, for Back and Forward.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace kvx {

class FolderHistory {
public:
    // Older entries are dropped beyond this many.
    static constexpr size_t kMaxEntries = 100;

    // Makes the folder the current entry: the entries after the current one
    // go, and the folder is appended unless it is the current entry already
    // (a reload of the shown folder adds nothing).
    void Add(const std::string& folder);

    bool CanGoBack() const { return index_ > 0; }
    bool CanGoForward() const { return index_ + 1 < entries_.size(); }
    // Moves one entry back or forward and answers it; nullopt at the end.
    std::optional<std::string> Back();
    std::optional<std::string> Forward();

    size_t Index() const { return index_; }
    // Returns to an index that Index() gave.
    void MoveTo(size_t index);
    const std::vector<std::string>& Entries() const { return entries_; }

private:
    std::vector<std::string> entries_;
    size_t index_ = 0;
};

} // namespace kvx
