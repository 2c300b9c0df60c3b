// The options sheet's General page: what the explorer does with movies, the
// recent-files maximum, the two save prompts and what opens at start.
#pragma once

#include "appcore/option_values.h"

#include <wx/panel.h>

class wxCheckBox;
class wxComboBox;
class wxRadioButton;
class wxSpinCtrl;

namespace kvx {

class CDlgOptionGeneral : public wxPanel {
public:
    // Control ids, the page's own numbers.
    enum Id : int {
        kBrowseWithoutParsing = 1034,
        kOverwriteWarning = 1027,
        kSvgImageWarning = 1028,
        kRecentMax = 1050,
        kExploreOwnerDraw = 1068,
        kLoadAllSymbols = 1069,
        kOpenLastFile = 1099,
        kOpenLastFolder = 1100,
        kCustomFolderPath = 1103,
        kBrowseFolder = 1117,
        kClearRecentFiles = 1118,
        kOpenCustomFolder = 1138,
    };

    explicit CDlgOptionGeneral(wxWindow* parent);

    // The controls into the options and the start-up record (OK).
    void Store(kvx::GeneralOptions& options) const;

private:
    void Load(const kvx::GeneralOptions& options);
    void EnableCustomFolder(bool enable);
    void OnPromptFlag(wxCommandEvent& event);
    void OnBrowseFolder();
    void OnClearRecentFiles();

    wxCheckBox* browseWithoutParsing_ = nullptr;
    wxCheckBox* exploreOwnerDraw_ = nullptr;
    wxCheckBox* loadAllSymbols_ = nullptr;
    wxCheckBox* overwriteWarning_ = nullptr;
    wxCheckBox* svgImageWarning_ = nullptr;
    wxSpinCtrl* recentMax_ = nullptr;
    wxRadioButton* openLastFile_ = nullptr;
    wxRadioButton* openLastFolder_ = nullptr;
    wxRadioButton* openCustomFolder_ = nullptr;
    wxComboBox* customFolder_ = nullptr;
    wxWindow* browseFolder_ = nullptr;
};

} // namespace kvx
