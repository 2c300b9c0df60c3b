// The single-movie export dialog: the current movie as a binary FLA (Flash
// MX to CS4), a zipped XFL (CS5) or, for a movie built by Flex, a Flex
// project. The path rules live in SingleExportPaths; this window shows them,
// asks before replacing anything and runs the writer. The FLA options sit
// in a sizer that is shown or hidden with the mode.
#pragma once

#include "appui/kx_dialog.h"
#include "export/core/single_export_paths.h"

#include <memory>
#include <string>

namespace kvx {

class CHistoryComboBox;

} // namespace kvx
class wxBoxSizer;
class wxCheckBox;
class wxChoice;
class wxRadioButton;
class wxStaticBitmap;
class wxStaticText;

namespace kvx {
class CResourceTree;
}

namespace kvx {

class CSinglePrjExport : public KxDialog {
public:
    static constexpr int kToFla = 1099;
    static constexpr int kToFlex = 1086;
    static constexpr int kPathBox = 1103;
    static constexpr int kBrowse = 1117;
    static constexpr int kVersionBox = 1104;
    static constexpr int kStaticTextCheck = 1078;
    static constexpr int kNote = 1126;
    static constexpr int kAdvanced = 1098;
    static constexpr const char* kHistorySection = "SingleExportDirRcd.hldData";
    static constexpr int kHistoryMax = 3;

    CSinglePrjExport(wxWindow* parent, kvx::CResourceTree& tree);
    ~CSinglePrjExport() override;

    const kvx::SingleExportPaths& Paths() const { return *paths_; }
    // Whether the FLA options show.
    bool FlaOptionsShown() const;

    // The data folder of the writers; the program's by default.
    std::string dataFolder;

private:
    void InitControls() override;
    // The same test as the Flex export makes, on the movie parsed in full
    // (it is parsed here when it was opened without).
    bool IsFlexApplication();
    void ShowFlaOptions(bool show);
    void ShowBox();
    void OnToFla(wxCommandEvent& event);
    void OnToFlex(wxCommandEvent& event);
    void OnBrowse(wxCommandEvent& event);
    void OnPathPicked(wxCommandEvent& event);
    void OnPathKillFocus(wxFocusEvent& event);
    void OnVersionChange(wxCommandEvent& event);
    void OnStaticTextCheck(wxCommandEvent& event);
    void OnAdvanced(wxCommandEvent& event);
    void OnExport(wxCommandEvent& event);
    // False when the dialog stays open.
    bool ExportFla();
    bool ExportFlex();
    void RememberFolder();

    kvx::CResourceTree& tree_;
    std::unique_ptr<kvx::SingleExportPaths> paths_;
    // The movie the dialog was opened for, to open again if the tree let it go.
    std::string sourcePath_;
    CHistoryComboBox* pathBox_ = nullptr;
    wxRadioButton* toFla_ = nullptr;
    wxRadioButton* toFlex_ = nullptr;
    wxChoice* versionBox_ = nullptr;
    wxCheckBox* staticText_ = nullptr;
    wxStaticText* note_ = nullptr;
    wxStaticBitmap* icon_ = nullptr;
    wxStaticText* recommendation_[2] = {};
    wxBoxSizer* flaOptions_ = nullptr;
};

} // namespace kvx
