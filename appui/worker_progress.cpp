/*
 * Runs a task on its own thread while the calling window thread first waits silently and then, if
 * needed, sits in a modal progress dialog. A timer copies the shared atomics into the dialog, and
 * either the timer or an idle event closes it once the done flag is set. The thread is joined on
 * both paths before the answer is fetched.
 */
#include "appui/worker_progress.h"

#include "appui/progress_dialog.h"

#include <malloc.h>

#include <chrono>
#include <future>
#include <thread>
#include <wx/app.h>
#include <wx/timer.h>

namespace kvx {

namespace {

// Work done within this shows no window.
constexpr auto kQuietTime = std::chrono::milliseconds(150);
constexpr int kLookMs = 50;

} // namespace

void WorkerProgress::Report(int stage, int value)
{
    // Reports (0, 200) and then (1, 50) read as position 50 of 200.
    if (stage == 0) {
        range = value;
        position = 0;
    } else if (stage == 1) {
        position = value;
    }
}

bool RunOnWorker(const WorkerRun& run, bool* cancelled)
{
    // The packaged task catches what the work throws and keeps it for answer.get().
    std::packaged_task<bool()> task(run.work);
    std::future<bool> answer = task.get_future();
    std::atomic<bool> done{false};
    std::thread worker([&task, &done] {
        task();
        done.store(true);
        // The window closes at once rather than at its next look.
        wxWakeUpIdle();
    });
    const auto quiet = run.showAtOnce ? std::chrono::milliseconds(0) : kQuietTime;
    if (answer.wait_for(quiet) != std::future_status::ready) {
        CDlgProgress dialog(run.parent);
        dialog.SetText(run.text);
        dialog.SetOnCancel(run.cancel);
        if (run.keepOpenOnCancel) dialog.KeepOpenOnCancel();
        wxTimer look;
        auto update = [&] {
            const int range = run.progress ? run.progress->range.load() : 0;
            const int position = run.progress ? run.progress->position.load() : 0;
            dialog.SetProgress(position, range);
            if (run.tick) run.tick(range, position);
        };
        auto endWhenDone = [&] {
            // Timer and idle handler can both arrive here; EndModal is valid only while the dialog
            // is modal.
            if (done.load() && dialog.IsModal()) dialog.EndModal(wxID_OK);
        };
        look.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            update();
            endWhenDone();
        });
        dialog.Bind(wxEVT_IDLE, [&](wxIdleEvent& event) {
            endWhenDone();
            event.Skip();
        });
        update();
        look.Start(kLookMs);
        // The work may have ended while the dialog was being built.
        if (!done.load()) dialog.ShowModal();
        look.Stop();
        if (cancelled) *cancelled = dialog.IsCancelled();
    } else if (cancelled) {
        *cancelled = false;
    }
    // The thread uses task and done by reference, so it must end before they go out of scope,
    // after a cancel too.
    worker.join();
    // A worker's freed memory stays in its own arena unless it is handed back.
    malloc_trim(0);
    return answer.get();
}

} // namespace kvx
