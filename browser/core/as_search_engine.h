// The search of a text in the decompiled ActionScript of the current movie:
// every script item of the Action branch, as the source view shows it in a
// display mode, scanned byte by byte. The items are collected on the window
// thread; the dumps and the scans run on a worker that polls the state word
// between items and inside each scan.
#pragma once

#include "browser/core/tree_model.h"

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

namespace kvx {
class CResourceTree;
}

namespace kvx {

namespace SEARCH {

// One hit.
struct search_info {
    kvx::TreeItemId item = kvx::kNoItem;
    // 0 source, 1 p-code, 2 p-code with raw bytes.
    int mode = 0;
    // 0 for the first line of the script's text file.
    int line = 0;
    // Bytes from the start of the line.
    int column = 0;
    // Bytes from the start of the file.
    int offset = 0;
    // The search text as typed, UTF-8.
    std::string text;
};

// The state word: running, or ended / stop asked.
inline constexpr int kSearchRunning = 1;
inline constexpr int kSearchEnded = 10;

} // namespace SEARCH

class AsSearchEngine {
public:
    enum Flag : int { kMatchCase = 1, kWholeWord = 2, kSearchUp = 16 };

    void SetFlags(int flags) { flags_ = flags; }
    int Flags() const { return flags_; }
    // The text as typed and the display mode whose texts are searched.
    void SetSearchText(const std::u16string& text);
    const std::u16string& SearchText() const { return typedText_; }
    void SetDisplayMode(int mode) { displayMode_ = mode; }

    // Window thread, before the worker starts: the items of the Action
    // branch that stand for a script, depth first in pre-order. Kept while
    // the movie stays (a second search dumps nothing again). The count.
    int CollectActionItems(const kvx::CResourceTree& tree);
    bool ItemsCollected() const { return collected_; }
    // Worker: the first or next item searched; the items done so far, 0
    // when none is left or a stop was asked.
    int SearchFirst(const kvx::CResourceTree& tree);
    int SearchNext(const kvx::CResourceTree& tree);
    // Appends a hit per match of the UTF-8 pattern in the text (which it
    // upper-cases in place when case does not matter).
    void SearchInText(char* data, size_t size, const std::string& pattern, kvx::TreeItemId item);

    // Hits of the last search in order of discovery; read once it ended.
    const std::vector<SEARCH::search_info>& GetResults() const { return results_; }
    // Dumps that could not be read, with their errno, for the window thread
    // to report after the search.
    struct FileError {
        std::string path;
        int error;
    };
    std::vector<FileError> TakeFileErrors();

    // Another movie, or options that change the texts: the results, the
    // items and every dump go.
    void Clear();

    std::atomic<int> searchState{SEARCH::kSearchEnded};
    std::atomic<bool> searchRunning{false};

private:
    bool Stopped() const { return searchState.load(std::memory_order_relaxed) == SEARCH::kSearchEnded; }
    int SearchItem(const kvx::CResourceTree& tree, kvx::TreeItemId item);
    void SearchFile(const std::string& path, kvx::TreeItemId item);

    int flags_ = 0;
    int displayMode_ = 0;
    std::u16string typedText_;
    std::string utf8Text_;
    std::vector<kvx::TreeItemId> items_;
    bool collected_ = false;
    size_t cursor_ = 0;
    int doneCount_ = 0;
    std::vector<SEARCH::search_info> results_;
    std::vector<FileError> fileErrors_;
};

// The program's one search.
AsSearchEngine& GetAsSearchEngine();
// Empties the results, the collected items and the three dump buffers.
void ClearSearchResults();

} // namespace kvx
