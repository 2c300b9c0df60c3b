/*
 * Renames and trashes single entries and finds a runnable extractor tool. A rename tries one
 * atomic call first and goes on to separate steps when the file system does not know the
 * no-replace flag. The trash goes through GIO, after a test hook kept in a function static has had
 * its say. A failed rename reports through errno, a failed trash through a text.
 */
#include "explorer/core/file_operations.h"

#include "explorer/core/folder_entries.h"

#include <cerrno>
#include <fcntl.h>
#include <gio/gio.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvx {

namespace {

TrashFault& TrashFaultHook()
{
    static TrashFault fault;
    return fault;
}

// lstat looks at the entry itself, so a dangling link still counts as an entry.
bool EntryExists(const std::string& path)
{
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

} // namespace

RenameResult RenameNoReplace(const std::string& path, const std::string& newName, std::string& newPath)
{
    const size_t slash = path.rfind('/');
    // "/b.swf" has an empty part before its slash, which JoinPath turns into "/" plus the new
    // name.
    newPath = slash == std::string::npos ? newName : JoinPath(path.substr(0, slash), newName);
    // Without this, the no-replace rename would meet the entry itself and answer NameTaken.
    if (newPath == path) return RenameResult::Renamed;
    if (renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, newPath.c_str(), RENAME_NOREPLACE) == 0) return RenameResult::Renamed;
    if (errno == EEXIST) return RenameResult::NameTaken;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return RenameResult::Failed;
    // No atomic no-replace rename here: a file takes its new name as a second
    // link (which fails on an existing name) before it loses the old one.
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return RenameResult::Failed;
    if (!S_ISDIR(st.st_mode)) {
        if (link(path.c_str(), newPath.c_str()) != 0) return errno == EEXIST ? RenameResult::NameTaken : RenameResult::Failed;
        if (unlink(path.c_str()) != 0) {
            // The file has two names here, so the new one is taken back; errno is saved because
            // that unlink may overwrite it.
            const int error = errno;
            unlink(newPath.c_str());
            errno = error;
            return RenameResult::Failed;
        }
        return RenameResult::Renamed;
    }
    // Folders cannot be hard linked, so the name is looked up first: rename alone would replace an
    // empty folder.
    if (EntryExists(newPath)) return RenameResult::NameTaken;
    return rename(path.c_str(), newPath.c_str()) == 0 ? RenameResult::Renamed : RenameResult::Failed;
}

void SetTrashFault(TrashFault fault) { TrashFaultHook() = std::move(fault); }

bool MoveToTrash(const std::string& path, std::string& error)
{
    error.clear();
    if (TrashFaultHook() && TrashFaultHook()(path)) {
        error = "The trash refused the file.";
        return false;
    }
    GFile* file = g_file_new_for_path(path.c_str());
    GError* failure = nullptr;
    const bool trashed = g_file_trash(file, nullptr, &failure);
    g_object_unref(file);
    if (failure) {
        error = failure->message;
        g_error_free(failure);
    }
    return trashed;
}

std::string FindExtractorTool(const std::string& folder)
{
    for (const char* name : {"Tools/Tarvolex.exe", "Tarvolex.exe"}) {
        const std::string path = JoinPath(folder, name);
        struct stat st {};
        if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0) return path;
    }
    return {};
}

} // namespace kvx
