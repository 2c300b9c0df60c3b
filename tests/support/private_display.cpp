#include "private_display.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace kvx {

namespace test {

namespace {

constexpr char kXvfb[] = "/usr/bin/Xvfb";
constexpr char kDisplayInfo[] = "/usr/bin/xdpyinfo";
// Above the numbers xvfb-run -a takes (99 up) and desktop sessions use.
constexpr int kFirstNumber = 300;
constexpr int kNumbers = 1000;

} // namespace

// Servers that pick their own number side by side race for it, and the
// loser's start-up can remove the winner's socket; so test processes claim a
// number among themselves with a file lock first, and then start the server
// on that number.
PrivateDisplay::PrivateDisplay(int width, int height)
{
    using namespace std::chrono_literals;
    for (int number = kFirstNumber; number < kFirstNumber + kNumbers && name_.empty(); ++number) {
        const std::string claim = "/tmp/korvex-test-display-" + std::to_string(number) + ".lock";
        const int fd = open(claim.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) continue;
        if (flock(fd, LOCK_EX | LOCK_NB) != 0 || access(("/tmp/.X" + std::to_string(number) + "-lock").c_str(), F_OK) == 0) {
            close(fd);
            continue;
        }
        claimFd_ = fd;
        const std::string display = ":" + std::to_string(number);
        server_ = std::make_unique<ChildProcess>(
            kXvfb,
            std::vector<std::string>{display, "-screen", "0",
                                     std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten", "tcp",
                                     // A server resets when its last client leaves and refuses
                                     // connections meanwhile: a program started right after a
                                     // probe or a run before it would fail to open the display.
                                     "-noreset"},
            ChildProcess::Environment{}, scratch_.path() / "xvfb.out");
        const bool ready = WaitUntil(
            [&] {
                if (!server_->Running()) return true;
                ChildProcess client(kDisplayInfo, {"-display", display}, {}, scratch_.path() / "xdpyinfo.out");
                return client.WaitFor(20s) == 0;
            },
            30s);
        if (ready && server_->Running()) {
            name_ = display;
        } else {
            server_.reset();
            close(claimFd_);
            claimFd_ = -1;
        }
    }
}

PrivateDisplay::~PrivateDisplay()
{
    using namespace std::chrono_literals;
    if (server_) {
        server_->Signal(SIGTERM);
        server_->WaitFor(10s);
    }
    if (claimFd_ >= 0) close(claimFd_);
}

} // namespace test

} // namespace kvx
