#include "explorer/core/directory_change_monitor.h"

#include <array>
#include <cerrno>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace kvx {

namespace {

void CloseFd(int& fd)
{
    if (fd >= 0) close(fd);
    fd = -1;
}

void Signal(int eventFd)
{
    const uint64_t one = 1;
    (void)!write(eventFd, &one, sizeof one);
}

void Consume(int eventFd)
{
    uint64_t count = 0;
    (void)!read(eventFd, &count, sizeof count);
}

// Reads what inotify has queued (the fd does not block), calling `onEvent`
// with each event's watch and mask. False when the fd failed.
template <typename OnEvent>
bool ReadEvents(int fd, OnEvent&& onEvent)
{
    alignas(inotify_event) std::array<char, 16384> buffer;
    for (;;) {
        const ssize_t got = read(fd, buffer.data(), buffer.size());
        if (got < 0) return errno == EAGAIN || errno == EINTR;
        if (got == 0) return false;
        for (size_t at = 0; at + sizeof(inotify_event) <= size_t(got);) {
            inotify_event event;
            std::copy_n(buffer.data() + at, sizeof event, reinterpret_cast<char*>(&event));
            onEvent(event.wd, event.mask);
            at += sizeof(inotify_event) + event.len;
        }
    }
}

} // namespace

DirectoryChangeMonitor::~DirectoryChangeMonitor() { Stop(); }

bool DirectoryChangeMonitor::AddWatch(const std::string& folder, uint32_t changes)
{
    if (worker_.joinable()) return false;
    if (inotify_ < 0) inotify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (inotify_ < 0) return false;
    // IN_ONLYDIR: a file of that name is refused like a missing folder.
    const int watch = inotify_add_watch(inotify_, folder.c_str(), changes | IN_ONLYDIR);
    if (watch < 0) return false;
    watches_[watch] = folder;
    return true;
}

bool DirectoryChangeMonitor::Start()
{
    if (worker_.joinable() || watches_.empty()) return false;
    stopEvent_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    resumeEvent_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (stopEvent_ < 0 || resumeEvent_ < 0) {
        CloseFd(stopEvent_);
        CloseFd(resumeEvent_);
        return false;
    }
    {
        const std::lock_guard lock(state_);
        wanted_ = true;
        enabled_ = true;
    }
    done_ = false;
    try {
        worker_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        done_ = true;
        CloseFd(stopEvent_);
        CloseFd(resumeEvent_);
        return false;
    }
    return true;
}

void DirectoryChangeMonitor::Stop()
{
    if (worker_.joinable()) {
        Signal(stopEvent_);
        worker_.join();
    }
    CloseAll();
}

void DirectoryChangeMonitor::CloseAll()
{
    CloseFd(stopEvent_);
    CloseFd(resumeEvent_);
    // Closing the inotify fd drops its watches.
    CloseFd(inotify_);
    watches_.clear();
}

void DirectoryChangeMonitor::EnableNotify(bool on)
{
    const std::lock_guard lock(state_);
    wanted_ = on;
    if (!on) {
        enabled_ = false;
        return;
    }
    // The program's own changes just made are queued already: the worker
    // drops them before it reports again.
    if (worker_.joinable() && !done_) Signal(resumeEvent_);
    else enabled_ = true;
}

bool DirectoryChangeMonitor::IsNotifyEnabled() const
{
    const std::lock_guard lock(state_);
    return wanted_;
}

void DirectoryChangeMonitor::Resume(std::set<int>& live)
{
    const std::lock_guard lock(state_);
    Consume(resumeEvent_);
    ReadEvents(inotify_, [&](int watch, uint32_t mask) {
        if (mask & IN_IGNORED) live.erase(watch);
    });
    enabled_ = wanted_;
}

void DirectoryChangeMonitor::Run()
{
    using Clock = std::chrono::steady_clock;
    std::set<int> pending;
    // The watches the kernel still keeps: a folder deleted or unmounted loses its own.
    std::set<int> live;
    for (const auto& entry : watches_) live.insert(entry.first);
    Clock::time_point reportAt;
    bool running = true;
    while (running) {
        int timeout = -1;
        if (!pending.empty()) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(reportAt - Clock::now());
            timeout = int(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
        }
        pollfd waits[3] = {{stopEvent_, POLLIN, 0}, {resumeEvent_, POLLIN, 0}, {inotify_, POLLIN, 0}};
        const int ready = poll(waits, 3, timeout);
        if (ready < 0) {
            // A failing wait would fail again at once: the worker ends.
            if (errno == EINTR) continue;
            break;
        }
        if (waits[0].revents) break;
        if (waits[1].revents) {
            Resume(live);
            pending.clear();
        }
        if (waits[2].revents & (POLLERR | POLLHUP | POLLNVAL)) break;
        if (waits[2].revents & POLLIN) {
            const bool wasIdle = pending.empty();
            const bool readable = ReadEvents(inotify_, [&](int watch, uint32_t mask) {
                if (mask & IN_IGNORED) live.erase(watch);
                if (!enabled_) return;
                if (mask & IN_Q_OVERFLOW) {
                    // Changes were lost: every folder is read again once.
                    for (const auto& entry : watches_) pending.insert(entry.first);
                } else if (watches_.count(watch)) {
                    pending.insert(watch);
                }
            });
            if (!readable) break;
            if (wasIdle && !pending.empty()) reportAt = Clock::now() + settle_;
            // Nothing left to watch: the last changes are reported at once.
            if (live.empty()) reportAt = Clock::now();
        }
        if (pending.empty() && live.empty()) break;
        if (pending.empty() || Clock::now() < reportAt) continue;
        for (const int watch : pending) {
            if (enabled_ && !OnDirectoryChanged(watches_.at(watch))) {
                running = false;
                break;
            }
        }
        pending.clear();
        if (live.empty()) break;
    }
    done_ = true;
}

} // namespace kvx
