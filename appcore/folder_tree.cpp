#include "appcore/folder_tree.h"

#include "appcore/display_helpers.h"
#include "appcore/error_report.h"
#include "appcore/lang_manager.h"
#include "appcore/paths.h"
#include "util/folder.h"
#include "util/path_name.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace kvx {

namespace fs = std::filesystem;

namespace {

constexpr unsigned kAskCreateFolder = 50001;
constexpr unsigned kCreateFolderFailed = 50002;

// Tells the user why a folder could not be made: through the folder prompt
// when the program installed one, else as an error message.
void TellFailure(int error)
{
    const std::u16string message = FormatLangString(kCreateFolderFailed, {GetLastErrorText(error)});
    if (FolderPrompt* prompt = GetFolderPrompt()) prompt->ReportFailure(message);
    else ReportError(message);
}

fs::file_type TypeOf(const fs::path& path)
{
    std::error_code ec;
    return fs::symlink_status(path, ec).type();
}

bool RemoveTree(const std::string& folder, mode_t mode)
{
    // Without its owner's write and search bits a folder cannot lose its entries.
    chmod(folder.c_str(), mode | S_IRWXU);
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().string();
        struct stat st {};
        if (lstat(entry.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) RemoveTree(entry, st.st_mode);
        else DeleteFileForce(entry, true);
    }
    return rmdir(folder.c_str()) == 0;
}

void CopyTree(const fs::path& destination, const fs::path& source, bool failIfExists)
{
    std::error_code ec;
    for (fs::directory_iterator it(source, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path target = destination / it->path().filename();
        const fs::file_type there = TypeOf(target);
        std::error_code copyError;
        switch (TypeOf(it->path())) {
        case fs::file_type::directory:
            if (there == fs::file_type::not_found) fs::create_directory(target, copyError);
            if (TypeOf(target) == fs::file_type::directory) CopyTree(target, it->path(), failIfExists);
            break;
        case fs::file_type::regular:
            // A link standing at the target would carry the copy out of the tree.
            if (there == fs::file_type::not_found || there == fs::file_type::regular)
                fs::copy_file(it->path(), target,
                              failIfExists ? fs::copy_options::skip_existing : fs::copy_options::overwrite_existing,
                              copyError);
            break;
        default:
            break;  // links and special files: a FIFO would block the copy
        }
    }
}

} // namespace

bool CanMakeFileIn(const std::string& folder)
{
    std::string pattern = folder;
    if (!pattern.empty() && pattern.back() != '/') pattern += '/';
    pattern += "~XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd < 0) return false;
    close(fd);
    unlink(pattern.c_str());
    return true;
}

bool CreateFolderPath(const std::string& path)
{
    if (!IsValidPath(path)) {
        errno = EINVAL;
        return false;
    }
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec) {
        errno = ec.value();
        return false;
    }
    if (fs::is_directory(path, ec)) return true;
    errno = ENOTDIR;
    return false;
}

bool EnsureFolderExists(const std::string& path, bool ask)
{
    std::error_code ec;
    if (fs::is_directory(path, ec)) return true;
    FolderPrompt* prompt = ask ? GetFolderPrompt() : nullptr;
    if (prompt && !prompt->ConfirmCreate(FormatLangString(kAskCreateFolder, {path}))) return false;
    if (CreateFolderPath(path)) return true;
    if (ask) TellFailure(errno);
    return false;
}

bool CheckTargetFolderWritable(const std::string& folder)
{
    std::string base = folder;
    if (!base.empty() && base.back() != '/') base += '/';
    const std::string probe = base + "testDir0";
    bool writable = false;
    // A "testDir0" that is already there may belong to someone else.
    if (TypeOf(probe) != fs::file_type::not_found) writable = CanMakeFileIn(base);
    else if (CreateFolderPath(probe)) {
        rmdir(probe.c_str());
        writable = true;
    }
    if (!writable) TellFailure(errno);
    return writable;
}

bool DeleteFileForce(const std::string& path, bool clearReadOnly)
{
    struct stat st {};
    if (clearReadOnly && lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) chmod(path.c_str(), st.st_mode | S_IWUSR);
    return unlink(path.c_str()) == 0;
}

bool DeleteFilesInFolder(const std::string& folder)
{
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (TypeOf(it->path()) != fs::file_type::directory) DeleteFileForce(it->path().string(), true);
    return true;
}

bool DeleteFolderTree(const std::string& folder)
{
    std::string path = folder;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return false;
    if (!S_ISDIR(st.st_mode)) {
        errno = ENOTDIR;
        return false;
    }
    return RemoveTree(path, st.st_mode);
}

bool CopyFolderTree(const std::string& destination, const std::string& source, bool failIfExists)
{
    std::error_code ec;
    if (!fs::is_directory(destination, ec) || !fs::is_directory(source, ec)) return false;
    // Copying a folder into itself would copy its own copies again.
    if (PathStaysInside(source, destination)) return false;
    CopyTree(destination, source, failIfExists);
    return true;
}

} // namespace kvx
