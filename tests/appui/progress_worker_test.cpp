/*
 * Runs work behind a modal progress window and checks how the two end together.
 * RunWithProgressWindow blocks the test while the work reports its progress, so user input has to
 * come from a timer that ticks in the window's event loop. The atomic flag cancel links both
 * sides: Escape sets it, and the work looks at it and ends by itself.
 */
#include "appui/progress_worker.h"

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

// Answers null when no progress window is modal, which the tests also use to show that it has
// gone.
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
        timer_.Bind(wxEVT_TIMER, [this, position, action](wxTimerEvent&) {
            CDlgProgress* progress = ShownProgress();
            if (!progress || progress->Progress()->GetValue() != position) return;
            // Stopped before the action, because the action handles events itself and another tick
            // would start it again.
            timer_.Stop();
            action(*progress);
        });
        timer_.Start(5);
    }

private:
    wxTimer timer_;
};

TEST(ProgressWorker, Escape_AsksTheWorkToStop_AndTheWindowStaysUntilTheWorkHasEnded)
{
    std::atomic<bool> cancel{false};
    std::atomic<bool> ended{false};
    bool stayedAfterEscape = false;
    // Must exist before the call below, which returns only when the work is over.
    const WhenProgressShows escape(40, [&](CDlgProgress& progress) {
        test::PressKey(*progress.FindWindow(wxID_CANCEL), WXK_ESCAPE);
        stayedAfterEscape = progress.IsModal() && progress.IsCancelled();
    });
    RunWithProgressWindow(nullptr, "Exporting: movie.fla", cancel, [&](const StageProgress& report) {
        // The last report of the loop is 4000 / 100 = 40, the position that the Escape above waits
        // for.
        report(0, 100);
        // Every item reports; the window shows whole positions.
        for (int i = 0; i <= 4000; ++i) report(1, i / 100);
        // The limit of 20 seconds lets the test fail rather than hang if the flag is never set.
        const auto start = std::chrono::steady_clock::now();
        while (!cancel && std::chrono::steady_clock::now() - start < std::chrono::seconds(20))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Work that takes a while to stop.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // Set as the very last step, so finding it true after the call shows that the call waited
        // for the work.
        ended = true;
    });
    EXPECT_TRUE(cancel);
    EXPECT_TRUE(stayedAfterEscape);
    EXPECT_TRUE(ended);
    EXPECT_EQ(ShownProgress(), nullptr);
}

TEST(ProgressWorker, WorkThatEnds_ClosesTheWindow_AndItsExceptionComesBack)
{
    std::atomic<bool> cancel{false};
    EXPECT_THROW(RunWithProgressWindow(nullptr, "Exporting: movie.html", cancel,
                                       [](const StageProgress&) { throw std::runtime_error("no movie"); }),
                 std::runtime_error);
    // Counts how often the work ran to its end; it is read only after the call has returned.
    int reports = 0;
    RunWithProgressWindow(nullptr, "Exporting: movie.html", cancel, [&](const StageProgress& report) {
        report(0, 100);
        report(1, 100);
        report(2, 0);
        ++reports;
    });
    EXPECT_EQ(reports, 1);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(ShownProgress(), nullptr);
}

} // namespace

} // namespace kvx
