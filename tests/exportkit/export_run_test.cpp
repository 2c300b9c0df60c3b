/*
 * Checks what surrounds an export while it runs. An ExportRun holds the turn to export and puts
 * its context's overwrite prompt in force, and both end with the object. The context carries the
 * stop and cancel flags, which other threads may set, along with the clock and the progress
 * callback. An ImportProgressRelay stands between the importer's progress subject and that
 * callback for as long as it lives.
 */
#include "exportkit/export_context.h"
#include "exportkit/export_run.h"
#include "exportkit/import_progress_relay.h"

#include "support/fixtures.h"
#include "support/swf_fixture_builder.h"
#include "util/overwrite_prompt.h"
#include "util/progress_subjects.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace kvx {

namespace {

TEST(ExportRun, ASecondExportWaitsUntilTheFirstEnds)
{
    std::mutex logMutex;
    std::vector<std::string> log;
    // Both threads write to the log, so each entry is added under the lock.
    const auto note = [&](const char* what) {
        std::lock_guard lock(logMutex);
        log.push_back(what);
    };
    std::atomic<bool> firstRunning{false};
    kvx::ExportContext firstContext;
    kvx::ExportContext secondContext;
    std::thread first([&] {
        const kvx::ExportRun run(firstContext);
        note("first begins");
        // Set only once the run exists. The main thread waits for it before starting the second
        // export, which could otherwise take the first turn.
        firstRunning = true;
        // Plenty of chances for the second export to get in, were it not held back.
        for (int i = 0; i < 10000; ++i) std::this_thread::yield();
        // Noted while run is still alive, as it is destroyed only when the lambda returns. "second
        // begins" therefore cannot come before it.
        note("first ends");
    });
    while (!firstRunning) std::this_thread::yield();
    std::thread second([&] {
        const kvx::ExportRun run(secondContext);
        note("second begins");
    });
    first.join();
    second.join();
    EXPECT_EQ(log, (std::vector<std::string>{"first begins", "first ends", "second begins"}));
}

TEST(ExportRun, FlagsSetOnOneThreadStopALoopOnAnother)
{
    kvx::ExportContext context;
    std::thread exportThread([&] {
        const kvx::ExportRun run(context);
        while (!context.Cancelled() || !context.StopRequested()) context.KeepAlive();
    });
    // The loop ends only after it has seen both flags; if either failed to arrive, the join below
    // would not return.
    context.stop = true;
    context.cancel = true;
    // Under the thread sanitizer this shows the flags are no data race.
    exportThread.join();
}

TEST(ExportRun, AsksTheContextsPromptOnlyDuringTheRun)
{
    test::ScratchDir dir;
    const std::string existing = (dir / "old.fla").string();
    test::WriteFile(existing, {1});
    FixedOverwritePolicy skip(OverwriteChoice::Skip);
    kvx::ExportContext context;
    context.overwritePrompt = &skip;
    {
        const kvx::ExportRun run(context);
        EXPECT_FALSE(ConfirmOverwriteFile(existing));
        // No file is in the way here, so the answer is yes without asking, and the count below
        // stays at 1.
        EXPECT_TRUE(ConfirmOverwriteFile((dir / "new.fla").string()));
    }
    EXPECT_EQ(skip.TimesAsked(), 1);
    // The run is over and the Skip policy no longer answers, so the same file that was refused
    // above may now be overwritten.
    EXPECT_TRUE(ConfirmOverwriteFile(existing));
}

TEST(ExportContext, LocalTimeComesFromTheClockAndTheZone)
{
    kvx::ExportContext context;
    context.now = [] { return std::time_t(1268000000); };
    // Only the zone offset is filled in. The result must be the clock's seconds plus that offset,
    // 1268000000 + 28800, and not something put together from the empty date fields.
    context.localTime = [](std::time_t) {
        std::tm parts{};
        parts.tm_gmtoff = 8 * 3600;
        return parts;
    };
    EXPECT_EQ(context.LocalUnixTime(), 1268000000 + 8 * 3600);
}

TEST(ImportProgressRelay, PassesTheImportersValuesOnAsZeroToForty)
{
    kvx::ExportContext context;
    std::vector<std::pair<int, int>> reports;
    context.progress = [&](int stage, int value) { reports.emplace_back(stage, value); };
    {
        const kvx::ImportProgressRelay relay(context);
        const auto subject = CSubjectManager::GetInstance().Find(kImportSwfSubject);
        ASSERT_NE(subject, nullptr);
        // The importer's 40 arrives as 0 and its 80 as 40, both reported under stage 1.
        subject->Notify(40);
        subject->Notify(80);
    }
    EXPECT_EQ(reports, (std::vector<std::pair<int, int>>{{1, 0}, {1, 40}}));
    // The subject is registered only while the relay lives.
    EXPECT_EQ(CSubjectManager::GetInstance().Find(kImportSwfSubject), nullptr);
}

} // namespace

} // namespace kvx
