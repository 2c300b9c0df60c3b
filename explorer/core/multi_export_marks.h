// The marks the explorer draws on files and folders waiting for batch
// export: the batch list's paths kept as a tree of path parts, so that any
// path's mark is one walk down that tree.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

enum class MultiExportMark {
    None,      // nothing of it is queued
    Partial,   // a queued file, or a folder some of whose movies are queued
    Complete,  // a folder all of whose movies are queued
};

class MultiExportPathTree {
public:
    MultiExportPathTree();
    ~MultiExportPathTree();
    MultiExportPathTree(const MultiExportPathTree&) = delete;
    MultiExportPathTree& operator=(const MultiExportPathTree&) = delete;

    // Stores an absolute path; "/" and relative paths are not stored. Each
    // folder on the way counts its movies once, when first met.
    void AddPath(std::string_view path);
    // True when removed or when nothing is stored; false when the path is
    // not stored or is a folder below which something is still stored.
    // Folders left empty go with it.
    bool RemovePath(std::string_view path);
    void Clear();
    MultiExportMark GetState(std::string_view path) const;

private:
    struct Node;
    Node* Find(std::string_view path) const;
    std::unique_ptr<Node> root_;
};

} // namespace kvx
