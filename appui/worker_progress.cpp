#include "appui/worker_progress.h"

#include "appui/progress_dialog.h"

#include <chrono>
#include <future>
#include <thread>
#include <wx/timer.h>

namespace kvx {

namespace {

// Work done within this shows no window.
constexpr auto kQuietTime = std::chrono::milliseconds(150);
constexpr int kLookMs = 50;

} // namespace

bool RunOnWorker(const WorkerRun& run, bool* cancelled)
{
    std::packaged_task<bool()> task(run.work);
    std::future<bool> answer = task.get_future();
    std::atomic<bool> done{false};
    std::thread worker([&task, &done] {
        task();
        done.store(true);
    });
    if (answer.wait_for(kQuietTime) != std::future_status::ready) {
        CDlgProgress dialog(run.parent);
        dialog.SetText(run.text);
        dialog.SetOnCancel(run.cancel);
        wxTimer look;
        auto update = [&] {
            const int range = run.progress ? run.progress->range.load() : 0;
            const int position = run.progress ? run.progress->position.load() : 0;
            dialog.SetProgress(position, range);
            if (run.tick) run.tick(range, position);
        };
        look.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            update();
            if (done.load() && dialog.IsModal()) dialog.EndModal(wxID_OK);
        });
        update();
        look.Start(kLookMs);
        if (!done.load()) dialog.ShowModal();
        look.Stop();
        if (cancelled) *cancelled = dialog.IsCancelled();
    } else if (cancelled) {
        *cancelled = false;
    }
    worker.join();
    return answer.get();
}

} // namespace kvx
