/*
 * Passes requests between the programs of one user over Unix sockets. The sender goes through the
 * sockets in the shared folder, writes one frame to each and waits for a one-byte answer; the
 * server's thread sleeps in poll and serves one connection at a time. Start sets the descriptors
 * and the handler before it launches the thread, and Stop joins the thread before it closes them,
 * so the thread can read them without a lock.
 */
#include "appcore/handover_socket.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace kvx {

namespace {

constexpr char kSocketPrefix[] = "instance-";
constexpr char kSocketSuffix[] = ".sock";
// How long either side waits for the other before giving up.
constexpr int kPeerTimeoutSeconds = 3;

bool MakeAddress(const std::string& path, sockaddr_un& address)
{
    address = {};
    address.sun_family = AF_UNIX;
    // The path needs room for its closing zero as well: with the 108 bytes Linux gives sun_path,
    // 107 is the longest that fits.
    if (path.size() >= sizeof address.sun_path) {
        errno = ENAMETOOLONG;
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

void SetTimeouts(int fd)
{
    const timeval timeout{kPeerTimeoutSeconds, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
}

bool ReadAll(int fd, void* data, size_t size)
{
    auto* bytes = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t got = recv(fd, bytes, size, 0);
        if (got < 0 && errno == EINTR) continue;
        // 0 means that the peer closed before all bytes came. A receive timeout comes back as -1
        // and ends the read too.
        if (got <= 0) return false;
        bytes += got;
        size -= size_t(got);
    }
    return true;
}

bool WriteAll(int fd, std::string_view data)
{
    while (!data.empty()) {
        // Without MSG_NOSIGNAL, writing to a peer that has gone would raise SIGPIPE, which by
        // default ends the program.
        const ssize_t sent = send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return false;
        data.remove_prefix(size_t(sent));
    }
    return true;
}

bool IsOwnPrivateFolder(const std::string& folder)
{
    struct stat st {};
    // lstat looks at the entry itself, so a link fails S_ISDIR even when it leads to a suitable
    // folder.
    return lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
           (st.st_mode & 077) == 0;
}

bool IsSocketName(std::string_view name)
{
    // Both sizes include the closing zero, hence the 2 taken off: 10 + 6 - 2 = 14. A name must be
    // longer than that, so instance-7.sock with its 15 characters is just long enough.
    return name.size() > std::size(kSocketPrefix) + std::size(kSocketSuffix) - 2 &&
           name.substr(0, std::size(kSocketPrefix) - 1) == kSocketPrefix &&
           name.substr(name.size() - (std::size(kSocketSuffix) - 1)) == kSocketSuffix;
}

// 1 taken, 0 refused or no answer, -1 nobody listens there.
int SendTo(const std::string& socketPath, std::string_view frame)
{
    sockaddr_un address;
    if (!MakeAddress(socketPath, address)) return 0;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return 0;
    SetTimeouts(fd);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        const int error = errno;
        close(fd);
        // The caller deletes the socket on -1, so only errors that show no listener may give it. A
        // timeout, for one, can come from a program that is merely busy, and counts as no answer.
        return error == ECONNREFUSED || error == ENOENT ? -1 : 0;
    }
    char answer = 0;
    const bool taken = WriteAll(fd, frame) && ReadAll(fd, &answer, 1) && answer == '1';
    close(fd);
    return taken ? 1 : 0;
}

} // namespace

std::string HandoverFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string folder = runtime && runtime[0] == '/' ? std::string(runtime) + "/korvex"
                                                            : "/tmp/korvex-" + std::to_string(geteuid());
    // A folder left by an earlier run is used again, but has to pass the same check as a new one.
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return {};
    return IsOwnPrivateFolder(folder) ? folder : std::string();
}

HandoverServer::~HandoverServer() { Stop(); }

bool HandoverServer::Start(const std::string& folder, Handler handler)
{
    // Ends an earlier run first, because assigning to a std::thread that is still joinable
    // terminates the program.
    Stop();
    const std::string path = folder + "/" + kSocketPrefix + std::to_string(getpid()) + kSocketSuffix;
    sockaddr_un address;
    if (!MakeAddress(path, address)) return false;
    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0) return false;
    // A socket left by a program that had this process number before.
    unlink(path.c_str());
    if (bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || listen(listener, 8) != 0 ||
        pipe2(wake_, O_CLOEXEC) != 0) {
        // close and unlink may change errno, and the caller is promised the error of the call that
        // failed.
        const int error = errno;
        close(listener);
        unlink(path.c_str());
        errno = error;
        return false;
    }
    // The listener and the path are stored only when every call above has succeeded, so a failed
    // start leaves nothing in them for Stop to close or delete.
    listener_ = listener;
    path_ = path;
    handler_ = std::move(handler);
    thread_ = std::thread(&HandoverServer::Run, this);
    return true;
}

void HandoverServer::Stop()
{
    if (thread_.joinable()) {
        const char stop = 0;
        // The byte makes the pipe readable, which ends the wait in Run. The join then lasts until
        // a request being served is done, handler included, so the handler itself must not call
        // Stop.
        while (write(wake_[1], &stop, 1) < 0 && errno == EINTR) {}
        thread_.join();
    }
    // The reset to -1 lets Stop run again without closing a number that may by then belong to
    // another file, as when the destructor follows an explicit call.
    for (int* fd : {&listener_, &wake_[0], &wake_[1]}) {
        if (*fd >= 0) close(*fd);
        *fd = -1;
    }
    if (!path_.empty()) unlink(path_.c_str());
    path_.clear();
}

void HandoverServer::Run()
{
    for (;;) {
        pollfd waits[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (poll(waits, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // Tested before the listener, so a stop goes ahead of a connection that is still waiting.
        if (waits[1].revents != 0) return;
        if ((waits[0].revents & POLLIN) == 0) continue;
        const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) continue;
        Serve(connection);
        close(connection);
    }
}

void HandoverServer::Serve(int connection)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    // The kernel recorded this user when the peer connected; it is not something the peer states
    // in its frame.
    if (getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != geteuid()) return;
    SetTimeouts(connection);
    unsigned char head[4];
    if (!ReadAll(connection, head, sizeof head)) return;
    const uint32_t length = HandoverBodyLength(head);
    // The length is the peer's word and can be close to 4 GB, so it is tested before the buffer is
    // made.
    if (length > kMaxHandoverBody) return;
    std::string body(length, '\0');
    if (!ReadAll(connection, body.data(), body.size())) return;
    const DecodedHandover decoded = DecodeHandoverBody(body);
    if (decoded.check == HandoverCheck::Malformed) return;
    // Handed on before the answer, so that a sender that got "1" finds the
    // request on its way.
    const bool accepted = decoded.check == HandoverCheck::Accepted;
    if (accepted && handler_) handler_(decoded.request);
    WriteAll(connection, accepted ? "1" : "0");
}

int SendHandover(const std::string& folder, HandoverKind kind, std::string_view path)
{
    if (folder.empty() || !IsOwnPrivateFolder(folder)) return 0;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return 0;
    // The names are gathered first, so that the deletions further down do not change the folder
    // while it is being read.
    std::vector<std::string> sockets;
    while (const dirent* entry = readdir(dir))
        if (IsSocketName(entry->d_name)) sockets.push_back(folder + "/" + entry->d_name);
    closedir(dir);

    const std::string frame = EncodeHandoverFrame(kind, path);
    int taken = 0;
    for (const std::string& socketPath : sockets) {
        struct stat st {};
        // A plain file or a link with a fitting name is passed over and stays where it is.
        if (lstat(socketPath.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode)) continue;
        const int answer = SendTo(socketPath, frame);
        if (answer < 0) unlink(socketPath.c_str());
        if (answer > 0) ++taken;
    }
    return taken;
}

bool SendOpenFileToRunningInstance(const std::string& path)
{
    return SendHandover(HandoverFolder(), HandoverKind::OpenFile, path) > 0;
}

} // namespace kvx
