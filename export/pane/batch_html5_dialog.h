// "Export HTML5": the batch to HTML5 pages, a target folder with its
// history of sixteen; each movie becomes a page in its own folder below it.
#pragma once

#include "app/ui/kx_dialog.h"
#include "export/pane/batch_run_ui.h"

class CHistoryComboBox;

class CDlgExportHTML5 : public KxDialog {
public:
    static constexpr int kPathBox = 1103;
    static constexpr int kBrowse = 1117;
    static constexpr const char* kHistorySection = "HTML5\\Multi";
    static constexpr int kHistoryMax = 16;

    CDlgExportHTML5(wxWindow* parent, kvx::BatchQueue queue);

private:
    void InitControls() override;
    void OnBrowse(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);

    kvx::BatchQueue queue_;
    CHistoryComboBox* pathBox_ = nullptr;
};
