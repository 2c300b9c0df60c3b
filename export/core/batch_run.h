// What the batch dialogs do around a run: the message for a refused batch,
// the FLA settings a run holds fixed, and the closing summary.
#pragma once

#include "export/core/batch_export_worker.h"

#include <string>
#include <vector>

namespace kvx {

struct FlaExportSettings;

// The message id for a ValidateBatchSettings result that refuses the run
// (235 no target, 236 no category, 239 empty list); 0 when the run goes on.
unsigned BatchRefusalMessage(int validation);

// "All files have been exported successfully." or "%d of the %d files …",
// then the batch's notes (why files failed, what is wrong with movies
// exported all the same), one a line, the first few of them. A cancelled
// run says so first, then names the files not exported and the movie in
// hand's partial output.
std::u16string BatchSummaryText(int total, int notExported, const std::vector<std::u16string>& notes = {},
                                const BatchCancellation& cancellation = {});

// For the length of a run the version is chosen automatically and nothing
// is shown after each document; the user's choices come back afterwards.
class ScopedBatchFlaSettings {
public:
    // `exportedAction` is what the run uses after each document.
    ScopedBatchFlaSettings(FlaExportSettings& settings, int exportedAction);
    ~ScopedBatchFlaSettings();
    ScopedBatchFlaSettings(const ScopedBatchFlaSettings&) = delete;
    ScopedBatchFlaSettings& operator=(const ScopedBatchFlaSettings&) = delete;

private:
    FlaExportSettings& settings_;
    int versionSelect_;
    int exportedAction_;
};

} // namespace kvx
