#include "util/sibling_file.h"

#include "util/file_io.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <random>
#include <unistd.h>

namespace kvx {

namespace {

// Bytes the writers may still write before the disk counts as full; -1: no limit.
std::atomic<int64_t> g_writableBytes{-1};

// The part of `size` the disk takes now; 0 with ENOSPC once it counts as full.
size_t WritableNow(size_t size)
{
    int64_t left = g_writableBytes.load();
    for (;;) {
        if (left < 0) return size;
        const size_t taken = size_t(std::min<uint64_t>(uint64_t(left), size));
        if (g_writableBytes.compare_exchange_weak(left, left - int64_t(taken))) {
            if (taken == 0) errno = ENOSPC;
            return taken;
        }
    }
}

} // namespace

void SetWritableBytes(int64_t bytes) { g_writableBytes.store(bytes < 0 ? -1 : bytes); }

int64_t WritableBytes() { return g_writableBytes.load(); }

bool WriteAll(int fd, const void* data, size_t size)
{
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const size_t allowed = WritableNow(size);
        if (allowed == 0) return false;
        const ssize_t n = ::write(fd, p, allowed);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool WritePieces(int fd, FilePieces pieces)
{
    return std::all_of(pieces.begin(), pieces.end(),
                       [fd](std::span<const uint8_t> piece) { return WriteAll(fd, piece.data(), piece.size()); });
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
