#include "util/file_replace_batch.h"

#include "util/sibling_file.h"

#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <unordered_set>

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
    // The disk starts on a replacement's bytes now, so the commit's syncs find
    // most of them written.
    if (ok && kept) ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    if (fd >= 0) ok = ::close(fd) == 0 && ok;
    if (!ok) {
        if (fd >= 0) ::unlink(temp.c_str());
        failed_ = true;
        return false;
    }
    Pending entry{std::move(temp), target.string(), kept != nullptr};
    const auto [at, added] = byTarget_.try_emplace(entry.target, pending_.size());
    if (added) {
        pending_.push_back(std::move(entry));
    } else {
        ::unlink(pending_[at->second].temp.c_str());
        pending_[at->second] = std::move(entry);
    }
    return true;
}

// A new file has no old bytes to lose, so only the replacements are synced,
// each file on its own (other programs' unwritten data is not waited for),
// before any rename. Syncs that run at once share the file system's journal
// writes, so a few threads sync the files together.
bool FileReplaceBatch::SyncReplacements() const
{
    std::vector<const char*> files;
    for (const Pending& entry : pending_)
        if (entry.replaces) files.push_back(entry.temp.c_str());
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    const auto syncFiles = [&] {
        for (size_t i = next++; i < files.size() && !failed; i = next++) {
            const int fd = ::open(files[i], O_RDONLY | O_CLOEXEC);
            if (fd < 0 || ::fdatasync(fd) != 0) failed = true;
            if (fd >= 0) ::close(fd);
        }
    };
    constexpr size_t kFilesPerThread = 8, kMostThreads = 8;
    std::vector<std::jthread> helpers;
    for (size_t n = 1; n < kMostThreads && n * kFilesPerThread < files.size(); ++n) {
        try {
            helpers.emplace_back(syncFiles);
        } catch (const std::system_error&) {
            break;  // fewer threads sync the rest
        }
    }
    syncFiles();
    helpers.clear();
    return !failed;
}

// Makes the renames over old files durable: each of their folders once.
void FileReplaceBatch::SyncReplacedFolders() const
{
    std::unordered_set<std::string> synced;
    for (const Pending& entry : pending_) {
        if (!entry.replaces) continue;
        std::string folder = std::filesystem::path(entry.target).parent_path().string();
        if (folder.empty()) folder = ".";
        if (!synced.insert(folder).second) continue;
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) continue;
        ::fsync(fd);
        ::close(fd);
    }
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
    SyncReplacedFolders();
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
