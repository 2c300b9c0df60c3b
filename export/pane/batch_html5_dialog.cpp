/*
 * Stores kind 2 with resource export off, runs the queue through RunBatch, and ends with the
 * summary.
 */
#include "export/pane/batch_html5_dialog.h"

#include "appcore/folder_tree.h"

namespace kvx {

namespace {

constexpr unsigned kHtml5Caption = 62024;  // "Export HTML5"

} // namespace

CDlgExportHTML5::CDlgExportHTML5(wxWindow* parent, kvx::BatchQueue queue)
    : CHtml5FolderDialog(parent, kHistorySection, kHistoryMax,
                         "Convert SWF files to HTML 5 animations, allowing you to reuse Flash content on devices "
                         "without a Flash player (such as iPhones and iPads). Each converted HTML 5 animation will be "
                         "saved in a sub-folder below the defined export path."),
      queue_(std::move(queue))
{
}

void CDlgExportHTML5::ExportToFolder(const std::string& folder)
{
    // This comes before RunBatch, which loads the settings from the profile again and would
    // otherwise run with the target stored last.
    kvx::StoreBatchTarget(2, 0);
    if (!kvx::CheckTargetFolderWritable(folder)) return;
    kvx::BatchRunCounts counts;
    // A refused batch leaves here, so no summary appears and RememberFolderAndClose is not
    // reached.
    if (!kvx::RunBatch(this, folder, queue_, -1, counts)) return;
    kvx::ShowBatchSummary(kHtml5Caption, counts, folder);
    RememberFolderAndClose();
}

} // namespace kvx
