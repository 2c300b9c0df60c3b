#include "util/file_replace_batch.h"

#include "util/sibling_file.h"

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvx {

namespace {

thread_local FileReplaceBatch* currentBatch = nullptr;

} // namespace

FileReplaceBatch::FileReplaceBatch() : outer_(currentBatch)
{
    currentBatch = this;
}

FileReplaceBatch::~FileReplaceBatch()
{
    if (open_) Discard();
}

FileReplaceBatch* FileReplaceBatch::Current()
{
    return currentBatch;
}

uint64_t FileReplaceBatch::WrittenSize(const std::filesystem::path& path)
{
    std::string file = path.string();
    for (const FileReplaceBatch* batch = currentBatch; batch; batch = batch->outer_) {
        const auto found = batch->byTarget_.find(path.string());
        if (found == batch->byTarget_.end()) continue;
        file = batch->pending_[found->second].temp;
        break;
    }
    std::error_code ec;
    const uint64_t size = std::filesystem::file_size(file, ec);
    return ec ? 0 : size;
}

bool FileReplaceBatch::Add(const std::filesystem::path& target, const struct stat* kept, FilePieces pieces)
{
    std::string temp;
    const int fd = OpenSibling(target, temp);
    bool ok = fd >= 0 && WritePieces(fd, pieces);
    if (ok && kept) ok = ::fchmod(fd, kept->st_mode & 07777) == 0;
    struct stat written {};
    ok = ok && ::fstat(fd, &written) == 0;
    if (fd >= 0) ok = ::close(fd) == 0 && ok;
    if (!ok) {
        if (fd >= 0) ::unlink(temp.c_str());
        failed_ = true;
        return false;
    }
    Pending entry{std::move(temp), target.string(), written.st_dev, kept != nullptr};
    const auto [at, added] = byTarget_.try_emplace(entry.target, pending_.size());
    if (added) {
        pending_.push_back(std::move(entry));
    } else {
        ::unlink(pending_[at->second].temp.c_str());
        pending_[at->second] = std::move(entry);
    }
    return true;
}

// A new file has no old bytes to lose, so only the file systems holding a
// replacement are synced, each once, before any rename.
bool FileReplaceBatch::SyncReplacements() const
{
    std::vector<dev_t> synced;
    for (const Pending& entry : pending_) {
        if (!entry.replaces || std::find(synced.begin(), synced.end(), entry.device) != synced.end()) continue;
        const int fd = ::open(entry.temp.c_str(), O_RDONLY | O_CLOEXEC);
        const bool ok = fd >= 0 && ::syncfs(fd) == 0;
        if (fd >= 0) ::close(fd);
        if (!ok) return false;
        synced.push_back(entry.device);
    }
    return true;
}

bool FileReplaceBatch::Commit()
{
    if (!open_) return false;
    if (failed_ || !SyncReplacements()) {
        Discard();
        return false;
    }
    bool ok = true;
    for (const Pending& entry : pending_) {
        if (std::rename(entry.temp.c_str(), entry.target.c_str()) == 0) continue;
        ::unlink(entry.temp.c_str());
        ok = false;
    }
    pending_.clear();
    Close();
    return ok;
}

void FileReplaceBatch::Discard()
{
    for (const Pending& entry : pending_) ::unlink(entry.temp.c_str());
    pending_.clear();
    Close();
}

void FileReplaceBatch::Close()
{
    open_ = false;
    byTarget_.clear();
    // Nested batches close innermost first.
    if (currentBatch == this) currentBatch = outer_;
}

} // namespace kvx
