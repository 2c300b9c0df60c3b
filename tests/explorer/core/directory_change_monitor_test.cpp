/*
 * Checks a folder watcher against real changes on disk: what it reports, when its worker thread
 * ends, and whether descriptors and threads are given back. The order is AddWatch for the folders,
 * then Start, then the changes, then Stop. The worker calls OnDirectoryChanged, which the
 * recording subclass turns into a list guarded by a mutex, and the test thread waits on that list
 * with a time limit. That no report comes can be shown only by sleeping and then counting.
 */
#include "explorer/core/directory_change_monitor.h"
#include "support/fixtures.h"

#include <algorithm>
#include <condition_variable>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <vector>

namespace kvx {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Records the folders reported; a test may hold the worker inside a report.
class RecordingMonitor : public kvx::DirectoryChangeMonitor {
public:
    // Short, so that a single change is reported well within the waits of the tests.
    RecordingMonitor() { SetSettleTime(20ms); }
    ~RecordingMonitor() override
    {
        // Release comes first: a worker held inside a report could not finish, and Stop would wait
        // for it. Stop is called here and not left to the base class, because by then the members
        // the worker uses would be gone.
        Release();
        Stop();
    }

    // Waits (bounded) until `count` reports came; the reports so far.
    std::vector<std::string> WaitFor(size_t count, std::chrono::milliseconds limit = 3000ms)
    {
        std::unique_lock lock(mutex_);
        // The predicate also covers reports that came before the wait. On a timeout the shorter
        // list is returned, so the caller's check fails instead of hanging.
        changed_.wait_for(lock, limit, [&] { return reports_.size() >= count; });
        return reports_;
    }
    size_t Count()
    {
        const std::lock_guard lock(mutex_);
        return reports_.size();
    }
    void Hold()
    {
        const std::lock_guard lock(mutex_);
        held_ = true;
    }
    void Release()
    {
        const std::lock_guard lock(mutex_);
        held_ = false;
        changed_.notify_all();
    }
    // The test sets this without the mutex while the worker may read it, hence atomic.
    std::atomic<bool> keepWatching{true};

protected:
    bool OnDirectoryChanged(const std::string& folder) override
    {
        std::unique_lock lock(mutex_);
        reports_.push_back(folder);
        // Told before the hold, so a test can see the report while the worker is still inside it.
        changed_.notify_all();
        // Waiting gives up the mutex, so Count, WaitFor and Release still work while the worker is
        // held.
        changed_.wait(lock, [&] { return !held_; });
        return keepWatching.load();
    }

private:
    std::mutex mutex_;
    // Serves both directions: the worker announces a report, and Release frees a held worker. Each
    // side waits with a predicate, so a wake-up meant for the other does no harm.
    std::condition_variable changed_;
    std::vector<std::string> reports_;
    bool held_ = false;
};

void Touch(const fs::path& path) { std::ofstream(path) << "x"; }

size_t OpenFdCount()
{
    // The count includes the descriptor that the iteration itself opens. Each call does the same,
    // so two counts can be compared.
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

// Bounded wait for the worker to end on its own.
bool WaitUntilDone(const kvx::DirectoryChangeMonitor& monitor)
{
    // At most 300 steps of 10 ms, about 3 seconds.
    for (int i = 0; i < 300 && !monitor.IsWorkerDone(); ++i) std::this_thread::sleep_for(10ms);
    return monitor.IsWorkerDone();
}

TEST(DirectoryChangeMonitor, CreateDeleteAndRename_AreEachReported_ButNotChangesInsideASubfolder)
{
    test::ScratchDir dir;
    fs::create_directory(dir / "sub");
    RecordingMonitor monitor;
    ASSERT_TRUE(monitor.AddWatch(dir.path().string()));
    ASSERT_TRUE(monitor.Start());

    Touch(dir / "sub" / "inner.swf");
    fs::remove(dir / "sub" / "inner.swf");
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(monitor.Count(), 0u);

    Touch(dir / "a.swf");
    EXPECT_EQ(monitor.WaitFor(1, 1000ms), std::vector<std::string>{dir.path().string()});
    // A rename queues two events, one for the old name and one for the new. The exact counts here
    // and below expect them to make a single report.
    fs::rename(dir / "a.swf", dir / "b.swf");
    EXPECT_EQ(monitor.WaitFor(2, 1000ms).size(), 2u);
    fs::remove(dir / "b.swf");
    EXPECT_EQ(monitor.WaitFor(3, 1000ms).size(), 3u);
    fs::create_directory(dir / "new folder");
    EXPECT_EQ(monitor.WaitFor(4, 1000ms).size(), 4u);
}

TEST(DirectoryChangeMonitor, ChangesMadeWhileOff_AreNeverReported_TheNextOneIs)
{
    test::ScratchDir dir;
    RecordingMonitor monitor;
    ASSERT_TRUE(monitor.AddWatch(dir.path().string()));
    ASSERT_TRUE(monitor.Start());
    // Switched on again at once, as the program's own delete does: what it
    // queued meanwhile is dropped, read or not.
    for (int i = 0; i < 20; ++i) {
        monitor.EnableNotify(false);
        Touch(dir / ("own" + std::to_string(i) + ".swf"));
        monitor.EnableNotify(true);
    }
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(monitor.Count(), 0u);
    EXPECT_TRUE(monitor.IsNotifyEnabled());

    Touch(dir / "theirs.swf");
    EXPECT_EQ(monitor.WaitFor(1).size(), 1u);
}

TEST(DirectoryChangeMonitor, TheWatchedFolderDeleted_EndsTheWorker_AndStopCleansUp)
{
    test::ScratchDir dir;
    fs::create_directory(dir / "shown");
    const size_t fds = OpenFdCount();
    {
        RecordingMonitor monitor;
        ASSERT_TRUE(monitor.AddWatch((dir / "shown").string()));
        ASSERT_TRUE(monitor.Start());
        fs::remove(dir / "shown");
        EXPECT_TRUE(WaitUntilDone(monitor));
        monitor.Stop();
        // Counted while the monitor still exists, so it is Stop and not the destructor that must
        // have closed the descriptors.
        EXPECT_EQ(OpenFdCount(), fds);
    }
    // A folder that is gone, or a file, cannot be watched; nothing starts.
    RecordingMonitor monitor;
    Touch(dir / "file.swf");
    EXPECT_FALSE(monitor.AddWatch((dir / "shown").string()));
    EXPECT_FALSE(monitor.AddWatch((dir / "file.swf").string()));
    // No folder was accepted, so there is nothing to watch. A monitor that never started counts as
    // done.
    EXPECT_FALSE(monitor.Start());
    EXPECT_TRUE(monitor.IsWorkerDone());
}

TEST(DirectoryChangeMonitor, AReportAnsweringFalse_EndsTheWorker)
{
    test::ScratchDir dir;
    RecordingMonitor monitor;
    monitor.keepWatching = false;
    ASSERT_TRUE(monitor.AddWatch(dir.path().string()));
    ASSERT_TRUE(monitor.Start());
    Touch(dir / "a.swf");
    EXPECT_TRUE(WaitUntilDone(monitor));
    Touch(dir / "b.swf");
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(monitor.Count(), 1u);
}

TEST(DirectoryChangeMonitor, AThousandNewFiles_CostAFewReports)
{
    test::ScratchDir dir;
    RecordingMonitor monitor;
    // A longer settle time lets the whole burst fall into few reports.
    monitor.SetSettleTime(250ms);
    ASSERT_TRUE(monitor.AddWatch(dir.path().string()));
    ASSERT_TRUE(monitor.Start());
    for (int i = 0; i < 1000; ++i) Touch(dir / ("movie" + std::to_string(i) + ".swf"));
    ASSERT_GE(monitor.WaitFor(1).size(), 1u);
    // More than twice the settle time, so that late reports are counted too.
    std::this_thread::sleep_for(600ms);
    EXPECT_LE(monitor.Count(), 5u);
}

// A queue that overflowed lost changes of unknown folders: each is read again.
TEST(DirectoryChangeMonitor, ALostQueue_ReportsEveryFolder)
{
    // Stays 0 when the setting cannot be read, which skips the test; so does a limit that would
    // need too many files.
    long limit = 0;
    std::ifstream("/proc/sys/fs/inotify/max_queued_events") >> limit;
    if (limit <= 0 || limit > 100000) GTEST_SKIP() << "queue limit " << limit;
    test::ScratchDir dir;
    fs::create_directory(dir / "busy");
    fs::create_directory(dir / "quiet");
    RecordingMonitor monitor;
    ASSERT_TRUE(monitor.AddWatch((dir / "busy").string()));
    ASSERT_TRUE(monitor.AddWatch((dir / "quiet").string()));
    ASSERT_TRUE(monitor.Start());
    // Held before the first change, so the worker stops in that report and reads no further
    // events.
    monitor.Hold();
    Touch(dir / "busy" / "first");
    ASSERT_EQ(monitor.WaitFor(1).size(), 1u);
    // The worker waits inside its report while the queue fills up.
    for (long i = 0; i <= limit; ++i) {
        // The loop runs once more than the limit: with a limit of 16384 it makes 16385 files, and
        // each queues at least one event.
        const std::string name = (dir / "busy" / ("f" + std::to_string(i))).string();
        close(creat(name.c_str(), 0600));
    }
    monitor.Release();
    const std::vector<std::string> reports = monitor.WaitFor(3);
    ASSERT_EQ(reports.size(), 3u);
    // The first report is the one that was held, so the search starts behind it. Nothing changed
    // in quiet, so its report can come only from the lost queue.
    EXPECT_NE(std::find(reports.begin() + 1, reports.end(), (dir / "quiet").string()), reports.end());
}

TEST(DirectoryChangeMonitor, QuickStopStartCycles_LeaveNoFdOrThreadBehind)
{
    test::ScratchDir dir;
    // Linux lists one entry here for each thread of the process.
    const auto threads = [] {
        size_t count = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/task")) ++count;
        return count;
    };
    RecordingMonitor monitor;
    const size_t fds = OpenFdCount();
    const size_t tasks = threads();
    for (int i = 0; i < 100; ++i) {
        // In the first round nothing runs yet; later it ends the worker of the round before,
        // without which AddWatch and Start would be refused. The folder is added anew after each
        // Stop.
        monitor.Stop();
        ASSERT_TRUE(monitor.AddWatch(dir.path().string()));
        ASSERT_TRUE(monitor.Start());
        // One worker at a time: a second Start while running is refused.
        ASSERT_FALSE(monitor.Start());
        ASSERT_FALSE(monitor.AddWatch(dir.path().string()));
    }
    // The last round's worker is still running, hence one more than at the start.
    EXPECT_EQ(threads(), tasks + 1);
    monitor.Stop();
    EXPECT_EQ(OpenFdCount(), fds);
    EXPECT_EQ(threads(), tasks);
    // Still watching after all that.
    ASSERT_TRUE(monitor.AddWatch(dir.path().string()));
    ASSERT_TRUE(monitor.Start());
    Touch(dir / "a.swf");
    EXPECT_EQ(monitor.WaitFor(1).size(), 1u);
}

} // namespace

} // namespace kvx
