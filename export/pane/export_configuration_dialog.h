// "Export Configuration": the FLA writer's options of the FLA export
// settings. OK stores them; Cancel changes nothing. The sub-folder option
// is shown but cannot be changed here.
#pragma once

#include "appui/kx_dialog.h"

class wxCheckBox;
class wxSlider;

namespace kvx {
struct FlaExportSettings;
}

namespace kvx {

class CDlgMultiFileExport : public KxDialog {
public:
    static constexpr int kUseSubDir = 1027;
    static constexpr int kLibraryFolder = 1076;
    static constexpr int kStaticTextToShape = 1078;
    static constexpr int kGuideLine = 1077;
    static constexpr int kPrecision = 1083;

    CDlgMultiFileExport(wxWindow* parent, kvx::FlaExportSettings& settings);

private:
    void InitControls() override;
    void OnOk(wxCommandEvent& event);

    kvx::FlaExportSettings& settings_;
    wxCheckBox* useSubDir_ = nullptr;
    wxCheckBox* libraryFolder_ = nullptr;
    wxCheckBox* staticText_ = nullptr;
    wxCheckBox* guideLine_ = nullptr;
    wxSlider* precision_ = nullptr;
};

} // namespace kvx
