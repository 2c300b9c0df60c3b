/*
 * Measures how long the window thread leaves queued calls unhandled. A worker posts timestamped
 * calls to the target without waiting for earlier ones, and each records its own delay when the
 * event loop runs it. Both sides work on one State under its mutex; the thread and the queued
 * calls share its ownership, so it can outlive the pinger.
 */
#include "window_pinger.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <wx/app.h>
#include <wx/event.h>

namespace kvx {

namespace test {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kPingEvery = std::chrono::milliseconds(50);

} // namespace

struct WindowPinger::State {
    std::mutex mutex;
    Clock::duration longest{};
    int answered = 0;
    // The oldest ping not yet answered.
    Clock::time_point waitingSince{};
    bool waiting = false;
    std::atomic<bool> stop{false};
    std::thread thread;
};

WindowPinger::WindowPinger(wxEvtHandler& target) : state_(std::make_shared<State>())
{
    state_->thread = std::thread([state = state_, &target] {
        while (!state->stop.load()) {
            const Clock::time_point sent = Clock::now();
            {
                std::lock_guard lock(state->mutex);
                // Later pings leave the start alone, so an unanswered stretch is measured from its
                // first ping.
                if (!state->waiting) {
                    state->waiting = true;
                    state->waitingSince = sent;
                }
            }
            target.CallAfter([state, sent] {
                std::lock_guard lock(state->mutex);
                // After a 200 ms block some four calls run in a row, with delays near 200, 150,
                // 100 and 50; the maximum keeps 200.
                state->longest = std::max(state->longest, Clock::now() - sent);
                ++state->answered;
                state->waiting = false;
            });
            std::this_thread::sleep_for(kPingEvery);
        }
    });
}

WindowPinger::~WindowPinger()
{
    state_->stop = true;
    // Joined before the queue is drained, so no new ping is posted after that.
    state_->thread.join();
    // The answers queued still hold the state; they run here or later, harmlessly.
    if (wxTheApp) wxTheApp->ProcessPendingEvents();
}

void WindowPinger::Restart()
{
    std::lock_guard lock(state_->mutex);
    state_->longest = {};
    state_->answered = 0;
    state_->waiting = false;
}

std::chrono::milliseconds WindowPinger::LongestWait() const
{
    std::lock_guard lock(state_->mutex);
    Clock::duration longest = state_->longest;
    if (state_->waiting) longest = std::max(longest, Clock::now() - state_->waitingSince);
    return std::chrono::duration_cast<std::chrono::milliseconds>(longest);
}

int WindowPinger::Answered() const
{
    std::lock_guard lock(state_->mutex);
    return state_->answered;
}

} // namespace test

} // namespace kvx
