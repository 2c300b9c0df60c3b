/*
 * Swaps a folder for a newly written one, using a rename to set the old one aside. Nothing is
 * deleted until the writer has returned its result.
 */
#include "export/core/folder_replacement.h"

#include "appcore/folder_tree.h"

#include <cstdio>
#include <filesystem>

namespace kvx {

namespace {

// The status of the link itself is asked for, so a symbolic link whose target is gone still counts
// as taking the name.
bool Exists(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

// A free name beside the folder.
std::string AsideName(const std::string& folder)
{
    for (int n = 0;; ++n) {
        std::string name = folder + ".~old" + std::to_string(n);
        if (!Exists(name)) return name;
    }
}

} // namespace

bool ReplaceFolderSafely(const std::string& folder, const std::function<bool()>& write)
{
    // Trailing slashes must go before the suffix is added: "p/" would otherwise give "p/.~old0", a
    // name inside the folder being moved.
    std::string trimmed = folder;
    while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
    if (!Exists(trimmed)) return write();
    const std::string aside = AsideName(trimmed);
    if (std::rename(trimmed.c_str(), aside.c_str()) != 0) return false;
    if (write()) {
        // Links inside the old project are removed, never followed.
        DeleteFolderTree(aside);
        return true;
    }
    // A partly written folder would stand in the way of the rename that puts the old one back.
    if (Exists(trimmed)) DeleteFolderTree(trimmed);
    std::rename(aside.c_str(), trimmed.c_str());
    return false;
}

} // namespace kvx
