// The update check of the running program: one check at a time on a worker
// thread, its progress window, and the outcome shown on the window thread.
#pragma once

#include "appcore/app_identity.h"
#include "appcore/update_request.h"

#include <atomic>
#include <memory>
#include <thread>
#include <wx/weakref.h>

namespace kvx {

class CDlgProgress;

class CUpdateChecker {
public:
    explicit CUpdateChecker(kvx::ProductInfo product);
    // Cancels a running check and waits for its worker.
    ~CUpdateChecker();

    // The automatic check runs only when one is due and tells only of an
    // update; a manual one shows its progress and every outcome. A second
    // manual request while one runs brings the running check to the front.
    void CheckForUpdates(bool automatic);
    bool IsRunning() const { return worker_.joinable(); }
    // The running check's window; null when none runs.
    CDlgProgress* ProgressDialog() const { return dialog_.get(); }

    // Opens the settings dialog (and through it the network settings).
    void ShowSettings(wxWindow* parent);

    // Tests shorten the overall time limit.
    void SetOverallTimeoutMs(long ms) { overallTimeoutMs_ = ms; }

private:
    void Finish(const kvx::UpdateResult& result);
    void Stop();

    kvx::ProductInfo product_;
    bool automatic_ = false;
    long overallTimeoutMs_ = 0;
    std::thread worker_;
    std::atomic<bool> cancel_{false};
    wxWeakRef<CDlgProgress> dialog_;
    // Results queued by a worker find no checker once it is gone.
    std::shared_ptr<CUpdateChecker*> self_;
};

// The process-wide checker, made on first use with the installed product's
// values; released at exit.
CUpdateChecker& GetUpdateChecker();
void ReleaseUpdateChecker();

// Command 150 and the end of start-up.
void CheckForUpdatesNow();
void CheckForUpdatesAtStartup();

} // namespace kvx
