/*
 * Searches the scripts of the Action branch for a text, one item per call. CollectActionItems
 * lists the items, SearchFirst starts over with the first, and SearchNext takes the following ones
 * until it returns 0. Each call dumps the item's text to a file, reads it back and scans the
 * bytes, while hits and unreadable files gather in the engine. The state word must have left
 * kSearchEnded before SearchFirst, or the search stops at once.
 */
#include "browser/core/as_search_engine.h"

#include "browser/core/as_dump_buffer.h"
#include "browser/core/resource_tree.h"
#include "util/file_io.h"
#include "util/utf.h"

#include <cerrno>
#include <variant>

namespace kvx {

namespace {

// ASCII only, as the byte scan compares bytes of UTF-8.
char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// Bytes of multi-byte UTF-8 characters are not word bytes, so they end a word.
bool IsWordByte(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

void CollectScriptItems(const kvx::CResourceTree& tree, kvx::TreeItemId parent, std::vector<kvx::TreeItemId>& items)
{
    for (const kvx::TreeItemId child : tree.GetChildren(parent)) {
        // Package folders carry no data and hold no script of their own.
        if (!std::holds_alternative<std::monostate>(tree.GetItemData(child))) items.push_back(child);
        CollectScriptItems(tree, child, items);
    }
}

} // namespace

void AsSearchEngine::SetSearchText(const std::u16string& text)
{
    typedText_ = text;
    utf8Text_ = WideToUtf8String(text);
}

int AsSearchEngine::CollectActionItems(const kvx::CResourceTree& tree)
{
    if (collected_) return int(items_.size());
    Clear();
    const kvx::TreeItemId action = tree.FindActionCategory();
    if (action == kvx::kNoItem) return 0;
    CollectScriptItems(tree, action, items_);
    // An empty branch does not count as collected, so the next call walks the tree again, and
    // SearchFirst can rely on a front item.
    collected_ = !items_.empty();
    return int(items_.size());
}

int AsSearchEngine::SearchFirst(const kvx::CResourceTree& tree)
{
    doneCount_ = 0;
    results_.clear();
    if (!collected_) return 0;
    cursor_ = 1;
    doneCount_ = 1;
    return SearchItem(tree, items_.front());
}

int AsSearchEngine::SearchNext(const kvx::CResourceTree& tree)
{
    if (!collected_ || cursor_ >= items_.size()) return 0;
    const kvx::TreeItemId item = items_[cursor_++];
    ++doneCount_;
    return SearchItem(tree, item);
}

int AsSearchEngine::SearchItem(const kvx::CResourceTree& tree, kvx::TreeItemId item)
{
    std::string path;
    SEARCH::GetAsDumpBuffer(displayMode_).Dump(tree, item, path);
    // The dump can take long, so a stop is looked for again before the scan.
    if (Stopped()) return 0;
    SearchFile(path, item);
    return doneCount_;
}

void AsSearchEngine::SearchFile(const std::string& path, kvx::TreeItemId item)
{
    std::vector<uint8_t> bytes;
    // Cleared so that an old errno is not reported; a failure that sets none becomes ENOENT for an
    // empty path and EIO otherwise.
    errno = 0;
    if (path.empty() || !ReadFileBytes(path, bytes, SEARCH::kMaxDumpBytes)) {
        fileErrors_.push_back({path, errno != 0 ? errno : path.empty() ? ENOENT : EIO});
        return;
    }
    SearchInText(reinterpret_cast<char*>(bytes.data()), bytes.size(), utf8Text_, item);
}

void AsSearchEngine::SearchInText(char* data, size_t size, const std::string& pattern, kvx::TreeItemId item)
{
    const size_t length = pattern.size();
    // Keeps wanted[0] valid and the subtraction for the last start from wrapping.
    if (length == 0 || size < length) return;
    std::string wanted = pattern;
    if (!(flags_ & kMatchCase)) {
        for (char& c : wanted) c = UpperAscii(c);
        for (size_t i = 0; i < size; ++i) data[i] = UpperAscii(data[i]);
    }
    const size_t last = size - length;
    const int mode = displayMode_;
    int line = 0;
    int column = 0;
    size_t p = 0;
    // Moves line and column along with each byte skipped.
    const auto pass = [&](char c) {
        if (c == '\n') {
            ++line;
            column = 0;
        } else {
            ++column;
        }
    };
    while (p <= last && !Stopped()) {
        while (p <= last && data[p] != wanted[0]) pass(data[p++]);
        if (p > last) break;
        size_t k = 1;
        while (k < length && data[p + k] == wanted[k]) ++k;
        if (k < length) {
            // For "abc" in "ab", line feed, "abc", the mismatch comes at k = 2: p jumps to 3, line
            // becomes 1 and column 0.
            if (data[p + k] == '\n') {
                // A match never spans lines: go on after the line feed.
                p += k + 1;
                ++line;
                column = 0;
            } else {
                ++p;
                ++column;
            }
            continue;
        }
        const bool wordBefore = p > 0 && IsWordByte(data[p - 1]);
        const bool wordAfter = p + length < size && IsWordByte(data[p + length]);
        // Searching whole words for "foo" in "foobar foo" refuses the first match, as b follows
        // it, and records the one at column 7.
        if (!(flags_ & kWholeWord) || (!wordBefore && !wordAfter))
            results_.push_back({item, mode, line, column, int(p), pattern});
        // Matches never overlap.
        p += length;
        column += int(length);
    }
}

std::vector<AsSearchEngine::FileError> AsSearchEngine::TakeFileErrors() { return std::exchange(fileErrors_, {}); }

// Search text, flags and display mode stay; only what depends on the movie's texts goes.
void AsSearchEngine::Clear()
{
    results_.clear();
    items_.clear();
    collected_ = false;
    cursor_ = 0;
    doneCount_ = 0;
    fileErrors_.clear();
    SEARCH::CloseAsDumpBuffers();
}

AsSearchEngine& GetAsSearchEngine()
{
    static AsSearchEngine engine;
    return engine;
}

void ClearSearchResults() { GetAsSearchEngine().Clear(); }

} // namespace kvx
