/*
 * Exports the queued movies one after another and keeps the tally for the summary. Each movie is
 * announced, exported and then filed as exported or not; running out of memory or a
 * BatchExportError becomes a note and the loop goes on. After a cancel the loop still visits the
 * remaining items, without exporting them, to collect their paths. A run starts by resetting the
 * results, so they describe the latest run only.
 */
#include "export/core/batch_export_worker.h"

#include "export/core/batch_export_settings.h"
#include "export/core/batch_file_export.h"
#include "util/out_of_memory.h"
#include "util/utf.h"

#include <filesystem>

namespace kvx {

BatchExportWorker::BatchExportWorker(BatchFileExport& exporter, BatchExportSettings& settings,
                                     std::vector<BatchQueueItem> items, bool useSubFolder)
    : exporter_(exporter), settings_(settings), items_(std::move(items)), useSubFolder_(useSubFolder)
{
}

void BatchExportWorker::Run(const std::function<void(const BatchProgress&)>& progress)
{
    notExportedCount_ = 0;
    exportedItems_.clear();
    notes_.clear();
    cancellation_ = {};
    const int total = int(items_.size());
    std::string lastPath;
    for (int i = 0; i < total; ++i) {
        const BatchQueueItem& item = items_[size_t(i)];
        // A Cancel in the overwrite prompt passes over the rest, counted.
        if (exporter_.OverwriteCancelled() || settings_.cancelRequested) {
            cancellation_.cancelled = true;
            cancellation_.notDone.push_back(item.path);
            // Only a cancel from the overwrite prompt is counted here; after a requested cancel
            // GetBatchItemCount derives the number from the exported items.
            if (exporter_.OverwriteCancelled()) ++notExportedCount_;
            continue;
        }
        lastPath = item.path;
        progress({total, i, item.path});
        const std::string folder = BatchMovieFolder(settings_.targetFolder, item.path, useSubFolder_);
        std::error_code ec;
        // This has to be asked before the export, which may create the folder; afterwards a new
        // folder could not be told from an old one.
        const bool folderIsNew = useSubFolder_ && !std::filesystem::exists(folder, ec);
        bool exported = false;
        std::u16string failure;
        try {
            // A movie too large for memory fails alone; the queue goes on.
            if (RanOutOfMemory([&] { exported = exporter_.ExportOneFile(item.path, useSubFolder_); })) {
                exported = false;
                failure = NativeUtf8ToWide(std::filesystem::path(item.path).filename().string() + ": " + kOutOfMemoryText);
            }
        } catch (const BatchExportError& error) {
            exported = false;
            failure = error.Message();
        }
        const std::vector<std::u16string>& notes = exporter_.FileNotes();
        notes_.insert(notes_.end(), notes.begin(), notes.end());
        if (!failure.empty()) notes_.push_back(failure);
        // A file whose legs did not all write (a failure, a kept target, a
        // cancel) is not an exported file.
        if (exported) exportedItems_.push_back(item.listIndex);
        else ++notExportedCount_;
        // A movie that went through despite a cancel during its export stays exported and is not
        // listed as undone.
        if (!exported && settings_.cancelRequested) {
            cancellation_.cancelled = true;
            cancellation_.notDone.push_back(item.path);
            NotePartialOutput(item.path, folder, folderIsNew);
        }
    }
    progress({1, 1, lastPath});
}

void BatchExportWorker::NotePartialOutput(const std::string& path, const std::string& folder, bool folderIsNew)
{
    std::error_code ec;
    if (!std::filesystem::exists(folder, ec)) return;
    cancellation_.partialMovie = std::filesystem::path(path).filename().string();
    // A folder that was there before may hold other files, so it is kept and named; a new one is
    // named only if removing it fails.
    if (folderIsNew && std::filesystem::remove_all(folder, ec) != static_cast<std::uintmax_t>(-1) && !ec) return;
    cancellation_.partialFolder = folder;
}

void BatchExportWorker::GetBatchItemCount(int& total, int& notExported) const
{
    total = int(items_.size());
    notExported = notExportedCount_;
    // With five movies, two exported and a cancel during the third, notExportedCount_ is 1, but
    // the answer is 5 - 2 = 3.
    if (settings_.cancelRequested) notExported = total - int(exportedItems_.size());
}

} // namespace kvx
