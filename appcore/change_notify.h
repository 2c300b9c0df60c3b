// The change notifications of the explorer's folder watcher. The watcher
// fills this in and registers itself; the program's own writes into the
// folders it watches (the resource export) switch its notifications off for
// their length, so the explorer does not refresh in the middle of them. The
// watcher keeps watching while they are off.
#pragma once

namespace kvx {

class DirectoryChangeNotify {
public:
    virtual ~DirectoryChangeNotify() = default;
    virtual void EnableNotify(bool on) = 0;
};

// The watcher of the explorer's folder tree; null while there is none.
void SetTreeChangeMonitor(DirectoryChangeNotify* monitor);
DirectoryChangeNotify* GetTreeChangeMonitor();

// Notifications off for the life of a scope, on again after it.
class ScopedChangeNotifyOff {
public:
    ScopedChangeNotifyOff();
    ~ScopedChangeNotifyOff();
    ScopedChangeNotifyOff(const ScopedChangeNotifyOff&) = delete;
    ScopedChangeNotifyOff& operator=(const ScopedChangeNotifyOff&) = delete;

private:
    DirectoryChangeNotify* monitor_;
};

} // namespace kvx
