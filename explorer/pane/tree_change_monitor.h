// The folder watcher of the explorer tree: a change in the folder the tree
// shows has the tree's sub-folders and the file list read again on the
// user-interface thread. Requests that pile up while one waits make one
// reload; a folder that is gone ends the watching without a reload.
#pragma once

#include "explorer/core/directory_change_monitor.h"

#include <atomic>

namespace kvx {

class CExplorerTree;

class CTreeDirectoryChangeMonitor : public kvx::DirectoryChangeMonitor {
public:
    explicit CTreeDirectoryChangeMonitor(CExplorerTree& tree) : tree_(tree) {}

    // The reloads made so far (for tests).
    int Reloads() const { return reloads_; }

protected:
    bool OnDirectoryChanged(const std::string& folder) override;

private:
    CExplorerTree& tree_;
    std::atomic<bool> reloadPending_{false};
    int reloads_ = 0;
};

} // namespace kvx
