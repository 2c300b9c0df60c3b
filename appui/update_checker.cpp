/*
 * Runs an update check in three steps: CheckForUpdates gathers the request on the window thread, a
 * worker performs it, and Finish shows the outcome back on the window thread. The worker reaches
 * windows only through CallAfter. Its queued calls hold a weak pointer to self_, so they do
 * nothing once the checker has stopped. A joinable worker_ marks a check as running, from the
 * start of the thread until Finish or Stop joins it.
 */
#include "appui/update_checker.h"

#include "appcore/app_folders.h"
#include "appcore/app_profile.h"
#include "appui/message_box.h"
#include "appui/online_help.h"
#include "appui/progress_dialog.h"
#include "appui/update_settings_dialog.h"

#include <ctime>
#include <wx/app.h>

namespace kvx {

namespace {

constexpr unsigned kBadProductInfo = 5013;  // "Incorrect product information…"
constexpr unsigned kNewVersion = 5017;      // "There is a new version of %s available…"
constexpr unsigned kUpToDate = 5018;        // "You are using the most recent version of %s…"
// Only compared with the failure a result carries; Finish shows string 62210 in its place, because
// that one has room for the cause.
constexpr unsigned kConnectionFailed = 5019;
constexpr unsigned kConnectionError = 62210;  // "A connection to the update server could not be established: %s. ..."

std::unique_ptr<CUpdateChecker>& Checker()
{
    static std::unique_ptr<CUpdateChecker> checker;
    return checker;
}

int64_t Now() { return int64_t(std::time(nullptr)); }

} // namespace

CUpdateChecker::CUpdateChecker(kvx::ProductInfo product)
    : product_(std::move(product)), self_(std::make_shared<CUpdateChecker*>(this))
{
}

CUpdateChecker::~CUpdateChecker() { Stop(); }

// The join has to come before the members go, since the worker reads cancel_ through `this`.
// Resetting self_ then disarms the progress and result calls still waiting in the event queue,
// which would otherwise reach a destroyed checker.
void CUpdateChecker::Stop()
{
    cancel_ = true;
    if (worker_.joinable()) worker_.join();
    self_.reset();
    if (dialog_) dialog_->Destroy();
}

void CUpdateChecker::CheckForUpdates(bool automatic)
{
    kvx::ProfileStore& profile = kvx::AppProfile();
    // Only the automatic check asks whether one is due; a manual request goes ahead at any time.
    if (automatic && !kvx::IsUpdateCheckDue(profile, Now())) return;
    if (IsRunning()) {
        if (!automatic && dialog_) {
            dialog_->Show();
            dialog_->Raise();
        }
        return;
    }
    // Kept in a member because Finish needs it long after this call has returned.
    automatic_ = automatic;
    if (!product_.valid) {
        if (!automatic) MessageBoxFormatId(wxOK | wxICON_ERROR, kBadProductInfo, {});
        return;
    }

    kvx::UpdateRequest request;
    request.product = product_;
    request.url = kvx::BuildUpdateRequestUrl(kvx::GetUpdateAddress(profile), product_,
                                             kvx::GetInstallationId(profile), kvx::NextUpdateCheckCount(profile));
    request.proxy = kvx::LoadProxySettings(profile);
    request.connectTimeoutSeconds = kvx::GetConnectionTimeout(profile);
    request.overallTimeoutMs = overallTimeoutMs_;
    request.userAgent = kvx::UpdateUserAgent();

    auto* dialog = new CDlgProgress(nullptr, "Check for Updates");
    dialog->SetText("Checking for updates, please wait...");
    // A range of 0 makes the bar pulse until the worker reports a percentage.
    dialog->SetProgress(0, 0);
    // An earlier Cancel leaves the flag true, which would stop the new check at once. No worker is
    // reading it here, as IsRunning was false above.
    cancel_ = false;
    dialog->SetOnCancel([this] { cancel_ = true; });
    dialog_ = dialog;
    dialog->InitDialog();
    // An automatic check has its window too, only hidden, so a manual request made meanwhile has
    // something to show.
    if (!automatic) dialog->Show();
    // Recorded at the start, so a check that fails or is cancelled also counts as the last one.
    kvx::SetLastUpdateCheck(profile, Now());

    std::weak_ptr<CUpdateChecker*> self = self_;
    // The request moves into the thread, so later changes to the profile do not affect a running
    // check.
    worker_ = std::thread([this, request = std::move(request), self] {
        const auto progress = [self](int percent) {
            wxTheApp->CallAfter([self, percent] {
                if (auto checker = self.lock(); checker && (*checker)->dialog_)
                    (*checker)->dialog_->SetProgress(percent, percent < 0 ? 0 : 100);
            });
        };
        const kvx::UpdateResult result = kvx::RequestUpdateInfo(request, cancel_, progress);
        // The result goes to the window thread; the worker ends here and
        // never waits for the user.
        wxTheApp->CallAfter([self, result] {
            if (auto checker = self.lock()) (*checker)->Finish(result);
        });
    });
}

void CUpdateChecker::Finish(const kvx::UpdateResult& result)
{
    // The worker queued this call as its last act, so the join is short. Joining and clearing
    // dialog_ before the message boxes means that no check counts as running while the user reads
    // the answer.
    if (worker_.joinable()) worker_.join();
    if (dialog_) dialog_->Destroy();
    dialog_ = nullptr;
    switch (kvx::DecideUpdateOutcome(result, product_, automatic_)) {
    case kvx::UpdateOutcome::NewVersion: {
        const kvx::UpdateReply& reply = result.reply;
        // The arguments follow the order of the string's conversions: product name, installed
        // version and build, then the offered version and build.
        const int answer = MessageBoxFormatId(wxYES_NO | wxICON_INFORMATION, kNewVersion,
                                              {kvx::kProductName, product_.version, product_.build, reply.version,
                                               reply.build});
        // Only a secure page is opened; nothing downloaded is ever run.
        if (answer == wxID_YES && kvx::IsSafeDownloadUrl(reply.url)) kvx::OpenUrl(reply.url);
        break;
    }
    case kvx::UpdateOutcome::UpToDate:
        MessageBoxFormatId(wxOK | wxICON_INFORMATION, kUpToDate, {kvx::kProductName});
        break;
    case kvx::UpdateOutcome::Failed:
        // Failure 5019 becomes string 62210 with the transfer error's text filled in; any other
        // failure is itself the id of a string shown without arguments.
        if (result.failureMessage == kConnectionFailed)
            MessageBoxFormatId(wxOK | wxICON_WARNING, kConnectionError, {kvx::TransferErrorText(result.transferCode)});
        else
            MessageBoxFormatId(wxOK | wxICON_WARNING, result.failureMessage, {});
        break;
    case kvx::UpdateOutcome::Nothing:
        break;
    }
}

void CUpdateChecker::ShowSettings(wxWindow* parent)
{
    CDlgCheckForUpdatesSettings dialog(parent);
    dialog.ShowModal();
}

CUpdateChecker& GetUpdateChecker()
{
    // After ReleaseUpdateChecker the next call makes a new checker and reads the product
    // information again.
    if (!Checker()) Checker() = std::make_unique<CUpdateChecker>(kvx::ReadProductInfo(kvx::DataFolder()));
    return *Checker();
}

// Destroying the checker cancels a running check and blocks until its worker has ended.
void ReleaseUpdateChecker() { Checker().reset(); }

void CheckForUpdatesNow() { GetUpdateChecker().CheckForUpdates(false); }

void CheckForUpdatesAtStartup() { GetUpdateChecker().CheckForUpdates(true); }

} // namespace kvx
