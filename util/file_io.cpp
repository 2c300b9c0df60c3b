#include "util/file_io.h"

#include "util/file_replace_batch.h"
#include "util/folder.h"
#include "util/sibling_file.h"
#include "util/temp_folder.h"
#include "util/utf.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvx {

namespace fs = std::filesystem;

namespace {

// Devices and pipes cannot be replaced by a rename: write into them directly.
bool WriteInPlace(const std::string& path, FilePieces pieces)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) return false;
    const bool written = WritePieces(fd, pieces);
    return ::close(fd) == 0 && written;
}

std::string CannotOpen()
{
    return std::string("cannot open the file (") + std::strerror(errno) + ")";
}

FilePtr Refused(std::string* error, std::string reason)
{
    if (error) *error = std::move(reason);
    return nullptr;
}

// Why an opened file cannot be read as input; empty for a regular file,
// which then reads blocking again.
std::string RegularFileProblem(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0) return CannotOpen();
    if (S_ISDIR(st.st_mode)) return "the path is a folder, not a file";
    if (!S_ISREG(st.st_mode)) return "the path is not a regular file (a pipe, socket or device)";
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return CannotOpen();
    return {};
}

// The file a path names, through a link, and whether it exists; false for a
// path that cannot name a file.
bool ResolveTarget(const std::string& path, fs::path& target, struct stat& st, bool& exists)
{
    const auto native = NativePath(path);
    if (!native || native->empty()) return false;
    target = *native;
    std::error_code ec;
    if (fs::is_symlink(target, ec)) {
        target = fs::canonical(target, ec);
        if (ec) return false;
    }
    exists = ::stat(target.c_str(), &st) == 0;
    if (target.filename().empty()) return false;
    if (target.parent_path().empty()) target = fs::path(".") / target;
    return true;
}

// The batch open on the thread, unless the file is a temporary of the
// private folder, which its writer reads back at once.
FileReplaceBatch* BatchFor(const fs::path& target)
{
    FileReplaceBatch* batch = FileReplaceBatch::Current();
    if (!batch) return nullptr;
    const std::string& temporaries = PrivateTempFolder();
    return !temporaries.empty() && target.string().starts_with(temporaries + "/") ? nullptr : batch;
}

// Writes a sibling, lets `check` read it, then renames it over the target.
// `kept`: the file it replaces. Only then is the sibling synced before the
// rename, so that a crash cannot leave the old bytes lost and the new ones
// unwritten; a new (or empty) file has no old bytes to lose, and an export
// of thousands of files would wait on the disk for each.
bool ReplaceThroughSibling(const fs::path& target, const struct stat* kept,
                           const std::function<bool(int fd)>& writeBody,
                           const std::function<bool(const std::string&)>& check)
{
    std::string temp;
    const int fd = OpenSibling(target, temp);
    if (fd < 0) return false;
    bool ok = writeBody(fd);
    if (ok && kept) ok = ::fchmod(fd, kept->st_mode & 07777) == 0 && (kept->st_size == 0 || ::fsync(fd) == 0);
    ok = (::close(fd) == 0) && ok;
    ok = ok && (!check || check(temp));
    ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

// Copies the rest of `from` into the file; false when a read or a write fails.
bool CopyRest(std::FILE* from, int fd)
{
    std::vector<char> piece(1 << 16);
    for (;;) {
        const size_t got = std::fread(piece.data(), 1, piece.size(), from);
        if (got > 0 && !WriteAll(fd, piece.data(), got)) return false;
        if (got < piece.size()) return !std::ferror(from);
    }
}

} // namespace

bool WriteBufferToFile(const std::string& path, const void* bytes, size_t length, bool withBom)
{
    static constexpr uint8_t kBom[] = {0xEF, 0xBB, 0xBF};
    const std::span<const uint8_t> body(static_cast<const uint8_t*>(bytes), length);
    const std::span<const uint8_t> pieces[] = {std::span<const uint8_t>(kBom, withBom ? sizeof kBom : 0), body};
    return WritePiecesToFile(path, pieces);
}

bool WritePiecesToFile(const std::string& path, FilePieces pieces)
{
    fs::path target;
    struct stat st {};
    bool exists = false;
    if (!ResolveTarget(path, target, st, exists)) return false;
    if (exists && !S_ISREG(st.st_mode)) return WriteInPlace(target.string(), pieces);
    if (FileReplaceBatch* batch = BatchFor(target)) return batch->Add(target, exists ? &st : nullptr, pieces);
    return ReplaceThroughSibling(
        target, exists ? &st : nullptr, [&](int fd) { return WritePieces(fd, pieces); }, {});
}

bool WriteBufferToFileChecked(const std::string& path, const void* bytes, size_t length,
                              const std::function<bool(const std::string&)>& check)
{
    fs::path target;
    struct stat st {};
    bool exists = false;
    if (!ResolveTarget(path, target, st, exists) || (exists && !S_ISREG(st.st_mode))) return false;
    return ReplaceThroughSibling(
        target, exists ? &st : nullptr, [&](int fd) { return WriteAll(fd, bytes, length); }, check);
}

bool CopyFileTail(const std::string& from, uint64_t offset, const std::string& to)
{
    const FilePtr source = OpenFileForReading(from);
    fs::path target;
    struct stat st {};
    bool exists = false;
    if (!source || offset > uint64_t(INT64_MAX) || ::fseeko(source.get(), off_t(offset), SEEK_SET) != 0 ||
        !ResolveTarget(to, target, st, exists) || (exists && !S_ISREG(st.st_mode)))
        return false;
    return ReplaceThroughSibling(
        target, exists ? &st : nullptr, [&](int fd) { return CopyRest(source.get(), fd); }, {});
}

bool WriteStringToFile(const std::string& path, std::string_view text, bool withBom)
{
    return WriteBufferToFile(path, text.data(), text.size(), withBom);
}

FilePtr OpenFileForReading(const std::string& path, std::string* error)
{
    const auto native = NativePath(path);
    if (!native) return Refused(error, "the path is not a valid file name");
    // Without O_NONBLOCK, opening a pipe that nobody writes to waits forever.
    const int fd = ::open(native->c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return Refused(error, CannotOpen());
    std::string reason = RegularFileProblem(fd);
    std::FILE* file = reason.empty() ? ::fdopen(fd, "rb") : nullptr;
    if (file) return FilePtr(file);
    if (reason.empty()) reason = CannotOpen();
    ::close(fd);
    return Refused(error, reason);
}

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& out, uint64_t maxBytes)
{
    constexpr size_t kPiece = 1 << 20;
    out.clear();
    const FilePtr opened = OpenFileForReading(path);
    if (!opened) return false;
    std::FILE* file = opened.get();
    // The first piece fits a small file as large as it says it is, and one
    // byte more to see its end: a short read costs no zeroed megabyte.
    size_t piece = kPiece;
    struct stat status {};
    if (::fstat(::fileno(file), &status) == 0 && status.st_size >= 0 && uint64_t(status.st_size) < kPiece)
        piece = size_t(status.st_size) + 1;
    bool ok = true;
    for (;;) {
        const size_t had = out.size();
        if (had > maxBytes) {
            ok = false;
            break;
        }
        out.resize(had + piece);
        const size_t got = std::fread(out.data() + had, 1, piece, file);
        out.resize(had + got);
        if (got < piece) {
            ok = !std::ferror(file) && out.size() <= maxBytes;
            break;
        }
        piece = kPiece;
    }
    if (!ok) out.clear();
    return ok;
}

bool EnsureFolderUtf8(const std::string& path)
{
    const auto native = NativePath(path);
    return native && EnsureNativeFolderExists(*native, false);
}

bool PathExistsAnsi(const std::string& path)
{
    const auto native = NativePath(path);
    std::error_code ec;
    return native && fs::exists(*native, ec);
}

bool DeleteFileAnsi(const std::string& path)
{
    const auto native = NativePath(path);
    return native && ::unlink(native->c_str()) == 0;
}

std::string GetTempPathAnsi()
{
    const std::string& folder = kvx::PrivateTempFolder();
    return folder.empty() ? std::string() : folder + "/";
}

unsigned GetTempFileNameAnsi(const std::string& folder, const std::string& prefix, unsigned unique, std::string& out)
{
    static std::atomic<unsigned> counter{1};
    const auto native = NativePath(folder);
    if (!native) return 0;
    std::string dir = *native;
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    if (unique != 0) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "%X", unique);
        out = dir + "/" + prefix + hex + ".tmp";
        return unique;
    }
    const std::string made = kvx::CreateTempFile(dir, prefix);
    if (made.empty()) return 0;
    out = made;
    unsigned n = counter++;
    return n == 0 ? counter++ : n;
}

} // namespace kvx
