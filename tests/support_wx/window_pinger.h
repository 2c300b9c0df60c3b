// Pings the window thread as a window manager does: a thread posts an event
// every 50 ms, and the window thread answers it when it gets to it. The
// longest wait for an answer is the longest time the window did not answer.
#pragma once

#include <chrono>
#include <memory>

class wxEvtHandler;

namespace kvx {

namespace test {

class WindowPinger {
public:
    // Starts pinging `target`, which must outlive the pinger.
    explicit WindowPinger(wxEvtHandler& target);
    // Stops and waits for the answers still on their way.
    ~WindowPinger();
    WindowPinger(const WindowPinger&) = delete;
    WindowPinger& operator=(const WindowPinger&) = delete;

    // Forgets the answers so far.
    void Restart();
    // The longest wait of the pings answered since the start (or Restart),
    // and of the one still waiting.
    std::chrono::milliseconds LongestWait() const;
    int Answered() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace test

} // namespace kvx
