/*
 * Checks how a request to open a file, set a path or raise the window is handed to a running
 * program over a Unix socket, first as bytes and then through a live server. A frame is a
 * four-byte length followed by a body with the kind, a NUL and the path. The fixture starts a
 * server in a scratch folder, and the server's callback appends accepted requests to a list behind
 * a mutex. The tests send through SendHandover or raw sockets, then compare the result, the answer
 * bytes and that list. The last test covers the private folder HandoverFolder returns.
 */
#include "appcore/handover_socket.h"
#include "support/fixtures.h"
#include "support/user_folders.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <mutex>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace kvx {

namespace {


kvx::DecodedHandover Decode(const std::string& frame)
{
    // Skips the four length bytes, because the body decoder expects the body alone.
    return kvx::DecodeHandoverBody(std::string_view(frame).substr(4));
}

TEST(HandoverProtocol, TakesAbsoluteUtf8Paths_RefusesTheRest_AndDropsWhatIsNoRequest)
{
    // The bodies hold a NUL between kind and path, so the literals give an explicit length;
    // otherwise the string would end at that NUL. For "open" that is 18 bytes of kind, 1 NUL and 8
    // of path, so 27. Refused stands for a known kind with an unusable path, Malformed for a body
    // whose kind is unknown or not set off by a NUL.
    const struct {
        const char* what;
        std::string body;
        HandoverCheck check;
    } cases[] = {
        {"open", std::string("WM_KORVEX_OPENFILE\0/t/a.swf", 27), HandoverCheck::Accepted},
        {"set path", std::string("WM_KORVEX_SETPATH\0/t/sub", 24), HandoverCheck::Accepted},
        {"raise", std::string("WM_KORVEX\0", 10), HandoverCheck::Accepted},
        {"raise with a path", std::string("WM_KORVEX\0/t", 12), HandoverCheck::Refused},
        {"4097 bytes", std::string("WM_KORVEX_OPENFILE\0/", 20) + std::string(4096, 'a'), HandoverCheck::Refused},
        {"not UTF-8", std::string("WM_KORVEX_OPENFILE\0/t/\xFF.swf", 26), HandoverCheck::Refused},
        {"program NUL", std::string("WM_KORVEX_OPENFILE\0/t/\xC0\x80", 24), HandoverCheck::Refused},
        {"relative", std::string("WM_KORVEX_OPENFILE\0a.swf", 24), HandoverCheck::Refused},
        {"empty", std::string("WM_KORVEX_OPENFILE\0", 19), HandoverCheck::Refused},
        {"line feed", std::string("WM_KORVEX_OPENFILE\0/t/a\nb", 25), HandoverCheck::Refused},
        {"unknown kind", std::string("WM_OTHER\0/t", 11), HandoverCheck::Malformed},
        {"no separator", "WM_KORVEX_OPENFILE/t/a.swf", HandoverCheck::Malformed},
    };
    for (const auto& c : cases) EXPECT_EQ(kvx::DecodeHandoverBody(c.body).check, c.check) << c.what;

    // C3 A9 is é in UTF-8, so this path shows that bytes beyond ASCII survive the round trip
    // unchanged.
    const std::string path = "/t/\xC3\xA9t\xC3\xA9/a.swf";
    const auto decoded = Decode(kvx::EncodeHandoverFrame(HandoverKind::OpenFile, path));
    EXPECT_EQ(decoded.check, HandoverCheck::Accepted);
    EXPECT_EQ(decoded.request.kind, HandoverKind::OpenFile);
    EXPECT_EQ(decoded.request.path, path);
    const std::string frame = kvx::EncodeHandoverFrame(HandoverKind::SetPath, "/x");
    // The casts keep a length byte of 0x80 or more from turning negative where char is signed. The
    // decoded length leaves out the four prefix bytes themselves.
    const unsigned char head[4] = {uint8_t(frame[0]), uint8_t(frame[1]), uint8_t(frame[2]), uint8_t(frame[3])};
    EXPECT_EQ(kvx::HandoverBodyLength(head), frame.size() - 4);
}

// A server in a private scratch folder that records what it was handed.
class HandoverServerTest : public ::testing::Test {
protected:
    HandoverServerTest()
    {
        // The callback takes the same lock as Received, so an append and a read of the list cannot
        // overlap.
        EXPECT_TRUE(server.Start(dir.path().string(), [this](const kvx::HandoverRequest& request) {
            const std::lock_guard guard(lock);
            received.push_back(request);
        }));
    }

    std::vector<kvx::HandoverRequest> Received()
    {
        const std::lock_guard guard(lock);
        return received;
    }

    // Sends raw bytes and answers what came back before the server closed.
    std::string SendRaw(const std::string& bytes)
    {
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", server.SocketPath().c_str());
        EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), ssize_t(bytes.size()));
        // Ends the sending side, so the server sees the end of input instead of waiting for more,
        // while its answer can still be read.
        shutdown(fd, SHUT_WR);
        std::string answer;
        char buffer[16];
        // Stops when the server closes or recv fails, so a connection cut without an answer yields
        // an empty string.
        for (ssize_t got; (got = recv(fd, buffer, sizeof buffer, 0)) > 0;) answer.append(buffer, size_t(got));
        close(fd);
        return answer;
    }

    test::ScratchDir dir;
    kvx::HandoverServer server;
    std::mutex lock;
    std::vector<kvx::HandoverRequest> received;
};

TEST_F(HandoverServerTest, AnOpenRequestIsTaken_AndBadOnesAreAnsweredOrCutOff)
{
    EXPECT_EQ(kvx::SendHandover(dir.path().string(), HandoverKind::OpenFile, "/t/a.swf"), 1);
    EXPECT_EQ(kvx::SendHandover(dir.path().string(), HandoverKind::OpenFile, "/" + std::string(5000, 'a')), 0);
    EXPECT_EQ(kvx::SendHandover(dir.path().string(), HandoverKind::SetPath, "/t/\xFF"), 0);
    // The explicit size keeps the zero bytes. The 5 in the prefix matches the five bytes that
    // follow, so it is the body, with no NUL and no known kind, that gets no answer.
    EXPECT_EQ(SendRaw(std::string("\x05\x00\x00\x00WM_KX", 9)), "");
    // Announces more than two thousand million bytes but sends 100.
    EXPECT_EQ(SendRaw("\xFF\xFF\xFF\x7F" + std::string(100, 'x')), "");
    std::string noise;
    // Plain arithmetic gives the same bytes on every run, starting 0, 138, 25, 163, so a failure
    // can be repeated.
    for (int i = 0; i < 300; ++i) noise.push_back(char(i * 7919 % 251));
    EXPECT_EQ(SendRaw(noise), "");
    // Still listening.
    EXPECT_EQ(kvx::SendHandover(dir.path().string(), HandoverKind::Raise, ""), 1);

    const auto requests = Received();
    // Two entries mean that the refused and cut-off sends did not reach the callback. Nothing
    // waits here, so the test relies on a request being recorded by the time SendHandover returns
    // 1.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].kind, HandoverKind::OpenFile);
    EXPECT_EQ(requests[0].path, "/t/a.swf");
    EXPECT_EQ(requests[1].kind, HandoverKind::Raise);
}

TEST_F(HandoverServerTest, GoesToEveryLiveSocket_AndForgetsDeadOnes)
{
    // A socket whose program has gone: bound once, never listening now.
    const std::string dead = (dir / "instance-999999999.sock").string();
    {
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", dead.c_str());
        // bind creates the socket file and close leaves it behind. With no listener, a connect to
        // it is refused, which is how a sender can tell it is dead.
        ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        close(fd);
    }
    EXPECT_EQ(kvx::SendHandover(dir.path().string(), HandoverKind::OpenFile, "/t/a.swf"), 1);
    EXPECT_FALSE(std::filesystem::exists(dead));
    EXPECT_TRUE(std::filesystem::exists(server.SocketPath()));

    // Read before Stop, so the check below does not depend on what SocketPath returns afterwards.
    const std::string own = server.SocketPath();
    server.Stop();
    EXPECT_FALSE(std::filesystem::exists(own));
    EXPECT_EQ(kvx::SendHandover(dir.path().string(), HandoverKind::OpenFile, "/t/a.swf"), 0);
}

TEST_F(HandoverServerTest, APeerOfAnotherUserIsCutOff_AndAFolderOpenToOthersIsNotUsed)
{
    if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    // Let the other user reach the socket, so that the server itself must refuse.
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    ASSERT_EQ(chmod(server.SocketPath().c_str(), 0777), 0);
    // The folder is now open to others, so SendHandover delivers nothing even for the same user.
    // The child below connects directly and so gets past this check.
    EXPECT_EQ(kvx::SendHandover(dir.path().string(), HandoverKind::OpenFile, "/t/a.swf"), 0);

    // Built before the fork: the child has only the forking thread, and an allocator lock held by
    // another thread at that moment would stay taken there.
    const std::string frame = kvx::EncodeHandoverFrame(HandoverKind::OpenFile, "/t/a.swf");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The group changes first, because setgid needs the root rights that setuid gives up. Leaving
    // through _exit keeps the child from running the test program's exit handlers and flushing its
    // copied output buffers.
    if (child == 0) {
        // 65534 is "nobody".
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", server.SocketPath().c_str());
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) _exit(3);
        // The server may already have closed the connection. MSG_NOSIGNAL turns that into a failed
        // send; a SIGPIPE would kill the child and fail the WIFEXITED check.
        send(fd, frame.data(), frame.size(), MSG_NOSIGNAL);
        char answer = 0;
        _exit(recv(fd, &answer, 1, 0) == 1 ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: answered, 2: could not become nobody, 3: could not connect";
    EXPECT_TRUE(Received().empty());
}

TEST(HandoverFolder, IsAPrivateFolderInTheRuntimeFolder)
{
    test::ScratchDir runtime;
    {
        test::ScopedEnv variable("XDG_RUNTIME_DIR", runtime.path().string());
        const std::string folder = kvx::HandoverFolder();
        EXPECT_EQ(folder, (runtime / "korvex").string());
        struct stat st {};
        ASSERT_EQ(stat(folder.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        // Opened to others, it is not trusted any more.
        ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
        EXPECT_EQ(kvx::HandoverFolder(), "");
    }
    // A link in its place is not followed.
    test::ScratchDir linked;
    test::ScratchDir target;
    // The link leads to an existing folder, so the empty result below does not come from a missing
    // target.
    std::filesystem::create_directory_symlink(target.path(), linked / "korvex");
    test::ScopedEnv variable("XDG_RUNTIME_DIR", linked.path().string());
    EXPECT_EQ(kvx::HandoverFolder(), "");
}

} // namespace

} // namespace kvx
