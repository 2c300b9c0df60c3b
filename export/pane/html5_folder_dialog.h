// What both "Export HTML5" dialogs share: the export path with its history
// and Browse, the note under it, Ok and Cancel. Ok goes on only with a folder
// that is there (made when missing).
#pragma once

#include "appui/kx_dialog.h"

#include <string>

namespace kvx {

class CHistoryComboBox;

class CHtml5FolderDialog : public KxDialog {
public:
    static constexpr int kPathBox = 1103;
    static constexpr int kBrowse = 1117;

protected:
    CHtml5FolderDialog(wxWindow* parent, const char* historySection, int historyMax, const char* note);

    // The export itself, once Ok has a folder.
    virtual void ExportToFolder(const std::string& folder) = 0;
    // Keeps the folder at the top of the history and closes the dialog.
    void RememberFolderAndClose();

    CHistoryComboBox* pathBox_ = nullptr;

private:
    void InitControls() override;
    void OnBrowse(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);

    const char* historySection_;
    int historyMax_;
};

} // namespace kvx
