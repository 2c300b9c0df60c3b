// Watches folders for files and folders that appear, vanish or are renamed
// in them (not in their sub-folders), on a worker thread of its own that
// waits on inotify and on a stop event. A change is reported through
// OnDirectoryChanged on the worker; changes that come in a burst are
// reported once per folder after the burst settles, so a thousand new files
// cost a handful of reports.
#pragma once

#include "appcore/change_notify.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace kvx {

class DirectoryChangeMonitor : public DirectoryChangeNotify {
public:
    // File and folder names: created, deleted, moved in or out, and the
    // watched folder itself deleted or moved.
    static constexpr uint32_t kNameChanges = 0x100 | 0x200 | 0x40 | 0x80 | 0x400 | 0x800;

    DirectoryChangeMonitor() = default;
    ~DirectoryChangeMonitor() override;
    DirectoryChangeMonitor(const DirectoryChangeMonitor&) = delete;
    DirectoryChangeMonitor& operator=(const DirectoryChangeMonitor&) = delete;

    // Watches the folder from the next Start (call while stopped). False,
    // quietly, when the system refuses: a folder that is gone, not a
    // folder, or the user's watch limit reached.
    bool AddWatch(const std::string& folder, uint32_t changes = kNameChanges);
    // Starts the worker over the folders added; false when there is none
    // to watch or no thread could be made.
    bool Start();
    // Ends the worker, waiting for it, and forgets the folders. Safe when
    // nothing runs.
    void Stop();
    // Off: changes are still read, but not reported, not even later. The
    // changes made while off are dropped when it is switched on again, also
    // those the worker has not read yet.
    void EnableNotify(bool on) override;
    bool IsNotifyEnabled() const;
    // The worker has ended (stopped, or its folder gone) or never started.
    bool IsWorkerDone() const { return done_.load(); }

    // How long a burst of changes is gathered before it is reported.
    void SetSettleTime(std::chrono::milliseconds settle) { settle_ = settle; }

protected:
    // Runs on the worker: true to keep watching, false to end the worker.
    // `folder` is gone, moved or was changed; after a lost queue
    // (overflow) every folder is reported once. The worker also ends once
    // every watched folder is gone.
    virtual bool OnDirectoryChanged(const std::string& folder) { return !folder.empty(); }

private:
    void Run();
    void CloseAll();
    // On the worker: drops the changes queued so far and takes the wanted state.
    void Resume(std::set<int>& live);

    int inotify_ = -1;
    int stopEvent_ = -1;
    int resumeEvent_ = -1;
    std::map<int, std::string> watches_;
    std::thread worker_;
    // What the user-interface thread wants, and what the worker reports by.
    mutable std::mutex state_;
    bool wanted_ = false;
    std::atomic<bool> enabled_{false};
    std::atomic<bool> done_{true};
    std::chrono::milliseconds settle_{250};
};

} // namespace kvx
