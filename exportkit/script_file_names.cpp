/*
 * Reserves a script file name by creating the file, then fills it. UniqueScriptFileName tries
 * numbers from a counter shared by the whole process until an exclusive create succeeds, so the
 * name is already taken on disk when it returns. WriteScriptIncludeFile writes over that empty
 * file and hands back the bare name.
 */
#include "exportkit/script_file_names.h"

#include "util/file_io.h"
#include "util/utf.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace kvx {

namespace {

constexpr unsigned kNames = 0xFFFF;

// Where the next search starts: after the last name handed out, so that a
// folder full of earlier names costs one try per call, not one per name.
std::atomic<unsigned> g_next{static_cast<unsigned>(
    std::chrono::steady_clock::now().time_since_epoch().count() % kNames)};

std::string FailedNaming(std::string* error, std::string reason)
{
    if (error) *error = std::move(reason);
    return {};
}

} // namespace

std::string UniqueScriptFileName(const std::string& folder, std::string_view prefix, std::string* error)
{
    const auto native = NativePath(folder);
    if (!native) return FailedNaming(error, "not a valid folder name");
    std::string base = *native;
    if (base.back() != '/') base += '/';
    base += prefix.substr(0, 3);
    for (unsigned tries = 0; tries < kNames; ++tries) {
        // The atomic step gives concurrent callers different counts. The result runs from 1 to
        // 65535: a count of 65534 gives "FFFF", and the next wraps to "1".
        const unsigned number = g_next.fetch_add(1) % kNames + 1;
        char digits[8];
        std::snprintf(digits, sizeof digits, "%X", number);
        const std::string path = base + digits + ".as";
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            if (::close(fd) != 0) return FailedNaming(error, path + ": " + std::strerror(errno));
            return path;
        }
        // Only a taken name is worth another number; other errors, such as a missing folder, end
        // the search at once.
        if (errno != EEXIST) return FailedNaming(error, path + ": " + std::strerror(errno));
    }
    return FailedNaming(error, base + "*.as: all " + std::to_string(kNames) + " names are taken");
}

std::string WriteScriptIncludeFile(const std::string& folder, std::string_view prefix, std::string_view script,
                                   std::string& error)
{
    if (folder.empty()) {
        error = "no folder for include files";
        return {};
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
        const std::string path = UniqueScriptFileName(folder, prefix, &error);
        if (path.empty()) return {};
        if (WriteStringToFile(path, script, true)) return std::filesystem::path(path).filename().string();
        // This text stays in error even when the second attempt succeeds, so callers must judge by
        // the returned name.
        error = "cannot write " + path;
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
    return {};
}

} // namespace kvx
