/*
 * Lists a folder or reads one entry, and supplies the name order and path joining used with the
 * results. Both readers fill the type, size and time through ReadStatus, which follows links,
 * while isLink comes from the entry itself. Failures are told by nullopt with errno set, so errno
 * is saved around each cleanup call.
 */
#include "explorer/core/folder_entries.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvx {

namespace {

FolderListFault& Fault()
{
    static FolderListFault fault;
    return fault;
}

unsigned char Lower(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

// The path is relative to folderFd. When the target cannot be read the entry keeps its defaults,
// so hasStatus stays false and the entry is still listed.
void ReadStatus(int folderFd, const char* path, FolderEntry& entry)
{
    struct stat st {};
    // Links are followed: a link to a folder is shown as the folder.
    if (fstatat(folderFd, path, &st, 0) != 0) return;
    entry.isFolder = S_ISDIR(st.st_mode);
    entry.isFile = S_ISREG(st.st_mode);
    entry.hasStatus = true;
    entry.size = S_ISREG(st.st_mode) ? uint64_t(st.st_size) : 0;
    entry.modified = int64_t(st.st_mtim.tv_sec);
}

} // namespace

void SetFolderListFault(FolderListFault fault) { Fault() = std::move(fault); }

std::optional<std::vector<FolderEntry>> ReadFolderEntries(const std::string& folder, EntryDetail detail)
{
    if (Fault() && Fault()(folder)) {
        errno = EACCES;
        return std::nullopt;
    }
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    // On success the stream owns the descriptor and closedir closes it; on failure it is still
    // ours to close.
    DIR* dir = fdopendir(fd);
    if (!dir) {
        const int error = errno;
        close(fd);
        errno = error;
        return std::nullopt;
    }
    std::vector<FolderEntry> entries;
    for (;;) {
        // readdir answers null both at the end and on an error, and errno alone tells them apart.
        // It is cleared on each turn because a failed ReadStatus may have set it.
        errno = 0;
        const dirent* found = readdir(dir);
        if (!found) break;
        const std::string_view name = found->d_name;
        if (name == "." || name == "..") continue;
        FolderEntry entry;
        entry.name = name;
        entry.isLink = found->d_type == DT_LNK;
        // A link or an unknown type does not tell whether a folder is behind it, so those need a
        // status call even for FoldersOnly.
        const bool known = found->d_type != DT_UNKNOWN && found->d_type != DT_LNK;
        if (detail == EntryDetail::Full || !known) ReadStatus(fd, entry.name.c_str(), entry);
        else entry.isFolder = found->d_type == DT_DIR;
        if (detail == EntryDetail::FoldersOnly && !entry.isFolder) continue;
        entries.push_back(std::move(entry));
    }
    const int error = errno;
    closedir(dir);
    // A listing that broke off halfway is dropped as a whole.
    if (error != 0) {
        errno = error;
        return std::nullopt;
    }
    return entries;
}

std::optional<FolderEntry> ReadFolderEntry(const std::string& folder, std::string_view name)
{
    FolderEntry entry;
    entry.name = name;
    const std::string path = JoinPath(folder, name);
    struct stat st {};
    // A dangling link is found here and returned without a status.
    if (lstat(path.c_str(), &st) != 0) return std::nullopt;
    entry.isLink = S_ISLNK(st.st_mode);
    ReadStatus(AT_FDCWD, path.c_str(), entry);
    return entry;
}

int CompareNames(std::string_view a, std::string_view b)
{
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        const unsigned char x = Lower(static_cast<unsigned char>(a[i]));
        const unsigned char y = Lower(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    // Reached when the names differ at most in case: "B" (0x42) comes before "b" (0x62).
    return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

std::string JoinPath(std::string_view folder, std::string_view name)
{
    std::string path(folder);
    if (path.empty() || path.back() != '/') path += '/';
    path += name;
    return path;
}

} // namespace kvx
