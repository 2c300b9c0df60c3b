/*
 * Keeps the queued paths as a tree with one node for each path part, and derives a folder's mark
 * by comparing its queued children with the movies counted on disk. AddPath builds the nodes and
 * counts the movies of the folders on the way; RemovePath takes a leaf and the parents it leaves
 * empty; GetState walks down and asks the node whether it is complete. The counts are kept in the
 * nodes, so they live as long as these do.
 */
#include "explorer/core/multi_export_marks.h"

#include "appcore/movie_file_recognition.h"
#include "explorer/core/folder_entries.h"

#include <algorithm>

namespace kvx {

// A node owns its children and points back to its parent, which the root lacks. A node without
// children, other than the root, is a queued path itself.
struct MultiExportPathTree::Node {
    std::string name;
    // The folder's movies ("*.swf" files); 0 until a count found some.
    size_t movieCount = 0;
    std::vector<std::unique_ptr<Node>> children;
    Node* parent = nullptr;

    Node* Child(std::string_view part) const
    {
        for (const auto& child : children)
            if (child->name == part) return child.get();
        return nullptr;
    }
    // Every movie of the folder is queued, and so is everything queued below.
    bool Complete() const
    {
        // With 3 movies in the folder and 2 children here the numbers differ, and the folder is
        // not complete.
        if (children.size() != movieCount) return false;
        return std::all_of(children.begin(), children.end(),
                           [](const auto& child) { return child->children.empty() || child->Complete(); });
    }
};

namespace {

// The parts of an absolute path; none for a relative one. Linux names
// differ by case, so parts match exactly; doubled slashes are one.
std::vector<std::string_view> SplitAbsolute(std::string_view path)
{
    std::vector<std::string_view> parts;
    if (path.empty() || path.front() != '/') return parts;
    size_t start = 1;
    while (start < path.size()) {
        // The last part has no slash after it, so npos is cut to the path's length. In "/a//b" the
        // second slash gives an empty part, which is skipped.
        const size_t end = std::min(path.find('/', start), path.size());
        if (end > start) parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

size_t CountFolderMovies(const std::string& folder)
{
    const auto entries = ReadFolderEntries(folder, EntryDetail::Full);
    // An unreadable folder counts as 0, so the next AddPath through it tries again.
    if (!entries) return 0;
    return size_t(std::count_if(entries->begin(), entries->end(), [](const FolderEntry& entry) {
        return entry.isFile && ClassifyMovieName(entry.name) == MovieNameKind::Movie;
    }));
}

// The path of the first `count` parts: for a, b, c and 2 it is "/a/b", for 0 it is "/".
std::string FolderOf(const std::vector<std::string_view>& parts, size_t count)
{
    std::string folder;
    for (size_t i = 0; i < count; ++i) folder.append("/").append(parts[i]);
    return folder.empty() ? "/" : folder;
}

} // namespace

MultiExportPathTree::MultiExportPathTree() : root_(std::make_unique<Node>()) {}
MultiExportPathTree::~MultiExportPathTree() = default;

void MultiExportPathTree::AddPath(std::string_view path)
{
    const auto parts = SplitAbsolute(path);
    if (parts.empty()) return;
    // chain[n] is the node of the first n parts, with the root at 0. The counting below starts one
    // short of the end, since the last node is the queued path and not a folder on the way.
    std::vector<Node*> chain{root_.get()};
    for (std::string_view part : parts) {
        Node* current = chain.back();
        Node* child = current->Child(part);
        if (!child) {
            auto created = std::make_unique<Node>();
            created->name = std::string(part);
            created->parent = current;
            child = created.get();
            current->children.push_back(std::move(created));
        }
        chain.push_back(child);
    }
    // The folders on the way, each counted once (a count of 0 is taken again).
    for (size_t depth = parts.size(); depth-- > 0;)
        if (chain[depth]->movieCount == 0) chain[depth]->movieCount = CountFolderMovies(FolderOf(parts, depth));
}

bool MultiExportPathTree::RemovePath(std::string_view path)
{
    const auto parts = SplitAbsolute(path);
    if (parts.empty() || root_->children.empty()) return true;
    Node* node = Find(path);
    if (!node || !node->children.empty()) return false;
    while (node->parent) {
        // The parent is read before the erase, which destroys the node. Removing a lone
        // "/a/b/c.swf" takes c.swf, then b, then a, and ends at the root.
        Node* parent = node->parent;
        std::erase_if(parent->children, [node](const auto& child) { return child.get() == node; });
        if (!parent->children.empty()) break;
        node = parent;
    }
    return true;
}

void MultiExportPathTree::Clear() { root_->children.clear(); }

MultiExportPathTree::Node* MultiExportPathTree::Find(std::string_view path) const
{
    if (root_->children.empty()) return nullptr;
    const auto parts = SplitAbsolute(path);
    // "/" has no parts either, but it stands for the root.
    if (parts.empty() && path != "/") return nullptr;
    Node* node = root_.get();
    for (std::string_view part : parts)
        if (!(node = node->Child(part))) return nullptr;
    return node;
}

MultiExportMark MultiExportPathTree::GetState(std::string_view path) const
{
    const Node* node = Find(path);
    if (!node) return MultiExportMark::None;
    // A queued file has no children, so its mark is Partial.
    return !node->children.empty() && node->Complete() ? MultiExportMark::Complete : MultiExportMark::Partial;
}

} // namespace kvx
