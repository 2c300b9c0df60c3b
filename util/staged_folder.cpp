/*
 * Builds a folder under a hidden name beside its target and swaps it in by renaming. The
 * constructor makes the sibling, the caller fills it through Path(), and Commit moves an existing
 * target aside before the new folder takes its name. An empty staged_ means there is nothing to
 * commit or to remove, which keeps the destructor away from a committed folder.
 */
#include "util/staged_folder.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <sys/stat.h>

namespace kvx {

namespace fs = std::filesystem;

namespace {

// A free sibling name of `path` with the mark, made as a folder when `make`.
std::string FreeSibling(const fs::path& path, const char* mark, bool make)
{
    static std::atomic<unsigned> counter{0};
    std::random_device rd;
    // Room for the dot, the mark and the number within a name's 255 bytes.
    const std::string name = path.filename().string().substr(0, 200);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path sibling = path.parent_path() / ("." + name + mark + std::to_string(rd() ^ counter++));
        struct stat st {};
        // With `make`, mkdir is itself the test for a free name; otherwise lstat is used, so that
        // a dangling link still counts as taken.
        if (make ? ::mkdir(sibling.c_str(), 0777) == 0 : ::lstat(sibling.c_str(), &st) != 0) return sibling.string();
        if (errno != EEXIST && make) return {};
    }
    return {};
}

bool RemoveTree(const std::string& folder)
{
    // Links inside are removed, never followed.
    std::error_code ignored;
    return fs::remove_all(folder, ignored) != static_cast<std::uintmax_t>(-1);
}

} // namespace

StagedFolder::StagedFolder(std::string target) : target_(std::move(target))
{
    while (target_.size() > 1 && target_.back() == '/') target_.pop_back();
    // The path "/" has no file name, so it gets no sibling and Commit returns false.
    if (!fs::path(target_).filename().empty()) staged_ = FreeSibling(target_, ".~new", true);
}

StagedFolder::~StagedFolder()
{
    if (!staged_.empty()) RemoveTree(staged_);
}

bool StagedFolder::Commit()
{
    if (staged_.empty()) return false;
    struct stat st {};
    if (::lstat(target_.c_str(), &st) != 0) {
        if (errno != ENOENT || std::rename(staged_.c_str(), target_.c_str()) != 0) return false;
        staged_.clear();
        return true;
    }
    if (!S_ISDIR(st.st_mode)) return false;
    const std::string aside = FreeSibling(target_, ".~old", false);
    if (aside.empty() || std::rename(target_.c_str(), aside.c_str()) != 0) return false;
    if (std::rename(staged_.c_str(), target_.c_str()) != 0) {
        // Gives the old folder its name back; staged_ stays set, so the destructor removes the new
        // one.
        std::rename(aside.c_str(), target_.c_str());
        return false;
    }
    staged_.clear();
    RemoveTree(aside);
    return true;
}

} // namespace kvx
