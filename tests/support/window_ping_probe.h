// Asks a window whether its program answers, as a window manager does: a
// _NET_WM_PING every interval from a thread and client of its own, timing
// each answer. A program whose event loop is held up answers late or not
// at all; the longest wait tells how long the window stood still.
#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

namespace kvx {

namespace test {

class WindowPingProbe {
public:
    // Starts pinging the top-level window `windowId` (decimal or 0x hex) on
    // `display` (":<n>"); Started() is false when the server or the window
    // cannot be reached.
    WindowPingProbe(const std::string& display, const std::string& windowId,
                    std::chrono::milliseconds interval = std::chrono::milliseconds(50));
    ~WindowPingProbe();
    WindowPingProbe(const WindowPingProbe&) = delete;
    WindowPingProbe& operator=(const WindowPingProbe&) = delete;

    bool Started() const { return started_; }
    // Stops pinging; a ping still unanswered then counts as waiting until now.
    void Stop();
    // The longest wait for an answer so far (for the ping still open, until now).
    std::chrono::milliseconds LongestWait() const;
    int Answered() const { return answered_.load(); }

private:
    void Run(const std::string& display, unsigned long window, std::chrono::milliseconds interval);

    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<int> answered_{0};
    bool started_ = false;
    mutable std::mutex mutex_;
    std::chrono::milliseconds longest_{0};
    std::chrono::steady_clock::time_point openSince_{};
    bool open_ = false;
};

} // namespace test

} // namespace kvx
