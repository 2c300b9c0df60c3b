// What the three batch dialogs share once their own checks passed: the
// batch settings loaded and checked (a refused batch is told), the run in
// the progress dialog with the worker's questions on the user-interface
// thread, and the closing summary that offers to open the folder (which the
// single-movie export dialogs offer too, after their export on a worker).
#pragma once

#include "export/core/batch_export_worker.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class wxWindow;

namespace kvx {

struct BatchExportSettings;
struct ExportContext;

// The batch pad's list as a run sees it: how many files it holds and the
// files this run exports (all, or the selected ones).
struct BatchQueue {
    size_t listCount = 0;
    std::vector<BatchQueueItem> items;
};

// The process's batch choices; the worker reads them while a run goes on.
BatchExportSettings& GetBatchExportSettings();

// Writes "MULTI_EXPORT_TARGET" and leaves the stored categories as they are.
void StoreBatchTarget(uint8_t kind, uint8_t exportResources);

struct BatchRunCounts {
    int total = 0;
    int notExported = 0;
    // Why files failed and what is wrong with movies exported all the same.
    std::vector<std::u16string> notes;
    BatchCancellation cancellation;
};

// Loads and checks the stored settings for `folder`; false (after telling
// the user) when the batch is refused. Then runs it modally. With
// `exportedAction` 0 or more the FLA settings are held fixed for the run.
bool RunBatch(wxWindow* parent, const std::string& folder, const BatchQueue& queue, int exportedAction,
              BatchRunCounts& counts);

// "All files have been exported successfully." or the count, and the
// run's notes, with the caption string and "Open the folder", which opens it.
void ShowBatchSummary(unsigned caption, const BatchRunCounts& counts, const std::string& folder);
// The text under the caption string, with "Open the folder", which opens it.
void OfferToOpenFolder(unsigned caption, const std::u16string& text, const std::string& folder);

// Runs `write` on a worker thread behind the progress window "Exporting:
// <file name of target>", whose bar shows the context's progress and whose
// Cancel sets the context's cancel flag; returns when the write has ended.
void RunMovieExport(wxWindow* parent, ExportContext& context, const std::string& target,
                    const std::function<void()>& write);

} // namespace kvx
