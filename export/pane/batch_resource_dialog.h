// "Export Resources": the batch to resource files. Twelve categories, each
// with a check box that enables its format list, "Export Frames of Sprite"
// (only while sprites are not written as HTML5), a target folder with its
// history of three. OK stores the choices, closes, and then runs the batch.
#pragma once

#include "appui/kx_dialog.h"
#include "export/core/batch_export_settings.h"
#include "export/pane/batch_run_ui.h"

#include <array>

namespace kvx {

class CHistoryComboBox;

} // namespace kvx
class wxCheckBox;
class wxChoice;

namespace kvx {

class CMultiExportResourceDlg : public KxDialog {
public:
    static constexpr int kPathBox = 1101;
    static constexpr int kBrowse = 1098;
    static constexpr int kSpriteFrames = 1063;
    static constexpr std::array<int, kvx::kBatchCategoryCount> kCheckIds = {1000, 1001, 1002, 1003, 1004, 1014,
                                                                           1015, 1016, 1020, 1021, 1022, 1023};
    static constexpr const char* kHistorySection = "MultiExportDirRcd.hldData";
    static constexpr int kHistoryMax = 3;

    CMultiExportResourceDlg(wxWindow* parent, kvx::BatchQueue queue);

    // Runs the batch after the dialog closed with OK; nothing otherwise.
    void RunAfterClose();

private:
    void InitControls() override;
    void UpdateSpriteFrames();
    void OnBrowse(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);

    kvx::BatchQueue queue_;
    std::string folder_;
    CHistoryComboBox* pathBox_ = nullptr;
    std::array<wxCheckBox*, kvx::kBatchCategoryCount> checks_{};
    std::array<wxChoice*, kvx::kBatchCategoryCount> formats_{};
    wxCheckBox* spriteFrames_ = nullptr;
};

// The dialog, then its batch: the whole of the pad's "Export Resources".
void RunBatchResourceExport(wxWindow* parent, BatchQueue queue);
}
