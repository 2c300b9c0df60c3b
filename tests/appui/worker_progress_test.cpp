/*
 * These tests run work through RunOnWorker while a modal progress window keeps the calling
 * thread's event loop alive. The work sends positions through a WorkerProgress, a timer on the
 * calling side waits for one to appear in the window, and Cancel sets an atomic flag that the work
 * polls. RunOnWorker returns only when the work has ended, which is why locals can be captured by
 * reference and read afterwards. An exception from the work is rethrown to the caller.
 */
#include "appui/worker_progress.h"

#include "appui/progress_dialog.h"
#include "ui_actions.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/gauge.h>
#include <wx/timer.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace kvx {

namespace {

// Only a modal window counts, so a dialog that has finished but is still waiting for deletion is
// passed over; null means that no run is showing its progress.
CDlgProgress* ShownProgress()
{
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* progress = dynamic_cast<CDlgProgress*>(window); progress && progress->IsModal()) return progress;
    return nullptr;
}

// Runs `action` once, on the progress window, when it shows `position`; the
// timer lets the event loop run between its looks.
class WhenProgressShows {
public:
    WhenProgressShows(int position, std::function<void(CDlgProgress&)> action)
    {
        // The position must match exactly, so one that passes between two looks is missed: the
        // work has to stay at the awaited position. The handler captures `this`, so the object
        // must stay in place while the timer runs.
        timer_.Bind(wxEVT_TIMER, [this, position, action](wxTimerEvent&) {
            CDlgProgress* progress = ShownProgress();
            if (!progress || progress->Progress()->GetValue() != position) return;
            // The timer stops before the action runs, since the action may handle events and a
            // further tick would start it again.
            timer_.Stop();
            action(*progress);
        });
        timer_.Start(5);
    }

private:
    wxTimer timer_;
};

// An export's run: the window at once, and a Cancel that only asks.
WorkerRun ExportRun(const wxString& text, std::atomic<bool>& cancel, WorkerProgress& progress,
                    std::function<void()> work)
{
    WorkerRun run;
    run.text = text;
    run.work = [work] {
        work();
        return true;
    };
    // The flag and the progress object are not copied, so both must outlive the run.
    run.cancel = [&cancel] { cancel = true; };
    run.progress = &progress;
    run.showAtOnce = true;
    run.keepOpenOnCancel = true;
    return run;
}

TEST(WorkerProgress, Escape_AsksTheWorkToStop_AndTheWindowStaysUntilTheWorkHasEnded)
{
    // The flags cross threads and are atomic; `stayedAfterEscape` is a plain bool because the
    // timer handler and the test body share one thread.
    std::atomic<bool> cancel{false};
    std::atomic<bool> ended{false};
    bool stayedAfterEscape = false;
    const WhenProgressShows escape(40, [&](CDlgProgress& progress) {
        test::PressKey(*progress.FindWindow(wxID_CANCEL), WXK_ESCAPE);
        stayedAfterEscape = progress.IsModal() && progress.IsCancelled();
    });
    WorkerProgress progress;
    bool cancelled = false;
    RunOnWorker(ExportRun("Exporting: movie.fla", cancel, progress,
                          [&] {
                              progress.Report(0, 100);
                              // A burst of 4001 reports, far faster than the window can show them;
                              // the last is 4000 / 100 = 40, the position the timer waits for.
                              for (int i = 0; i <= 4000; ++i) progress.Report(1, i / 100);
                              const auto start = std::chrono::steady_clock::now();
                              // The 20 second limit turns an Escape that never arrives into a
                              // failed expectation instead of a hang.
                              while (!cancel && std::chrono::steady_clock::now() - start < std::chrono::seconds(20))
                                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
                              // Work that takes a while to stop.
                              std::this_thread::sleep_for(std::chrono::milliseconds(100));
                              // Set as the very last step, so finding it true after RunOnWorker
                              // shows that the call waited for the slow stop too.
                              ended = true;
                          }),
                &cancelled);
    EXPECT_TRUE(cancel);
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(stayedAfterEscape);
    EXPECT_TRUE(ended);
    EXPECT_EQ(ShownProgress(), nullptr);
}

TEST(WorkerProgress, WorkThatEnds_ClosesTheWindow_AndItsExceptionComesBack)
{
    std::atomic<bool> cancel{false};
    WorkerProgress progress;
    EXPECT_THROW(RunOnWorker(ExportRun("Exporting: movie.html", cancel, progress,
                                       [] { throw std::runtime_error("no movie"); })),
                 std::runtime_error);
    int reports = 0;
    // The same progress object serves a second run, so a run that ended with an exception must
    // leave it usable.
    RunOnWorker(ExportRun("Exporting: movie.html", cancel, progress, [&] {
        progress.Report(0, 100);
        progress.Report(1, 100);
        progress.Report(2, 0);
        ++reports;
    }));
    EXPECT_EQ(reports, 1);
    // Closing the window because the work is done must not pass through the cancel callback.
    EXPECT_FALSE(cancel);
    EXPECT_EQ(ShownProgress(), nullptr);
}

} // namespace

} // namespace kvx
