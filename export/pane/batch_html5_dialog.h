// "Export HTML5": the batch to HTML5 pages, a target folder with its
// history of sixteen; each movie becomes a page in its own folder below it.
#pragma once

#include "export/pane/batch_run_ui.h"
#include "export/pane/html5_folder_dialog.h"

namespace kvx {

class CDlgExportHTML5 : public CHtml5FolderDialog {
public:
    static constexpr const char* kHistorySection = "HTML5\\Multi";
    static constexpr int kHistoryMax = 16;

    CDlgExportHTML5(wxWindow* parent, kvx::BatchQueue queue);

private:
    void ExportToFolder(const std::string& folder) override;

    kvx::BatchQueue queue_;
};

} // namespace kvx
