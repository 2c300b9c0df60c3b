#include "appcore/change_notify.h"

#include <atomic>

namespace kvx {

namespace {

std::atomic<DirectoryChangeNotify*> g_monitor{nullptr};

} // namespace

void SetTreeChangeMonitor(DirectoryChangeNotify* monitor) { g_monitor.store(monitor); }

DirectoryChangeNotify* GetTreeChangeMonitor() { return g_monitor.load(); }

ScopedChangeNotifyOff::ScopedChangeNotifyOff() : monitor_(GetTreeChangeMonitor())
{
    if (monitor_) monitor_->EnableNotify(false);
}

ScopedChangeNotifyOff::~ScopedChangeNotifyOff()
{
    if (monitor_) monitor_->EnableNotify(true);
}

} // namespace kvx
