/*
 * Finds free names for temporary files and folders by counting up from 0 until nothing exists
 * under the name. File names go into one process-wide list whose destructor deletes the files;
 * folder names are not recorded there.
 */
#include "appcore/temp_names.h"

#include "appcore/folder_tree.h"
#include "util/temp_folder.h"

#include <climits>
#include <filesystem>
#include <mutex>
#include <unistd.h>
#include <vector>

namespace kvx {

namespace fs = std::filesystem;

namespace {

// The names handed out; their files are deleted when the process exits.
class HandedOutNames {
public:
    ~HandedOutNames()
    {
        for (const std::string& name : names_) unlink(name.c_str());
    }
    void Add(const std::string& name)
    {
        std::lock_guard lock(mutex_);
        names_.push_back(name);
    }

private:
    std::mutex mutex_;
    std::vector<std::string> names_;
};

// The list is built on first use and destroyed at normal process exit, so the deletion does not
// run after _exit or abort.
HandedOutNames& Names()
{
    static HandedOutNames names;
    return names;
}

// Empty when no folder is given and there is no private folder.
std::string FolderWithSlash(std::string_view folder)
{
    std::string path = folder.empty() ? PrivateTempFolder() : std::string(folder);
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

bool Taken(const std::string& path)
{
    std::error_code ec;
    // The link itself is examined, not its target, so a dangling symbolic link still counts as
    // taken.
    return fs::exists(fs::symlink_status(path, ec));
}

} // namespace

std::string MakeUniqueFileName(std::string_view folder, std::string_view prefix, std::string_view extension)
{
    const std::string base = FolderWithSlash(folder);
    if (base.empty()) return {};
    // With folder "/x" and no other arguments, the first name tried is "/x/~0.tmp".
    const std::string stem = base + std::string(prefix.empty() ? "~" : prefix);
    const std::string suffix = "." + std::string(extension.empty() ? "tmp" : extension);
    for (int n = 0; n < INT_MAX; ++n) {
        std::string name = stem + std::to_string(n) + suffix;
        if (Taken(name)) continue;
        Names().Add(name);
        return name;
    }
    return {};
}

std::string MakeTempSubFolder(bool create, std::string_view baseFolder)
{
    const std::string base = FolderWithSlash(baseFolder);
    if (base.empty()) return {};
    for (int n = 0; n < INT_MAX; ++n) {
        std::string name = base + std::to_string(n) + "/";
        // Tested without the slash, because with it a plain file of that name would be reported as
        // not existing.
        if (Taken(name.substr(0, name.size() - 1))) continue;
        if (create) CreateFolderPath(name);
        return name;
    }
    return {};
}

} // namespace kvx
