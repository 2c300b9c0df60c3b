#include "util/sibling_file.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <random>
#include <unistd.h>

namespace kvx {

namespace {

bool WriteAll(int fd, const void* data, size_t size)
{
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace

bool WriteParts(int fd, bool withBom, const void* bytes, size_t length)
{
    static constexpr unsigned char kBom[] = {0xEF, 0xBB, 0xBF};
    return (!withBom || WriteAll(fd, kBom, sizeof kBom)) && WriteAll(fd, bytes, length);
}

int OpenSibling(const std::filesystem::path& target, std::string& tempPath)
{
    // Room for the dot, the number and ".part" within the 255 bytes a name may have.
    constexpr size_t kNameKept = 200;
    static std::atomic<unsigned> counter{0};
    std::random_device rd;
    const std::string name = target.filename().string().substr(0, kNameKept);
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = (target.parent_path() / ("." + name + "." + std::to_string(rd() ^ counter++) + ".part")).string();
        // 0666 lets the umask decide, as for any newly created file.
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

} // namespace kvx
