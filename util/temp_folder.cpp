/*
 * Makes one private folder per process and creates uniquely named files in it. The folder comes
 * into being on the first PrivateTempFolder call and its path goes to CreateTempFile, which passes
 * an empty one on as failure.
 */
#include "util/temp_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace kvx {

namespace {

std::string MakeFolder()
{
    std::string base;
    if (const char* tmp = std::getenv("TMPDIR"); tmp && *tmp) base = tmp;
    else base = "/tmp";
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    std::vector<char> pattern(base.begin(), base.end());
    const std::string tail = "/korvex-XXXXXX";
    pattern.insert(pattern.end(), tail.begin(), tail.end());
    pattern.push_back('\0');
    // mkdtemp overwrites the Xs in place, so it needs this writable, NUL-terminated copy.
    if (!mkdtemp(pattern.data())) return {};
    return std::string(pattern.data());
}

struct FolderOwner {
    std::string path = MakeFolder();
    ~FolderOwner()
    {
        if (path.empty()) return;
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

} // namespace

const std::string& PrivateTempFolder()
{
    // Built once; a failed attempt also stays, as an empty path.
    static FolderOwner owner;
    return owner.path;
}

std::string CreateTempFile(const std::string& folder, const std::string& prefix, const std::string& suffix)
{
    if (folder.empty()) return {};
    std::string pattern = folder + "/" + prefix + "XXXXXX" + suffix;
    // The suffix length tells mkstemps where the Xs end.
    const int fd = mkstemps(pattern.data(), static_cast<int>(suffix.size()));
    if (fd < 0) return {};
    close(fd);
    return pattern;
}

} // namespace kvx
