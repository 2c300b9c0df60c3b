/*
 * Tallies an export's item results by outcome and judges from them whether it succeeded.
 */
#include "browser/core/export_report.h"

#include <algorithm>

namespace kvx {

size_t CheckedExportReport::Count(ExportOutcome outcome) const
{
    return size_t(std::count_if(items.begin(), items.end(),
                                [outcome](const ExportItemResult& result) { return result.outcome == outcome; }));
}

bool CheckedExportReport::Complete() const
{
    // With no items the count test holds (0 == 0), so the other three conditions decide.
    return !cancelled && !stopped && folderFailures.empty() && Count(ExportOutcome::Written) == items.size();
}

} // namespace kvx
