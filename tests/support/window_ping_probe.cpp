/*
 * Measures how long an X11 window takes to answer a ping. The constructor checks the window over a
 * short-lived connection, then starts a thread that sends a ping, waits for its answer and records
 * the delay. That thread shares the wait figures with LongestWait under mutex_. Stop ends the loop
 * and joins, and the destructor calls it, so the thread cannot outlive the members it uses.
 */
#include "support/window_ping_probe.h"

#include <X11/Xlib.h>
#include <poll.h>

#include <memory>

namespace kvx {

namespace test {

namespace {

using Clock = std::chrono::steady_clock;

} // namespace

WindowPingProbe::WindowPingProbe(const std::string& display, const std::string& windowId,
                                 std::chrono::milliseconds interval)
{
    const unsigned long window = std::stoul(windowId, nullptr, 0);
    {
        const std::unique_ptr<Display, int (*)(Display*)> x(XOpenDisplay(display.c_str()), XCloseDisplay);
        XWindowAttributes attributes;
        started_ = x && XGetWindowAttributes(x.get(), window, &attributes) != 0;
    }
    if (started_) thread_ = std::thread([this, display, window, interval] { Run(display, window, interval); });
}

WindowPingProbe::~WindowPingProbe() { Stop(); }

void WindowPingProbe::Stop()
{
    // The thread looks at this between polls of at most 5 ms; joinable() lets Stop run twice, or
    // after a failed start.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
}

std::chrono::milliseconds WindowPingProbe::LongestWait() const
{
    const std::lock_guard lock(mutex_);
    if (!open_) return longest_;
    // An unanswered ping counts with its age: with 80 ms recorded and one open for 300 ms, the
    // result is 300.
    return std::max(longest_, std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - openSince_));
}

// One ping at a time: the next goes out once the last was answered and the
// interval has passed, so a late answer is one long wait, never a queue.
void WindowPingProbe::Run(const std::string& display, unsigned long window, std::chrono::milliseconds interval)
{
    std::unique_ptr<Display, int (*)(Display*)> x(XOpenDisplay(display.c_str()), XCloseDisplay);
    if (!x) return;
    Display* const d = x.get();
    const Window root = DefaultRootWindow(d);
    // The answer goes to the root window for the window manager; a client
    // listening for structure changes there gets it too.
    XSelectInput(d, root, SubstructureNotifyMask);
    const Atom protocols = XInternAtom(d, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(d, "_NET_WM_PING", False);
    long serial = 0;
    Clock::time_point sentAt{};
    Clock::time_point nextAt = Clock::now();
    bool waiting = false;
    while (!stop_) {
        if (!waiting && Clock::now() >= nextAt) {
            XEvent event{};
            event.xclient.type = ClientMessage;
            event.xclient.window = window;
            event.xclient.message_type = protocols;
            event.xclient.format = 32;
            event.xclient.data.l[0] = long(ping);
            // This is the timestamp field, which the answer echoes, so a serial here tells which
            // ping was answered.
            event.xclient.data.l[1] = ++serial;
            event.xclient.data.l[2] = long(window);
            XSendEvent(d, window, False, NoEventMask, &event);
            XFlush(d);
            sentAt = Clock::now();
            waiting = true;
            const std::lock_guard lock(mutex_);
            open_ = true;
            openSince_ = sentAt;
        }
        pollfd connection{ConnectionNumber(d), POLLIN, 0};
        // Events already in Xlib's queue do not make the socket readable, so XPending is asked
        // first; the 5 ms limit keeps stop_ and nextAt checked.
        if (XPending(d) == 0) poll(&connection, 1, 5);
        while (XPending(d) > 0) {
            XEvent event;
            XNextEvent(d, &event);
            // Without the waiting test, a repeated answer to the same serial would count twice.
            if (event.type != ClientMessage || event.xclient.message_type != protocols ||
                Atom(event.xclient.data.l[0]) != ping || event.xclient.data.l[1] != serial || !waiting)
                continue;
            const Clock::time_point now = Clock::now();
            waiting = false;
            // Counted from the sending: at 50 ms, an answer after 20 ms leaves 30 to wait, one
            // after 120 ms lets the next go at once.
            nextAt = sentAt + interval;
            ++answered_;
            const std::lock_guard lock(mutex_);
            open_ = false;
            longest_ = std::max(longest_, std::chrono::duration_cast<std::chrono::milliseconds>(now - sentAt));
        }
    }
}

} // namespace test

} // namespace kvx
