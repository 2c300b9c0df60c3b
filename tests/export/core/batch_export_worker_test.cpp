/*
 * Checks a batch export from the queue to the closing summary, and the two guards that hold
 * settings and playback for its duration. WorkerBench writes small movies to a scratch folder and
 * turns them into queue items; an exporter takes the bench's settings and host, and a worker runs
 * the queue through it. The callback given to Run() receives the progress and is also where tests
 * request a cancel. Afterwards the worker is asked for its exported items, counts and notes, from
 * which BatchSummaryText builds the message to the user. The bench must outlive the exporter and
 * worker, which use its settings during the run.
 */
#include "browser/core/selection_views.h"
#include "export/core/batch_export_settings.h"
#include "export/core/batch_export_worker.h"
#include "export/core/batch_file_export.h"
#include "export/core/batch_run.h"
#include "export/core/fla_export_settings.h"
#include "export/core/scoped_player_pause.h"
#include "failing_allocations.h"
#include "support/fixtures.h"
#include "support/swf_fixture_builder.h"
#include "util/utf.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

namespace fs = std::filesystem;

// Collects warnings instead of showing them, so a test can prove that an unattended run raised
// none.
struct WorkerHost : kvx::BatchExportHost {
    void ShowWarning(const std::u16string& text) override { warnings.push_back(WideToNativeUtf8(text)); }
    std::vector<std::string> warnings;
};

// A movie to cut the tail off.
test::ByteVector WholeMovie()
{
    // The 200 filler bytes make the movie long enough that losing its last 50 cuts into the
    // filler, while the start of the file stays intact.
    return test::SwfFixtureBuilder().Version(8).Tag(2, test::Bytes().U16(1).Fill(200, 0x55)).ShowFrame().End().Fws();
}

// Declares the scratch folder and the settings together, so all of them last as long as the test
// that holds the bench. A fresh bench per case also resets cancelRequested and the output folder.
struct WorkerBench {
    WorkerBench()
    {
        fs::create_directories(dir / "out");
        settings.targetFolder = (dir / "out").string();
        settings.kind = 1;
        fla.exportedAction = 2;
    }
    // Files named by the letters; "x" is a corrupt movie, "z" an LZMA movie
    // "c" a movie cut short and "m" a movie of 65536 frames, whose frame list
    // alone takes half a megabyte.
    std::vector<kvx::BatchQueueItem> Queue(const std::string& letters)
    {
        std::vector<kvx::BatchQueueItem> items;
        for (size_t i = 0; i < letters.size(); ++i) {
            // The position in the queue goes into the name, so repeated letters do not collide:
            // "azxc" gives a0.swf, z1.swf, x2.swf and c3.swf.
            const fs::path path = dir / (std::string(1, letters[i]) + std::to_string(i) + ".swf");
            const test::ByteVector whole = WholeMovie();
            switch (letters[i]) {
            case 'x': test::WriteFile(path, {'C', 'W', 'S', 10, 9, 0, 0, 0, 1, 2}); break;
            case 'z':
                test::WriteFile(path, {'Z', 'W', 'S', 13, 40, 0, 0, 0, 12, 0, 0, 0, 0x5D, 0, 0, 16, 0, 0, 0});
                break;
            case 'c': test::WriteFile(path, test::ByteVector(whole.begin(), whole.end() - 50)); break;
            case 'm': {
                test::SwfFixtureBuilder frames;
                for (int frame = 0; frame < 65536; ++frame) frames.ShowFrame();
                test::WriteFile(path, frames.End().Fws());
                break;
            }
            default: test::WriteFile(path, test::SwfFixtureBuilder().Version(8).ShowFrame().End().Fws());
            }
            // The item number is twice the queue position, so a test can tell the two apart: the
            // third file is reported as 4, not 2.
            items.push_back({int(i) * 2, path.string()});
        }
        return items;
    }
    test::ScratchDir dir;
    kvx::BatchExportSettings settings;
    kvx::FlaExportSettings fla;
    WorkerHost host;
};

TEST(BatchExportWorker, ReportsEachFileThenTheEnd_AndCountsTheFilesThatFailed)
{
    // For "axa" the reports are 0, 1 and 2 of 3, then a closing 1 of 1, which is 0x10001. An empty
    // queue sends the closing report alone. The corrupt file in the middle is still reported like
    // the others and only lowers the exported count.
    const struct {
        const char* queue;
        std::vector<int> progress;  // (total << 16) | position, as the display takes them
        std::vector<int> exported;
        int notExported;
    } cases[] = {
        {"", {0x10001}, {}, 0},
        {"axa", {0x30000, 0x30001, 0x30002, 0x10001}, {0, 4}, 1},
    };
    for (const auto& c : cases) {
        WorkerBench bench;
        FixedOverwritePolicy overwrite(OverwriteChoice::Overwrite);
        kvx::BatchFileExport exporter(bench.settings, bench.fla, bench.host, &overwrite);
        kvx::BatchExportWorker worker(exporter, bench.settings, bench.Queue(c.queue), false);
        std::vector<int> progress;
        worker.Run([&](const kvx::BatchProgress& p) { progress.push_back((p.total << 16) | p.position); });
        EXPECT_EQ(progress, c.progress) << c.queue;
        EXPECT_EQ(worker.ExportedItems(), c.exported) << c.queue;
        // Starting at -1 shows that both values are really written, even where the expected count
        // is 0.
        int total = -1, notExported = -1;
        worker.GetBatchItemCount(total, notExported);
        EXPECT_EQ(total, int(std::string(c.queue).size()));
        EXPECT_EQ(notExported, c.notExported) << c.queue;
    }
}

// An unattended batch asks nothing about a file it cannot read: the file
// counts as not exported and the summary says why, as an open would. A movie
// cut short is exported with what there is, and the summary says so too.
TEST(BatchExportWorker, UnreadableAndCutShortMovies_AreToldInTheSummary)
{
    WorkerBench bench;
    FixedOverwritePolicy overwrite(OverwriteChoice::Overwrite);
    kvx::BatchFileExport exporter(bench.settings, bench.fla, bench.host, &overwrite);
    kvx::BatchExportWorker worker(exporter, bench.settings, bench.Queue("azxc"), false);
    worker.Run([](const kvx::BatchProgress&) {});
    // Item 0 is a0.swf and item 6 is c3.swf, the fourth in the queue. The files z1 and x2 between
    // them fail without stopping the run.
    EXPECT_EQ(worker.ExportedItems(), (std::vector<int>{0, 6}));
    int total = 0, notExported = 0;
    worker.GetBatchItemCount(total, notExported);
    EXPECT_EQ(notExported, 2);
    EXPECT_TRUE(bench.host.warnings.empty());
    EXPECT_TRUE(fs::is_regular_file(bench.dir / "out" / "c3.fla"));
    // The size is measured rather than written down, so the expected note follows the builder if
    // the movie changes.
    const size_t size = WholeMovie().size();
    // The notes stand in queue order. A note does not mean failure: c3.swf has one and still
    // counts among the 2 exported.
    EXPECT_EQ(WideToNativeUtf8(kvx::BatchSummaryText(total, notExported, worker.Notes())),
              "2 of the 4 files have been exported successfully.\n"
              "The swf file \"z1.swf\" is compressed with LZMA, which this version of Korvex does not read.\n"
              "The swf file \"x2.swf\" is corrupted.\n"
              "c3.swf: the movie is cut short: " + std::to_string(size - 50) + " of " + std::to_string(size) +
                  " bytes");
}

// Out of memory in one movie fails that movie alone, with the reason in the
// summary; the queue goes on.
TEST(BatchExportWorker, AMovieThatRunsOutOfMemory_FailsAlone)
{
    WorkerBench bench;
    FixedOverwritePolicy overwrite(OverwriteChoice::Overwrite);
    kvx::BatchFileExport exporter(bench.settings, bench.fla, bench.host, &overwrite);
    kvx::BatchExportWorker worker(exporter, bench.settings, bench.Queue("ama"), false);
    {
        // The limit is 262144 bytes, about half of what the long movie's frame list needs. The
        // braces confine it to the run: the bench and worker are set up before it, and the checks
        // that follow allocate freely.
        const test::FailingAllocations outOfMemory(256 << 10);
        worker.Run([](const kvx::BatchProgress&) {});
        // Shows that an allocation was really refused, so the failure of m1.swf has the intended
        // cause.
        EXPECT_GT(outOfMemory.Refused(), 0);
    }
    // The small movies before and after the long one both succeed, so the worker recovers its
    // memory and carries on.
    EXPECT_EQ(worker.ExportedItems(), (std::vector<int>{0, 4}));
    EXPECT_EQ(worker.Notes(), (std::vector<std::u16string>{u"m1.swf: out of memory: the action was stopped"}));
    // The failed movie leaves no document behind.
    EXPECT_FALSE(fs::exists(bench.dir / "out" / "m1.fla"));
}

TEST(BatchExportWorker, CancelStopsAtTheNextFile_AndOverwriteCancelPassesOverTheRest)
{
    // With the button, the reports are positions 0 and 1 and the closing one; one of five files is
    // done, so four are not. With the overwrite answer, the first file is reported, the rest are
    // passed over and the closing report follows: two reports and four files not exported.
    const struct {
        bool cancelButton;
        int exported;
        int reports;  // file reports and the closing one
        int notExported;
    } cases[] = {
        {true, 1, 3, 4},  // the second file was cut short: not exported
        {false, 0, 2, 4},
    };
    for (const auto& c : cases) {
        WorkerBench bench;
        // The lengths differ so that both cases end with four files not exported.
        const auto queue = bench.Queue(c.cancelButton ? "aaaaa" : "aaaa");
        // The overwrite case: the first file's document exists and is kept with Cancel.
        if (!c.cancelButton) test::WriteFile(bench.dir / "out" / "a0.fla", {'O', 'L', 'D'});
        FixedOverwritePolicy overwrite(OverwriteChoice::Cancel);
        kvx::BatchFileExport exporter(bench.settings, bench.fla, bench.host, &overwrite);
        kvx::BatchExportWorker worker(exporter, bench.settings, queue, false);
        int reports = 0;
        // The closing report is also at position 1, but with a total of 1. Testing the total as
        // well keeps it from being taken for the second file.
        worker.Run([&](const kvx::BatchProgress& p) {
            ++reports;
            // Cancel pressed while the second file is under way.
            if (c.cancelButton && p.total == 5 && p.position == 1) bench.settings.cancelRequested = true;
        });
        EXPECT_EQ(int(worker.ExportedItems().size()), c.exported);
        EXPECT_EQ(reports, c.reports);
        int total = 0, notExported = 0;
        worker.GetBatchItemCount(total, notExported);
        EXPECT_EQ(notExported, c.notExported);
        if (!c.cancelButton) {
            // The existing document keeps its content: Cancel must not truncate or replace it.
            EXPECT_EQ(test::ReadText(bench.dir / "out" / "a0.fla"), "OLD");
        }
    }
}

// Cancel while the second of three movies is under way: the summary says
// "cancelled" and names the files not exported; the movie in hand's folder
// goes when this run made it, and is named when it was there before.
TEST(BatchExportWorker, ACancelledRunSaysSo_NamesWhatWasNotDone_AndRemovesThePartialOutput)
{
    for (const bool folderWasThere : {false, true}) {
        WorkerBench bench;
        const auto queue = bench.Queue("aaa");
        // The worker below gets true as its last argument, and each movie then has a folder of its
        // own, such as out/a0/a0.fla. This is the folder of the second movie, the one interrupted.
        const fs::path inHand = bench.dir / "out" / "a1";
        if (folderWasThere) {
            fs::create_directories(inHand);
            test::WriteFile(inHand / "keep.txt", {'K'});
        }
        FixedOverwritePolicy overwrite(OverwriteChoice::Overwrite);
        kvx::BatchFileExport exporter(bench.settings, bench.fla, bench.host, &overwrite);
        kvx::BatchExportWorker worker(exporter, bench.settings, queue, true);
        worker.Run([&](const kvx::BatchProgress& p) {
            // Position 1 of 3 means that one file is finished and the second is starting, so a0 is
            // complete, a1 is partial and a2 is never begun.
            if (p.total == 3 && p.position == 1) bench.settings.cancelRequested = true;
        });
        EXPECT_EQ(worker.ExportedItems(), std::vector<int>{0});
        EXPECT_TRUE(fs::is_regular_file(bench.dir / "out" / "a0" / "a0.fla"));
        // The folder survives only if it was there before the run, since it may then hold files
        // that are not the export's.
        EXPECT_EQ(fs::exists(inHand), folderWasThere);
        int total = 0, notExported = 0;
        worker.GetBatchItemCount(total, notExported);
        const std::string partial = folderWasThere
                                        ? "The partial output of \"a1.swf\" is left in \"" + inHand.string() + "\"."
                                        : "The partial output of \"a1.swf\" has been removed.";
        // The cancellation passed as the fourth argument changes the opening sentence and adds the
        // list of names. That list holds the interrupted file and the one never started.
        EXPECT_EQ(WideToNativeUtf8(kvx::BatchSummaryText(total, notExported, worker.Notes(), worker.Cancellation())),
                  "The export was cancelled: 1 of the 3 files have been exported.\nNot exported:\na1.swf\na2.swf\n" +
                      partial);
        if (folderWasThere) {
            // A file that was in the folder beforehand must come through the clean-up unchanged.
            EXPECT_EQ(test::ReadText(inHand / "keep.txt"), "K");
        }
    }
}

} // namespace

namespace {

TEST(BatchRun, RefusalsSummaryAndTheSettingsARunHoldsFixed)
{
    // Zero stands for no message, as the batch may go ahead; each of the three refusals has its
    // own message number.
    EXPECT_EQ(kvx::BatchRefusalMessage(kvx::BatchGo), 0u);
    EXPECT_EQ(kvx::BatchRefusalMessage(kvx::BatchNothingChosen), 235u);
    EXPECT_EQ(kvx::BatchRefusalMessage(kvx::BatchNoCategory), 236u);
    EXPECT_EQ(kvx::BatchRefusalMessage(kvx::BatchListEmpty), 239u);

    // A batch of no files has no failures, so it gets the same sentence as a complete success.
    EXPECT_EQ(WideToNativeUtf8(kvx::BatchSummaryText(0, 0)), "All files have been exported successfully.");
    // The first number is the difference: 5 files less 2 not exported gives 3.
    EXPECT_EQ(WideToNativeUtf8(kvx::BatchSummaryText(5, 2)), "3 of the 5 files have been exported successfully.");
    // A long batch names its first ten notes.
    std::vector<std::u16string> notes;
    // Twelve notes, numbered 0 to 11, are two more than the summary shows. It must end with note 9
    // and an ellipsis.
    for (int i = 0; i < 12; ++i) notes.push_back(u"note " + NativeUtf8ToWide(std::to_string(i)));
    const std::string summary = WideToNativeUtf8(kvx::BatchSummaryText(12, 0, notes));
    EXPECT_TRUE(summary.starts_with("All files have been exported successfully.\nnote 0\n")) << summary;
    EXPECT_TRUE(summary.ends_with("\nnote 9\n...")) << summary;

    kvx::FlaExportSettings fla;
    // Both starting values differ from the ones held during a run, so the change and the return to
    // them can both be seen.
    fla.versionSelect = 2;
    fla.exportedAction = 1;
    {
        // Within the braces versionSelect goes from 2 to 0 and exportedAction from 1 to 2. The
        // destructor puts both back, so the user's choices outlast the batch.
        kvx::ScopedBatchFlaSettings run(fla, 2);
        EXPECT_EQ(fla.versionSelect, 0);
        EXPECT_EQ(fla.exportedAction, 2);
    }
    EXPECT_EQ(fla.versionSelect, 2);
    EXPECT_EQ(fla.exportedAction, 1);
}

} // namespace

namespace {

// A preview that counts what the export asks of it.
struct CountingPreview : kvx::SelectionViews {
    // Returns whether the movie was playing before the call, which is what the guard needs to
    // decide on a resume later.
    bool PausePlayer() override
    {
        ++pauses;
        const bool was = playing;
        playing = false;
        return was;
    }
    void ResumePlayer() override
    {
        ++resumes;
        playing = true;
    }
    bool playing = false;
    int pauses = 0;
    int resumes = 0;
};

// The guard pauses in its constructor and, in its destructor, resumes only a movie that had been
// playing.
TEST(ScopedPlayerPause, APlayingMoviePlaysOnAfterTheExport_AStoppedOneStaysStopped)
{
    for (const bool playing : {true, false}) {
        CountingPreview preview;
        preview.playing = playing;
        {
            const kvx::ScopedPlayerPause pause(&preview);
            EXPECT_FALSE(preview.playing);
        }
        EXPECT_EQ(preview.playing, playing);
        // Counting the calls shows that a stopped movie is never told to resume, not even for a
        // moment.
        EXPECT_EQ(preview.resumes, playing ? 1 : 0);
    }
    // The guard also accepts no preview at all: neither its constructor nor its destructor may
    // touch the null pointer.
    const kvx::ScopedPlayerPause noPreview(nullptr);
}

} // namespace

} // namespace kvx
