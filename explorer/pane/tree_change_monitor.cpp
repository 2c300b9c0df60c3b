#include "explorer/pane/tree_change_monitor.h"

#include "explorer/pane/explorer_tree.h"

#include <sys/stat.h>

namespace kvx {

bool CTreeDirectoryChangeMonitor::OnDirectoryChanged(const std::string& folder)
{
    struct stat st {};
    if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    // The tree drops its queued calls when it is destroyed, and it stops
    // this worker before that.
    if (!reloadPending_.exchange(true)) {
        tree_.CallAfter([this] {
            reloadPending_ = false;
            ++reloads_;
            tree_.ReloadAfterChange();
        });
    }
    return true;
}

} // namespace kvx
