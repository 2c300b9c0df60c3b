// The walk over the queued movie files of one batch: each file goes through
// the per-file export in turn, the progress display is told which file is
// next, and the run keeps which files went through. It runs on the batch
// worker thread; what it reports goes through the callback, which the
// progress dialog turns into queued events.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace kvx {

class BatchFileExport;
struct BatchExportSettings;

// One queued file: its position in the batch pad's list and its path.
struct BatchQueueItem {
    int listIndex = 0;
    std::string path;
};

// The file about to be exported, position of total; the closing report
// carries total 1, position 1 and the last file's path.
struct BatchProgress {
    int total = 0;
    int position = 0;
    std::string path;
};

// What a cancelled run left undone: the files not exported, from the movie
// in hand on, and what became of the movie in hand's partial output.
struct BatchCancellation {
    bool cancelled = false;
    std::vector<std::string> notDone;
    // The movie in hand when the Cancel came, if it had written anything.
    std::string partialMovie;
    // Its folder when the output was left there (the folder was there before
    // the run, or is shared by the movies); empty when it was removed.
    std::string partialFolder;
};

class BatchExportWorker {
public:
    BatchExportWorker(BatchFileExport& exporter, BatchExportSettings& settings, std::vector<BatchQueueItem> items,
                      bool useSubFolder);

    // The whole walk, then the closing report.
    void Run(const std::function<void(const BatchProgress&)>& progress);

    // After Run: the files the batch covered and those not exported. After a
    // Cancel every file that did not go through counts as not exported.
    void GetBatchItemCount(int& total, int& notExported) const;
    const std::vector<int>& ExportedItems() const { return exportedItems_; }
    // After Run, for the summary: why files failed and what is wrong with
    // movies exported all the same, one line each, in the order of the files.
    const std::vector<std::u16string>& Notes() const { return notes_; }
    const BatchCancellation& Cancellation() const { return cancellation_; }

private:
    // A Cancel during the movie's export: a folder of its own made by this run
    // goes, any other is named.
    void NotePartialOutput(const std::string& path, const std::string& folder, bool folderIsNew);

    BatchFileExport& exporter_;
    BatchExportSettings& settings_;
    std::vector<BatchQueueItem> items_;
    bool useSubFolder_;
    std::vector<int> exportedItems_;
    std::vector<std::u16string> notes_;
    int notExportedCount_ = 0;
    BatchCancellation cancellation_;
};

} // namespace kvx
