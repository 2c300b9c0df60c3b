// "Export FLA/FLEX": the batch to authoring documents. A target folder with
// its history of three, the two FLA options it shares with the other
// export dialogs (stored at once, kept even after Cancel), "Advanced>>" for
// the export configuration, and OK, which runs the batch and its summary.
#pragma once

#include "appui/kx_dialog.h"
#include "export/pane/batch_run_ui.h"

#include <memory>

class wxCheckBox;
class wxComboBox;

namespace kvx {

namespace HISTORY_RECORD {
class CExportPathRecord;
}

class CDlgFlaFlexExport : public KxDialog {
public:
    static constexpr int kPathBox = 1103;
    static constexpr int kBrowse = 1117;
    static constexpr int kForceFla = 1143;
    static constexpr int kStaticTextToShape = 1078;
    static constexpr int kAdvanced = 1144;
    static constexpr int kHistoryMax = 3;

    CDlgFlaFlexExport(wxWindow* parent, kvx::BatchQueue queue);
    ~CDlgFlaFlexExport() override;

private:
    void InitControls() override;
    void StoreChecks();
    void LoadChecks();
    void OnBrowse(wxCommandEvent& event);
    void OnAdvanced(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);

    kvx::BatchQueue queue_;
    std::unique_ptr<HISTORY_RECORD::CExportPathRecord> history_;
    wxComboBox* pathBox_ = nullptr;
    wxCheckBox* forceFla_ = nullptr;
    wxCheckBox* staticText_ = nullptr;
};

} // namespace kvx
