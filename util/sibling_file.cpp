#include "util/sibling_file.h"

#include "util/file_io.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <random>
#include <set>
#include <string_view>
#include <signal.h>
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

// The writing process of a sibling named "." NAME "." PID "." NUMBER ".part";
// 0 for any other name.
pid_t WriterOf(std::string_view name)
{
    const auto digits = [](std::string_view text) {
        return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!name.starts_with('.') || !name.ends_with(".part")) return 0;
    name.remove_suffix(5);
    const size_t number = name.rfind('.');
    if (number == std::string_view::npos || !digits(name.substr(number + 1))) return 0;
    const size_t pid = name.rfind('.', number - 1);
    if (pid == std::string_view::npos || pid < 2 || number - pid - 1 > 9 || !digits(name.substr(pid + 1, number - pid - 1)))
        return 0;
    return pid_t(std::stol(std::string(name.substr(pid + 1, number - pid - 1))));
}

bool ProcessEnded(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

// A save killed partway leaves its sibling behind; the siblings of processes
// that have ended are removed from a folder the first time this process
// writes into it (each folder once, so writing many files stays linear).
void RemoveStaleSiblings(const std::filesystem::path& folder)
{
    static std::mutex mutex;
    static std::set<std::string> cleaned;
    {
        const std::lock_guard lock(mutex);
        // A long run writing into fresh folders would grow the set without end.
        if (cleaned.size() >= 4096) cleaned.clear();
        if (!cleaned.insert(folder.string()).second) return;
    }
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(folder.empty() ? "." : folder, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const pid_t writer = WriterOf(it->path().filename().string());
        std::error_code kind;
        if (writer > 0 && writer != ::getpid() && it->symlink_status(kind).type() == std::filesystem::file_type::regular &&
            ProcessEnded(writer))
            ::unlink(it->path().c_str());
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
    // Room for the dot, the two numbers and ".part" within the 255 bytes a name may have.
    constexpr size_t kNameKept = 200;
    static std::atomic<unsigned> counter{0};
    RemoveStaleSiblings(target.parent_path());
    std::random_device rd;
    const std::string name = target.filename().string().substr(0, kNameKept);
    const std::string writer = "." + std::to_string(::getpid()) + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = (target.parent_path() / ("." + name + writer + std::to_string(rd() ^ counter++) + ".part")).string();
        // 0666 lets the umask decide, as for any newly created file.
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

} // namespace kvx
